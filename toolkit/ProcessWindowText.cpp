// The process window's text area: its fonts, the drawing of the visible lines with their colours,
// fonts, columns, line backgrounds, dividers and numbers, and scrolling. Window thread only; the
// lines are copied out of the ring under its lock and drawn from the copy.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/win32.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {

namespace {

struct FontSpec {
    // A negative height asks GDI for that character height in pixels, without the internal
    // leading; a positive one would mean the whole cell.
    const char* face;
    int height;
    int weight;
    bool italic;
};

// The order is that of the font ids: CreateFonts builds m_fonts[i] from entry i, and the drawing
// code picks fonts by kNormal, kBold and so on. Moving a row here changes which face those ids
// give.
constexpr FontSpec kFontSpecs[] = {
    {"Arial", -12, 400, false},     // normal
    {"Arial", -12, 900, false},     // bold
    {"Arial", -12, 400, true},      // italic
    {"Arial", -12, 900, true},      // bold italic
    {"Consolas", -11, 400, false},  // line numbers
};

HFONT MakeFont(const FontSpec& spec) {
    return CreateFontA(spec.height, 0, 0, 0, spec.weight, spec.italic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                       spec.face);
}

constexpr int kRestoreDepth = 10;
constexpr COLORREF kDividerDark = 0x000000;
constexpr COLORREF kDividerLight = 0x5C5C5C;  // 92, 92, 92

void FillColor(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// LineTo leaves out its end point, so the line covers x0 up to but not including x1.
void HorizontalLine(HDC dc, int x0, int x1, int y, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

// Creates, selects and measures each font once and keeps none of them. Selecting a font and asking
// for its metrics makes GDI find and load it, and a memory device context is enough for that, so
// no window is needed yet.
void CProcessWindow::PrepareTextFonts() {
    HDC dc = CreateCompatibleDC(nullptr);
    for (const FontSpec& spec : kFontSpecs) {
        HFONT font = MakeFont(spec);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

// The fonts and their metrics, which lay out the text area; the advances of their characters are
// measured when text is first drawn in each.
void CProcessWindow::CreateFonts() {
    HWND hwnd = m_window.load();
    HDC dc = GetDC(hwnd);
    const int regionHeight = m_look->regionSize.y;
    for (int i = 0; i < kFontCount; ++i) {
        const FontSpec& spec = kFontSpecs[i];
        ProcessFont& font = m_fonts[i];
        font.font = MakeFont(spec);
        HGDIOBJ old = SelectObject(dc, font.font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        // Width and height are kept at 1 or more because both end up as divisors: the height just
        // below, the width through the tab size in DrawLine.
        font.averageWidth = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
        font.height = std::max(1, static_cast<int>(metrics.tmHeight));
        // A region 200 pixels high with cells of 15 gives 13 whole lines and a remainder of 5,
        // which DrawLines fills with part of a fourteenth line.
        font.linesPerRegion = regionHeight / font.height;
        font.remainder = regionHeight % font.height;
        SelectObject(dc, old);
    }
    ReleaseDC(hwnd, dc);
    // A page counts whole lines only, while VisibleLines also counts the partly shown one.
    m_linesPerPage = m_fonts[kNormal].linesPerRegion;
}

void CProcessWindow::MeasureAdvances(ProcessFont& font) {
    // Measured once per font: flush asks for this before each plain ASCII run, and later calls
    // return here.
    if (font.measured) return;
    font.measured = true;
    HWND hwnd = m_window.load();
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font.font);
    char codes[127];
    for (int c = 1; c <= 127; ++c) codes[c - 1] = static_cast<char>(c);
    int partial[127] = {};
    SIZE size{};
    GetTextExtentExPointA(dc, codes, 127, 10000, nullptr, partial, &size);
    // GDI reports running totals, so a character's advance is its total less the one before:
    // totals of 7 and 15 make the second character 8 wide. Entry 0 isn't set here; runs never hold
    // a code below 32.
    for (int c = 1; c <= 127; ++c) font.advance[c] = partial[c - 1] - (c > 1 ? partial[c - 2] : 0);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

int32_t CProcessWindow::VisibleLines() const {
    return m_fonts[kNormal].linesPerRegion + (m_fonts[kNormal].remainder != 0 ? 1 : 0);
}

int32_t CProcessWindow::MaxScroll() const {
    // Negative when the lines don't fill the region, so callers must clamp it or check the count
    // first. With 100 lines held and 14 visible it is 86.
    return std::min(m_ring.Count(), static_cast<int32_t>(CProcessLineRing::kLines)) - VisibleLines();
}

void CProcessWindow::DrawLines() {
    if (m_textDc == nullptr) return;
    const int32_t visible = VisibleLines();
    m_ring.Copy(visible, m_scrollOffset.load(), m_view);
    // With nothing to draw, the text surface keeps what it showed before.
    if (m_view.count <= 0 || m_view.lines.empty()) return;
    const RECT region{m_look->regionAt.x, m_look->regionAt.y, m_look->regionAt.x + m_look->regionSize.x,
                      m_look->regionAt.y + m_look->regionSize.y};
    HRGN clip = CreateRectRgn(region.left, region.top, region.right, region.bottom);
    // The clip keeps a partly shown first line from spilling over the frame above the region. GDI
    // copies the region, so it can be deleted at once.
    SelectClipRgn(m_textDc, clip);
    DeleteObject(clip);
    FillRect(m_textDc, &region, m_debugBackgroundBrush);

    const int n = static_cast<int>(m_view.lines.size());
    const int lineHeight = m_fonts[kNormal].height;
    const int remainder = m_fonts[kNormal].remainder;
    // Relative to the region's top, and chosen so that the last line ends at its bottom edge. In a
    // region of 200 with lines of 15, three lines start at 155. A full view of 14 starts at 5 - 15
    // = -10, which leaves the lower 5 pixels of the first line showing.
    int top = n < visible      ? m_look->regionSize.y - n * lineHeight
              : remainder != 0 ? remainder - lineHeight
                               : 0;
    int textStart = 0;
    int digits = 0;
    if (m_lineNumbers.load()) {
        // The digits of the highest count set the column width for every line, so the text doesn't
        // shift from line to line: 250 lines give 3 digits. The count is above zero here, as the
        // logarithm needs. The extra 4 pixels leave 2 on each side of the number.
        digits = static_cast<int>(std::floor(std::log10(static_cast<double>(m_view.count)))) + 1;
        int column = digits * m_fonts[kNumbers].averageWidth + 4;
        RECT numbers{region.left, region.top, region.left + column, region.bottom};
        FillRect(m_textDc, &numbers, m_lineNumberBrush);
        textStart = column + m_look->linePostSpace;
    }
    for (int k = 0; k < n; ++k, top += lineHeight) {
        int32_t number = m_view.firstNumber + k;
        if (digits > 0 && number > 0) DrawLineNumber(number, digits, top);
        DrawLine(m_view.lines[k], top, textStart);
    }
    SelectObject(m_textDc, m_fonts[kNormal].font);
    SelectClipRgn(m_textDc, nullptr);
}

void CProcessWindow::DrawLineNumber(int32_t number, int digits, int top) {
    const ProcessFont& font = m_fonts[kNumbers];
    std::string text = std::to_string(number);
    // Right-aligned by padding with whole character widths, which relies on a fixed-width font:
    // with 3 digits and a width of 6, the number 7 starts at 2 * 6 + 2 = 14.
    int x = m_look->regionAt.x + (digits - static_cast<int>(text.size())) * font.averageWidth + 2;
    int y = m_look->regionAt.y + top + (m_fonts[kNormal].height - font.height) / 2;
    SelectObject(m_textDc, font.font);
    SetBkMode(m_textDc, OPAQUE);
    SetBkColor(m_textDc, m_look->lineNumberBackground.ToColorRef());
    SetTextColor(m_textDc, m_look->lineNumberText.ToColorRef());
    TextOutA(m_textDc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// One line's items, walked with x counted in pixels from the text start. Characters collect into
// runs drawn before every other item and at the end. The walk stops at the end item or the end of
// the stream, whichever comes first.
void CProcessWindow::DrawLine(const ProcessLine& line, int top, int textStart) {
    HDC dc = m_textDc;
    const int left = m_look->regionAt.x + textStart;
    const int right = m_look->regionAt.x + m_look->regionSize.x;
    const int y = m_look->regionAt.y + top;
    const int lineHeight = m_fonts[kNormal].height;
    const COLORREF background =
        line.background.isValid() ? line.background.ToColorRef() : m_look->debugBackground.ToColorRef();
    // Only a line with its own colour needs filling, since DrawLines has already filled the
    // region. The fill starts at the text, which leaves the number column alone.
    if (line.background.isValid()) FillColor(dc, RECT{left, y, right, y + lineHeight}, background);
    // Drawn before the text, so characters on the same line paint over the divider.
    if (line.divider) {
        int middle = y + lineHeight / 2;
        HorizontalLine(dc, left + 5, right - 5, middle - 1, kDividerDark);
        HorizontalLine(dc, left + 5, right - 5, middle, kDividerLight);
    }

    struct Restore {
        bool font;
        int value;  // a font id, or a COLORREF
    };
    Restore stack[kRestoreDepth];
    int depth = 0;
    COLORREF colour = m_look->debugText.ToColorRef();
    int fontId = kNormal;
    SelectObject(dc, m_fonts[kNormal].font);
    // Each character cell is painted with its background, which must therefore match the line's
    // own fill.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, background);
    SetTextColor(dc, colour);

    const int tab = 4 * m_fonts[kNormal].averageWidth;
    const uint8_t* items = line.items;
    constexpr int kEnd = ProcessLine::kBudget + 1;
    int x = 0;
    int runStart = -1;
    // Draws the pending run with the font and colour now selected, then moves x past it, so it has
    // to run before an item changes any of these. The advance table covers ASCII only; a run with
    // any byte from 0x80 up is measured whole by GDI.
    auto flush = [&](int end) {
        if (runStart < 0) return;
        const char* run = reinterpret_cast<const char*>(items + runStart);
        int count = end - runStart;
        int width = 0;
        bool ascii =
            std::all_of(run, run + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            MeasureAdvances(m_fonts[fontId]);
            for (int k = 0; k < count; ++k)
                width += m_fonts[fontId].advance[static_cast<unsigned char>(run[k])];
        } else {
            SIZE size{};
            GetTextExtentPoint32A(dc, run, count, &size);
            width = size.cx;
        }
        TextOutA(dc, left + x, y, run, count);
        x += width;
        runStart = -1;
    };
    auto push = [&](bool font, int value) {
        // Saves the value in force before a change. Once the stack is full, further changes still
        // take effect but are not saved.
        if (depth < kRestoreDepth) stack[depth++] = Restore{font, value};
    };
    int p = 0;
    while (p < kEnd && items[p] != kLineEnd) {
        uint8_t code = items[p];
        if (code >= 32) {
            if (runStart < 0) runStart = p;
            ++p;
            continue;
        }
        flush(p);
        switch (code) {
            case kLineColor:
                // An item cut off by the end of the stream ends the line. The text before it has
                // already been flushed, so none of that is lost.
                if (p + 3 >= kEnd) return;
                push(false, static_cast<int>(colour));
                colour = RGB(items[p + 1], items[p + 2], items[p + 3]);
                SetTextColor(dc, colour);
                // The argument bytes are stepped over unread by the loop, so they may hold any
                // value, even that of an item code.
                p += 4;
                break;
            case kLineColumn:
            case kLineTabStop: {
                if (p + 2 >= kEnd) return;
                // Low byte first: 0x2C, 0x01 is 300. A column takes that as pixels, a tab stop as
                // a multiple of the tab size. Either sets x outright, so it can also move back
                // over text already drawn.
                int value = items[p + 1] | (items[p + 2] << 8);
                x = code == kLineColumn ? value : value * tab;
                p += 3;
                break;
            }
            case kLineBold:
            case kLineItalic:
            case kLineBoldItalic:
                push(true, fontId);
                fontId = code == kLineBold ? kBold : code == kLineItalic ? kItalic : kBoldItalic;
                SelectObject(dc, m_fonts[fontId].font);
                ++p;
                break;
            case kLineTab:
                // Moves on even from an exact stop: with a tab of 24, both 30 and 24 go to 48.
                x = (x / tab + 1) * tab;  // the next tab stop
                ++p;
                break;
            case kLineRestore:
                if (depth > 0) {
                    Restore entry = stack[--depth];
                    if (entry.font) {
                        fontId = entry.value;
                        SelectObject(dc, m_fonts[fontId].font);
                    } else {
                        colour = static_cast<COLORREF>(entry.value);
                        SetTextColor(dc, colour);
                    }
                }
                ++p;
                break;
            default:
                ++p;  // no other code is ever stored
                break;
        }
    }
    flush(p);
}

void CProcessWindow::RepaintText() {
    // While the window is collapsed nothing is drawn; the next expanded PaintAll draws the lines
    // afresh from the ring.
    if (m_memoryDc == nullptr || !m_expanded.load() || !EnsureTextSurface()) return;
    HWND hwnd = m_window.load();
    int32_t count = m_ring.Count();
    // The scroll bar is settled before the copy below, whose width depends on whether the bar is
    // shown.
    if (count != m_countAtScrollUpdate) {
        UpdateScrollBar();
        SetScrollBarShown(m_linesPerPage.load() < count);
    }
    DrawLines();
    BitBlt(m_memoryDc, m_look->debugWindowAt.x, m_look->debugWindowAt.y, m_look->debugWindow.width,
           m_look->debugWindow.height, m_textDc, 0, 0, SRCCOPY);
    // Drawn again after the text surface is copied, which would otherwise cover any part of the
    // button it overlaps. The Bottom record is right here because the window is expanded.
    DrawButton(m_memoryDc, m_look->buttons[kHelpBottom], m_helpRequested);
    RECT region = TextRegion();
    // Leaves out the strip under the scroll bar, so the copy doesn't paint over the control.
    int width = region.right - region.left - (m_scrollBarShown ? kScrollBarWidth : 0);
    HDC dc = GetDC(hwnd);
    BitBlt(dc, region.left, region.top, width, region.bottom - region.top, m_memoryDc, region.left,
           region.top, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

// ---- Scrolling: the offset counts lines back from the newest ----

void CProcessWindow::SetScroll(int32_t value) {
    int32_t count = m_ring.Count();
    // Clamps any request, so callers may pass values out of range: with 100 lines and 14 visible,
    // 500 becomes 86 and -2 becomes 0. When all lines fit, the offset is 0.
    int32_t offset = value < 1 || count <= VisibleLines() ? 0 : std::min(value, MaxScroll());
    int32_t old = m_scrollOffset.exchange(offset);
    RepaintText();
    if (old != offset) {
        UpdateScrollBar();
        SetScrollBarShown(m_linesPerPage.load() < count);
    }
}

void CProcessWindow::UpdateScrollBar() {
    m_countAtScrollUpdate = m_ring.Count();
    if (m_scrollBar == nullptr) return;
    int32_t max = std::max(0, MaxScroll());
    SetScrollRange(m_scrollBar, SB_CTL, 0, max, FALSE);
    // The bar runs opposite to the offset: the newest lines, at offset 0, put the thumb at the
    // bottom. With a maximum of 86, offset 10 is position 76. Only this second call redraws the
    // bar.
    SetScrollPos(m_scrollBar, SB_CTL, max - m_scrollOffset.load(), TRUE);
}

void CProcessWindow::SetScrollBarShown(bool show) {
    if (m_scrollBar == nullptr || show == m_scrollBarShown) return;
    m_scrollBarShown = show;
    ShowWindow(m_scrollBar, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CProcessWindow::OnVScroll(int code, int thumb) {
    int32_t offset = m_scrollOffset.load();
    // Paging moves half a page, so the other half stays in view: 6 lines for a page of 13.
    const int32_t half = m_linesPerPage.load() / 2;
    switch (code) {
        case SB_LINEUP:
            offset += 1;
            break;
        case SB_LINEDOWN:
            offset -= 1;
            break;
        case SB_PAGEUP:
            offset += half;
            break;
        case SB_PAGEDOWN:
            offset -= half;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Turns a thumb position back into an offset, the reverse of UpdateScrollBar: 86 - 76
            // = 10.
            offset = MaxScroll() - thumb;
            break;
        default:
            break;
    }
    SetScroll(offset);
}

void CProcessWindow::OnMouseWheel(int delta) {
    // Two lines for each full notch of 120; a smaller turn moves nothing. The cast restores the
    // sign of a delta passed as an unsigned 16-bit value: 65416 becomes -120, two lines towards
    // the newest.
    SetScroll(m_scrollOffset.load() + (static_cast<int16_t>(delta) / 120) * 2);
}

}  // namespace Corv
