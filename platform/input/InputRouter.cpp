// Input entering the layer (injected, or from a display): keys are queued to the focus window's
// thread; mouse input is queued raw to the thread that will route it (MouseRouting.cpp).
#include <atomic>

#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/input/internal/InputQueue.h"
#include "platform/input/internal/Keyboard.h"
#include "platform/input/internal/Tracking.h"
#include "platform/shared/InputState.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

// A window tracking the leave or hover of the pointer (null when none): it must hear of a move even
// when the pointer is over no window of ours.
std::shared_ptr<CWindowObject> TrackingWindow() {
    HWND tracking;
    {
        std::lock_guard guard(InputLock());
        tracking = MouseTracking().leaveWindow ? MouseTracking().leaveWindow : MouseTracking().hoverWindow;
    }
    return FindWindowObject(tracking);
}

// The window whose thread routes mouse input at pt: the capture window, else the window under the
// pointer (as the geometry stands; that thread's hit test has the last word), else, for a move or
// a leave, a tracking window. Null when nothing would take the input.
std::shared_ptr<CWindowObject> RoutingWindow(RawMouse kind, POINT pt) {
    if (kind != RawMouse::Leave) {
        HWND capture, under;
        {
            std::lock_guard guard(UserLock());
            capture = UserState().capture;
            CWindowObject* w = WindowAtLocked(pt, true);
            under = w ? w->hwnd : nullptr;
        }
        if (auto w = FindWindowObject(capture ? capture : under)) return w;
    }
    return kind == RawMouse::Move || kind == RawMouse::Leave ? TrackingWindow() : nullptr;
}

// Queues mouse input unrouted: the thread that takes it hit-tests it (see RawMouse), so the event
// costs that thread a single wake-up and the caller never waits for it.
void QueueMouseInput(RawMouse kind, POINT pt, WPARAM wParam, LPARAM lParam = 0) {
    auto w = RoutingWindow(kind, pt);
    if (!w) return;
    CQueuedMessage entry{MSG{nullptr, 0, wParam, lParam, static_cast<DWORD>(ClockMs()), pt, 0}, 0, 0, false,
                         kind};
    QueueInput(*w, entry);
}

bool KeyDown(int vk) {
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Run on a window's own thread: its focus window loses the focus.
LRESULT DropFocus(void*) {
    SetFocus(nullptr);
    return 0;
}

// Button events between their state change and their input being queued.
std::atomic<int> g_buttonsInFlight{0};

struct CInFlight {
    CInFlight() { g_buttonsInFlight.fetch_add(1, std::memory_order_acq_rel); }
    ~CInFlight() { g_buttonsInFlight.fetch_sub(1, std::memory_order_acq_rel); }
};

}  // namespace

void QueueInput(CWindowObject& w, const CQueuedMessage& entry) {
    {
        std::lock_guard guard(w.thread->Lock());
        if (w.queue->finished) return;
        w.queue->PushBack(entry);
    }
    NoteQueueActivity();
    w.thread->Wake();
}

BYTE ButtonKey(MouseButton b) {
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

void InjectMouseMove(POINT screen) {
    SetCursorPosition(screen);
    QueueMouseInput(RawMouse::Move, screen, MouseKeyFlags());
}

bool ButtonInputPending() {
    return g_buttonsInFlight.load(std::memory_order_acquire) > 0;
}

void InjectMouseButton(MouseButton button, bool down) {
    // A press while a menu is open closes it and goes no further (as outside the menus on a display).
    if (down && AnyMenuOpen()) {
        CloseMenus();
        return;
    }
    CInFlight inFlight;
    SetAsyncKeyState(ButtonKey(button), down);
    POINT pt;
    GetCursorPos(&pt);
    QueueMouseInput(down ? RawMouse::ButtonDown : RawMouse::ButtonUp, pt, MouseKeyFlags(),
                    static_cast<LPARAM>(button));
}

void InjectMouseWheel(int delta, bool horizontal) {
    POINT pt;
    GetCursorPos(&pt);
    WPARAM wParam = MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<int16_t>(delta)));
    QueueMouseInput(horizontal ? RawMouse::HorizontalWheel : RawMouse::Wheel, pt, wParam);
}

void InjectKey(UINT vk, bool down, wchar_t character) {
    vk &= 0xFF;
    bool wasDown = KeyDown(static_cast<int>(vk));
    SetAsyncKeyState(static_cast<BYTE>(vk), down);
    if (vk == VK_SHIFT) SetAsyncKeyState(VK_LSHIFT, down);
    if (vk == VK_CONTROL) SetAsyncKeyState(VK_LCONTROL, down);
    if (vk == VK_MENU) SetAsyncKeyState(VK_LMENU, down);
    bool alt = KeyDown(VK_MENU);
    DWORD scan = ScanCodeOf(vk);
    KBDLLHOOKSTRUCT event{vk, scan, (down ? 0u : LLKHF_UP) | (alt ? LLKHF_ALTDOWN : 0u),
                          static_cast<DWORD>(ClockMs()), 0};
    // Keys typed with Alt (not AltGr's Ctrl+Alt), F10, and the release of Alt itself are system keys.
    bool system = ((alt || vk == VK_MENU) && !KeyDown(VK_CONTROL)) || vk == VK_F10;
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    if (RunKeyboardHooks(message, event)) return;

    std::shared_ptr<CWindowObject> target;
    {
        std::lock_guard guard(UserLock());
        auto foreground = FindWindowObject(UserState().foreground);
        if (!foreground) return;
        target = FindWindowObject(foreground->queue->focus);
        if (!target) target = foreground;
        if (!IsEnabledLocked(*target)) return;
    }
    LPARAM lParam = static_cast<LPARAM>(1u | (scan << 16) | (alt ? 1u << 29 : 0u) |
                                        (wasDown ? 1u << 30 : 0u) | (down ? 0u : 1u << 31));
    POINT pt;
    GetCursorPos(&pt);
    QueueInput(*target, CQueuedMessage{MSG{target->hwnd, message, vk, lParam, static_cast<DWORD>(ClockMs()),
                                           pt, static_cast<DWORD>(character)},
                                       static_cast<BYTE>(vk), static_cast<uint8_t>(down ? 1 : 0)});
}

void InjectMouseLeave() {
    POINT pt;
    GetCursorPos(&pt);
    QueueMouseInput(RawMouse::Leave, pt, 0);
}

void InjectActivation(HWND hwnd) {
    if (hwnd) {
        ActivateWindow(hwnd, true, ActivationBy::Input);
        return;
    }
    MenuForegroundChanged(nullptr);
    std::shared_ptr<CWindowObject> old;
    {
        std::lock_guard guard(UserLock());
        old = FindWindowObject(UserState().foreground);
        UserState().foreground = nullptr;
        if (old && old->queue->active == old->hwnd) old->queue->active = nullptr;
    }
    if (!old || !old->thread) return;
    SendMessageW(old->hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    RunOnThread(*old->thread, DropFocus, nullptr);
}

}  // namespace Corv::Platform
