// What a closed window gives back: the pixels of its back buffer and of its window surface, those
// of the windows inside it, and the pictures its controls paint from (captured backgrounds, styled
// looks); and their return when such a window is shown again.
//
// Threads: a close by the program runs on the program's thread, a close by the close button and a
// show on the thread that owns the window (the GUI thread). Each back buffer changes under its
// window's drawing lock, so a drawing call on another thread finishes on the old pixels first or
// finds the one-pixel buffer after. A control's pictures change only on the control's thread, which
// paints from them: a release from elsewhere runs there while the caller waits.
#include <mutex>
#include <vector>

#include "core/Bitmap.h"
#include "engine/records/ControlKind.h"
#include "engine/records/ControlRecord.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

void CEngineWindow::ReleasePixels() {
    CDrawLock lock(*this, kLockClosedPixels);
    if (!lock || PixelsReleased()) return;
    if (!m_surface.ReleasePixels()) return;
    m_pixelsReleased.store(true, std::memory_order_release);
    m_pixelsListener(true);
}

void CEngineWindow::RestorePixels() {
    CDrawLock lock(*this, kLockClosedPixels);
    if (!lock || !PixelsReleased()) return;
    m_pixelsReleased.store(false, std::memory_order_release);
    RECT client{};
    GetClientRect(m_handle, &client);
    GrowPixelsLocked(client.right, client.bottom);
    m_pixelsListener(false);
}

void CEngineWindow::SetPixelsListener(DataCallback<void, bool> listener) {
    CDrawLock lock(*this, kLockClosedPixels);
    m_pixelsListener = listener;
}

namespace {

// The controls of a walk, pinned until their pictures have been dealt with.
using ControlPins = std::vector<CRecordPin>;

// Calls `step` with the engine window of `top` and of every engine window inside it (records in
// use or deleted); each is pinned meanwhile. Each window is then an open window of the record list
// while it has its pixels, and out of the open windows' walks while it has none. The controls met
// on the way are added to `controls`.
template <typename Step>
void ForEachEngineWindow(CEngineWindows& engine, HWND top, ControlPins& controls, Step step) {
    std::vector<HWND> pending{top};
    while (!pending.empty()) {
        const HWND window = pending.back();
        pending.pop_back();
        CRecordPin record = engine.FindControlByHwnd(window, true);
        if (record && record->type == kControlWindow && record->win.engineWindow != nullptr) {
            step(*record->win.engineWindow);
            // Read again under the record lock: a release and a return on two threads leave the
            // record listed as the last of them left the pixels.
            std::lock_guard<std::mutex> lock(engine.RecordLock());
            engine.Records().SetWindowOpenLocked(record.get(), !record->win.engineWindow->PixelsReleased());
        } else if (record && !record->IsWindow() && !record->IsMenu()) {
            controls.push_back(std::move(record));
        }
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            pending.push_back(child);
    }
}

// A control whose window gave its pixels back lets go of what it made from them: the background
// captured behind it and the pictures of its kind. On the control's thread.
void ReleaseControlPictures(ControlRecord& control) {
    if (control.window == nullptr || !control.window->PixelsReleased()) return;
    delete control.ctl.background;
    control.ctl.background = nullptr;
    if (const ControlKind* kind = FindControlKind(control.type); kind != nullptr && kind->releasePictures)
        kind->releasePictures(control);
}

// The window has its pixels again: what the control captures is captured anew from them (a
// control the program removed stays without).
void RestoreControlPictures(ControlRecord& control) {
    if (!control.IsLive() || control.window == nullptr || control.window->PixelsReleased()) return;
    if (control.ctl.captureBackground && control.ctl.background == nullptr) {
        control.UpdateRect();
        CaptureControlBackground(control);
    }
    if (const ControlKind* kind = FindControlKind(control.type); kind != nullptr && kind->restorePictures)
        kind->restorePictures(control);
}

// Runs `step` over the controls on the thread of `window`, the thread their pictures belong to.
void OnWindowThread(CEngineWindows& engine, HWND window, ControlPins& controls,
                    void (*step)(ControlRecord& control)) {
    if (controls.empty()) return;
    struct Batch {
        ControlPins* controls;
        void (*step)(ControlRecord&);
    } batch{&controls, step};
    const auto run = [](void* data) {
        auto* b = static_cast<Batch*>(data);
        for (CRecordPin& control : *b->controls) b->step(*control);
    };
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        run(&batch);
    else
        engine.RunFunctionOnGuiThread(run, &batch);
}

}  // namespace

void CEngineWindows::ReleaseClosedPixels(HWND window) {
    if (window == nullptr) return;
    ControlPins controls;
    ForEachEngineWindow(*this, window, controls, [](CEngineWindow& w) { w.ReleasePixels(); });
    OnWindowThread(*this, window, controls, ReleaseControlPictures);
    Platform::ReleaseWindowPixels(window);
}

void CEngineWindows::RestoreShownPixels(HWND window) {
    CRecordPin record = FindControlByHwnd(window, false);
    // Only a window whose own pixels went: those inside it went with it.
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr ||
        !record->win.engineWindow->PixelsReleased())
        return;
    ControlPins controls;
    ForEachEngineWindow(*this, window, controls, [](CEngineWindow& w) { w.RestorePixels(); });
    OnWindowThread(*this, window, controls, RestoreControlPictures);
}

}  // namespace Corv
