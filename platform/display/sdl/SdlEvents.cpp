// The display's events become the layer's input: queued in order to the input thread, which
// routes them as injected input is routed. Display thread.
#include "platform/display/sdl/SdlBackend.h"

#include "platform/base/Text.h"
#include "platform/display/sdl/SdlKeys.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

// ---- Steps run on the input thread ----

void PlaceContent(HWND hwnd, ShowKind kind, int strip, POINT origin) {
    auto w = FindWindowObject(hwnd);
    if (!w) return;
    RECT rect;
    POINT now;
    {
        std::lock_guard guard(UserLock());
        rect = w->rect;
        POINT client = ClientOriginOnScreen(*w);
        now = kind == ShowKind::Framed ? POINT{client.x, client.y - strip} : POINT{rect.left, rect.top};
    }
    LONG dx = origin.x - now.x, dy = origin.y - now.y;
    if (dx || dy)
        SetWindowPos(hwnd, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SizeContent(HWND hwnd, ShowKind kind, int strip, SIZE size) {
    auto w = FindWindowObject(hwnd);
    if (!w) return;
    SIZE window = size;
    if (kind == ShowKind::Framed) {
        std::lock_guard guard(UserLock());
        RECT insets = FrameInsetsOf(*w);
        window = SIZE{size.cx + insets.left + insets.right, size.cy - strip + insets.top + insets.bottom};
    }
    SetWindowPos(hwnd, nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A disabled window (the owner of a modal box) takes no command from the window manager.
void PostSystemCommand(HWND hwnd, WPARAM command) {
    if (IsWindow(hwnd) && IsWindowEnabled(hwnd)) PostMessageW(hwnd, WM_SYSCOMMAND, command, 0);
}

}  // namespace

CShownWindow* CSdlBackend::ShownById(uint32_t id) {
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return nullptr;
    auto shown = m_shown.find(it->second);
    return shown == m_shown.end() ? nullptr : &shown->second;
}

void CSdlBackend::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            // SDL lets go of the pointer when the keyboard focus moves (SdlPointer.cpp).
            if (m_held) m_holdPointer = true;
            if (m_popups.Owns(event.window.windowID)) {
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) m_popups.Exposed(event.window.windowID);
                break;
            }
            HandleWindowEvent(event.window);
            break;
        case SDL_MOUSEMOTION: {
            POINT pt;
            if (ScreenPoint(event.motion.windowID, event.motion.x, event.motion.y, &pt)) PointerMoved(pt);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            break;  // taken from the X server's own events instead (HandleRawPointer)
        case SDL_SYSWMEVENT:
            if (event.syswm.msg) HandleRawPointer(*event.syswm.msg);
            break;
        case SDL_MOUSEWHEEL: {
            CShownWindow* shown = ShownById(event.wheel.windowID);
            if (!shown || m_popups.Open()) break;
            int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            POINT pt = ScreenPoint(*shown, event.wheel.mouseX, event.wheel.mouseY);
            int dy = event.wheel.y * sign * WHEEL_DELTA, dx = event.wheel.x * sign * WHEEL_DELTA;
            m_input.Queue([pt, dx, dy] {
                InjectMouseMove(pt);
                if (dy) InjectMouseWheel(dy, false);
                if (dx) InjectMouseWheel(dx, true);
            });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            break;
        default:
            break;  // SDL_QUIT among them: closing is each window's own business
    }
}

void CSdlBackend::HandleKey(const SDL_KeyboardEvent& event) {
    // Keys go to the focus window's thread also while a menu is open: that thread hands them to
    // the menu as it takes them, in the order they were typed.
    bool down = event.type == SDL_KEYDOWN;
    UINT vk = VirtualKeyOf(event.keysym);
    if (!vk) return;
    // The text of a press comes as the next event: it travels with the key, so its WM_CHAR follows
    // the key's WM_KEYDOWN as the layout made it.
    std::wstring text;
    SDL_Event next;
    if (down && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        text = Utf8ToWide(next.text.text);
    }
    wchar_t character = text.empty() ? 0 : text[0];
    m_input.Queue([vk, down, character] { InjectKey(vk, down, character); });
    if (text.size() > 1) HandleText(WideToUtf8(text.substr(1)).c_str());
}

void CSdlBackend::HandleText(const char* text) {
    if (AnyMenuOpen()) return;
    for (wchar_t c : Utf8ToWide(text)) {
        m_input.Queue([c] {
            InjectKey(VK_PACKET, true, c);
            InjectKey(VK_PACKET, false, c);
        });
    }
}

void CSdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    CShownWindow* shown = ShownById(event.windowID);
    if (!shown) return;
    HWND hwnd = shown->hwnd;
    ShowKind kind = shown->kind;
    int strip = shown->strip;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_input.Queue([hwnd] { PostSystemCommand(hwnd, SC_CLOSE); });
            break;
        case SDL_WINDOWEVENT_MOVED: {
            POINT at{event.data1, event.data2};
            if (at.x == shown->origin.x && at.y == shown->origin.y) break;
            shown->origin = at;
            shown->userMoved = true;
            shown->userOrigin = at;
            shown->userMovedAt = SdlNowUs();
            m_input.Queue([hwnd, kind, strip, at] { PlaceContent(hwnd, kind, strip, at); });
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            shown->copyAll = true;  // the window surface is made anew
            SIZE size{event.data1, event.data2};
            if (size.cx == shown->size.cx && size.cy == shown->size.cy) break;
            shown->size = size;
            shown->userSized = true;
            shown->userSize = size;
            shown->userSizedAt = SdlNowUs();
            m_input.Queue([hwnd, kind, strip, size] { SizeContent(hwnd, kind, strip, size); });
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            shown->sendAll = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (shown->minimized) break;
            shown->minimized = true;
            m_input.Queue([hwnd] { PostSystemCommand(hwnd, SC_MINIMIZE); });
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (!shown->minimized) break;
            shown->minimized = false;
            m_input.Queue([hwnd] { PostSystemCommand(hwnd, SC_RESTORE); });
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_input.Queue([hwnd] { PostSystemCommand(hwnd, SC_MAXIMIZE); });
            break;
        case SDL_WINDOWEVENT_LEAVE:
            m_input.Queue([] { InjectMouseLeave(); });
            break;
        default:
            break;
    }
}

// After a batch of events: the keyboard went to another window of ours, or to another program.
// While an ask is on its way, the display can still report where the keyboard went before it
// (the program activated a window just after the previous one took the keyboard): such a report
// is not followed. Nor is the report that answers the ask: the window tree had that window in
// front when it was asked for, and the program may have brought up another since (a dialog shown
// just after its main window), which an activation queued now would take the keyboard from. An
// ask the display never serves (a window manager kept the keyboard elsewhere) stops holding after
// kFocusAskMs, and the keyboard is followed where it is. So does a window in front that is not on
// the display yet: its ask is still to come.
void CSdlBackend::FollowKeyboardFocus() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    // The window in front is still to be shown: the keyboard went where a window shown before it
    // took it, which is not where the program wants it.
    if (m_foregroundToShow && SDL_GetTicks64() - m_focusAskedAt <= kFocusAskMs) return;
    if (m_focusAsked) {
        if (focus != m_focusAsked && SDL_GetTicks64() - m_focusAskedAt <= kFocusAskMs) return;
        const bool answered = focus == m_focusAsked;
        m_focusAsked = nullptr;
        if (answered) {
            m_keyboardFocus = focus;
            return;
        }
    }
    if (focus == m_keyboardFocus) return;
    m_keyboardFocus = focus;
    HWND hwnd = nullptr;
    if (focus) {
        CShownWindow* shown = ShownById(SDL_GetWindowID(focus));
        if (!shown || shown->kind == ShowKind::Helper || shown->kind == ShowKind::Layered) {
            // A menu or a helper window (a drop-down list, a hover window) got the keyboard: it goes
            // back to the foreground window, which stays active.
            auto foreground = m_shown.find(m_appliedForeground);
            if (foreground != m_shown.end() && foreground->second.kind != ShowKind::Helper &&
                foreground->second.kind != ShowKind::Layered && !foreground->second.minimized)
                AskKeyboardFocus(foreground->second.window);
            return;
        }
        hwnd = shown->hwnd;
    }
    m_appliedForeground = hwnd;  // already where the display has it
    m_input.Queue([hwnd] {
        if (GetForegroundWindow() != hwnd) InjectActivation(hwnd);
    });
}

void CSdlBackend::AskKeyboardFocus(SDL_Window* window) {
    SDL_SetWindowInputFocus(window);
    m_focusAsked = window;
    m_focusAskedAt = SDL_GetTicks64();
}

}  // namespace Corv::Platform
