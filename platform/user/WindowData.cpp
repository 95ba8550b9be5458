// Window data (GetWindowLongPtrW / SetWindowLongPtrW), procedures, and window text.
#include <cstring>
#include <cwchar>

#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

using namespace Corv::Platform;

namespace {

// The whole value must fit: with 12 extra bytes and a size of 8, index 4 passes (4 + 8 = 12) and
// index 5 fails. The sign is tested first, because a negative index would turn into a huge size_t.
bool ExtraSlot(CWindowObject& w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w.extra.size();
}

// A style change re-frames the window at once: the window rectangle stays, the client area
// follows the new frame (WM_SIZE when its size changed), and WS_VISIBLE shows or hides it.
void Reframe(HWND hwnd, DWORD oldStyle, DWORD newStyle, bool clientChanged) {
    // Runs without the user lock, because both calls can send messages. The frame is settled
    // first, so a window about to be shown already has its new client area.
    ReframeWindow(hwnd, clientChanged);
    // The exclusive or leaves WS_VISIBLE set only if that bit changed. SW_SHOWNA shows the window
    // without activating it.
    if ((oldStyle ^ newStyle) & WS_VISIBLE) ShowWindow(hwnd, (newStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    auto w = CheckWindow(hwnd);
    if (!w) return 0;
    // The procedure and user data are atomics, so reading them does not need the user lock.
    // Styles, id, parent and extra bytes are read under it further down.
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc.load());
        case GWLP_USERDATA:
            return w->userData.load();
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        default:
            break;
    }
    std::lock_guard guard(UserLock());
    switch (index) {
        case GWL_STYLE:
            // Going through LONG keeps the sign, as a 32-bit read would: style 0x80000000 comes
            // back as -2147483648.
            return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
        case GWLP_ID:
            // One field serves both purposes: the menu of a top-level window and the id of a
            // child.
            return reinterpret_cast<LONG_PTR>(w->menu);
        case GWLP_HWNDPARENT:
            // A window with a parent reports that; any other reports its owner, which may be null.
            return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->hwnd : w->owner);
        default:
            break;
    }
    if (!ExtraSlot(*w, index, sizeof(LONG_PTR))) {
        SetLastErrorCode(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR value;
    // Copied bytewise because the index may be any offset, aligned for a LONG_PTR or not.
    memcpy(&value, w->extra.data() + index, sizeof(value));
    return value;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    auto w = CheckWindow(hwnd);
    if (!w) return 0;
    if (w->isDesktop) {
        SetLastErrorCode(ERROR_ACCESS_DENIED);
        return 0;
    }
    // Zero is a valid previous value. Clearing the error lets a caller tell it from a failure,
    // which sets a code.
    SetLastErrorCode(ERROR_SUCCESS);
    switch (index) {
        case GWLP_WNDPROC:
            if (!value) {
                SetLastErrorCode(ERROR_INVALID_PARAMETER);
                return 0;
            }
            // Swaps in one step and returns the old procedure, which a subclass passes to
            // CallWindowProcW for messages it does not handle itself.
            return reinterpret_cast<LONG_PTR>(w->proc.exchange(reinterpret_cast<WNDPROC>(value)));
        case GWLP_USERDATA:
            return w->userData.exchange(value);
        default:
            break;
    }
    DWORD oldStyle, newStyle;
    LONG_PTR previous;
    bool clientChanged;
    {
        std::lock_guard guard(UserLock());
        // Measured before the style changes, since the client size is derived from the style and
        // would otherwise already be the new one.
        int oldWidth = ClientWidth(*w), oldHeight = ClientHeight(*w);
        switch (index) {
            case GWL_STYLE:
                previous = static_cast<LONG>(w->style);
                oldStyle = w->style;
                // The visible bit is applied by ShowWindow below, so the show messages go out.
                w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (oldStyle & WS_VISIBLE);
                // Keeps the requested visible bit, while the window still has the old one. Setting
                // WS_VISIBLE on a hidden window thus leaves it hidden here, and Reframe sees the
                // difference and shows it.
                newStyle = static_cast<DWORD>(value);
                break;
            case GWL_EXSTYLE:
                previous = static_cast<LONG>(w->exStyle);
                w->exStyle = static_cast<DWORD>(value);
                // Removing WS_EX_LAYERED discards the layered settings, so setting the bit again
                // starts from the defaults.
                if (!(w->exStyle & WS_EX_LAYERED)) w->layered = CLayeredState{};
                // Equal values tell Reframe that visibility did not change.
                oldStyle = newStyle = w->style;
                break;
            case GWLP_ID:
                previous = reinterpret_cast<LONG_PTR>(w->menu);
                w->menu = reinterpret_cast<HMENU>(value);
                return previous;
            case GWLP_HINSTANCE:
                previous = reinterpret_cast<LONG_PTR>(w->instance);
                w->instance = reinterpret_cast<HINSTANCE>(value);
                return previous;
            default:
                if (!ExtraSlot(*w, index, sizeof(LONG_PTR))) {
                    SetLastErrorCode(ERROR_INVALID_INDEX);
                    return 0;
                }
                memcpy(&previous, w->extra.data() + index, sizeof(previous));
                memcpy(w->extra.data() + index, &value, sizeof(value));
                return previous;
        }
        clientChanged = ClientWidth(*w) != oldWidth || ClientHeight(*w) != oldHeight;
        // Done under the same hold of the lock as the style change, so the surface matches the new
        // client area before any message reports it.
        if (clientChanged) ResizeSurfaceLocked(*w);
    }
    // The block above has ended and released the user lock; the window procedures reached from
    // here may call back into this layer and take it.
    Reframe(hwnd, oldStyle, newStyle, clientChanged);
    return previous;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    // Keeps the low 32 bits only, so a pointer stored in the window must be read with
    // GetWindowLongPtrW.
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// A direct call on the calling thread: it neither checks the handle nor switches to the window's
// thread.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, message, wParam, lParam);
}

// ---- Text ------------------------------------------------------------------------------------

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    // Sets the last error for a bad handle. The text itself travels as a message, so a subclassed
    // window can intercept the change.
    if (!CheckWindow(hwnd)) return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!CheckWindow(hwnd)) return FALSE;
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (!CheckWindow(hwnd)) return 0;
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string for the caller if the window procedure does not answer WM_GETTEXT.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!CheckWindow(hwnd)) return 0;
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!CheckWindow(hwnd)) return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            auto text = reinterpret_cast<const char*>(lParam);
            std::wstring wide = text ? Utf8ToWide(text) : std::wstring();
            // A null text stays null and does not become an empty string. `wide` outlives the
            // message, because the send returns only after it is handled.
            return SendMessageW(hwnd, message, wParam, text ? reinterpret_cast<LPARAM>(wide.c_str()) : 0);
        }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            if (!CheckWindow(hwnd)) return 0;
            // Even the length query fetches the text, since the wide count does not give the UTF-8
            // size: "é" is one wide character but two bytes.
            LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
            std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
            LRESULT got = SendMessageW(hwnd, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
            // Trimmed to what was really copied, as the text may have changed between the two
            // sends; a negative result counts as empty.
            wide.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
            std::string utf8 = WideToUtf8(wide);
            if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(utf8.size());
            auto buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0) return 0;
            // Never splits a character: "aé" is 3 bytes, and a buffer of 3 allows min(3, 2) = 2,
            // which falls inside "é". The cut moves back to 1, and "a" is returned with length 1.
            size_t fit = Utf8BoundaryAtOrBefore(utf8.data(), utf8.size(), std::min(utf8.size(), wParam - 1));
            memcpy(buffer, utf8.data(), fit);
            buffer[fit] = 0;
            return static_cast<LRESULT>(fit);
        }
        default:
            return SendMessageW(hwnd, message, wParam, lParam);
    }
}
