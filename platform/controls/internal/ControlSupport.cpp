/*
 * Gives the control procedures their common ground: per-window state, shared messages,
 * notifications to the parent, background colours and font measuring. The state pointer lives in
 * the window's extra bytes at offset 0, so the window class must reserve room for it; it is stored
 * once, looked up for each message and deleted through DestroyControlState. A control passes
 * messages to HandleCommonMessage first and handles only those it declines.
 */
#include "platform/controls/internal/ControlSupport.h"

#include "platform/base/LastError.h"
#include "platform/controls/internal/FlatLook.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"

namespace Corv::Platform {

HFONT CControlState::UsedFont() const {
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

CControlState* RawControlState(HWND hwnd) {
    return reinterpret_cast<CControlState*>(GetWindowLongPtrW(hwnd, 0));
}

bool StoreControlState(HWND hwnd, CControlState* state) {
    // SetWindowLongPtrW returns the previous value, which is 0 for a fresh window as well as on
    // failure; clearing the error first lets the two be told apart.
    SetLastErrorCode(ERROR_SUCCESS);
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    return GetLastError() == ERROR_SUCCESS;
}

void DestroyControlState(HWND hwnd) {
    CControlState* state = RawControlState(hwnd);
    if (!state) return;
    // The slot is emptied before the delete, so a later lookup finds null and not a dangling
    // pointer.
    StoreControlState(hwnd, nullptr);
    delete state;
}

bool HandleCommonMessage(CControlState& state, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* result) {
    switch (message) {
        case WM_SETFONT:
            state.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            *result = 0;
            return true;
        case WM_GETFONT:
            *result = reinterpret_cast<LRESULT>(state.font);
            return true;
        case WM_UPDATEUISTATE: {
            if (HIWORD(wParam) & UISF_HIDEFOCUS) {
                bool hide = LOWORD(wParam) == UIS_SET;
                // Other actions, such as UIS_INITIALIZE, leave the flag alone, but the message
                // still counts as handled.
                if (LOWORD(wParam) == UIS_SET || LOWORD(wParam) == UIS_CLEAR) {
                    if (state.hideFocus != hide) InvalidateRect(hwnd, nullptr, FALSE);
                    state.hideFocus = hide;
                }
            }
            *result = 0;
            return true;
        }
        case WM_QUERYUISTATE:
            *result = state.hideFocus ? UISF_HIDEFOCUS : 0;
            return true;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            *result = 0;
            return true;
        default:
            return false;
    }
}

UINT ControlId(HWND control) {
    return static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
}

HWND NotifyTarget(HWND control) {
    return GetParent(control);
}

void SendCommand(HWND control, int code) {
    HWND parent = NotifyTarget(control);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(ControlId(control), code), reinterpret_cast<LPARAM>(control));
}

void SendScroll(HWND control, UINT message, int code, int position) {
    HWND parent = NotifyTarget(control);
    if (!parent) return;
    // MAKEWPARAM keeps 16 bits of the position: 70000 arrives as 4464, so a parent with a larger
    // range has to ask the control.
    SendMessageW(parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control));
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

bool HasFocus(HWND hwnd) {
    return GetFocus() == hwnd;
}

bool IsEnabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}

CControlColours AskColours(HWND target, UINT message, HDC dc, HWND subject, COLORREF text, COLORREF back) {
    // The defaults go into the DC before the parent is asked and are read back afterwards, so
    // colours it does not set keep these values.
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SetBkMode(dc, TRANSPARENT);
    CControlColours colours;
    if (target) {
        colours.brush = reinterpret_cast<HBRUSH>(
            SendMessageW(target, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(subject)));
    }
    colours.text = GetTextColor(dc);
    colours.back = GetBkColor(dc);
    return colours;
}

void FillBackground(HDC dc, const RECT& rect, const CControlColours& colours) {
    if (colours.brush) {
        FillRect(dc, &rect, colours.brush);
        return;
    }
    FillSolid(dc, rect, colours.back);
}

CMeasureDc::CMeasureDc() : m_dc(CreateCompatibleDC(nullptr)) {}

CMeasureDc::~CMeasureDc() {
    if (!m_dc) return;
    if (m_original) SelectObject(m_dc, m_original);
    DeleteDC(m_dc);
}

HDC CMeasureDc::Select(HFONT font) {
    if (!m_dc) return nullptr;
    HGDIOBJ previous = SelectObject(m_dc, font);
    // Only the first replaced font is remembered, so after several calls the destructor still puts
    // the DC's original one back.
    if (!m_original) m_original = previous;
    return m_dc;
}

int FontHeight(HFONT font) {
    CMeasureDc measure;
    HDC dc = measure.Select(font);
    TEXTMETRICW metrics{};
    if (!dc || !GetTextMetricsW(dc, &metrics)) return 16;
    return metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

int WheelNotches(int& remainder, WPARAM wParam) {
    int total = remainder + GET_WHEEL_DELTA_WPARAM(wParam);
    // Division truncates toward zero and the rest keeps its sign. With 120 per notch, deltas of 80
    // and 80 give 0 notches, then 1 with 40 left over.
    int notches = total / WHEEL_DELTA;
    remainder = total - notches * WHEEL_DELTA;
    return notches;
}

}  // namespace Corv::Platform
