// The "Static" class procedure: a text label.
#include "platform/controls/Static.h"

#include <string>

#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/Registration.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"

namespace Corv::Platform {
namespace {

// Paints a text label and stores no text of its own: text, style and enabled state are read from
// the window at each paint. StaticProc passes messages to HandleStatic, which uses the per-window
// state for the shared message handling and for the font. Paint gets its colours from the notify
// target, fills the background and draws the text with the flags that FormatOf derives from the
// style.
struct CStaticState : CControlState {
    static constexpr uint32_t kTag = 2;
    CStaticState() : CControlState(kTag) {}
};

UINT FormatOf(DWORD style) {
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    // The type is a number within the masked bits, not a set of flags, so it is compared whole.
    // Types not listed are drawn like left-aligned, wrapped text.
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format |= DT_LEFT | DT_SINGLELINE;
            break;
        default:
            format |= DT_LEFT | DT_WORDBREAK;
            break;
    }
    // DT_VCENTER works only with DT_SINGLELINE, so wrapping has to go: SS_CENTER with
    // SS_CENTERIMAGE turns DT_CENTER | DT_WORDBREAK into DT_CENTER | DT_SINGLELINE | DT_VCENTER.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void Paint(HWND hwnd, HDC dc, const CStaticState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsEnabled(hwnd);
    CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLORSTATIC, dc, hwnd,
                                         GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE));
    // Filled before the length test, so a label whose text was emptied loses its old text.
    FillBackground(dc, client, colours);
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return;
    // The extra character holds the terminating zero, which the returned count leaves out: a text
    // of 4 gets a buffer of 5 and is cut back to 4.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    // Set after AskColours so that grey wins over a text colour the parent chose.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, FormatOf(StyleOf(hwnd)));
    // The label's font must not stay selected in the device context, since a selected font cannot
    // be properly deleted.
    SelectObject(dc, oldFont);
}

LRESULT HandleStatic(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CStaticState* s = ControlState<CStaticState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_NCHITTEST:
            // A label only shows text: without SS_NOTIFY the pointer goes to what lies beneath it.
            if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_SETTEXT:
            // The default procedure stores the text first, so the repaint requested next reads the
            // new one.
            result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) {
                if (CStaticState* now = ControlState<CStaticState>(hwnd)) Paint(hwnd, dc, *now);
            });
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleStatic(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform
