// The toolkit's debug-window functions: CCorvane::Debug* and friends. They start, show and feed the
// singleton's CProcessWindow from the calling thread; the window's own thread draws. Each starts the
// toolkit when needed and gives false while it is not ready.
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "core/TextString.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/WindowDebugDefaults.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {

namespace {

// Serialises starting the process window: two threads that both find it not running must not both
// start it. Held while Start waits for the window thread, which needs nothing of the caller.
std::mutex startLock;

// The singleton when the toolkit is ready (started first when needed), else null.
CCorvane* ReadyCorvane() {
    CCorvane* corvane = CCorvane::GetStaticCorvane();
    return corvane != nullptr && CCorvane::IsReady() ? corvane : nullptr;
}

}  // namespace

bool CCorvane::StartDebugWindow(int type) {
    CCorvane* corvane = ReadyCorvane();
    if (corvane == nullptr) return false;
    CProcessWindow* window = corvane->processWindow;
    std::lock_guard<std::mutex> guard(startLock);
    if (window != nullptr && corvane->processWindowRunning.load()) return true;
    if (window == nullptr) return false;
    CWinEngineHost* host = GetEngineGlobals().host.load();
    const int mode = type == 1 ? 2 : type == 2 ? 1 : 0;  // mode 1 makes the window hidden
    bool started = window->Start(host != nullptr ? host->GetInstance() : nullptr, mode);
    corvane->processWindowRunning = started && !window->IsFailed();
    window->SetLineNumbers(true);
    return corvane->processWindowRunning.load();
}

bool CCorvane::DebugWindow(int type) {
    if (ReadyCorvane() == nullptr) return false;
    bool result;
    switch (type) {
        case 1:
            result = StartDebugWindow(0);
            break;
        case 2:
            result = StartDebugWindow(1);
            break;
        case 3:
            result = StartDebugWindow(1);
            DebugLineNumbers(true);
            break;
        default:
            result = StartDebugWindow(2);
            break;
    }
    GetStaticCorvane()->EnableControlBreak(true);
    return result;
}

// Windows made from now on draw without retrying failed lines (WindowDebugDefaults).
void CCorvane::EnterDebugMode() {
    if (ReadyCorvane() == nullptr) return;
    DebugWindow(0);
    WindowDebugDefaults::Clear();
}

bool CCorvane::DebugShow(bool show, bool expand) {
    CCorvane* corvane = ReadyCorvane();
    if (corvane == nullptr) return false;
    if (corvane->processWindow == nullptr && !show) return false;
    if (StartDebugWindow(2)) corvane->processWindow->Show(show, expand);
    return corvane->processWindowRunning.load();
}

bool CCorvane::DebugWrite(const char* text) {
    CCorvane* corvane = ReadyCorvane();
    if (corvane == nullptr) return false;
    if (!StartDebugWindow(0)) return false;
    if (text != nullptr && text[0] != 0) corvane->processWindow->Write(text);
    return true;
}

bool CCorvane::DebugWindowWrite(const char* text) {
    return ReadyCorvane() != nullptr && DebugWrite(text);
}

// Formatted into a buffer of the main window's text capacity: longer texts are cut, as the
// window's other texts are.
bool CCorvane::DebugPrintf(const char* format, ...) {
    if (ReadyCorvane() == nullptr || format == nullptr) return false;
    char text[CTextString::kInlineCapacity];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return DebugWrite(text);
}

bool CCorvane::DebugLineNumbers(bool on) {
    CCorvane* corvane = ReadyCorvane();
    if (corvane != nullptr && corvane->processWindow != nullptr) corvane->processWindow->SetLineNumbers(on);
    return false;
}

bool CCorvane::IsDebugWindowVisible() {
    CCorvane* corvane = ReadyCorvane();
    return corvane != nullptr && corvane->processWindow != nullptr && corvane->processWindow->IsVisible();
}

}  // namespace Corv
