// The "Edit" class procedure: single-line and multi-line text boxes.
#include "platform/controls/Edit.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <string>

#include "platform/controls/ScrollBar.h"
#include "platform/controls/internal/Clipboard.h"
#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/EditLayout.h"
#include "platform/controls/internal/FlatLook.h"
#include "platform/controls/internal/Registration.h"
#include "platform/controls/internal/ScrollBarPart.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextOut.h"
#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

// Runs a text box entirely from its own state: the text, a selection of anchor and caret, a scroll
// position and a cached line layout. EditProc passes each message to HandleEdit, which finds the
// state and calls the handlers for keys, mouse, scrolling and EM_ requests. Text edits go through
// Replace, which marks the layout dirty, moves the caret, scrolls it into view and invalidates;
// Paint then draws from the same state. Code that reads line positions or the line height needs
// EnsureLayout to have run first. EN_CHANGE is sent last, since the parent may destroy the box
// while handling it.
constexpr size_t kDefaultLimit = 32767;
constexpr size_t kLargestLimit = INT_MAX - 1;
constexpr int kMarginX = 2;
constexpr int kMarginTop = 1;
constexpr int kWheelLines = 3;
constexpr wchar_t kBullet = 0x25CF;

// Holds everything one box keeps between messages. Positions are indexes into `text`, from 0 to
// its size, and the caret may lie on either side of the anchor. The `layout*` fields record what
// the cached layout was built from, so EnsureLayout can tell when it is stale.
struct CEditState : CControlState {
    static constexpr uint32_t kTag = 5;
    CEditState() : CControlState(kTag) {}
    std::wstring text;
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;   // the moving end, where the caret is drawn
    size_t limit = kDefaultLimit;
    int xScroll = 0;      // pixels scrolled to the left
    size_t topLine = 0;   // first visible line (multi-line)
    // A run of Up or Down through short lines aims at this x each time, so the caret returns to
    // its old column on a line long enough. It is measured from the left edge of the text area,
    // with the alignment offset included.
    int preferredX = -1;  // x kept by Up/Down, -1 when none
    bool dragging = false;
    int wheelRemainder = 0;

    CEditLayout layout;
    // Must be set whenever `text` changes: EnsureLayout compares the font, style bits and width by
    // itself, but it does not compare the text.
    bool layoutDirty = true;
    HFONT layoutFont = nullptr;
    int layoutWidth = -1;
    DWORD layoutStyle = 0;
    // Never below 1, because row counts and hit tests divide by it; the initial 1 covers calls
    // made before the first layout.
    int lineHeight = 1;
    CMeasureDc measure;

    CScrollBarPart vbar{true};
    CScrollBarPart hbar{false};
    CScrollTracker tracker;
    bool trackingVertical = true;  // which bar the tracker holds
    // Needed because the scroll messages pack the position into 16 bits; BarReport writes it and
    // the WM_VSCROLL / WM_HSCROLL case reads it back.
    int reportedPos = 0;           // the full position of the last thumb report of its own bars

    size_t SelStart() const { return std::min(anchor, caret); }
    size_t SelEnd() const { return std::max(anchor, caret); }
    bool HasSelection() const { return anchor != caret; }
};

// ---- Geometry and layout ---------------------------------------------------------------------

bool Multiline(DWORD style) {
    return (style & ES_MULTILINE) != 0;
}

// The parts of the client area, worked out afresh from the window's size and style at each use, so
// nothing has to be updated when either changes.
struct Areas {
    RECT client;
    RECT text;  // where lines are drawn (margins and scroll bars taken off)
    RECT vbar;  // empty when there is none
    RECT hbar;
};

// Takes the vertical bar off the right first, then the horizontal bar off the bottom, then the
// margins off what is left. A box smaller than its bars and margins ends with an empty text area,
// never an inverted one.
Areas AreasOf(HWND hwnd) {
    Areas a{};
    GetClientRect(hwnd, &a.client);
    DWORD style = StyleOf(hwnd);
    RECT inner = a.client;
    if (Multiline(style)) {
        int bar = GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_VSCROLL) {
            a.vbar = RECT{std::max(inner.left, inner.right - bar), inner.top, inner.right, inner.bottom};
            inner.right = a.vbar.left;
        }
        if (style & WS_HSCROLL) {
            a.hbar = RECT{inner.left, std::max(inner.top, inner.bottom - bar), inner.right, inner.bottom};
            inner.bottom = a.hbar.top;
            // With both bars present the vertical one is shortened to stop above the horizontal
            // one, which leaves the corner square that Paint fills. A missing vertical bar keeps
            // its empty rectangle.
            a.vbar.bottom = a.vbar.right > a.vbar.left ? a.hbar.top : a.vbar.bottom;
        }
    }
    a.text = RECT{inner.left + kMarginX, inner.top + (Multiline(style) ? kMarginTop : 0),
                  inner.right - kMarginX, inner.bottom};
    // Widths and heights taken from this rectangle are used without further checks for sign, so it
    // is kept at zero size at the least.
    if (a.text.right < a.text.left) a.text.right = a.text.left;
    if (a.text.bottom < a.text.top) a.text.bottom = a.text.top;
    return a;
}

// Lines wrap only in a multi-line box without ES_AUTOHSCROLL. A wrapping box has no horizontal
// scrolling, so EnsureCaretVisible holds xScroll at 0 for it.
bool Wraps(DWORD style) {
    return Multiline(style) && !(style & ES_AUTOHSCROLL);
}

// A password box shows one bullet for each stored wchar_t, so an index into the display text is
// also a valid index into `text`, and the layout, selection and caret need no translation.
std::wstring DisplayText(const CEditState& s, DWORD style) {
    if (style & ES_PASSWORD) return std::wstring(s.text.size(), kBullet);
    return s.text;
}

HDC MeasureDc(CEditState& s) {
    return s.measure.Select(s.UsedFont());
}

