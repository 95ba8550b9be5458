// Events, close requests and waiting: the waits of a window, its close queries and switches, the
// notifications it sends to other windows, waking a waiting caller, and the window's side of the
// vertical-refresh service.
//
// Runs on the caller's thread. WaitforEvent blocks inside the engine until the GUI thread raises an
// event for any engine window; the sends (notifications, wake-up) block until the target window's
// thread has handled them, and none is made with a drawing or text lock held.
#include "engine/base/EngineMessage.h"
#include "engine/extras/Vsync.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr const char* kWaitErrorTitle = "CCorvWin -- WaitforEvent Error";
constexpr const char* kNoWindowText =
    "The window for WaitforEvent() call is either not a window, empty, or has been deleted by a processs.\n\n"
    "There is no way to process events, which will cause an infinite loop when calling WaitforEvent().\n"
    "WaitforEvent() can only be used with valid windows.\n\n"
    "Note: This message will repeat over and over until the program is stopped. This message appears to "
    "avoid unsolved hangs in your program.";
constexpr const char* kTooFastText =
    "CCorvWin -- WaitforEvent() is running too fast, wasting system resources and time.\n\n"
    "This happens if either the Window is invalid, was deleted, or the requested Event Type is "
    "unrecognized.\n\nPlease exit the program and address the issue.";

constexpr int32_t kTooFastCount = 1000;
constexpr int32_t kIdleCallsBeforeSleeping = 2000;
constexpr DWORD kIdleSleepMs = 100;

// How the vertical-refresh thread finds the handle to raise its frame event on.
HWND VsyncHandleOf(CWindow* window) {
    return window != nullptr ? window->GetWindowHandle() : nullptr;
}

bool StartVsync(CWindow* window) {
    CVsync::SetWindowHandleFunction(&VsyncHandleOf);
    return CVsync::Start(window);
}

}  // namespace

// ---- The close target -----------------------------------------------------------------------------

CEngineWindow* CWindow::CloseTargetData() {
    if (!m_extras || m_extras->kind != WindowExtras::kInQuickForm) return Usable() ? m_data : nullptr;
    // The form's window is reached through its pinned record, never through its object: destroyed
    // with this window, it goes first and its object is freed at once on the GUI thread, while a
    // caller holding this window may still ask. Its data stays allocated with the pin, and once the
    // record has left the engine (closed or destroyed) it is no target.
    const ControlRecord* parent = m_parentPin.get();
    if (m_parent == nullptr || parent == nullptr || !parent->IsWindow() || m_engine == nullptr)
        return nullptr;
    if (m_engine->FindControl(parent->id).get() != parent) return nullptr;
    return parent->win.engineWindow;
}

void CWindow::UpdateMouseRegion() {
    if (m_extras && m_extras->mouseRegion) m_extras->mouseRegion->Update();
}

// ---- Waiting --------------------------------------------------------------------------------------

int32_t CWindow::WaitforEvent() {
    if (!Usable()) return 4;
    m_data->Updates().MarkDrawn();
    m_data->PacedUpdate(0, false, false);
    const int answer = m_engine->Windows().WaitForWindowEvent(m_windowNumber);
    if (answer == 0) {
        m_fastWaitCount = 0;
        if (!Usable()) return 0;
        CEngineWindow* target = CloseTargetData();
        return target != nullptr && CEngineWindow::IsClosing(target) ? 5 : 0;
    }
    ++m_fastWaitCount;
    if (answer == 4) {
        MessageBoxA(m_hwnd, kNoWindowText, kWaitErrorTitle, MB_ICONERROR | MB_OK);
        return 4;
    }
    if (m_fastWaitCount == kTooFastCount) {
        MessageBoxA(m_hwnd, kTooFastText, kWaitErrorTitle, MB_ICONERROR | MB_OK);
        return 2;
    }
    return 1;
}

bool CWindow::GetEvent(int32_t* result) {
    WindowServices& services = GetWindowServices();
    if (Usable() && m_extras && m_extras->kind == WindowExtras::kInQuickForm &&
        services.quickFormMainWindow != nullptr && services.globalGetEvent != nullptr &&
        services.quickFormMainWindow(m_extras->quickForm) != nullptr) {
        const bool answer = services.globalGetEvent(true);
        UpdateMouseRegion();
        return answer;
    }
    if (Usable()) m_engine->Windows().UpdateAllWindowsForced();
    if (!m_firstEventDone) {
        m_firstEventDone = true;
        return true;
    }
    if (Usable() && WindowClosing()) {
        if (m_idleEventCalls > kIdleCallsBeforeSleeping)
            Sleep(kIdleSleepMs);
        else
            ++m_idleEventCalls;
        return false;
    }
    m_idleEventCalls = 0;
    const int32_t answer = WaitforEvent();
    if (result != nullptr) *result = answer;
    UpdateMouseRegion();
    return true;
}

