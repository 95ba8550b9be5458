// The toolkit's debug-window functions: CCorvane::Debug* and friends. They start, show and feed the
// singleton's CProcessWindow from the calling thread; the window's own thread draws. Each starts the
// toolkit when needed and gives false while it is not ready.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "core/TextString.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/WindowDebugDefaults.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {

namespace {

// Starting the process window: one thread starts it; another that finds it starting waits for the
// end holding nothing, so its wait lets the interpreter lock go and, on the GUI thread, serves the
// messages sent to it, as the start's own wait does. (A lock held across the start's wait would stop
// the starter for good when it came back for the interpreter lock that a second caller, waiting
// for the lock, held.)
std::atomic<bool> starting{false};
std::atomic<DWORD> startingThread{0};

void WaitWhileStarting() {
    while (starting.load()) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(1);
    }
}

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
    if (window == nullptr) return false;
    for (;;) {
        if (corvane->processWindowRunning.load()) return true;
        if (!starting.exchange(true)) break;
        // Asked again by a handler that the start's wait ran on this thread: not started yet.
        if (startingThread.load() == GetCurrentThreadId()) return false;
        WaitWhileStarting();
    }
    startingThread = GetCurrentThreadId();
    CWinEngineHost* host = GetEngineGlobals().host.load();
    const int mode = type == 1 ? 2 : type == 2 ? 1 : 0;  // mode 1 makes the window hidden
    bool started = window->Start(host != nullptr ? host->GetInstance() : nullptr, mode);
    corvane->processWindowRunning = started && !window->IsFailed();
    window->SetLineNumbers(true);
    startingThread = 0;
    starting = false;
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
