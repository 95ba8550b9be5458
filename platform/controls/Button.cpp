// The "Button" class procedure: push buttons, check boxes, radio buttons, owner-drawn buttons.
#include "platform/controls/Button.h"

#include <algorithm>
#include <string>

#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/FlatLook.h"
#include "platform/controls/internal/Registration.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextOut.h"
#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

constexpr int kGlyph = 13;           // check box and radio glyph size
constexpr int kGlyphGap = 5;         // between the glyph and the text
constexpr int kGroupTextIndent = 8;  // a group box's text from its left edge

// Type, text, enabled state and focus are read from the window when they are needed, so a style
// change takes effect without any copy to update. Only the check mark and the progress of a press
// are kept here.
struct CButtonState : CControlState {
    static constexpr uint32_t kTag = 1;
    CButtonState() : CControlState(kTag) {}
    UINT check = BST_UNCHECKED;
    bool pushed = false;     // drawn pressed (BST_PUSHED)
    // Tells a release that ends a press on this button from a stray one. It is cleared before the
    // capture is released, so the resulting WM_CAPTURECHANGED finds nothing to cancel.
    bool tracking = false;   // a mouse press holds the capture
    // Makes the click on key-up depend on a key-down seen by this button, since Space may have
    // gone down while another window had the focus.
    bool spaceDown = false;  // Space is held
};

