// The engine's operations over all its windows: the sizing frame, the broadcast of an event value
// and the count of visible windows.
#include <mutex>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/display/Snapshots.h"
#include "platform/win32.h"

namespace Corv {

namespace {

bool IsLiveWindow(const ControlRecord& r) {
    return r.IsLive() && r.type == kControlWindow && r.handle != nullptr;
}

}  // namespace

bool CEngineWindows::SetWindowResizable(int32_t id, bool resizable) {
    CRecordPin record = FindControl(id);
    if (!record || record->win.engineWindow == nullptr) return false;
    HWND hwnd = record->handle;
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(hwnd, GWL_STYLE, resizable ? style | WS_THICKFRAME : style & ~WS_THICKFRAME);
    record->win.engineWindow->Size().SetUserResizable(resizable);
    return true;
}

namespace {

// The windows of one broadcast that the GUI thread owns, with the value; staged on the caller's
// stack while the GUI thread sends to them.
struct GuiBroadcast {
    std::vector<HWND> windows;
    int32_t value;
};

}  // namespace

bool CEngineWindows::BroadcastEvent(int32_t value) {
    if (m_records.Count() == 0) return false;
    // Pinned under the record lock and sent to outside it: a handler may call back into the engine.
    // A window destroyed meanwhile only makes its send fail. The GUI thread's windows are visited in
    // one call on that thread, where each send is a direct call of the window's procedure (a send
    // across threads costs a round trip per window); windows of other threads ("localwindow") get a
    // send each.
    const DWORD guiThread = GetEngineGlobals().guiThreadId.load();
    GuiBroadcast onGui{{}, value};
    std::vector<HWND> elsewhere;
    for (const CRecordPin& window : m_records.PinEach(IsLiveWindow)) {
        if (GetWindowThreadProcessId(window->handle, nullptr) == guiThread)
            onGui.windows.push_back(window->handle);
        else
            elsewhere.push_back(window->handle);
    }
    if (!onGui.windows.empty()) {
        RunFunctionOnGuiThread(
            [](void* data) {
                auto* broadcast = static_cast<GuiBroadcast*>(data);
                for (HWND h : broadcast->windows)
                    SendMessageW(h, kEngineMessage, kSubBroadcast, broadcast->value);
            },
            &onGui);
    }
    for (HWND h : elsewhere) SendMessageW(h, kEngineMessage, kSubBroadcast, value);
    return true;
}

int CEngineWindows::CountVisibleWindows(bool markAllClosed) {
    int32_t primary = 0, secondary = 0;
    // A closed window is out of sight until it is shown again, when it is open again: only the
    // open ones are asked.
    for (const CRecordPin& window : m_records.PinOpenWindows(IsLiveWindow)) {
        const CEngineWindow* w = window->win.engineWindow;
        if (w == nullptr || !IsWindowVisible(window->handle)) continue;
        if (w->CloseState().CountsAsSecondary()) ++secondary;
        if (w->CloseState().CountsAsPrimary()) ++primary;
    }
    m_closeTallies.SetVisible(primary, secondary, markAllClosed);
    return primary;
}

bool CEngineWindows::AnyOtherWindowVisible(HWND except) {
    for (const CRecordPin& window : m_records.PinOpenWindows(IsLiveWindow))
        if (window->handle != except && IsWindowVisible(window->handle)) return true;
    return false;
}

// The snapshot preparer: every window shows what was drawn into its back buffer.
void ShowDrawnPictures() {
    CEngineCore* engine = GetEngineGlobals().engine.load();
    if (engine == nullptr) return;
    std::unique_lock<std::mutex> records(engine->RecordLock(), std::defer_lock);
    for (int tries = 0; tries < 200 && !records.try_lock(); ++tries) Sleep(5);
    if (!records.owns_lock()) return;
    engine->Records().ForEachWindowLocked([](CEngineWindow* window) {
        if (window != nullptr) window->ShowDrawnPicture();
    });
}

void CEngineWindows::PrepareSnapshots() {
    Platform::SetSnapshotPreparer(&ShowDrawnPictures);
}

}  // namespace Corv