int32_t CWindow::WaitforClose(int32_t value) {
    if (!Usable()) return -1;
    m_engine->Windows().UpdateAllWindows();
    if (WindowClosing()) return value;
    if (!CloseButtonPressed(false)) {
        m_shownOnce = true;
        if (m_extras && m_extras->label) m_extras->label->ShowLabel(true);
        m_engine->Windows().WindowShow(ControlNumber(m_windowNumber).Id(), true);
    }
    while (GetEvent()) {
        if (CloseButtonPressed(false)) break;
    }
    return value;
}

// ---- Close queries and switches ---------------------------------------------------------------------

bool CWindow::WindowClosing() {
    if (!Usable()) return false;
    CEngineWindow* target = CloseTargetData();
    return target != nullptr && CEngineWindow::IsClosing(target);
}

bool CWindow::CloseRequested() {
    if (!Usable()) return false;
    return CEngineWindow::TakeCloseRequest(CloseTargetData());
}

bool CWindow::CloseButtonPressed(bool peek) {
    if (!Usable()) return false;
    return CEngineWindow::CloseButtonPressed(CloseTargetData(), peek);
}

bool CWindow::ClearCloseRequest() {
    if (!Usable()) return false;
    CEngineWindow* target = CloseTargetData();
    if (target == nullptr) return false;
    target->ClearCloseRequest();
    return true;
}

bool CWindow::SetCloseRequest(bool on) {
    if (!Usable()) return false;
    CEngineWindow* target = CloseTargetData();
    if (target == nullptr) return false;
    if (on) {
        target->RequestClose();
    } else {
        target->ClearCloseRequest();
    }
    return true;
}

bool CWindow::KeepOpenOnClose(bool on) {
    if (!Usable()) return false;
    if (on) {
        CEngineWindow* target = m_extras ? CloseTargetData() : m_data;
        if (target != nullptr) target->ClearCloseRequest();
    }
    return m_engine->Windows().WindowSetKeepOpen(ControlNumber(m_windowNumber).Id(), on);
}

bool CWindow::SetAutoHide(bool on) {
    if (!Usable()) return false;
    return m_engine->Windows().WindowSetAutoHide(ControlNumber(m_windowNumber).Id(), on);
}

// ---- Notifications and wake-up ---------------------------------------------------------------------

bool CWindow::SendNotify(CWindow* target, CWindow* sender, int32_t code) {
    if (!Usable() || target == nullptr) return false;
    HWND handle = target->Usable() ? target->m_hwnd : nullptr;
    CEngineWindow::SendUserMessage(m_data, handle, sender != nullptr ? sender : this, code);
    return true;
}

bool CWindow::SendNotifyHwnd(HWND target, CWindow* sender, int32_t code) {
    if (!Usable() || target == nullptr) return false;
    CEngineWindow::SendUserMessage(m_data, target, sender != nullptr ? sender : this, code);
    return true;
}

// The posted block is a copy of its own (freed by the target's thread), so later notifications of
// this window never overwrite it.
bool CWindow::PostNotify(HWND target, CWindow* sender, int32_t code) {
    if (!Usable() || target == nullptr) return false;
    CEngineWindow::PostUserMessage(m_data, target, sender != nullptr ? sender : this, code);
    return true;
}

bool CWindow::WakeEventLoop(CWindow* other) {
    if (!Usable()) return false;
    HWND handle = m_hwnd;
    if (other != nullptr) handle = other->Usable() ? other->m_hwnd : nullptr;
    if (handle != nullptr) SendMessageW(handle, kEngineMessage, kSubRaiseEvent, 15);
    return true;
}

// ---- Vertical refresh --------------------------------------------------------------------------------

bool CWindow::VsyncReady(bool peek) {
    if (!Usable()) return false;
    // Start binds this window and makes sure a thread runs (a thread serving another window ends).
    if (CVsync::VsyncWindow() != this || !CVsync::ThreadRunning()) {
        if (!StartVsync(this)) return true;
    }
    return CVsync::FrameHappened(peek);
}

bool CWindow::VsyncStartThread() {
    if (!Usable()) return false;
    if (CVsync::VsyncWindow() == this && CVsync::ThreadRunning()) return true;
    CVsync::Stop();
    return StartVsync(this);
}

bool CWindow::VsyncEndThread() {
    if (!Usable()) return false;
    return CVsync::Stop();
}

bool CWindow::VsyncWait(int32_t) {
    if (!Usable()) return false;
    CVsync::Stop();
    CVsync::WaitFrame();
    UpdateMouseRegion();
    return !WindowClosing();
}

}  // namespace Corv
