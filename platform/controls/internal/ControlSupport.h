// What the control classes share: their state object in the window's extra bytes, notifications
// to the parent, the colour question (WM_CTLCOLOR*), the font slot, and the measuring DC.
// Internal to the controls; everything here runs on the thread that owns the control.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/User.h"

namespace Corv::Platform {

// Bytes every control class reserves at the start of its window extra bytes: the state pointer.
constexpr int kControlExtraBytes = sizeof(LONG_PTR);

// The base of every control's state; the tag tells the kinds apart, so a procedure handed another
// class's window (through CallWindowProcW) never reads a state of the wrong kind.
struct CControlState {
    explicit CControlState(uint32_t kind) : tag(kind) {}
    virtual ~CControlState() = default;
    uint32_t tag;
    HFONT font = nullptr;  // from WM_SETFONT; null: DEFAULT_GUI_FONT
    bool hideFocus = false;

    HFONT UsedFont() const;
};

CControlState* RawControlState(HWND hwnd);
// Stores a new state (null clears); false when the window has no extra bytes for it.
bool StoreControlState(HWND hwnd, CControlState* state);

// The state of kind T, created on the first message when the class procedure runs; null when the
// window cannot hold one or holds another kind.
template <class T>
T* ControlState(HWND hwnd) {
    CControlState* state = RawControlState(hwnd);
    if (!state) {
        auto* created = new T();
        if (!StoreControlState(hwnd, created)) {
            delete created;
            return nullptr;
        }
        return created;
    }
    return state->tag == T::kTag ? static_cast<T*>(state) : nullptr;
}

// On WM_NCDESTROY.
void DestroyControlState(HWND hwnd);

// The common answers of every control: WM_SETFONT, WM_GETFONT, WM_UPDATEUISTATE. True when the
// message was one of them (the result is in *result).
bool HandleCommonMessage(CControlState& state, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* result);

UINT ControlId(HWND control);
HWND NotifyTarget(HWND control);
// WM_COMMAND(MAKEWPARAM(id, code), control) to the parent.
void SendCommand(HWND control, int code);
// WM_HSCROLL / WM_VSCROLL(MAKEWPARAM(code, position), control) to the parent.
void SendScroll(HWND control, UINT message, int code, int position);

DWORD StyleOf(HWND hwnd);
bool HasFocus(HWND hwnd);
bool IsEnabled(HWND hwnd);

// The answer to a colour question.
struct CControlColours {
    HBRUSH brush = nullptr;  // the parent's, or null: fill with `back`
    COLORREF text = 0;
    COLORREF back = 0;
};
// Sends `message`(dc, subject) to `target` with the DC prepared with the given defaults and a
// transparent background mode; the DC keeps what the parent set.
CControlColours AskColours(HWND target, UINT message, HDC dc, HWND subject, COLORREF text, COLORREF back);
void FillBackground(HDC dc, const RECT& rect, const CControlColours& colours);

// A memory DC with the font selected, for measuring outside WM_PAINT. Owned by the caller.
class CMeasureDc {
public:
    CMeasureDc();
    ~CMeasureDc();
    CMeasureDc(const CMeasureDc&) = delete;
    CMeasureDc& operator=(const CMeasureDc&) = delete;
    HDC Select(HFONT font);
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_original = nullptr;
};

// tmHeight of the font (at least 1).
int FontHeight(HFONT font);

// Adds the delta of a WM_MOUSEWHEEL to the part of a notch carried in `remainder` and returns the
// whole notches (positive: away from the user); what is left of a notch stays in `remainder`.
int WheelNotches(int& remainder, WPARAM wParam);

// The WM_PAINT answer: `paint(dc)` between BeginPaint and EndPaint; nothing when there is no DC.
// BeginPaint may send WM_ERASEBKGND first, so a caller whose erase can reach other code looks its
// state up again inside `paint`.
template <class F>
void PaintThrough(HWND hwnd, F&& paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    paint(dc);
    EndPaint(hwnd, &ps);
}

// Runs a class procedure body; a failed allocation inside answers `onError` instead of unwinding
// through the window manager.
template <class F>
LRESULT Guarded(LRESULT onError, F&& body) {
    try {
        return body();
    } catch (...) {
        return onError;
    }
}

}  // namespace Corv::Platform
