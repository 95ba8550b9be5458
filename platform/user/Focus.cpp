// Keyboard focus (per thread), activation and the foreground window, mouse capture, enabling.
#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

using namespace Corv::Platform;

namespace {

// How long after the program brings a window to the front a press elsewhere still counts as begun
// before the user saw it: about the time a person takes to notice a window that appears (and for a
// press made earlier to come through the display).
constexpr int32_t kUnseenWindowMs = 500;

// Passed to RunOnThread to carry a focus change to the window's own thread, where SetFocus no
// longer needs to switch threads. The handle travels as the argument and the previous focus comes
// back as the result; a null argument clears that thread's focus.
LRESULT SetFocusOnOwner(void* argument) {
    return reinterpret_cast<LRESULT>(SetFocus(static_cast<HWND>(argument)));
}

// Focus change on the calling thread (which owns `hwnd`, or hwnd is null).
HWND MoveFocus(CThreadQueue& queue, HWND hwnd) {
    HWND old;
    {
        std::lock_guard guard(UserLock());
        old = queue.focus;
        if (old == hwnd) return old;
        // Recorded before either message goes out, so a WM_KILLFOCUS handler that calls GetFocus
        // already sees the new window. The messages follow outside the lock because handlers may
        // change focus themselves.
        queue.focus = hwnd;
    }
    if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // Checked again here, since the WM_KILLFOCUS handler may have destroyed the window.
    if (hwnd && IsWindow(hwnd)) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

}  // namespace

namespace Corv::Platform {

// Makes the top-level window containing `hwnd` the foreground window and the active one of its
// thread. All the state is changed under one lock before any message is sent, so handlers see the
// finished change.
void ActivateWindow(HWND hwnd, bool bringToTop, ActivationBy by) {
    auto w = FindWindowObject(hwnd);
    if (!w) return;
    HWND old;
    {
        std::lock_guard guard(UserLock());
        CWindowObject* root = RootOf(*w);
        hwnd = root->hwnd;
        w = FindWindowObject(hwnd);
        if (!w) return;
        old = UserState().foreground;
        UserState().foreground = hwnd;
        // Only a real change of foreground made by the program starts the period that
        // PressLeavesActivation measures; activating the same window again does not extend it.
        if (old != hwnd && by == ActivationBy::Program) {
            UserState().programActivatedAt = ClockMs();
            UserState().programActivated = true;
        }
        if (old && old != hwnd) {
            // The old window's thread may have another active window by now, and that one is kept.
            if (auto previous = FindWindowObject(old); previous && previous->queue->active == old) {
                previous->queue->active = nullptr;
            }
        }
        w->queue->active = hwnd;
    }
    // SWP_NOACTIVATE stops SetWindowPosImpl from calling back into this function.
    if (bringToTop) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A window already in front is still raised when asked, but gets no activation messages.
    if (old == hwnd) return;
    MenuForegroundChanged(hwnd);
    if (old && IsWindow(old)) SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

bool PressLeavesActivation(DWORD pressTime) {
    std::lock_guard guard(UserLock());
    CUserState& state = UserState();
    const bool first = state.programActivated;
    // The mark serves one press: the first to ask uses it up, whatever the answer, and later
    // presses get false until the program activates another window.
    state.programActivated = false;
    if (!state.foreground || !first) return false;
    // The signed difference also covers presses made before the activation and a clock that wraps.
    // Activated at 10000, a press at 10300 gives 300 and one at 9800 gives -200, both true; 10500
    // gives 500, which is false.
    return static_cast<int32_t>(pressTime - static_cast<DWORD>(state.programActivatedAt)) < kUnseenWindowMs;
}

// Takes capture, focus, foreground and activation away from a window and, for the first two, from
// the windows inside it. Everything is cleared under the lock first, so the windows told
// afterwards no longer hold what they lost.
void ReleaseWindowState(CWindowObject& w) {
    HWND lostCapture = nullptr;
    HWND lostFocus = nullptr;
    {
        std::lock_guard guard(UserLock());
        CUserState& state = UserState();
        if (auto capture = FindWindowObject(state.capture); capture && IsDescendantOf(capture.get(), &w)) {
            lostCapture = state.capture;
            state.capture = nullptr;
        }
        if (auto focus = FindWindowObject(w.queue->focus); focus && IsDescendantOf(focus.get(), &w)) {
            lostFocus = w.queue->focus;
            w.queue->focus = nullptr;
        }
        if (state.foreground == w.hwnd) state.foreground = nullptr;
        if (w.queue->active == w.hwnd) w.queue->active = nullptr;
    }
    if (lostCapture) SendMessageW(lostCapture, WM_CAPTURECHANGED, 0, 0);
    if (lostFocus) SendMessageW(lostFocus, WM_KILLFOCUS, 0, 0);
}

}  // namespace Corv::Platform

HWND SetFocus(HWND hwnd) {
    // Null names no window and so no thread: it clears the focus of the calling thread only.
    if (!hwnd) return MoveFocus(CurrentQueue(), nullptr);
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return nullptr;
    if (w->thread.get() != &CurrentThread()) {
        // Focus belongs to the window's thread: that thread makes the change.
        return reinterpret_cast<HWND>(RunOnThread(*w->thread, SetFocusOnOwner, hwnd));
    }
    HWND root, active;
    {
        std::lock_guard guard(UserLock());
        root = RootOf(*w)->hwnd;
        active = w->queue->active;
    }
    // Activation comes first because its WM_ACTIVATE handling may put the focus on the root;
    // MoveFocus then takes it to the requested window. The value returned is therefore the focus
    // just before that last step, which can be the root.
    if (root != active) ActivateWindow(root, false);
    return MoveFocus(*w->queue, hwnd);
}

HWND GetFocus() {
    CThreadQueue& queue = CurrentQueue();
    std::lock_guard guard(UserLock());
    return queue.focus;
}

HWND GetActiveWindow() {
    CThreadQueue& queue = CurrentQueue();
    std::lock_guard guard(UserLock());
    return queue.active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return FALSE;
    ActivateWindow(hwnd, true);
    return TRUE;
}

HWND GetForegroundWindow() {
    std::lock_guard guard(UserLock());
    return UserState().foreground;
}

HWND SetCapture(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return nullptr;
    HWND old;
    {
        std::lock_guard guard(UserLock());
        old = UserState().capture;
        // Capture is one value shared by all threads, unlike focus, so this can take it from
        // another thread's window.
        UserState().capture = hwnd;
    }
    if (old && old != hwnd && IsWindow(old)) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        std::lock_guard guard(UserLock());
        old = UserState().capture;
        UserState().capture = nullptr;
    }
    if (old && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    // Succeeds even when no window held the capture; then no message is sent.
    return TRUE;
}

HWND GetCapture() {
    std::lock_guard guard(UserLock());
    return UserState().capture;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return FALSE;
    bool wasDisabled;
    bool focusInside = false;
    {
        std::lock_guard guard(UserLock());
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Equal values mean nothing changes: disabling a disabled window returns TRUE and enabling
        // an enabled one returns FALSE, both without WM_ENABLE.
        if (wasDisabled == !enable) return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        // Noted under the same lock as the style change, and only when disabling, as a disabled
        // window must not go on receiving keys.
        if (auto focus = FindWindowObject(w->queue->focus); !enable && focus) {
            focusInside = IsDescendantOf(focus.get(), w.get());
        }
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (focusInside) {
        // SetFocus(nullptr) works on the caller's queue, so for another thread's window the call
        // has to run over there.
        if (w->thread.get() == &CurrentThread())
            SetFocus(nullptr);
        else
            RunOnThread(*w->thread, SetFocusOnOwner, nullptr);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    return IsEnabledLocked(*w);
}
