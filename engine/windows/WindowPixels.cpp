// What a closed window gives back: the pixels of its back buffer and of its window surface, and
// those of the windows inside it; and their return when such a window is shown again.
//
// Threads: a close by the program runs on the program's thread, a close by the close button and a
// show on the GUI thread. Each back buffer changes under its window's drawing lock, so a drawing
// call on another thread finishes on the old pixels first or finds the one-pixel buffer after.
#include <mutex>
#include <vector>

#include "engine/records/ControlRecord.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

void CEngineWindow::ReleasePixels() {
    CDrawLock lock(*this, kLockClosedPixels);
    if (!lock || PixelsReleased()) return;
    if (m_surface.ReleasePixels()) m_pixelsReleased.store(true, std::memory_order_release);
}

void CEngineWindow::RestorePixels() {
    CDrawLock lock(*this, kLockClosedPixels);
    if (!lock || !PixelsReleased()) return;
    m_pixelsReleased.store(false, std::memory_order_release);
    RECT client{};
    GetClientRect(m_handle, &client);
    GrowPixelsLocked(client.right, client.bottom);
}

namespace {

// Calls `step` with the engine window of `top` and of every engine window inside it (records in
// use or deleted); each is pinned meanwhile. Each window is then an open window of the record list
// while it has its pixels, and out of the open windows' walks while it has none.
template <typename Step>
void ForEachEngineWindow(CEngineWindows& engine, HWND top, Step step) {
    std::vector<HWND> pending{top};
    while (!pending.empty()) {
        const HWND window = pending.back();
        pending.pop_back();
        if (CRecordPin record = engine.FindControlByHwnd(window, true);
            record && record->type == kControlWindow && record->win.engineWindow != nullptr) {
            step(*record->win.engineWindow);
            // Read again under the record lock: a release and a return on two threads leave the
            // record listed as the last of them left the pixels.
            std::lock_guard<std::mutex> lock(engine.RecordLock());
            engine.Records().SetWindowOpenLocked(record.get(), !record->win.engineWindow->PixelsReleased());
        }
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            pending.push_back(child);
    }
}

}  // namespace

void CEngineWindows::ReleaseClosedPixels(HWND window) {
    if (window == nullptr) return;
    ForEachEngineWindow(*this, window, [](CEngineWindow& w) { w.ReleasePixels(); });
    Platform::ReleaseWindowPixels(window);
}

void CEngineWindows::RestoreShownPixels(HWND window) {
    CRecordPin record = FindControlByHwnd(window, false);
    // Only a window whose own pixels went: those inside it went with it.
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr ||
        !record->win.engineWindow->PixelsReleased())
        return;
    ForEachEngineWindow(*this, window, [](CEngineWindow& w) { w.RestorePixels(); });
}

}  // namespace Corv
