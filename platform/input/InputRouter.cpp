// Routing injected (or display) input to windows: pointer, buttons, wheel and keys.
#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/input/internal/Keyboard.h"
#include "platform/input/internal/Tracking.h"
#include "platform/shared/InputState.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

struct Target {
    std::shared_ptr<CWindowObject> window;  // receives the message
    HWND under = nullptr;                   // the window under the pointer (hit-tested)
    LRESULT hit = HTNOWHERE;
    bool captured = false;
};

struct LastPress {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
    MouseButton button = MouseButton::Left;
    int64_t time = -1000000;
    POINT pt{};
    bool wasDouble = false;
};
LastPress g_lastPress;  // InputLock

// The window under the point that claims it, and its hit code. A window answering HTTRANSPARENT
// is looked through: the window beneath it (a lower sibling, else its parent) is asked next.
void HitTest(POINT pt, Target& t) {
    std::vector<HWND> passed;
    for (;;) {
        {
            std::lock_guard guard(UserLock());
            CWindowObject* under = WindowAtLocked(pt, true, passed);
            t.under = under ? under->hwnd : nullptr;
        }
        if (!t.under) {
            t.hit = HTNOWHERE;
            return;
        }
        t.hit = SendMessageW(t.under, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (t.hit != HTTRANSPARENT) break;
        passed.push_back(t.under);
    }
    if (t.hit == HTERROR) t.under = nullptr;
}

Target Resolve(POINT pt) {
    Target t;
    HWND capture;
    {
        std::lock_guard guard(UserLock());
        capture = UserState().capture;
    }
    HitTest(pt, t);
    if (capture) {
        t.window = FindWindowObject(capture);
        t.captured = t.window != nullptr;
        t.hit = HTCLIENT;
    } else if (t.under) {
        t.window = FindWindowObject(t.under);
    }
    return t;
}

LPARAM ClientPoint(CWindowObject& w, POINT pt) {
    std::lock_guard guard(UserLock());
    POINT origin = ClientOriginOnScreen(w);
    return MAKELPARAM(pt.x - origin.x, pt.y - origin.y);
}

void Post(CWindowObject& w, UINT message, WPARAM wParam, LPARAM lParam, BYTE vk = 0, bool down = false,
          DWORD character = 0) {
    POINT pt;
    GetCursorPos(&pt);
    CQueuedMessage q{MSG{w.hwnd, message, wParam, lParam, static_cast<DWORD>(ClockMs()), pt, character}, vk,
                     static_cast<uint8_t>(down ? 1 : 0)};
    {
        std::lock_guard guard(w.thread->Lock());
        if (w.queue->finished) return;
        w.queue->PushBack(q);
    }
    NoteQueueActivity();
    w.thread->Wake();
}

void SetCursorMessage(const Target& t, UINT mouseMessage) {
    if (t.captured || !t.under) return;
    SendMessageW(t.under, WM_SETCURSOR, reinterpret_cast<WPARAM>(t.under), MAKELPARAM(t.hit, mouseMessage));
}

// Leave and hover bookkeeping for a pointer now at pt over `t`.
void UpdateTracking(const Target& t, POINT pt) {
    HWND leave = nullptr;
    HWND restartHover = nullptr;
    DWORD hoverTime = 0;
    {
        std::lock_guard guard(InputLock());
        CMouseTracking& tr = MouseTracking();
        if (tr.leaveWindow && (t.under != tr.leaveWindow || t.hit != HTCLIENT)) {
            leave = tr.leaveWindow;
            tr.leaveWindow = nullptr;
            if (tr.hoverWindow == leave) tr.hoverWindow = nullptr;
        }
        if (tr.hoverWindow && (std::abs(pt.x - tr.hoverOrigin.x) > kHoverHalfSize ||
                               std::abs(pt.y - tr.hoverOrigin.y) > kHoverHalfSize)) {
            tr.hoverOrigin = pt;
            restartHover = tr.hoverWindow;
            hoverTime = tr.hoverTime;
        }
    }
    if (leave) {
        ScheduleHover(leave, 0, true);
        if (auto w = FindWindowObject(leave)) Post(*w, WM_MOUSELEAVE, 0, 0);
    }
    if (restartHover && restartHover != leave) ScheduleHover(restartHover, hoverTime, false);
}

BYTE ButtonKey(MouseButton b) {
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

UINT ButtonMessage(MouseButton b, bool down, bool doubleClick, bool client) {
    UINT base = b == MouseButton::Left    ? WM_LBUTTONDOWN
                : b == MouseButton::Right ? WM_RBUTTONDOWN
                                          : WM_MBUTTONDOWN;
    UINT offset = !down ? 1 : doubleClick ? 2 : 0;
    return client ? base + offset : base - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN) + offset;
}

// A second press of the same button on the same part (hit code) of the same window, soon enough
// and close enough.
bool IsDoubleClick(HWND hwnd, LRESULT hit, MouseButton button, POINT pt) {
    std::lock_guard guard(InputLock());
    int64_t now = ClockMs64();
    int half = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    bool isDouble = g_lastPress.hwnd == hwnd && g_lastPress.hit == hit && g_lastPress.button == button &&
                    !g_lastPress.wasDouble && now - g_lastPress.time <= GetDoubleClickTime() &&
                    std::abs(pt.x - g_lastPress.pt.x) <= half && std::abs(pt.y - g_lastPress.pt.y) <= half;
    g_lastPress = LastPress{hwnd, hit, button, now, pt, isDouble};
    return isDouble;
}

bool KeyDown(int vk) {
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Run on a window's own thread: its focus window loses the focus.
LRESULT DropFocus(void*) {
    SetFocus(nullptr);
    return 0;
}

// Button events between their state change and their message being queued.
std::atomic<int> g_buttonsInFlight{0};

struct CInFlight {
    CInFlight() { g_buttonsInFlight.fetch_add(1, std::memory_order_acq_rel); }
    ~CInFlight() { g_buttonsInFlight.fetch_sub(1, std::memory_order_acq_rel); }
};

}  // namespace

void InjectMouseMove(POINT screen) {
    SetCursorPosition(screen);
    Target t = Resolve(screen);
    UpdateTracking(t, screen);
    if (!t.window) return;
    SetCursorMessage(t, WM_MOUSEMOVE);
    if (t.hit == HTCLIENT)
        Post(*t.window, WM_MOUSEMOVE, MouseKeyFlags(), ClientPoint(*t.window, screen));
    else
        Post(*t.window, WM_NCMOUSEMOVE, static_cast<WPARAM>(t.hit), MAKELPARAM(screen.x, screen.y));
}

bool ButtonInputPending() {
    return g_buttonsInFlight.load(std::memory_order_acquire) > 0;
}

void InjectMouseButton(MouseButton button, bool down) {
    CInFlight inFlight;
    BYTE vk = ButtonKey(button);
    SetAsyncKeyState(vk, down);
    POINT pt;
    GetCursorPos(&pt);
    Target t = Resolve(pt);
    if (!t.window) return;
    HWND root;
    bool enabled, classDoubleClicks;
    {
        std::lock_guard guard(UserLock());
        root = RootOf(*t.window)->hwnd;
        enabled = IsEnabledLocked(*RootOf(*t.window)) && IsEnabledLocked(*t.window);
        classDoubleClicks = (t.window->windowClass->style & CS_DBLCLKS) != 0;
    }
    if (!enabled && !t.captured) return;  // a disabled window gets no input
    if (down && !t.captured && GetForegroundWindow() != root) {
        if (!(GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetForegroundWindow(root);
    }
    bool client = t.hit == HTCLIENT;
    bool doubleClick =
        down && IsDoubleClick(t.window->hwnd, t.hit, button, pt) && (classDoubleClicks || !client);
    UINT message = ButtonMessage(button, down, doubleClick, client);
    SetCursorMessage(t, message);
    if (client)
        Post(*t.window, message, MouseKeyFlags(), ClientPoint(*t.window, pt), vk, down);
    else
        Post(*t.window, message, static_cast<WPARAM>(t.hit), MAKELPARAM(pt.x, pt.y), vk, down);
}

void InjectMouseWheel(int delta, bool horizontal) {
    POINT pt;
    GetCursorPos(&pt);
    Target t = Resolve(pt);
    if (!t.window) return;
    WPARAM wParam = MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<int16_t>(delta)));
    Post(*t.window, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, MAKELPARAM(pt.x, pt.y));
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
    bool system = (alt && !KeyDown(VK_CONTROL)) || vk == VK_F10;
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
    Post(*target, message, vk, lParam, static_cast<BYTE>(vk), down, static_cast<DWORD>(character));
}

void InjectMouseLeave() {
    POINT pt;
    GetCursorPos(&pt);
    UpdateTracking(Target{}, pt);
}

void InjectActivation(HWND hwnd) {
    if (hwnd) {
        ActivateWindow(hwnd, true);
        return;
    }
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