// Rebuilds the layout only when something it depends on has changed. The width counts only for
// wrapping boxes, so resizing an unwrapped box does not by itself make the layout stale. Alignment
// is left out of the comparison because LineOffset applies it at each use.
void EnsureLayout(HWND hwnd, CEditState& s) {
    DWORD style = StyleOf(hwnd);
    Areas a = AreasOf(hwnd);
    int width = a.text.right - a.text.left;
    HFONT font = s.UsedFont();
    // Only these style bits alter the line breaks or the measured characters; ES_READONLY or
    // ES_CENTER can change without a rebuild.
    DWORD layoutBits = style & (ES_MULTILINE | ES_AUTOHSCROLL | ES_PASSWORD);
    if (!s.layoutDirty && s.layoutFont == font && s.layoutStyle == layoutBits &&
        (!Wraps(style) || s.layoutWidth == width)) {
        return;
    }
    HDC dc = MeasureDc(s);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    s.lineHeight = std::max<int>(1, metrics.tmHeight);
    if (style & ES_PASSWORD)
        s.layout.Build(dc, DisplayText(s, style), Multiline(style), Wraps(style) ? std::max(width, 1) : 0);
    else
        s.layout.Build(dc, s.text, Multiline(style), Wraps(style) ? std::max(width, 1) : 0);
    s.layoutDirty = false;
    s.layoutFont = font;
    s.layoutStyle = layoutBits;
    s.layoutWidth = width;
}

// Counts whole lines only, with a minimum of 1 so that paging always moves. For example, a text
// area 100 pixels high with 16-pixel lines gives 6. Uses lineHeight, so the layout must be
// current.
int VisibleLines(HWND hwnd, const CEditState& s) {
    Areas a = AreasOf(hwnd);
    return std::max(1, static_cast<int>(a.text.bottom - a.text.top) / s.lineHeight);
}

// Offset of a line inside the text area for the box's alignment.
int LineOffset(HWND hwnd, const CEditState& s, size_t line) {
    DWORD style = StyleOf(hwnd);
    Areas a = AreasOf(hwnd);
    // One pixel is kept back for the caret after the last character. In a text area 100 wide, a
    // 60-pixel line leaves 39: centred text starts at 19, right-aligned text at 39. A line too
    // wide for the area starts at 0 and is reached by scrolling.
    int free = (a.text.right - a.text.left) - s.layout.LineWidth(line) - 1;
    if (free <= 0) return 0;
    if (style & ES_CENTER) return free / 2;
    if (style & ES_RIGHT) return free;
    return 0;
}

// Top of a line's cell in client coordinates; single-line text is centred vertically.
int LineTop(HWND hwnd, const CEditState& s, size_t line) {
    Areas a = AreasOf(hwnd);
    if (!Multiline(StyleOf(hwnd)))
        return a.text.top + std::max(0, static_cast<int>(a.text.bottom - a.text.top) - s.lineHeight) / 2;
    // Both values are made signed before subtracting, because a line above the first visible one
    // must give a negative distance.
    return a.text.top + (static_cast<int>(line) - static_cast<int>(s.topLine)) * s.lineHeight;
}

// Gives the top left of the character cell in client coordinates. The point may lie outside the
// text area when the index is scrolled out of view, so callers that draw must check it.
POINT PositionOf(HWND hwnd, CEditState& s, size_t index) {
    EnsureLayout(hwnd, s);
    Areas a = AreasOf(hwnd);
    size_t line = s.layout.LineOf(index);
    return POINT{a.text.left + LineOffset(hwnd, s, line) + s.layout.X(index) - s.xScroll,
                 LineTop(hwnd, s, line)};
}

// The inverse of PositionOf. A point outside the text still gives an index: the row is held to the
// existing lines, which lets a drag above or below the box go on extending the selection.
size_t IndexAt(HWND hwnd, CEditState& s, POINT pt) {
    EnsureLayout(hwnd, s);
    Areas a = AreasOf(hwnd);
    size_t line = 0;
    if (Multiline(StyleOf(hwnd))) {
        // Division truncates towards zero, so points above the text need their own formula. With
        // 16-pixel lines, 1 to 16 pixels above the top give row -1 and 17 pixels give -2; plain
        // division would give row 0 for the first 15.
        int row = pt.y >= a.text.top ? (pt.y - a.text.top) / s.lineHeight
                                     : -1 - (a.text.top - pt.y - 1) / s.lineHeight;
        long long wanted = static_cast<long long>(s.topLine) + row;
        line = static_cast<size_t>(
            std::clamp<long long>(wanted, 0, static_cast<long long>(s.layout.LineCount()) - 1));
    }
    return s.layout.IndexAtX(line, pt.x - a.text.left - LineOffset(hwnd, s, line) + s.xScroll);
}

void SyncScrollBars(HWND hwnd, CEditState& s) {
    DWORD style = StyleOf(hwnd);
    if (!Multiline(style)) return;
    Areas a = AreasOf(hwnd);
    s.vbar.SetRect(a.vbar);
    s.hbar.SetRect(a.hbar);
    // The range and page follow the SCROLLINFO rule that the last position is max - page + 1. With
    // 100 lines and 10 visible that is 99 - 10 + 1 = 90, the same topLine that ClampScroll allows
    // as its largest.
    SCROLLINFO v{sizeof(v),
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 static_cast<int>(std::min<size_t>(s.layout.LineCount(), INT_MAX)) - 1,
                 static_cast<UINT>(VisibleLines(hwnd, s)),
                 static_cast<int>(std::min<size_t>(s.topLine, INT_MAX)),
                 0};
    s.vbar.SetInfo(v);
    int width = std::max(1, static_cast<int>(a.text.right - a.text.left));
    // The maximum is the widest line itself, not one less, which makes room for the caret pixel. A
    // widest line of 500 in an area 200 wide scrolls to 500 - 200 + 1 = 301, matching ClampScroll.
    SCROLLINFO h{sizeof(h),
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 std::max(0, s.layout.MaxWidth()),
                 static_cast<UINT>(width),
                 s.xScroll,
                 0};
    s.hbar.SetInfo(h);
}

// Brings the scroll position back into range after the text, font or size has changed. Callers may
// therefore set xScroll or topLine past the end and rely on this to pull it back. It reads the
// layout but does not rebuild it.
void ClampScroll(HWND hwnd, CEditState& s) {
    DWORD style = StyleOf(hwnd);
    Areas a = AreasOf(hwnd);
    int width = a.text.right - a.text.left;
    int widest = Multiline(style) ? s.layout.MaxWidth() : s.layout.LineWidth(0);
    s.xScroll = std::clamp(s.xScroll, 0, std::max(0, widest + 1 - width));
    if (Multiline(style)) {
        size_t visible = static_cast<size_t>(VisibleLines(hwnd, s));
        size_t maxTop = s.layout.LineCount() > visible ? s.layout.LineCount() - visible : 0;
        s.topLine = std::min(s.topLine, maxTop);
    } else {
        s.topLine = 0;
    }
}

// Scrolls by the least amount that shows the caret, then clamps and updates the bars. It is the
// usual last step after a change to the text or selection, and it also refreshes a stale layout.
void EnsureCaretVisible(HWND hwnd, CEditState& s) {
    EnsureLayout(hwnd, s);
    DWORD style = StyleOf(hwnd);
    Areas a = AreasOf(hwnd);
    int width = a.text.right - a.text.left;
    size_t line = s.layout.LineOf(s.caret);
    if (!Wraps(style)) {
        int x = LineOffset(hwnd, s, line) + s.layout.X(s.caret);
        if (x < s.xScroll) s.xScroll = x;
        // Puts the caret on the last pixel column of the area: with x = 250 and a width of 100,
        // xScroll becomes 151, so the columns 151 to 250 are shown.
        if (x > s.xScroll + width - 1) s.xScroll = x - width + 1;
    } else {
        s.xScroll = 0;
    }
    if (Multiline(style)) {
        size_t visible = static_cast<size_t>(VisibleLines(hwnd, s));
        if (line < s.topLine) s.topLine = line;
        if (line >= s.topLine + visible) s.topLine = line - visible + 1;
    }
    ClampScroll(hwnd, s);
    SyncScrollBars(hwnd, s);
}

// ---- Painting --------------------------------------------------------------------------------

// The characters of a line that reach into [left, right) (x from the line start).
void VisibleRange(const CEditState& s, size_t line, int left, int right, size_t* from, size_t* to) {
    // The range is widened by a character at each edge where needed, so characters cut by an edge
    // are still drawn; DrawRun's clip rectangle trims the excess. This keeps a very long line from
    // being handed to the text output whole.
    const CEditLayout::Line& l = s.layout.Lines()[line];
    size_t a = s.layout.IndexAtX(line, left);
    while (a > l.start && s.layout.X(a) > left) --a;
    size_t b = s.layout.IndexAtX(line, right);
    if (b < l.end) ++b;
    *from = a;
    *to = std::max(a, b);
}

// An empty or reversed range draws nothing. Paint relies on that when the selected part and the
// visible part of a line do not meet.
void DrawRun(HDC dc, const std::wstring& display, size_t from, size_t to, int x, int y, const RECT& clip) {
    if (to <= from) return;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, display.c_str() + from, static_cast<UINT>(to - from), nullptr);
}

// Draws the background, then each visible line twice where it is selected: once in the normal
// colours, then a highlight band with the selected characters over it. The caret and the scroll
// bars come last so that they lie on top.
void Paint(HWND hwnd, HDC dc, CEditState& s) {
    DWORD style = StyleOf(hwnd);
    bool enabled = IsEnabled(hwnd);
    bool focused = HasFocus(hwnd);
    // Disabled and read-only boxes ask the parent for the static colours instead of the edit
    // colours, and default to the button face as background.
    bool quiet = !enabled || (style & ES_READONLY);
    Areas a = AreasOf(hwnd);
    CControlColours colours = AskColours(NotifyTarget(hwnd), quiet ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc,
                                         hwnd, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT),
                                         GetSysColor(quiet ? COLOR_BTNFACE : COLOR_WINDOW));
    CEditState* now = ControlState<CEditState>(hwnd);  // the parent may have acted while asked
    // If the parent destroyed or replaced the box's state while answering, `s` no longer refers to
    // it, so nothing after this point may touch it.
    if (now != &s) return;
    FillBackground(dc, a.client, colours);
    EnsureLayout(hwnd, s);
    ClampScroll(hwnd, s);
    std::wstring display = DisplayText(s, style);
    HGDIOBJ oldFont = SelectObject(dc, s.UsedFont());
    bool showSelection = s.HasSelection() && (focused || (style & ES_NOHIDESEL));
    size_t selStart = s.SelStart(), selEnd = s.SelEnd();
    // One line more than fits whole, so that a line cut off by the bottom edge is drawn too.
    size_t visible = Multiline(style) ? static_cast<size_t>(VisibleLines(hwnd, s)) + 1 : 1;
    size_t lastLine = std::min(s.layout.LineCount(), s.topLine + visible);
    int width = a.text.right - a.text.left;
    for (size_t line = s.topLine; line < lastLine; ++line) {
        const CEditLayout::Line& l = s.layout.Lines()[line];
        int x0 = a.text.left + LineOffset(hwnd, s, line) - s.xScroll;
        int y = LineTop(hwnd, s, line);
        size_t from, to;
        VisibleRange(s, line, s.xScroll - LineOffset(hwnd, s, line),
                     s.xScroll - LineOffset(hwnd, s, line) + width, &from, &to);
        DrawRun(dc, display, from, to, x0 + s.layout.X(from), y, a.text);
        // A selection that starts exactly at the line's end is not skipped, because the line break
        // after it may be selected and needs its mark.
        if (!showSelection || selEnd <= l.start || selStart > l.end) continue;
        size_t sa = std::max(selStart, l.start), sb = std::min(selEnd, l.end);
        // A selected line break shows as a little room after the line.
        int extra = selEnd > l.end && l.next > l.end ? s.lineHeight / 3 : 0;
        RECT band{x0 + s.layout.X(sa), y, x0 + s.layout.X(sb) + extra, y + s.lineHeight};
        RECT clipped{std::max(band.left, a.text.left), std::max(band.top, a.text.top),
                     std::min(band.right, a.text.right), std::min(band.bottom, a.text.bottom)};
        FillSolid(dc, clipped, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // `from` and `to` limit the selected run to the visible characters, and x is taken from
        // the character where drawing really starts, so the highlighted text falls exactly over
        // the normal text.
        DrawRun(dc, display, std::max(sa, from), std::min(sb, to), x0 + s.layout.X(std::max(sa, from)), y,
                a.text);
        SetTextColor(dc, text);
    }
    if (focused) {
        POINT caret = PositionOf(hwnd, s, s.caret);
        // The caret is a one-pixel bar drawn here, not a system caret, so it must be left out by
        // hand when scrolled out of view. One pixel of the margin is allowed on the left, and
        // likewise at the top.
        if (caret.x >= a.text.left - 1 && caret.x <= a.text.right && caret.y >= a.text.top - 1 &&
            caret.y < a.text.bottom) {
            RECT bar{caret.x, caret.y, caret.x + 1, std::min<LONG>(caret.y + s.lineHeight, a.client.bottom)};
            FillSolid(dc, bar, colours.text);
        }
    }
    SelectObject(dc, oldFont);
    if (Multiline(style)) {
        SyncScrollBars(hwnd, s);
        if (style & WS_VSCROLL) s.vbar.Paint(dc, nullptr, enabled);
        if (style & WS_HSCROLL) s.hbar.Paint(dc, nullptr, enabled);
        if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
            FillSolid(dc, RECT{a.vbar.left, a.hbar.top, a.vbar.right, a.hbar.bottom},
                      GetSysColor(COLOR_BTNFACE));
    }
}

// ---- Editing ---------------------------------------------------------------------------------

bool IsBreak(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

// Steps back over a CR LF pair as a single character, so that Backspace and Left never leave half
// a line break. In "a\r\nb", index 3 goes to 1.
size_t PrevChar(const std::wstring& t, size_t i) {
    if (i == 0) return 0;
    if (i >= 2 && t[i - 2] == L'\r' && t[i - 1] == L'\n') return i - 2;
    return i - 1;
}

// The counterpart of PrevChar: in "a\r\nb", index 1 goes to 3. At the end of the text it stays
// put, which makes Delete there an empty change.
size_t NextChar(const std::wstring& t, size_t i) {
    if (i >= t.size()) return t.size();
    if (t[i] == L'\r' && i + 1 < t.size() && t[i + 1] == L'\n') return i + 2;
    return i + 1;
}

// Sorts characters into blanks (0), word characters (1) and everything else (2). Line breaks count
// as blanks, so moving by words passes from one line to the next.
int CharClass(wchar_t c) {
    if (c == L' ' || c == L'\t' || IsBreak(c)) return 0;
    if (std::iswalnum(static_cast<wint_t>(c)) || c == L'_') return 1;
    return 2;
}

// Skips the run at `i` and then the blanks after it, landing on the start of the next run. In "ab,
// cd", index 0 goes to 2 (the comma), and 2 goes to 4.
size_t NextWord(const std::wstring& t, size_t i) {
    if (i >= t.size()) return t.size();
    int kind = CharClass(t[i]);
    if (kind != 0) {
        while (i < t.size() && CharClass(t[i]) == kind) ++i;
    }
    while (i < t.size() && CharClass(t[i]) == 0) ++i;
    return i;
}

// Works in the other order: first the blanks before `i`, then the run before them, so it lands on
// the start of a run. In "ab, cd", 6 goes to 4, and 4 goes to 2.
size_t PrevWord(const std::wstring& t, size_t i) {
    while (i > 0 && CharClass(t[i - 1]) == 0) --i;
    if (i == 0) return 0;
    int kind = CharClass(t[i - 1]);
    while (i > 0 && CharClass(t[i - 1]) == kind) --i;
    return i;
}

// Finds the run of one character class for a double click, staying within one line. Empty text
// gives the empty range 0 to 0.
void WordAt(const std::wstring& t, size_t i, size_t* from, size_t* to) {
    if (t.empty()) {
        *from = *to = 0;
        return;
    }
    size_t at = std::min(i, t.size() - 1);
    // A hit at the end of the text or on the blank just after a word counts as that word. In "ab
    // cd", index 2 gives the range 0 to 2, while index 3, with a blank on both sides, gives the
    // blanks 2 to 4.
    if (i == t.size() || (i > 0 && CharClass(t[at]) == 0 && CharClass(t[i - 1]) != 0)) at = i - 1;
    int kind = CharClass(t[at]);
    size_t a = at, b = at + 1;
    while (a > 0 && CharClass(t[a - 1]) == kind && !IsBreak(t[a - 1])) --a;
    while (b < t.size() && CharClass(t[b]) == kind && !IsBreak(t[b])) ++b;
    *from = a;
    *to = b;
}

// How much of `insert` a single-line box without ES_AUTOHSCROLL can take at [from, to).
size_t FittingLength(HWND hwnd, CEditState& s, size_t from, size_t to, const std::wstring& insert) {
    DWORD style = StyleOf(hwnd);
    Areas a = AreasOf(hwnd);
    int width = a.text.right - a.text.left;
    HDC dc = MeasureDc(s);
    auto fits = [&](size_t count) {
        // The whole resulting text is measured rather than the inserted part alone, because the
        // room left depends on what stays before and after the replaced range.
        std::wstring candidate = s.text.substr(0, from) + insert.substr(0, count) + s.text.substr(to);
        if (style & ES_PASSWORD) candidate.assign(candidate.size(), kBullet);
        SIZE size{};
        GetTextExtentPoint32W(dc, candidate.c_str(),
                              static_cast<int>(std::min<size_t>(candidate.size(), INT_MAX)), &size);
        return size.cx < width;
    };
    if (fits(insert.size())) return insert.size();
    size_t low = 0, high = insert.size();  // fits(low), !fits(high)
    // Halves the gap until `low` is the largest fitting count. With 5 characters of which 3 fit,
    // it tries 2 (fits), 3 (fits), 4 (does not) and returns 3. A count of 0 is taken to fit
    // without being measured.
    while (high - low > 1) {
        size_t mid = low + (high - low) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

// Replaces [from, to) with `insert`, cut to the limit (and, for the user, to the room of the box).
// False when nothing could change.
bool Replace(HWND hwnd, CEditState& s, size_t from, size_t to, std::wstring insert, bool limited) {
    DWORD style = StyleOf(hwnd);
    from = std::min(from, s.text.size());
    to = std::clamp(to, from, s.text.size());
    if (limited) {
        size_t remaining = s.text.size() - (to - from);
        // What the limit leaves after the replaced part is gone: with a limit of 10, a text of 8
        // and 2 characters replaced, 6 remain and 4 may go in. A text already over its limit
        // leaves 0, not a wrapped-round size.
        size_t room = s.limit > remaining ? s.limit - remaining : 0;
        if (insert.size() > room) {
            // Never split a line break pair.
            size_t cut = room;
            // With room for 4 and "abc\r\n" to insert, the cut would fall between CR and LF, so
            // only "abc" is taken.
            if (cut > 0 && cut < insert.size() && insert[cut - 1] == L'\r' && insert[cut] == L'\n') --cut;
            insert.resize(cut);
        }
        if (!Multiline(style) && !(style & ES_AUTOHSCROLL))
            insert.resize(FittingLength(hwnd, s, from, to, insert));
    }
    // Backspace at the start, Delete at the end, or an insertion cut down to nothing end here, so
    // no EN_CHANGE is sent for them.
    if (insert.empty() && from == to) return false;
    std::wstring previous;
    // A multi-line box that may not scroll vertically takes only text that fits its height.
    // Whether it fits is known only after wrapping, so the change is made, laid out and undone if
    // there are too many lines.
    bool checkHeight = limited && Multiline(style) && !(style & (ES_AUTOVSCROLL | WS_VSCROLL));
    if (checkHeight) previous = s.text;
    s.text.replace(from, to - from, insert);
    s.layoutDirty = true;
    if (checkHeight) {
        EnsureLayout(hwnd, s);
        if (s.layout.LineCount() > static_cast<size_t>(VisibleLines(hwnd, s))) {
            s.text = std::move(previous);
            s.layoutDirty = true;
            // Anchor and caret have not been touched yet, so restoring the text is enough to undo
            // the change; the layout is marked dirty again because it was built from the refused
            // text.
            return false;
        }
    }
    s.anchor = s.caret = from + insert.size();
    s.preferredX = -1;
    EnsureCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

void Changed(HWND hwnd) {
    SendCommand(hwnd, EN_CHANGE);
}

// A change made by the user: EN_CHANGE when anything changed (the last thing a handler does).
void UserReplace(HWND hwnd, CEditState& s, size_t from, size_t to, std::wstring insert) {
    // ES_READONLY is enforced here, for typing, cutting, pasting and deleting alike. EM_REPLACESEL
    // calls Replace directly, so a program can still insert into a read-only box.
    if (StyleOf(hwnd) & ES_READONLY) return;
    if (Replace(hwnd, s, from, to, std::move(insert), true)) Changed(hwnd);
}

// Moves the caret to an index held to the text length. With `extend` the anchor stays where it is
// and the selection grows or shrinks; without it the selection collapses at the caret.
void MoveCaret(HWND hwnd, CEditState& s, size_t caret, bool extend) {
    s.caret = std::min(caret, s.text.size());
    if (!extend) s.anchor = s.caret;
    EnsureCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SelectAll(HWND hwnd, CEditState& s) {
    s.anchor = 0;
    MoveCaret(hwnd, s, s.text.size(), true);
}

// Turns a lone CR, a lone LF and a CR LF pair each into CR LF: "a\nb\r\nc" becomes "a\r\nb\r\nc".
// For a single-line box the same input gives just "a".
std::wstring NormaliseBreaks(const std::wstring& text, bool multiline) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (!IsBreak(c)) {
            out += c;
            continue;
        }
        if (!multiline) break;  // a single-line box takes the first line
        out += L"\r\n";
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    }
    return out;
}

void Copy(HWND hwnd, const CEditState& s) {
    // A password box puts nothing on the clipboard, and an empty selection leaves the clipboard's
    // present contents alone.
    if ((StyleOf(hwnd) & ES_PASSWORD) || !s.HasSelection()) return;
    SetClipboardText(s.text.substr(s.SelStart(), s.SelEnd() - s.SelStart()));
}

void Cut(HWND hwnd, CEditState& s) {
    // Password boxes must be refused here as well as in Copy; otherwise the selected text would be
    // deleted without having been copied.
    if (StyleOf(hwnd) & (ES_READONLY | ES_PASSWORD)) return;
    Copy(hwnd, s);
    UserReplace(hwnd, s, s.SelStart(), s.SelEnd(), L"");
}

void Paste(HWND hwnd, CEditState& s) {
    UserReplace(hwnd, s, s.SelStart(), s.SelEnd(),
                NormaliseBreaks(ClipboardText(), Multiline(StyleOf(hwnd))));
}

// Moves to the same x on another line (multi-line boxes).
size_t VerticalTarget(HWND hwnd, CEditState& s, long long lines) {
    EnsureLayout(hwnd, s);
    size_t line = s.layout.LineOf(s.caret);
    // The x is measured only at the first vertical move of a series; later moves reuse it until an
    // edit or another caret move resets it to -1.
    if (s.preferredX < 0) s.preferredX = LineOffset(hwnd, s, line) + s.layout.X(s.caret);
    long long target = std::clamp<long long>(static_cast<long long>(line) + lines, 0,
                                             static_cast<long long>(s.layout.LineCount()) - 1);
    // The caret is already on the first or last line, so it goes to that line's start or end
    // instead. A page move that merely overshoots is held to the outermost line and keeps its x.
    if (target == static_cast<long long>(line))
        return lines < 0 ? s.layout.Lines()[line].start : s.layout.Lines()[line].end;
    size_t t = static_cast<size_t>(target);
    return s.layout.IndexAtX(t, s.preferredX - LineOffset(hwnd, s, t));
}

void KeyDown(HWND hwnd, CEditState& s, WPARAM key) {
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    DWORD style = StyleOf(hwnd);
    bool multi = Multiline(style);
    EnsureLayout(hwnd, s);
    size_t line = s.layout.LineOf(s.caret);
    int keepX = s.preferredX;
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            // In a single-line box Up acts as Left and Down as Right.
            bool back = key == VK_LEFT || (key == VK_UP && !multi);
            if ((key == VK_UP || key == VK_DOWN) && multi) {
                size_t target = VerticalTarget(hwnd, s, key == VK_UP ? -1 : 1);
                keepX = s.preferredX;
                MoveCaret(hwnd, s, target, shift);
                s.preferredX = keepX;
                return;
            }
            // A plain arrow with a selection only collapses it to the end on that side, without
            // moving a further character. With Ctrl held, the move starts from the caret and goes
            // by a word.
            if (!shift && s.HasSelection() && !control) {
                MoveCaret(hwnd, s, back ? s.SelStart() : s.SelEnd(), false);
                return;
            }
            size_t target = back ? (control ? PrevWord(s.text, s.caret) : PrevChar(s.text, s.caret))
                                 : (control ? NextWord(s.text, s.caret) : NextChar(s.text, s.caret));
            s.preferredX = -1;
            MoveCaret(hwnd, s, target, shift);
            return;
        }
        case VK_HOME:
            s.preferredX = -1;
            MoveCaret(hwnd, s, control || !multi ? 0 : s.layout.Lines()[line].start, shift);
            return;
        case VK_END:
            s.preferredX = -1;
            MoveCaret(hwnd, s, control || !multi ? s.text.size() : s.layout.Lines()[line].end, shift);
            return;
        case VK_PRIOR:
        case VK_NEXT: {
            if (!multi) return;
            long long page = VisibleLines(hwnd, s);
            size_t target = VerticalTarget(hwnd, s, key == VK_PRIOR ? -page : page);
            keepX = s.preferredX;
            MoveCaret(hwnd, s, target, shift);
            s.preferredX = keepX;
            return;
        }
        case VK_DELETE:
            if (shift) {
                Cut(hwnd, s);
            } else if (s.HasSelection()) {
                UserReplace(hwnd, s, s.SelStart(), s.SelEnd(), L"");
            } else {
                // With nothing selected, the range to remove is the next character, or a whole CR
                // LF pair.
                UserReplace(hwnd, s, s.caret, NextChar(s.text, s.caret), L"");
            }
            return;
        case VK_INSERT:
            if (control) Copy(hwnd, s);
            if (shift) Paste(hwnd, s);
            return;
        case 'A':
            // Taken on the key as well as on its character: a subclass that lets only some
            // characters through (a number box) still selects all.
            if (control && GetKeyState(VK_MENU) >= 0) SelectAll(hwnd, s);
            return;
        default:
            return;
    }
}

void Character(HWND hwnd, CEditState& s, wchar_t c) {
    bool multi = Multiline(StyleOf(hwnd));
    switch (c) {
        case 1:  // Ctrl+A
            SelectAll(hwnd, s);
            return;
        case 3:  // Ctrl+C
            Copy(hwnd, s);
            return;
        case 22:  // Ctrl+V
            Paste(hwnd, s);
            return;
        case 24:  // Ctrl+X
            Cut(hwnd, s);
            return;
        case 8:  // Backspace
            if (s.HasSelection())
                UserReplace(hwnd, s, s.SelStart(), s.SelEnd(), L"");
            else
                UserReplace(hwnd, s, PrevChar(s.text, s.caret), s.caret, L"");
            return;
        case 10:
        case 13:
            // Enter is ignored in a single-line box; in a multi-line one it replaces the selection
            // with a CR LF pair, the form NormaliseBreaks also produces.
            if (multi) UserReplace(hwnd, s, s.SelStart(), s.SelEnd(), L"\r\n");
            return;
        default:
            // Control codes not handled above are dropped, so a Tab that arrives as a character
            // inserts nothing.
            if (c < 32 || c == 127 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
            UserReplace(hwnd, s, s.SelStart(), s.SelEnd(), std::wstring(1, c));
            return;
    }
}

// ---- Scrolling -------------------------------------------------------------------------------

// `pos` is the thumb position of SB_THUMBTRACK / SB_THUMBPOSITION.
void ScrollVertical(HWND hwnd, CEditState& s, int code, int pos) {
    long long top = static_cast<long long>(s.topLine);
    long long page = VisibleLines(hwnd, s);
    switch (code) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= page;
            break;
        case SB_PAGEDOWN:
            top += page;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            // A value far beyond the last line; ClampScroll reduces it to the largest allowed
            // topLine. Half the maximum is plenty and stays clear of overflow.
            top = LLONG_MAX / 2;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = pos;
            break;
        default:
            return;
    }
    s.topLine = static_cast<size_t>(std::max(0LL, top));
    ClampScroll(hwnd, s);
    SyncScrollBars(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void ScrollHorizontal(HWND hwnd, CEditState& s, int code, int pos) {
    Areas a = AreasOf(hwnd);
    int width = std::max(1, static_cast<int>(a.text.right - a.text.left));
    long long x = s.xScroll;
    switch (code) {
        case SB_LINELEFT:
            // A line step is a tenth of the visible width, 20 pixels for a width of 200, and at
            // least 1 so that a very narrow box still moves.
            x -= std::max(1, width / 10);
            break;
        case SB_LINERIGHT:
            x += std::max(1, width / 10);
            break;
        case SB_PAGELEFT:
            x -= width;
            break;
        case SB_PAGERIGHT:
            x += width;
            break;
        case SB_LEFT:
            x = 0;
            break;
        case SB_RIGHT:
            x = INT_MAX;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            x = pos;
            break;
        default:
            return;
    }
    // The sum is done in 64 bits and brought into the range of int before narrowing, so a step
    // from a large position cannot overflow.
    s.xScroll = static_cast<int>(std::clamp<long long>(x, 0, INT_MAX));
    ClampScroll(hwnd, s);
    SyncScrollBars(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The scroll bars report to the box itself, as a window's own scroll bars do.
// The message carries 16 bits of position; the full one waits in the state.
CScrollTracker::Report BarReport(HWND hwnd, bool vertical) {
    return [hwnd, vertical](int code, int pos) {
        // The state is looked up at each report rather than captured, because handling an earlier
        // report may have destroyed the box. The message alone would not do: position 70000
        // arrives in 16 bits as 4464.
        if (CEditState* s = ControlState<CEditState>(hwnd)) s->reportedPos = pos;
        SendMessageW(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
    };
}

CScrollBarPart* BarAt(HWND hwnd, CEditState& s, POINT pt) {
    DWORD style = StyleOf(hwnd);
    if (!Multiline(style)) return nullptr;
    // The bars' rectangles are brought up to date with the present window size before the point is
    // tested against them.
    SyncScrollBars(hwnd, s);
    if ((style & WS_VSCROLL) && s.vbar.Contains(pt)) return &s.vbar;
    if ((style & WS_HSCROLL) && s.hbar.Contains(pt)) return &s.hbar;
    return nullptr;
}

// ---- Messages --------------------------------------------------------------------------------

LRESULT DialogCode(HWND hwnd, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    DWORD style = StyleOf(hwnd);
    // A single-line box asks for characters and arrows only, which leaves Enter, Tab and Escape to
    // the dialog.
    if (!Multiline(style)) return code;
    auto msg = reinterpret_cast<const MSG*>(lParam);
    // A multi-line box wants all keys, except that for these it answers as a single-line box does,
    // so Tab moves on, Escape cancels and Enter reaches the default button unless ES_WANTRETURN is
    // set. lParam is null when no particular key is being asked about.
    if (msg && msg->message == WM_KEYDOWN &&
        ((msg->wParam == VK_RETURN && !(style & ES_WANTRETURN)) || msg->wParam == VK_TAB ||
         msg->wParam == VK_ESCAPE)) {
        return code;
    }
    return code | DLGC_WANTALLKEYS;
}

void SetSelection(HWND hwnd, CEditState& s, WPARAM wParam, LPARAM lParam) {
    auto start = static_cast<long long>(static_cast<INT_PTR>(wParam));
    auto end = static_cast<long long>(lParam);
    long long length = static_cast<long long>(s.text.size());
    // A start of -1 drops the selection and leaves the caret in place. Otherwise negative values
    // mean the end of the text, so (0, -1) selects everything. The two ends are not sorted: (5, 2)
    // leaves the caret at 2.
    if (start == -1) {
        s.anchor = s.caret;
    } else {
        if (start < 0) start = length;
        if (end < 0) end = length;
        s.anchor = static_cast<size_t>(std::min(start, length));
        s.caret = static_cast<size_t>(std::min(end, length));
    }
    s.preferredX = -1;
    EnsureCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT GetSelection(const CEditState& s, WPARAM wParam, LPARAM lParam) {
    size_t start = s.SelStart(), end = s.SelEnd();
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(std::min<size_t>(start, UINT32_MAX));
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(std::min<size_t>(end, UINT32_MAX));
    // The packed answer has 16 bits for each end, so larger positions are reported only through
    // the pointers above. A selection from 3 to 7 answers 0x00070003.
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return MAKELRESULT(start, end);
}

// Stores the text as given: neither the limit nor NormaliseBreaks is applied. Null counts as empty
// text, and the caret and scroll position return to the start.
void SetText(HWND hwnd, CEditState& s, LPCWSTR text) {
    s.text = text ? text : L"";
    s.anchor = s.caret = 0;
    s.xScroll = 0;
    s.topLine = 0;
    s.preferredX = -1;
    s.layoutDirty = true;
    EnsureCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT HandleMouse(HWND hwnd, CEditState& s, UINT message, POINT pt) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            // Taking the focus sends messages to other windows, whose handlers may destroy this
            // box, so the state is fetched again and `s` is not used past this point.
            CEditState* now = ControlState<CEditState>(hwnd);
            // A second press during a drag or while a scroll bar is held is ignored, so the
            // running action keeps its state.
            if (!now || now->dragging || now->tracker.Active()) return 0;
            if (CScrollBarPart* bar = BarAt(hwnd, *now, pt)) {
                now->trackingVertical = bar == &now->vbar;
                now->tracker.Press(hwnd, *bar, pt, BarReport(hwnd, now->trackingVertical));
                InvalidateRect(hwnd, nullptr, FALSE);
                return 0;
            }
            size_t index = IndexAt(hwnd, *now, pt);
            if (message == WM_LBUTTONDBLCLK) {
                size_t from, to;
                WordAt(now->text, index, &from, &to);
                now->anchor = from;
                // The anchor is at the word's start and the caret goes to its end, so a following
                // Shift+arrow extends from there. No drag is begun.
                MoveCaret(hwnd, *now, to, true);
                return 0;
            }
            now->preferredX = -1;
            MoveCaret(hwnd, *now, index, GetKeyState(VK_SHIFT) < 0);
            now->dragging = true;
            SetCapture(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.tracker.Active()) {
                s.tracker.Move(pt, BarReport(hwnd, s.trackingVertical));
                InvalidateRect(hwnd, nullptr, FALSE);
            } else if (s.dragging) {
                MoveCaret(hwnd, s, IndexAt(hwnd, s, pt), true);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (s.tracker.Active()) {
                // The flag tells the tracker whether the button was released or the capture was
                // lost.
                s.tracker.Release(BarReport(hwnd, s.trackingVertical), message == WM_LBUTTONUP);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            if (s.dragging) {
                // Cleared before the capture is released, because ReleaseCapture sends
                // WM_CAPTURECHANGED, which comes back into this case.
                s.dragging = false;
                if (message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT HandleEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        // Frees the state on the last message a window receives, ahead of the lookup below, and
        // still lets the default procedure finish.
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CEditState* s = ControlState<CEditState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Done before the common handler takes the message. EnsureLayout compares font handles only,
    // so a font set again under the same handle value would otherwise not cause a rebuild.
    if (message == WM_SETFONT) s->layoutDirty = true;
    LRESULT result = 0;
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_NCCREATE: {
            // The text lives here only (not in the window manager's copy).
            auto cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // lpszName may hold a resource number instead of a pointer, and must not be read as a
            // string then.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
            return TRUE;
        }
        case WM_GETDLGCODE:
            return DialogCode(hwnd, lParam);
        case WM_SETTEXT:
            SetText(hwnd, *s, reinterpret_cast<LPCWSTR>(lParam));
            // EN_CHANGE follows WM_SETTEXT only in a single-line box; a multi-line box changes
            // silently.
            if (!Multiline(StyleOf(hwnd))) Changed(hwnd);
            return TRUE;
        case WM_GETTEXT: {
            auto buffer = reinterpret_cast<wchar_t*>(lParam);
            if (!buffer || wParam == 0) return 0;
            // wParam counts the terminating null: a text of 5 characters read into a buffer of 4
            // copies 3, adds the null and answers 3.
            size_t count = std::min(s->text.size(), static_cast<size_t>(wParam) - 1);
            s->text.copy(buffer, count);
            buffer[count] = 0;
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->text.size());
        case EM_GETSEL:
            return GetSelection(*s, wParam, lParam);
        case EM_SETSEL:
            SetSelection(hwnd, *s, wParam, lParam);
            return 0;
        case EM_REPLACESEL: {
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            if (Replace(hwnd, *s, s->SelStart(), s->SelEnd(),
                        NormaliseBreaks(text ? text : L"", Multiline(StyleOf(hwnd))), true)) {
                Changed(hwnd);
            }
            return 0;
        }
        case EM_LIMITTEXT:
            // 0 asks for the largest limit. Text already longer than a new limit is kept; only
            // later insertions are held to it.
            s->limit = wParam == 0 ? kLargestLimit : std::min<size_t>(wParam, kLargestLimit);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(s->limit);
        case EM_GETLINECOUNT:
            EnsureLayout(hwnd, *s);
            return static_cast<LRESULT>(s->layout.LineCount());
        case EM_GETFIRSTVISIBLELINE:
            EnsureLayout(hwnd, *s);
            ClampScroll(hwnd, *s);
            if (Multiline(StyleOf(hwnd))) return static_cast<LRESULT>(s->topLine);
            // A single-line box answers with the index of its first visible character, not a line
            // number.
            return static_cast<LRESULT>(s->layout.IndexAtX(0, s->xScroll - LineOffset(hwnd, *s, 0)));
        case EM_SETREADONLY: {
            DWORD style = StyleOf(hwnd);
            style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
            // The window style is the one place where read-only is kept; Paint and UserReplace
            // read it from there.
            SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
        case EM_POSFROMCHAR: {
            if (wParam > s->text.size()) return -1;
            ClampScroll(hwnd, *s);
            POINT p = PositionOf(hwnd, *s, static_cast<size_t>(wParam));
            // A coordinate may be negative when the character is scrolled out of view; the cast
            // keeps its low 16 bits, which the caller must read as signed.
            return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
        }
        case EM_CHARFROMPOS: {
            size_t index = IndexAt(hwnd, *s, pt);
            return MAKELRESULT(static_cast<WORD>(index), static_cast<WORD>(s->layout.LineOf(index)));
        }
        case WM_SIZE:
        case WM_STYLECHANGED:
            s->layoutDirty = true;
            // Rebuilds the layout for the new size or style, then scrolls the caret back into view
            // and updates the bars.
            EnsureCaretVisible(hwnd, *s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased; Paint fills the whole client area itself, so
            // erasing first would only cause flicker.
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
            return 0;
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            if (s->dragging) {
                s->dragging = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KEYDOWN:
            KeyDown(hwnd, *s, wParam);
            return 0;
        case WM_CHAR:
            Character(hwnd, *s, static_cast<wchar_t>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            return HandleMouse(hwnd, *s, message, pt);
        case WM_TIMER:
            // Only the scroll tracker's timer belongs to the box; others, such as a subclass's, go
            // to the default procedure.
            if (wParam != CScrollTracker::kTimerId) return DefWindowProcW(hwnd, message, wParam, lParam);
            s->tracker.Timer(BarReport(hwnd, s->trackingVertical));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (!Multiline(StyleOf(hwnd))) return 0;
            // The scroll functions use the line count and line height, so the layout must be
            // current before they run.
            EnsureLayout(hwnd, *s);
            SyncScrollBars(hwnd, *s);
            {
                // From the box's own bars (lParam 0) the full position is kept in the state.
                int pos = lParam == 0 ? s->reportedPos : static_cast<int>(HIWORD(wParam));
                if (message == WM_VSCROLL)
                    ScrollVertical(hwnd, *s, LOWORD(wParam), pos);
                else
                    ScrollHorizontal(hwnd, *s, LOWORD(wParam), pos);
                return 0;
            }
        case WM_MOUSEWHEEL: {
            EnsureLayout(hwnd, *s);
            // When there is nothing to scroll, the wheel message is passed on to the default
            // procedure instead of being consumed.
            if (!Multiline(StyleOf(hwnd)) ||
                s->layout.LineCount() <= static_cast<size_t>(VisibleLines(hwnd, *s)))
                return DefWindowProcW(hwnd, message, wParam, lParam);
            int notches = WheelNotches(s->wheelRemainder, wParam);
            long long top =
                static_cast<long long>(s->topLine) - static_cast<long long>(notches) * kWheelLines;
            s->topLine = static_cast<size_t>(std::max(0LL, top));
            ClampScroll(hwnd, *s);
            SyncScrollBars(hwnd, *s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleEdit(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform
