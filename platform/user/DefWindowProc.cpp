// The default window procedure.
#include <algorithm>
#include <cwchar>

#include "platform/base/LastError.h"
#include "platform/gdi/Shapes.h"
#include "platform/input/Input.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"
#include "platform/user/internal/FrameActions.h"

using namespace Corv::Platform;

namespace {

// Supplies the behaviour for messages a window procedure passes on. Text messages read or replace
// the window's stored text under the user lock, while frame clicks and system keys become
// WM_SYSCOMMAND, which goes through the window procedure again before SystemCommand acts on it. A
// position change is broken down into WM_MOVE and WM_SIZE, and wheel and cursor messages climb the
// parent chain. The helpers copy what they need under the lock and release it before sending,
// because handlers may call back into functions that take it.
LRESULT CopyText(CWindowObject& w, WPARAM size, LPARAM lParam) {
    auto buffer = reinterpret_cast<wchar_t*>(lParam);
    if (!buffer || size == 0) return 0;
    std::lock_guard guard(UserLock());
    // The size includes the terminator: with size 4, "Hello" is cut to "Hel", the zero goes to
    // index 3 and 3 is returned. Size 0 has to be turned away earlier, since subtracting 1 would
    // wrap round.
    size_t count = std::min(w.text.size(), static_cast<size_t>(size) - 1);
    wmemcpy(buffer, w.text.data(), count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

void SetText(CWindowObject& w, const wchar_t* text) {
    std::lock_guard guard(UserLock());
    w.text = text ? text : L"";
}

// Gives null for a window without WS_CHILD, which is what ends the climb of wheel and cursor
// messages at a top-level window.
HWND ParentOf(CWindowObject& w) {
    std::lock_guard guard(UserLock());
    return (w.style & WS_CHILD) && w.parent ? w.parent->hwnd : nullptr;
}

LRESULT EraseBackground(CWindowObject& w, HDC dc) {
    HBRUSH brush = w.windowClass->background;
    // Returning 0 reports that the background was not erased; a class without a brush leaves that
    // to the window's own painting.
    if (!brush || !dc) return 0;
    RECT client;
    GetClientRect(w.hwnd, &client);
    FillRect(dc, &client, brush);
    return 1;
}

void SizeMessages(CWindowObject& w, const WINDOWPOS& wp) {
    RECT client;
    int width, height;
    DWORD style;
    {
        std::lock_guard guard(UserLock());
        client = ClientRectInParent(w);
        width = ClientWidth(w);
        height = ClientHeight(w);
        style = w.style;
    }
    if (!(wp.flags & SWP_NOMOVE)) SendMessageW(w.hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    // SetWindowPosImpl clears SWP_NOSIZE on a change of state even if the size stayed the same, so
    // the window still hears the new kind.
    if (!(wp.flags & SWP_NOSIZE)) {
        WPARAM kind = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        SendMessageW(w.hwnd, WM_SIZE, kind, MAKELPARAM(width, height));
    }
}

LRESULT SystemCommand(HWND hwnd, WPARAM command, LPARAM point) {
    // The low four bits carry the origin of the command, not its identity. A caption press sends
    // SC_MOVE | HTCAPTION (0xF012), which masks to SC_MOVE (0xF010).
    switch (command & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE: {
            // From the mouse the point is where the press was; from a menu or key, the pointer.
            POINT start{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
            if ((command & 0xF) == 0) GetCursorPos(&start);
            int edge = (command & 0xFFF0) == SC_SIZE ? static_cast<int>(command & 0xF) : 0;
            // A move runs with edge 0. A size command needs an edge from WMSZ_LEFT to
            // WMSZ_BOTTOMRIGHT, so a plain SC_SIZE, whose low bits are 0, starts no loop.
            if ((command & 0xFFF0) == SC_MOVE || (edge >= WMSZ_LEFT && edge <= WMSZ_BOTTOMRIGHT))
                RunSizeMoveLoop(hwnd, edge, start);
            break;
        }
        case SC_CLOSE:
            // Goes through WM_CLOSE rather than destroying directly, so the window's procedure can
            // ask the user or refuse.
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_KEYMENU:
            EnterMenusFromKeyboard(hwnd, static_cast<wchar_t>(point));
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
    }
    return 0;
}

// The top-level window a key typed into `w` (or one of its children) acts on.
HWND RootWindowOf(CWindowObject& w) {
    std::lock_guard guard(UserLock());
    return RootOf(w)->hwnd;
}

constexpr LPARAM kAltDown = 1 << 29;  // the context code of a key message
constexpr WPARAM kF4 = VK_F1 + 3;

// Alt+F4 closes the window as its close box does; a release of Alt or F10 pressed alone, and
// Alt+letter, open its menu bar from the keyboard (SC_KEYMENU: the letter, or 0).
LRESULT SystemKey(CWindowObject& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSKEYDOWN:
            // Posted, not sent: the key message finishes its handling before the close begins, and
            // the window may be gone after that.
            if (wParam == kF4 && (lParam & kAltDown))
                PostMessageW(RootWindowOf(w), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case WM_SYSKEYUP:
            if ((wParam == VK_MENU || wParam == VK_F10) && TakeKeyTap(static_cast<UINT>(wParam)))
                SendMessageW(RootWindowOf(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
            break;
        case WM_SYSCHAR:
            // The comparison leaves out the space and control characters, so Alt+Space does not
            // reach the menu bar this way.
            if ((lParam & kAltDown) && wParam > L' ')
                SendMessageW(RootWindowOf(w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = FindWindowObject(hwnd);
    if (!w || w->isDesktop) return 0;
    switch (message) {
        case WM_NCCREATE: {
            auto cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // A name that is an integer resource holds a number in place of a pointer and must not
            // be read as text.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) SetText(*w, cs->lpszName);
            // Zero from WM_NCCREATE would make the creation fail.
            return TRUE;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return SystemCommand(hwnd, wParam, lParam);
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return SystemKey(*w, message, wParam, lParam);
        case WM_SETTEXT:
            SetText(*w, reinterpret_cast<const wchar_t*>(lParam));
            return TRUE;
        case WM_GETTEXT:
            return CopyText(*w, wParam, lParam);
        case WM_GETTEXTLENGTH: {
            std::lock_guard guard(UserLock());
            return static_cast<LRESULT>(w->text.size());
        }
        case WM_ERASEBKGND:
            return EraseBackground(*w, reinterpret_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The pair validates the update region even though nothing is drawn; without it
            // WM_PAINT would keep coming back.
            if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST:
            // The signed extraction matters for points left of or above the screen origin, which
            // would otherwise turn into large positive values.
            return FrameHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCLBUTTONDOWN:
            return NonClientButtonDown(hwnd, wParam, lParam);
        case WM_NCLBUTTONDBLCLK: {
            LONG style = GetWindowLongW(hwnd, GWL_STYLE);
            if (wParam == HTCAPTION && (style & WS_MAXIMIZEBOX)) {
                SendMessageW(hwnd, WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGED:
            // A procedure that handles this message without passing it on gets no WM_MOVE or
            // WM_SIZE from here.
            if (lParam) SizeMessages(*w, *reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            if (HWND parent = ParentOf(*w)) return SendMessageW(parent, message, wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            // The parent is asked before the window's own cursor is set. As a parent using this
            // procedure asks its own parent first, the outermost window gets the first say, and a
            // nonzero answer ends the search.
            if (HWND parent = ParentOf(*w); parent && SendMessageW(parent, message, wParam, lParam))
                return TRUE;
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(w->windowClass->cursor);
                return TRUE;
            }
            return FALSE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                HWND focus = GetFocus();
                // Focus already on the window or inside it is left alone. The SetFocus call does
                // not activate again, because ActivateWindow records the active window before it
                // sends this message.
                if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
            }
            return 0;
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        default:
            return 0;
    }
}