// The type is a number inside the mask, not a set of flags, so compare it with == and do not test
// single bits.
UINT TypeOf(HWND hwnd) {
    return StyleOf(hwnd) & BS_TYPEMASK;
}
bool IsCheckBox(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
bool IsCheckable(UINT type) {
    return IsCheckBox(type) || IsRadio(type);
}

// Right and bottom are outside. Coordinates are read as signed because a captured mouse can be
// left of or above the button. BM_CLICK passes 0, the point 0,0, which is inside any client area
// that is not empty.
bool PointInClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// The buffer has one extra place for the terminator. The final size is the count really copied,
// which drops the terminator and stays right if the text became shorter between the two calls.
std::wstring TextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

// ---- Painting --------------------------------------------------------------------------------

UINT ItemState(HWND hwnd, const CButtonState& s) {
    UINT state = 0;
    if (s.pushed) state |= ODS_SELECTED;
    if (HasFocus(hwnd)) state |= ODS_FOCUS;
    if (!IsEnabled(hwnd)) state |= ODS_DISABLED;
    if (s.hideFocus) state |= ODS_NOFOCUSRECT;
    return state;
}

// The parent does the drawing; without one nothing is drawn. The structure lives on the stack,
// which works because SendMessageW returns only after the parent has handled it, so the parent
// must not keep the pointer. The button's font is selected for the parent and the previous one put
// back afterwards.
void DrawItem(HWND hwnd, const CButtonState& s, UINT action, HDC dc) {
    HWND parent = NotifyTarget(hwnd);
    if (!parent) return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = ControlId(hwnd);
    item.itemAction = action;
    item.itemState = ItemState(hwnd, s);
    item.hwndItem = hwnd;
    item.hDC = dc;
    GetClientRect(hwnd, &item.rcItem);
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    SelectObject(dc, oldFont);
}

// Owner-drawn state changes are drawn at once, as the parent expects a WM_DRAWITEM per change.
void DrawItemNow(HWND hwnd, const CButtonState& s, UINT action) {
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    DrawItem(hwnd, s, action, dc);
    ReleaseDC(hwnd, dc);
}

// BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it serves both as the mask and as one of
// the cases. With neither bit set the caller's default applies: centred for push buttons, left for
// check boxes and radio buttons.
UINT TextFormat(DWORD style, UINT defaultHorizontal) {
    UINT format = DT_NOCLIP;
    switch (style & BS_CENTER) {
        case BS_LEFT:
            format |= DT_LEFT;
            break;
        case BS_RIGHT:
            format |= DT_RIGHT;
            break;
        case BS_CENTER:
            format |= DT_CENTER;
            break;
        default:
            format |= defaultHorizontal;
            break;
    }
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    return format;
}

// Draws the text in `area` with the vertical placement of the style (centred by default) and
// returns the rectangle it covers.
RECT DrawLabel(HDC dc, const std::wstring& text, RECT area, DWORD style, UINT defaultHorizontal) {
    UINT format = TextFormat(style, defaultHorizontal);
    RECT measured = area;
    // DT_CALCRECT only measures: it changes the rectangle to fit the text and draws nothing. The
    // vertical position is worked out here because DrawTextW's own vertical alignment works for
    // single lines only.
    DrawTextW(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    int height = measured.bottom - measured.top, width = measured.right - measured.left;
    int top;
    // BS_VCENTER is the BS_TOP and BS_BOTTOM bits together. The default case therefore covers both
    // bits set and neither set. With an area from 2 to 28 and text 16 high, the top is 2 + (26 -
    // 16) / 2 = 7.
    switch (style & BS_VCENTER) {
        case BS_TOP:
            top = area.top;
            break;
        case BS_BOTTOM:
            top = area.bottom - height;
            break;
        default:
            top = area.top + (area.bottom - area.top - height) / 2;
            break;
    }
    // The target keeps the full width of the area, so DrawTextW can centre or right-align each
    // line within it.
    RECT target{area.left, top, area.right, top + height};
    DrawTextW(dc, text.c_str(), -1, &target, format);
    // The horizontal position is computed again for the caller, since the measured rectangle gives
    // only a width. Text 40 wide centred in 0 to 100 covers 30 to 70. DT_LEFT is zero and cannot
    // be tested as a bit, so it is the last case.
    int left = (format & DT_CENTER)  ? area.left + (area.right - area.left - width) / 2
               : (format & DT_RIGHT) ? area.right - width
                                     : area.left;
    return RECT{left, top, left + width, top + height};
}

void PaintPushButton(HWND hwnd, HDC dc, const CButtonState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsEnabled(hwnd);
    bool focused = HasFocus(hwnd) && !s.hideFocus;
    bool isDefault = TypeOf(hwnd) == BS_DEFPUSHBUTTON;
    // Disabled wins over pressed, here and in the border below.
    COLORREF face = !enabled   ? CFlatLook::DisabledFace()
                    : s.pushed ? CFlatLook::AccentLight()
                               : CFlatLook::Face();
    // The parent may choose the colours; the button's own are passed along as defaults. A brush in
    // the answer fills an enabled button whether pressed or not, so a press then shows in the
    // frame alone. A disabled button ignores the brush.
    CControlColours colours =
        AskColours(NotifyTarget(hwnd), WM_CTLCOLORBTN, dc, hwnd, GetSysColor(COLOR_BTNTEXT), face);
    if (colours.brush && enabled)
        FillRect(dc, &client, colours.brush);
    else
        FillSolid(dc, client, face);
    // The first matching condition decides: a pressed button that also has the focus gets the
    // pressed colour. A default button has the same colour as a focused one but keeps the thin
    // frame unless it is focused or pressed.
    COLORREF border = !enabled               ? CFlatLook::DisabledBorder()
                      : s.pushed             ? CFlatLook::AccentDark()
                      : focused || isDefault ? CFlatLook::Accent()
                                             : CFlatLook::Border();
    FrameSolid(dc, client, border, (focused || s.pushed) && enabled ? 2 : 1);
    SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    RECT area{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
    DrawLabel(dc, TextOf(hwnd), area, StyleOf(hwnd), DT_CENTER);
    SelectObject(dc, oldFont);
}

// An ellipse filling the rectangle, outlined one pixel wide.
void DrawDisc(HDC dc, const RECT& rect, COLORREF outline, COLORREF fill) {
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The old objects go back into the device context first, because a pen or brush must not be
    // deleted while it is selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawCheckGlyph(HDC dc, const RECT& box, UINT type, const CButtonState& s, bool enabled) {
    // For radio buttons any state other than unchecked shows the mark; the check box code below
    // tells checked and indeterminate apart.
    bool marked = s.check != BST_UNCHECKED;
    COLORREF window = GetSysColor(COLOR_WINDOW);
    COLORREF fill = !enabled ? CFlatLook::DisabledFace() : s.pushed ? CFlatLook::AccentLight() : window;
    COLORREF border = !enabled   ? CFlatLook::DisabledBorder()
                      : s.pushed ? CFlatLook::AccentDark()
                                 : CFlatLook::Border();
    COLORREF accent =
        enabled ? (s.pushed ? CFlatLook::AccentDark() : CFlatLook::Accent()) : CFlatLook::DisabledBorder();
    if (IsRadio(type)) {
        COLORREF ring = marked ? accent : border;
        DrawDisc(dc, box, ring, marked ? accent : fill);
        // The marked radio button is a full accent disc with a smaller window-coloured disc on
        // top. An inset of 4 on each side leaves 13 - 8 = 5 pixels for the centre.
        if (marked)
            DrawDisc(dc, RECT{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4}, window, window);
        return;
    }
    bool checked = s.check == BST_CHECKED;
    FillSolid(dc, box, checked ? accent : fill);
    FrameSolid(dc, box, checked ? accent : border);
    if (checked) {
        // A tick two pixels thick.
        HPEN pen = CreatePen(PS_SOLID, 1, window);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // The same line is drawn twice, the second time one pixel lower. It runs from 3,6 down to
        // 5,8 and up towards 10,3 inside the 13-pixel box; LineTo leaves out the end pixel.
        for (int d = 0; d < 2; ++d) {
            MoveToEx(dc, box.left + 3, box.top + 6 + d, nullptr);
            LineTo(dc, box.left + 5, box.top + 8 + d);
            LineTo(dc, box.left + 10, box.top + 3 + d);
        }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    } else if (s.check == BST_INDETERMINATE) {
        // The indeterminate mark is a filled square, 13 - 6 = 7 pixels wide, leaving a gap inside
        // the border.
        FillSolid(dc, RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, accent);
    }
}

void PaintCheckable(HWND hwnd, HDC dc, const CButtonState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsEnabled(hwnd);
    DWORD style = StyleOf(hwnd);
    CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLORSTATIC, dc, hwnd,
                                         GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    // Fills the whole client area, so it has to come before the glyph and the label. WM_ERASEBKGND
    // draws nothing for this kind and relies on this fill.
    FillBackground(dc, client, colours);
    bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the glyph: in a client area 20 high it starts at (20 - 13) / 2 = 3.
    int top = client.top + (client.bottom - client.top - kGlyph) / 2;
    int left = leftText ? client.right - kGlyph : client.left;
    DrawCheckGlyph(dc, RECT{left, top, left + kGlyph, top + kGlyph}, style & BS_TYPEMASK, s, enabled);
    // Glyph and gap take 18 pixels. In a client area 100 wide the text gets 18 to 100, or 0 to 82
    // when BS_LEFTTEXT puts the glyph on the right.
    RECT area = leftText ? RECT{client.left, client.top, client.right - kGlyph - kGlyphGap, client.bottom}
                         : RECT{client.left + kGlyph + kGlyphGap, client.top, client.right, client.bottom};
    SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    std::wstring text = TextOf(hwnd);
    RECT covered = DrawLabel(dc, text, area, style, DT_LEFT);
    SelectObject(dc, oldFont);
    // The focus frame surrounds the text really covered, not the whole area, so a button without
    // text shows none.
    if (HasFocus(hwnd) && !s.hideFocus && !text.empty()) {
        RECT focus{covered.left - 1, covered.top, covered.right + 1, covered.bottom};
        DrawFocusFrame(dc, focus, colours.text);
    }
}

// A frame around a group of controls with the text in its top edge; inside it the parent shows.
void PaintGroupBox(HWND hwnd, HDC dc, const CButtonState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsEnabled(hwnd);
    CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLORSTATIC, dc, hwnd,
                                         GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    const std::wstring text = TextOf(hwnd);
    SIZE extent{};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // Without text the extent is zero. The font height takes its place, so the frame's top edge is
    // placed by the line height in both cases.
    const int lineHeight = extent.cy > 0 ? extent.cy : FontHeight(s.UsedFont());
    RECT frame{client.left, client.top + lineHeight / 2, client.right, client.bottom};
    FrameSolid(dc, frame, enabled ? CFlatLook::Border() : CFlatLook::DisabledBorder());
    if (!text.empty()) {
        // Text 50 wide gives a strip from 8 to 62 and text starting at 10, so 2 pixels stay free
        // on each side. The strip ends at the client edge at the latest.
        RECT label{client.left + kGroupTextIndent, client.top,
                   std::min<LONG>(client.right, client.left + kGroupTextIndent + extent.cx + 4),
                   client.top + lineHeight};
        // Wipes out the part of the frame behind the text, so it must come after FrameSolid and
        // before DrawTextW.
        FillBackground(dc, label, colours);
        SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
        RECT area{label.left + 2, label.top, label.right, label.bottom};
        // DT_NOPREFIX draws an ampersand as it is, which agrees with the extent measured above,
        // where it counts as an ordinary character.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    SelectObject(dc, oldFont);
}

// Types not named here are painted as push buttons.
void Paint(HWND hwnd, HDC dc, const CButtonState& s) {
    UINT type = TypeOf(hwnd);
    if (type == BS_GROUPBOX)
        PaintGroupBox(hwnd, dc, s);
    else if (type == BS_OWNERDRAW)
        DrawItem(hwnd, s, ODA_DRAWENTIRE, dc);
    else if (IsCheckable(type))
        PaintCheckable(hwnd, dc, s);
    else
        PaintPushButton(hwnd, dc, s);
}

// ---- Behaviour -------------------------------------------------------------------------------

void SetPushed(HWND hwnd, CButtonState& s, bool pushed) {
    // Mouse moves call this repeatedly during a press. Returning when nothing changed avoids
    // needless repaints and sends an owner-drawn button's parent one WM_DRAWITEM per real change.
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    if (TypeOf(hwnd) == BS_OWNERDRAW)
        DrawItemNow(hwnd, s, ODA_SELECT);
    else
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Siblings can be of any class, and the type bits mean something else outside buttons. The window
// is therefore asked for its dialog code first, and its style is read as a button type only if it
// answers as a radio button.
bool IsAutoRadio(HWND hwnd) {
    return (SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && TypeOf(hwnd) == BS_AUTORADIOBUTTON;
}

// The automatic radio buttons of the group (siblings between WS_GROUP marks) other than hwnd.
void UncheckGroup(HWND hwnd) {
    // Walks back to the nearest window with WS_GROUP, or to the first sibling if there is none.
    HWND first = hwnd;
    while (!(StyleOf(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous) break;
        first = previous;
    }
    // Goes forward until the next WS_GROUP starts another group. With A (group), B, C and D
    // (group), a click on C starts at A, unchecks A and B if they are automatic radio buttons, and
    // stops at D.
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (StyleOf(w) & WS_GROUP)) break;
        // BM_SETCHECK sends no BN_CLICKED, so the parent hears only about the button that was
        // clicked.
        if (w != hwnd && IsAutoRadio(w)) SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Toggles the automatic kinds, then reports. Last thing a handler does: the parent may destroy
// the button while it handles BN_CLICKED.
void Click(HWND hwnd, const CButtonState& s) {
    switch (TypeOf(hwnd)) {
        case BS_AUTOCHECKBOX:
            // Uses the message rather than the field, so the checks and the repaint in BM_SETCHECK
            // apply here too.
            SendMessageW(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        case BS_AUTO3STATE:
            // Cycles unchecked 0, checked 1, indeterminate 2 and back to 0.
            SendMessageW(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0);
            break;
        case BS_AUTORADIOBUTTON:
            SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            UncheckGroup(hwnd);
            break;
        // The kinds that are not automatic keep their mark; the parent changes it with BM_SETCHECK
        // when it gets the notification.
        default:
            break;
    }
    SendCommand(hwnd, BN_CLICKED);
}

// Dialog navigation uses this answer to tell radio buttons and the default push button apart;
// IsAutoRadio depends on the radio flag as well.
LRESULT DialogCode(HWND hwnd) {
    UINT type = TypeOf(hwnd);
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (IsCheckBox(type)) return DLGC_BUTTON;
    return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT HandleButton(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The last message a window receives. It is handled before the state is looked up, so nothing
    // here holds a pointer to the state being destroyed.
    if (message == WM_NCDESTROY) {
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CButtonState* s = ControlState<CButtonState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Messages common to the controls come first. When the helper reports one as handled, its
    // result is final and the button's own cases do not see it.
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    // A group box only frames: the pointer goes through it and it takes no keys or presses.
    if (TypeOf(hwnd) == BS_GROUPBOX) {
        switch (message) {
            case WM_NCHITTEST:
                // Tells the hit test to go on to the window beneath, so controls inside the frame
                // and the parent get the mouse.
                return HTTRANSPARENT;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_LBUTTONUP:
            case WM_MOUSEMOVE:
            case WM_KEYDOWN:
            case WM_KEYUP:
            case BM_CLICK:
            case BM_SETCHECK:
            case BM_SETSTATE:
                return 0;
            default:
                break;
        }
    }
    switch (message) {
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case WM_SETTEXT:
            // The new text is stored first, because painting reads it back from the window.
            result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        case WM_ERASEBKGND:
            // PaintGroupBox draws only the frame and the strip behind the text, so the interior
            // has to be filled here.
            if (TypeOf(hwnd) == BS_GROUPBOX) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLORSTATIC, dc, hwnd,
                                                     GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
                RECT client;
                GetClientRect(hwnd, &client);
                FillBackground(dc, client, colours);
            } else if (TypeOf(hwnd) == BS_OWNERDRAW) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                CControlColours colours = AskColours(NotifyTarget(hwnd), WM_CTLCOLORBTN, dc, hwnd,
                                                     GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
                RECT client;
                GetClientRect(hwnd, &client);
                // The drawing belongs to the parent, so the background is filled only when the
                // parent supplied a brush.
                if (colours.brush) FillRect(dc, &client, colours.brush);
            }
            // Reports the background as done for every type. Push buttons, check boxes and radio
            // buttons fill their whole client area in WM_PAINT, and erasing first would only make
            // them flicker.
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) {
                // The state is looked up again at the moment of drawing instead of using the
                // pointer fetched earlier; without state nothing is drawn.
                if (CButtonState* now = ControlState<CButtonState>(hwnd)) Paint(hwnd, dc, *now);
            });
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Losing the focus abandons a press by mouse or Space without a click. A later key-up
            // or button-up finds its flag cleared and does nothing.
            if (message == WM_KILLFOCUS) {
                if (s->spaceDown) s->spaceDown = false;
                if (s->tracking) {
                    s->tracking = false;
                    if (GetCapture() == hwnd) ReleaseCapture();
                }
                // Set directly rather than through SetPushed, since the redraw below covers this
                // change and the focus change together.
                s->pushed = false;
            }
            if (TypeOf(hwnd) == BS_OWNERDRAW)
                DrawItemNow(hwnd, *s, ODA_FOCUS);
            else
                InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        // The second press of a double click counts as an ordinary press, so fast clicking gives a
        // click each time.
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hwnd) SetFocus(hwnd);
            // SetFocus sends messages, and a handler may destroy the button in the meantime. The
            // state is fetched again and the press dropped if it is gone.
            if (!(s = ControlState<CButtonState>(hwnd))) return 0;
            SetCapture(hwnd);
            s->tracking = true;
            SetPushed(hwnd, *s, true);
            return 0;
        case WM_MOUSEMOVE:
            // While the press lasts, the button looks released when the pointer leaves it and
            // pressed again when it returns.
            if (s->tracking) SetPushed(hwnd, *s, PointInClient(hwnd, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!s->tracking) return 0;
            // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for
            // an interrupted press.
            s->tracking = false;
            bool inside = PointInClient(hwnd, lParam);
            SetPushed(hwnd, *s, false);
            if (GetCapture() == hwnd) ReleaseCapture();
            // A release outside cancels the press. The click comes last because its notification
            // may destroy the button.
            if (inside) Click(hwnd, *s);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture during a press, so the press ends without a click.
            if (s->tracking) {
                s->tracking = false;
                SetPushed(hwnd, *s, false);
            }
            return 0;
        case WM_KEYDOWN:
            // Bit 30 of lParam is set when the key was already down, so auto-repeat does not start
            // a new press. Space is also ignored during a mouse press, which keeps one gesture
            // from clicking twice.
            if (wParam == VK_SPACE && !s->tracking && !(lParam & (1 << 30))) {
                s->spaceDown = true;
                SetPushed(hwnd, *s, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && s->spaceDown) {
                // The flag and the pressed look are reset before Click for the same reason as with
                // the mouse.
                s->spaceDown = false;
                SetPushed(hwnd, *s, false);
                Click(hwnd, *s);
            }
            return 0;
        case WM_CHAR:
            return 0;
        case BM_GETCHECK:
            return IsCheckable(TypeOf(hwnd)) ? s->check : BST_UNCHECKED;
        case BM_SETCHECK: {
            UINT type = TypeOf(hwnd);
            if (!IsCheckable(type)) return 0;
            // Indeterminate is accepted only by the three-state kinds and becomes checked for the
            // others. Values outside the three known states count as unchecked.
            UINT check = wParam == BST_CHECKED ? BST_CHECKED
                         : wParam == BST_INDETERMINATE
                             ? (type == BS_3STATE || type == BS_AUTO3STATE ? BST_INDETERMINATE : BST_CHECKED)
                             : BST_UNCHECKED;
            if (check != s->check) {
                s->check = check;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        }
        case BM_GETSTATE:
            // The check state fills the two low bits and the flags lie above it: a checked button
            // with the focus and no press reports 1 | 8 = 9.
            return (IsCheckable(TypeOf(hwnd)) ? s->check : 0) | (s->pushed ? BST_PUSHED : 0) |
                   (HasFocus(hwnd) ? BST_FOCUS : 0);
        case BM_SETSTATE:
            // Changes only the look. No press is started, so setting it back to zero does not
            // click.
            SetPushed(hwnd, *s, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            // Replaces the low 16 bits, where the button styles are, and keeps the window styles
            // above: 0x50010000 with wParam 1 becomes 0x50010001.
            DWORD style = (StyleOf(hwnd) & 0xFFFF0000u) | LOWORD(wParam);
            SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            // Takes the same path as a real click, with focus, capture and notification. The
            // position 0 counts as inside for the release.
            SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
            SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleButton(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform
