/*
 * Paints the engine's buttons, check boxes and radio buttons when a parent window hands over a
 * DRAWITEMSTRUCT. CEngineWindow::DrawControlItem is the way in: it finds the record and picks a
 * bitmap-styled, callback, visual-style or hand-painted look, in that order. The bitmap look first
 * reduces the record's flags and the request's item state to one ButtonDrawState, which then
 * chooses the picture, the overlay shift and the text colour. The other two built-in looks work
 * out their state for themselves. A painter that selects a font puts the old one back.
 */
#include "engine/controls/OwnerDrawButton.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "core/Bitmap.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr COLORREF kHandDisabledText = 0xC0C0C0;
constexpr COLORREF kThemeDisabledText = 0x808080;
constexpr SIZE_T kPressThreadStack = 100000;

bool IsCheckable(const ControlRecord& r) {
    return r.ctl.style == 2 || r.ctl.style == 3;
}
bool IsChecked(const ControlRecord& r) {
    return IsCheckable(r) && r.ctl.checked;
}

const wchar_t* TextOf(const ControlRecord& r) {
    const wchar_t* text = r.ctl.text.GetWideText();
    return text != nullptr ? text : L"";
}

void CopyBitmap(HDC dc, const CBitmap* bitmap, int x, int y) {
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return;
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, bitmap->width, bitmap->height);  // bottom-up
    SetDIBitsToDevice(dc, x, y, bitmap->width, bitmap->height, 0, 0, 0, bitmap->height, bitmap->pixels, &info,
                      DIB_RGB_COLORS);
}

// The top-left `area` of a bitmap copied to the same place in dc (cut to the bitmap's size).
void CopyBitmapArea(HDC dc, const CBitmap* bitmap, const RECT& area) {
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return;
    const int width = std::min<int>(area.right, bitmap->width),
              height = std::min<int>(area.bottom, bitmap->height);
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, bitmap->width, bitmap->height);  // bottom-up: rows counted from the bottom
    // A bottom-up source counts rows from its lowest one, so the top rows need an offset: for a
    // 40-row bitmap and a 25-row area the source starts at row 15 and covers rows 15 to 39, the
    // upper 25.
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, bitmap->height - height, 0, bitmap->height, bitmap->pixels,
                      &info, DIB_RGB_COLORS);
}

// The press thread's start: it owns the copy of the callback it was handed.
DWORD RunPressCallback(void* parameter) {
    std::unique_ptr<DataCallback<void>> call(static_cast<DataCallback<void>*>(parameter));
    (*call)();
    return 0;
}

void CallPressCallback(const ButtonDrawPart& b) {
    if (!b.pressCallback) return;
    if (!b.pressOnThread) {
        b.pressCallback();
        return;
    }
    // A copy goes to the new thread, which frees it; it stays here when no thread starts.
    auto call = std::make_unique<DataCallback<void>>(b.pressCallback);
    HANDLE thread = CreateThread(nullptr, kPressThreadStack, RunPressCallback, call.get(), 0, nullptr);
    if (thread == nullptr) return;
    // Only drops the pointer without reading what it points to, because the new thread may already
    // have run and freed the copy. Closing the handle afterwards does not stop the thread.
    call.release();
    CloseHandle(thread);
}

