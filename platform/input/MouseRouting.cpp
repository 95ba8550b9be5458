// Routing raw mouse input on the thread that took it from its queue: the hit test (WM_NCHITTEST,
// looking through windows that answer HTTRANSPARENT), leave and hover tracking, activation by a
// press, double clicks and WM_SETCURSOR, then the message itself. Doing this here, not on the
// thread that injected the input, keeps an event to one wake-up of the window's thread: the
// procedures asked along the way are its own and are called directly.
#include <cstdlib>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/internal/InputQueue.h"
#include "platform/input/internal/Tracking.h"
#include "platform/shared/InputState.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

using Routed = std::vector<CQueuedMessage>;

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
    DWORD time = 0;  // of the input (msg.time)
    POINT pt{};
    bool wasDouble = false;
};
LastPress g_lastPress;  // InputLock

bool OnThisThread(const CWindowObject& w) {
    return w.thread.get() == &CurrentThread();
}

// The message routed input becomes, with the time and point of the input.
CQueuedMessage MessageOf(const CQueuedMessage& raw, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         BYTE vk = 0, bool down = false) {
    return CQueuedMessage{MSG{hwnd, message, wParam, lParam, raw.msg.time, raw.msg.pt, 0}, vk,
                          static_cast<uint8_t>(down ? 1 : 0)};
}

// Hands raw input to the thread of w, which routes it from the start, passing over the windows
// already looked through.
void PassOn(const CQueuedMessage& raw, CWindowObject& w, std::vector<HWND> lookedThrough) {
    CQueuedMessage entry = raw;
    entry.lookedThrough =
        lookedThrough.empty() ? nullptr : std::make_shared<const std::vector<HWND>>(std::move(lookedThrough));
    QueueInput(w, entry);
}

// The window under the point that claims it, and its hit code. A window answering HTTRANSPARENT
// is looked through: the window beneath it (a lower sibling, else its parent) is asked next.
// Without capture, a window of another thread is asked by its own thread: the input is passed on
// there (false).
bool HitTest(const CQueuedMessage& raw, bool captured, Target& t) {
    POINT pt = raw.msg.pt;
    std::vector<HWND> passed = raw.lookedThrough ? *raw.lookedThrough : std::vector<HWND>{};
    for (;;) {
        bool mine;
        {
            std::lock_guard guard(UserLock());
            CWindowObject* under = WindowAtLocked(pt, true, passed);
            t.under = under ? under->hwnd : nullptr;
            mine = under && OnThisThread(*under);
        }
        if (!t.under) {
            t.hit = HTNOWHERE;
            return true;
        }
        if (!mine && !captured) {
            if (auto w = FindWindowObject(t.under)) PassOn(raw, *w, std::move(passed));
            return false;
        }
        t.hit = SendMessageW(t.under, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (t.hit != HTTRANSPARENT) break;
        passed.push_back(t.under);
    }
    if (t.hit == HTERROR) t.under = nullptr;
    return true;
}

// Where the input goes: the capture window (on whose thread it must be routed), else the window
// under the pointer. False when it was passed on to another thread.
bool Resolve(const CQueuedMessage& raw, Target& t) {
    HWND capture;
    {
        std::lock_guard guard(UserLock());
        capture = UserState().capture;
    }
    auto captureWindow = FindWindowObject(capture);
    if (captureWindow && !OnThisThread(*captureWindow)) {
        PassOn(raw, *captureWindow, {});
        return false;
    }
    if (!HitTest(raw, captureWindow != nullptr, t)) return false;
    if (captureWindow) {
        t.window = std::move(captureWindow);
        t.captured = true;
        t.hit = HTCLIENT;
    } else if (t.under) {
        t.window = FindWindowObject(t.under);
    }
    return true;
}

LPARAM ClientPoint(CWindowObject& w, POINT pt) {
    std::lock_guard guard(UserLock());
    POINT origin = ClientOriginOnScreen(w);
    return MAKELPARAM(pt.x - origin.x, pt.y - origin.y);
}

void SetCursorMessage(const Target& t, UINT mouseMessage) {
    if (t.captured || !t.under) return;
    SendMessageW(t.under, WM_SETCURSOR, reinterpret_cast<WPARAM>(t.under), MAKELPARAM(t.hit, mouseMessage));
}

// Leave and hover bookkeeping for the pointer now over `t`. A leave for a window of this thread
// goes ahead of the input's own message.
void UpdateTracking(const CQueuedMessage& raw, const Target& t, Routed* out) {
    POINT pt = raw.msg.pt;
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
        if (auto w = FindWindowObject(leave)) {
            CQueuedMessage message = MessageOf(raw, leave, WM_MOUSELEAVE, 0, 0);
            if (OnThisThread(*w))
                out->push_back(message);
            else
                QueueInput(*w, message);
        }
    }
    if (restartHover && restartHover != leave) ScheduleHover(restartHover, hoverTime, false);
}

UINT ButtonMessage(MouseButton b, bool down, bool doubleClick, bool client) {
    UINT base = b == MouseButton::Left    ? WM_LBUTTONDOWN
                : b == MouseButton::Right ? WM_RBUTTONDOWN
                                          : WM_MBUTTONDOWN;
    UINT offset = !down ? 1 : doubleClick ? 2 : 0;
    return client ? base + offset : base - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN) + offset;
}

// A second press of the same button on the same part (hit code) of the same window, soon enough
// and close enough (times are those of the input, not of its routing).
bool IsDoubleClick(HWND hwnd, LRESULT hit, MouseButton button, const MSG& input) {
    std::lock_guard guard(InputLock());
    int32_t elapsed = static_cast<int32_t>(input.time - g_lastPress.time);
    int half = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    POINT pt = input.pt;
    bool isDouble = g_lastPress.hwnd == hwnd && g_lastPress.hit == hit && g_lastPress.button == button &&
                    !g_lastPress.wasDouble && elapsed <= static_cast<int32_t>(GetDoubleClickTime()) &&
                    std::abs(pt.x - g_lastPress.pt.x) <= half && std::abs(pt.y - g_lastPress.pt.y) <= half;
    g_lastPress = LastPress{hwnd, hit, button, input.time, pt, isDouble};
    return isDouble;
}

void RouteMove(const CQueuedMessage& raw, const Target& t, Routed* out) {
    UpdateTracking(raw, t, out);
    if (!t.window) return;
    SetCursorMessage(t, WM_MOUSEMOVE);
    POINT pt = raw.msg.pt;
    if (t.hit == HTCLIENT)
        out->push_back(
            MessageOf(raw, t.window->hwnd, WM_MOUSEMOVE, raw.msg.wParam, ClientPoint(*t.window, pt)));
    else
        out->push_back(MessageOf(raw, t.window->hwnd, WM_NCMOUSEMOVE, static_cast<WPARAM>(t.hit),
                                 MAKELPARAM(pt.x, pt.y)));
}

// A press activates the window's top-level window first (unless it asks not to be), but not when
// the program brought another window to the front after the press was made, or just before it:
// the user pressed on the screen as it was before, and the window just shown keeps the keyboard
// (PressLeavesActivation). So a dialog that an event callback opens on the pointer's arrival,
// before the press of the same click, still takes the keys typed next. Only the first press after
// the program's activation is held back: a press made once the user has had time to see the
// dialog, or after the user has pressed anywhere since it came, activates as ever.
void RouteButton(const CQueuedMessage& raw, const Target& t, Routed* out) {
    if (!t.window) return;
    bool down = raw.raw == RawMouse::ButtonDown;
    auto button = static_cast<MouseButton>(raw.msg.lParam);
    HWND root;
    bool enabled, classDoubleClicks;
    {
        std::lock_guard guard(UserLock());
        root = RootOf(*t.window)->hwnd;
        enabled = IsEnabledLocked(*RootOf(*t.window)) && IsEnabledLocked(*t.window);
        classDoubleClicks = (t.window->windowClass->style & CS_DBLCLKS) != 0;
    }
    if (!enabled && !t.captured) return;  // a disabled window gets no input
    if (down && !t.captured) {
        // Asked for every press: only the first one after the program's activation may leave it.
        const bool leaves = PressLeavesActivation(raw.msg.time);
        if (GetForegroundWindow() != root && !leaves &&
            !(GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
            ActivateWindow(root, true, ActivationBy::Input);
    }
    bool client = t.hit == HTCLIENT;
    bool doubleClick =
        down && IsDoubleClick(t.window->hwnd, t.hit, button, raw.msg) && (classDoubleClicks || !client);
    UINT message = ButtonMessage(button, down, doubleClick, client);
    SetCursorMessage(t, message);
    POINT pt = raw.msg.pt;
    BYTE vk = ButtonKey(button);
    if (client)
        out->push_back(
            MessageOf(raw, t.window->hwnd, message, raw.msg.wParam, ClientPoint(*t.window, pt), vk, down));
    else
        out->push_back(MessageOf(raw, t.window->hwnd, message, static_cast<WPARAM>(t.hit),
                                 MAKELPARAM(pt.x, pt.y), vk, down));
}

void RouteWheel(const CQueuedMessage& raw, const Target& t, Routed* out) {
    if (!t.window) return;
    UINT message = raw.raw == RawMouse::HorizontalWheel ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    out->push_back(
        MessageOf(raw, t.window->hwnd, message, raw.msg.wParam, MAKELPARAM(raw.msg.pt.x, raw.msg.pt.y)));
}

}  // namespace

void RouteQueuedMouseInput(const CQueuedMessage& raw, std::vector<CQueuedMessage>* out) {
    if (raw.raw == RawMouse::Leave) {
        // The pointer left every window of ours: nothing to hit-test.
        UpdateTracking(raw, Target{}, out);
        return;
    }
    Target t;
    if (!Resolve(raw, t)) return;
    switch (raw.raw) {
        case RawMouse::Move:
            RouteMove(raw, t, out);
            break;
        case RawMouse::ButtonDown:
        case RawMouse::ButtonUp:
            RouteButton(raw, t, out);
            break;
        case RawMouse::Wheel:
        case RawMouse::HorizontalWheel:
            RouteWheel(raw, t, out);
            break;
        case RawMouse::None:
        case RawMouse::Leave:
            break;
    }
}

}  // namespace Corv::Platform