// The text of a bitmap-styled button in its clip rectangle, centred vertically.
void DrawStyledText(HDC dc, const ControlRecord& record, const RECT& item, bool pushed) {
    const ButtonDrawPart& b = *record.button;
    const wchar_t* text = TextOf(record);
    if (*text == L'\0') return;
    int width = item.right - item.left, height = item.bottom - item.top;
    // Negative clip offsets count as 0, while a negative size is kept and resolved below: with
    // left 5, clipWidth -15 and an item 100 wide, right is first -10 and then 90.
    int left = std::max(b.clipLeft, 0), top = std::max(b.clipTop, 0);
    int right = left + b.clipWidth, bottom = top + b.clipHeight;
    if (right < 0) right += width;  // counted from the right edge: the last column + 1
    if (bottom < 0) bottom += height - 1;
    right = std::max(right, 0);
    bottom = std::max(bottom, 0);
    RECT clip{left, top, right, bottom};
    if (right - left < 10 || bottom - top < 10 || right < left) {
        text = L"##BAD CLIP##";
        clip = item;
    }
    RECT measured = clip;
    DrawTextW(dc, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    int textHeight = measured.bottom - measured.top;
    RECT place = clip;
    // DrawTextW honours DT_VCENTER only together with DT_SINGLELINE, so wrapped text is centred by
    // hand: a clip from 10 to 50 with 16 pixels of text puts the top at 10 + (40 - 16) / 2 = 22.
    place.top = clip.top + (clip.bottom - clip.top - textHeight) / 2;
    place.bottom = place.top + textHeight;
    if (pushed) {
        place.left += b.textShiftX;
        place.right += b.textShiftX;
        place.top += b.textShiftY;
        place.bottom += b.textShiftY;
    }
    DrawTextW(dc, text, -1, &place, DT_WORDBREAK | DT_VCENTER | DT_CENTER);
}

COLORREF StyledTextColour(const ButtonDrawPart& b, ButtonDrawState state) {
    switch (state) {
        case kButtonDisabled:
        case kButtonDisabledChecked:
            return b.styledDisabledText;
        default:
            break;
    }
    if (b.hasTextOverride) return b.textOverride;
    switch (state) {
        case kButtonDown:
        case kButtonCheckedDown:
        case kButtonHotChecked:
            return b.styledDownText;
        case kButtonChecked:
            return b.styledCheckedText;
        default:
            return b.styledNormalText;
    }
}

// Gives the state number for the theme part: 1 to 4 are normal, hot, pressed and disabled, and a
// checked box or radio button moves to 5, 6 or 8 (checked normal, hot, disabled). The tests run in
// order, so focus without selection gives 1 even on a hot button, and b.disabled beats the rest.
int ThemeState(const ControlRecord& record, UINT itemState) {
    const ButtonDrawPart& b = *record.button;
    bool hot = b.hot || (itemState & ODS_HOTLIGHT);
    int state = 1;
    if (b.disabled)
        state = 4;
    else if ((itemState & ODS_SELECTED) && (itemState & ODS_FOCUS))
        state = 3;
    else if (itemState & ODS_FOCUS)
        state = 1;
    else if (hot)
        state = 2;
    else if ((itemState & ODS_DISABLED) && !(itemState & (ODS_DEFAULT | ODS_NOACCEL | ODS_NOFOCUSRECT)))
        state = 4;
    // Looks at hot again rather than at state alone: a focused, hot and checked box had state 1
    // but gets 6.
    if (IsChecked(record)) state = state == 4 ? 8 : hot ? 6 : 5;
    return state;
}

// The visual-style look, painted over a copy of the parent's pixels when the button is translucent.
constexpr int kThemedGlyphGap = 4;

// With an opacity of 0 or more the button is composed off screen: `paint` gets the button over the
// parent's pixels, `under` keeps those pixels alone, and the two are blended before one copy to
// the target. With a negative opacity `paint` is the request's own device context and is drawn on
// directly.
void DrawThemedButton(CEngineWindow* window, ControlRecord& record, const DRAWITEMSTRUCT& request) {
    ButtonDrawPart& b = *record.button;
    CEngineCore* engine = record.engine;
    const RECT item = request.rcItem;
    const int width = item.right - item.left, height = item.bottom - item.top;
    const int state = ThemeState(record, request.itemState);
    const bool disabled = b.disabled || (request.itemState & ODS_DISABLED);

    HDC target = request.hDC, under = nullptr, paint = request.hDC;
    HBITMAP underBitmap = nullptr, paintBitmap = nullptr;
    HGDIOBJ oldUnder = nullptr, oldPaint = nullptr;
    if (b.opacity >= 0) {
        under = CreateCompatibleDC(target);
        paint = CreateCompatibleDC(target);
        underBitmap = CreateCompatibleBitmap(target, width, height);
        paintBitmap = CreateCompatibleBitmap(target, width, height);
        oldUnder = SelectObject(under, underBitmap);
        oldPaint = SelectObject(paint, paintBitmap);
        // Both start as the parent's pixels under the button.
        RECT r = item;
        // The copy reads the window's surface in the parent's coordinates, so the item rectangle
        // is converted from the button's coordinates first.
        MapWindowPoints(request.hwndItem, record.parentHandle, reinterpret_cast<POINT*>(&r), 2);
        HDC source = window != nullptr ? window->Surface().MemoryDc() : nullptr;
        if (source != nullptr) {
            BitBlt(under, 0, 0, width, height, source, r.left, r.top, SRCCOPY | CAPTUREBLT);
            BitBlt(paint, 0, 0, width, height, source, r.left, r.top, SRCCOPY | CAPTUREBLT);
        }
    }

    const RECT whole{0, 0, width, height};
    if (IsCheckable(record)) {
        // Only the mark's area is restored: a redraw for a state or focus change leaves the caption
        // of the last whole draw where it is.
        RECT glyph{0, 0, b.glyphWidth + 1, height + 1};
        const CBitmap* background = b.bgFromParent ? record.ctl.background : nullptr;
        if (background != nullptr && background->pixels != nullptr) {
            CopyBitmapArea(paint, background, glyph);
        } else if (b.bgBrush) {
            HBRUSH brush = CreateSolidBrush(record.ctl.bgColor);
            FillRect(paint, &glyph, brush);
            DeleteObject(brush);
        }
    }
    RECT area = whole;
    if (b.drawWidth > 0) area.right = b.drawWidth;
    if (engine != nullptr && engine->Libraries().DrawThemeBackground() != nullptr)
        engine->Libraries().DrawThemeBackground()(b.theme, paint, b.partId, state, &area, &whole);

    HGDIOBJ oldFont = record.ctl.font != nullptr ? SelectObject(paint, record.ctl.font) : nullptr;
    RECT textRect = whole;
    // A check box's or radio button's text keeps a few pixels from its mark (flush, the caption
    // touched the mark's edge).
    textRect.left += IsCheckable(record) ? b.glyphWidth + kThemedGlyphGap : b.glyphWidth;
    const wchar_t* text = TextOf(record);
    if (IsCheckable(record)) {
        if (request.itemAction == ODA_DRAWENTIRE) {
            bool transparent = b.bgFromParent && record.ctl.background != nullptr;
            SetTextColor(paint, disabled ? kThemeDisabledText : record.ctl.textColor);
            SetBkColor(paint, record.ctl.bgColor);
            SetBkMode(paint, transparent ? TRANSPARENT : OPAQUE);
            DrawTextW(paint, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
        }
    } else if (engine != nullptr && engine->Libraries().DrawThemeTextEx() != nullptr) {
        DTTOPTS options{};
        options.dwSize = sizeof options;
        options.dwFlags = DTT_TEXTCOLOR;
        options.crText = disabled ? kThemeDisabledText : record.ctl.textColor;
        engine->Libraries().DrawThemeTextEx()(b.theme, paint, b.partId, state, text, -1,
                                              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, &textRect,
                                              &options);
    } else if (engine != nullptr && engine->Libraries().DrawThemeText() != nullptr) {
        engine->Libraries().DrawThemeText()(b.theme, paint, b.partId, state, text, -1,
                                            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, 0, &textRect);
    }
    if (oldFont != nullptr) SelectObject(paint, oldFont);

    if (b.opacity >= 0) {
        // Starts from opacity; a pressed or hot button takes hotOpacity if that is not negative.
        // With opacity 120 and hotOpacity 200 a hot button blends at 200, but a disabled one that
        // is merely hot stays at 120.
        int alpha = b.opacity;
        if (state == 3 && b.hotOpacity >= 0)
            alpha = b.hotOpacity;
        else if ((b.hot || (request.itemState & ODS_HOTLIGHT)) && b.hotOpacity >= 0 && !disabled)
            alpha = b.hotOpacity;
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), 0};
        if (engine != nullptr && engine->Libraries().AlphaBlend() != nullptr)
            engine->Libraries().AlphaBlend()(under, 0, 0, width, height, paint, 0, 0, width, height, blend);
        // A check box's or radio button's caption is painted only by a whole draw; a redraw of the
        // mark alone shows only the mark's area.
        const bool markOnly = IsCheckable(record) && request.itemAction != ODA_DRAWENTIRE;
        const int shown = markOnly ? std::min(width, b.glyphWidth + 1) : width;
        BitBlt(target, item.left, item.top, shown, height, under, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while a device context has it selected, so the old ones go
        // back first, then the bitmaps and last the contexts are deleted.
        SelectObject(under, oldUnder);
        SelectObject(paint, oldPaint);
        DeleteObject(underBitmap);
        DeleteObject(paintBitmap);
        DeleteDC(under);
        DeleteDC(paint);
    }

    // A check box or radio button that gains the focus runs its press callback and raises event 6
    // from inside the paint. The off-screen objects are already released when that callback code
    // runs.
    if ((request.itemAction & ODA_FOCUS) && !disabled && (request.itemState & ODS_FOCUS) &&
        IsCheckable(record)) {
        CallPressCallback(b);
        if (engine != nullptr && window != nullptr)
            engine->Windows().RaiseEvent(6, window->Handle(), window->Record());
    }
}

// LineTo leaves out its end point, so a caller that wants the last pixel drawn passes the
// coordinate after it, as in btm + 1.
void DrawEdgeLine(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
}

// The classic look: a filled face with a raised or sunken 3-D edge and the text.
void DrawHandPaintedButton(ControlRecord& record, const DRAWITEMSTRUCT& request) {
    ButtonDrawPart& b = *record.button;
    HDC dc = request.hDC;
    const RECT item = request.rcItem;
    const bool checked = IsChecked(record);
    COLORREF background = b.pressed ? b.pressedBgColor : record.ctl.bgColor;
    COLORREF textColour = b.pressed ? b.pressedTextColor : record.ctl.textColor;
    // The checked colours replace the pressed or normal ones, except while the button is pressed
    // and has a pressed background of its own, that is one that differs from bgColor.
    if (checked && !(b.pressed && b.pressedBgColor != record.ctl.bgColor)) {
        background = b.checkedBgColor;
        textColour = b.checkedTextColor;
    }
    if (request.itemState & ODS_DISABLED) textColour = kHandDisabledText;
    HFONT font = b.pressed && b.pressedFont != nullptr ? b.pressedFont : record.ctl.font;
    if (checked && b.checkedFont != nullptr) font = b.checkedFont;
    if (IsCheckable(record) && b.borderStyle == 0) return;  // left to the default painting

    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &item, brush);
    DeleteObject(brush);
    b.painted = 1;

    CEngineCore* engine = record.engine;
    const bool selected = (request.itemState & ODS_SELECTED) && !(request.itemState & ODS_DISABLED);
    bool sunken = selected || checked;
    // Border style 3 never sinks, and style 2 sinks only while the button is both checked and
    // pressed; other styles follow the selection or the checked state.
    if (b.borderStyle == 3 || (b.borderStyle == 2 && !(checked && b.pressed))) sunken = false;
    int shift = 0;
    const int l = item.left, t = item.top, r = item.right - 1, btm = item.bottom - 1;
    // The pens come from the engine, so without one no edge is drawn and the text is not shifted.
    // The noBorder flag suppresses the raised edge only.
    if (engine != nullptr && sunken) {
        DrawEdgeLine(dc, engine->Look().WhitePen(), r, t, r, btm + 1);
        DrawEdgeLine(dc, engine->Look().WhitePen(), l, btm, r + 1, btm);
        DrawEdgeLine(dc, engine->Look().DarkGreyPen(), l, t, l, btm);
        DrawEdgeLine(dc, engine->Look().DarkGreyPen(), l, t, r, t);
        DrawEdgeLine(dc, engine->Look().MidGreyPen(), l + 1, t + 1, l + 1, btm);
        DrawEdgeLine(dc, engine->Look().MidGreyPen(), l + 1, t + 1, r, t + 1);
        shift = 1;
    } else if (engine != nullptr && !b.noBorder) {
        DrawEdgeLine(dc, engine->Look().WhitePen(), l, t, r, t);
        DrawEdgeLine(dc, engine->Look().WhitePen(), l, t, l, btm);
        DrawEdgeLine(dc, engine->Look().DarkGreyPen(), l, btm, r + 1, btm);
        DrawEdgeLine(dc, engine->Look().DarkGreyPen(), r, t, r, btm + 1);
        DrawEdgeLine(dc, engine->Look().MidGreyPen(), l + 1, btm - 1, r, btm - 1);
        DrawEdgeLine(dc, engine->Look().MidGreyPen(), r - 1, t + 1, r - 1, btm);
    }

    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const wchar_t* text = TextOf(record);
    const int length = static_cast<int>(std::wcslen(text));
    int x = record.ctl.textX, y = record.ctl.textY;
    // textX and textY are used as they stand with the control's own font; a different pressed or
    // checked font is measured afresh. With an item 100 wide and text 60 wide, justify 2 gives x =
    // 2, justify 1 gives 38 and any other value gives 20.
    if (font != record.ctl.font) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, length, &extent);
        int width = item.right - item.left, height = item.bottom - item.top;
        y = (height - extent.cy) / 2;
        x = b.justify == 2   ? 2
            : b.justify == 1 ? std::max(width - extent.cx - 2, 0)
                             : (width - extent.cx) / 2;
    }
    x += shift;
    y += shift;
    SetBkMode(dc, TRANSPARENT);
    if (b.disabled) textColour = kHandDisabledText;
    // The embossed look ignores textColour: a white copy goes one pixel down and right, then the
    // text in black on top of it. A disabled button skips it and keeps its grey.
    if (b.embossed && !b.disabled && !(request.itemState & ODS_DISABLED)) {
        SetTextColor(dc, 0xFFFFFF);
        TextOutW(dc, x + 1, y + 1, text, length);
        SetTextColor(dc, 0);
    } else {
        SetTextColor(dc, textColour);
    }
    TextOutW(dc, x, y, text, length);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

}  // namespace

// Later tests override earlier ones: pressed and checked first, then selected with focus or hot,
// then the hot-light flag, and disabled last. The push flag is settled before the last two, so
// they change the picture but not whether the text is shifted. `pushed` may be null.
ButtonDrawState ButtonStateFor(const ControlRecord& record, UINT itemState, bool* pushed) {
    const ButtonDrawPart& b = *record.button;
    const bool checked = IsChecked(record);
    ButtonDrawState state = b.pressed ? kButtonDown : kButtonNormal;
    if (checked) state = b.pressed ? kButtonCheckedDown : kButtonChecked;
    bool push = state == kButtonDown || state == kButtonCheckedDown;
    if (((itemState & ODS_SELECTED) && (itemState & ODS_FOCUS)) || b.hot) {
        // A button that cannot be checked uses kButtonChecked as its look for selected with focus
        // or hot, since IsChecked never gives it that state.
        state = IsCheckable(record) ? kButtonCheckedDown : kButtonChecked;
        push = true;
    }
    if (itemState & ODS_HOTLIGHT) state = checked ? kButtonHotChecked : kButtonDown;
    if ((itemState & ODS_DISABLED) || b.disabled) state = checked ? kButtonDisabledChecked : kButtonDisabled;
    if (pushed != nullptr) *pushed = push;
    return state;
}

// The state indexes stateBitmaps directly, so the array must have an entry for each state
// ButtonStateFor can give.
int DrawStyledButton(CEngineWindow* window, ControlRecord& record, const DRAWITEMSTRUCT& request) {
    ButtonDrawPart& b = *record.button;
    if (b.styleKind == 1 && (b.styleSubKind == 2 || b.styleSubKind == 3))
        return DrawStyledButtonPlain(window, record, request);
    bool pushed = false;
    ButtonDrawState state = ButtonStateFor(record, request.itemState, &pushed);
    HDC dc = request.hDC;
    if (b.stateBitmaps != nullptr) CopyBitmap(dc, &b.stateBitmaps[state], 0, 0);
    if (b.overlay && b.overlays != nullptr && b.overlayIndex >= 0 && b.overlayIndex < b.overlayCount) {
        const ButtonOverlay& o = b.overlays[b.overlayIndex];
        // An overlay without a pressed picture shows its normal one in both checked states. The
        // shift always applies in kButtonChecked, but in kButtonCheckedDown only with
        // shiftWhenCheckedDown: overlayX 10 and shiftX 2 then draw at 12, otherwise at 10.
        const bool checkedState = state == kButtonChecked || state == kButtonCheckedDown;
        const CBitmap* picture = checkedState && o.pressed != nullptr ? o.pressed : o.normal;
        bool shifted = state == kButtonChecked || (state == kButtonCheckedDown && o.shiftWhenCheckedDown);
        CopyBitmap(dc, picture, b.overlayX + (shifted ? o.shiftX : 0), b.overlayY + (shifted ? o.shiftY : 0));
    }
    HGDIOBJ oldFont = record.ctl.font != nullptr ? SelectObject(dc, record.ctl.font) : nullptr;
    SetTextColor(dc, StyledTextColour(b, state));
    SetBkMode(dc, TRANSPARENT);
    DrawStyledText(dc, record, request.rcItem, pushed);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    return 1;
}

int DrawStyledButtonPlain(CEngineWindow*, ControlRecord& record, const DRAWITEMSTRUCT& request) {
    // Its six bitmaps: normal, down, checked, disabled, checked down, disabled checked.
    ButtonDrawState state = ButtonStateFor(record, request.itemState, nullptr);
    if (state == kButtonHotChecked) state = kButtonCheckedDown;
    // Indexed by ButtonDrawState. The highest slot is 5, so six bitmaps are enough for every
    // state.
    static constexpr int kPlainSlot[kButtonStateCount] = {0, 1, 2, 4, 3, 5, 4};
    if (record.button->stateBitmaps != nullptr)
        CopyBitmap(request.hDC, &record.button->stateBitmaps[kPlainSlot[state]], 0, 0);
    return 1;
}

// False means nothing was painted here and *result is untouched; true means *result is set. The
// visual style needs a theme handle as well as its flag; without one the button is painted by
// hand.
bool CEngineWindow::DrawControlItem(UINT message, WPARAM wParam, DRAWITEMSTRUCT* request, LRESULT* result) {
    if (request == nullptr || m_engine == nullptr) return false;
    // The pin lives to the end of the function, so it is still held while the painters run program
    // callbacks.
    CRecordPin control = m_engine->FindControlByHwnd(request->hwndItem, false);
    if (!control || control->IsMenu()) return false;
    ControlRecord& r = *control.get();
    if (r.type == kControlButton && r.button->bitmapStyled) {
        *result = DrawStyledButton(this, r, *request);
        return true;
    }
    if (r.type == kControlButton && r.button->customDraw) {
        r.button->customDraw(request->hwndItem, message, wParam, reinterpret_cast<LPARAM>(request));
        *result = 1;
        return true;
    }
    if (r.type != kControlButton) return false;
    if (r.button->useVisualStyle && r.button->theme != nullptr)
        DrawThemedButton(this, r, *request);
    else
        DrawHandPaintedButton(r, *request);
    *result = 1;
    return true;
}

// Clears each pointer after the delete, so a second call does nothing and a later draw finds no
// bitmaps and no overlays.
void ReleaseButtonPart(ButtonDrawPart& part) {
    delete[] part.stateBitmaps;
    part.stateBitmaps = nullptr;
    delete[] part.overlays;
    part.overlays = nullptr;
    part.overlayCount = 0;
}

}  // namespace Corv
