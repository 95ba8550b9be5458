/*
 * Lays out and draws text in a rectangle, or only measures it. Both entry points check their
 * arguments, settle the length and pass wide text to DrawWide, which strips prefixes, lays the
 * text out as one run, breaks it into lines and places the block vertically. DrawLines then paints
 * each line, or with DT_CALCRECT the rectangle is resized instead. Positions are kept in 64 bits
 * until the end, so extreme rectangles cannot overflow.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/TextDc.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextOut.h"
#include "platform/gdi/TextWrap.h"

using namespace Corv::Platform;

namespace {

// Text with its "&" prefixes taken out: "&&" is "&", "&x" is an underlined x.
struct CPrefixedText {
    // Run and line indices refer to this string, not to the caller's.
    std::wstring text;
    std::vector<size_t> underlined;  // characters of `text`, in order
};

// A mark is the output length at the moment its "&" is met, which is where the next character
// lands. "a&&b&c" becomes "a&bc" with mark 3. A single "&" at the very end is dropped.
CPrefixedText StripPrefixes(std::wstring_view text) {
    CPrefixedText out;
    out.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out.text.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == L'&') {
            out.text.push_back(L'&');
            ++i;
        } else if (i + 1 < text.size()) {
            out.underlined.push_back(out.text.size());
        }
    }
    return out;
}

// Halves rounding down, so -3 gives -2 where plain division would give -1. Centring thus rounds
// the same way whether the text fits its box or not.
int64_t FloorHalf(int64_t value) {
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

struct CTextPlacement {
    int64_t top = 0;  // of the first line
    int64_t lineHeight = 0;
    int64_t height = 0;  // of all lines
};

void DrawLines(HDC dc, const CTextDc& tdc, const CPrefixedText& prefixed, const CTextRun& run,
               const std::vector<CTextLine>& lines, const RECT& rect, UINT format,
               const CTextPlacement& place) {
    CTextCanvas canvas(dc);
    cairo_t* cr = canvas.Context();
    if (!cr) return;
    if (!(format & DT_NOCLIP)) canvas.ClipTo(rect);
    const CFontInstance& font = *tdc.font;
    const TEXTMETRICW& tm = font.Metrics();
    const int64_t boxWidth = int64_t{rect.right} - rect.left;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CTextLine& line = lines[i];
        int64_t x = rect.left;
        // A line wider than the box gets a negative offset and sticks out on both sides. DT_CENTER
        // wins when DT_RIGHT is set too.
        if (format & DT_CENTER) {
            x += FloorHalf(boxWidth - line.width);
        } else if (format & DT_RIGHT) {
            x = int64_t{rect.right} - line.width;
        }
        const int64_t y = place.top + static_cast<int64_t>(i) * place.lineHeight;
        // The background must be filled before the glyphs or it would cover them. It is tmHeight
        // tall, so external leading between lines stays unpainted.
        if (tdc.state.bkMode == OPAQUE)
            FillPixels(cr, x, y, x + line.width, y + tm.tmHeight, tdc.state.bkColor);
        PaintRun(cr, font, run, line.begin, line.end, x, y, tdc.state.textColor);
        // Marks index the whole text, so each line picks out its own; a mark on a character left
        // out of every line draws nothing.
        for (size_t mark : prefixed.underlined) {
            if (mark < line.begin || mark >= line.end) continue;
            int64_t left = x + run.Width(line.begin, mark);
            int64_t top = y + tm.tmAscent + font.UnderlineOffset();
            FillPixels(cr, left, top, left + run.glyphs[mark].advance, top + font.UnderlineThickness(),
                       tdc.state.textColor);
        }
        // Glyph ink can reach past its advance width, so the area marked as drawn is widened on
        // both sides: by 9 pixels for a height of 16.
        const int64_t margin = tm.tmHeight / 2 + 1;
        canvas.MarkDrawn(TextBox(x - margin, y, x + line.width + margin, y + place.lineHeight));
    }
}

int DrawWide(HDC dc, std::wstring_view text, LPRECT rect, UINT format) {
    CTextDc tdc;
    if (!OpenTextDc(dc, &tdc)) return 0;
    CPrefixedText prefixed;
    if (format & DT_NOPREFIX) {
        prefixed.text.assign(text);
    } else {
        prefixed = StripPrefixes(text);
    }
    CTextRun run;
    LayOutRun(*tdc.font, prefixed.text, &run);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const int64_t boxWidth = int64_t{rect->right} - rect->left;
    // The difference of two 32-bit edges may not fit an int, so it is clamped before being
    // narrowed.
    const int maxWidth = static_cast<int>(std::clamp<int64_t>(boxWidth, INT32_MIN, INT32_MAX));
    std::vector<CTextLine> lines =
        BreakLines(prefixed.text, run, maxWidth, (format & DT_WORDBREAK) != 0, singleLine);

    const TEXTMETRICW& tm = tdc.font->Metrics();
    CTextPlacement place;
    place.lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    place.height = static_cast<int64_t>(lines.size()) * place.lineHeight;
    place.top = rect->top;
    if (singleLine && (format & DT_VCENTER)) {
        // With top 0, bottom 25 and line height 16 the line starts at 9 / 2 = 4. A line taller
        // than the box starts above it.
        place.top = FloorHalf(int64_t{rect->top} + rect->bottom - place.lineHeight);
    } else if (singleLine && (format & DT_BOTTOM)) {
        place.top = int64_t{rect->bottom} - place.lineHeight;
    }

    // Measuring draws nothing and leaves the left and top edges alone.
    if (format & DT_CALCRECT) {
        int64_t widest = 0;
        for (const CTextLine& line : lines) widest = std::max<int64_t>(widest, line.width);
        RECT bounds =
            TextBox(rect->left, rect->top, int64_t{rect->left} + widest, int64_t{rect->top} + place.height);
        rect->right = bounds.right;
        rect->bottom = bounds.bottom;
    } else {
        DrawLines(dc, tdc, prefixed, run, lines, *rect, format, place);
    }
    int64_t result = place.height;
    // Adds the gap above the line, so the result reaches from the rectangle's top to the text's
    // bottom: 4 + 16 = 20 in the centred case.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) result += place.top - rect->top;
    return static_cast<int>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    if (!text || !rect || count < -1) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Looking one character past the limit is enough to tell that a string is too long without
    // scanning the rest.
    size_t length = count == -1 ? wcsnlen(text, kMaxTextCount + 1) : static_cast<size_t>(count);
    if (length > kMaxTextCount) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return DrawWide(dc, std::wstring_view(text, length), rect, format);
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    if (!text || !rect || count < -1) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Here the count and the limit are in bytes, applied before the conversion from UTF-8.
    size_t length = count == -1 ? strnlen(text, kMaxTextCount + 1) : static_cast<size_t>(count);
    if (length > kMaxTextCount) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return DrawWide(dc, Utf8ToWide(std::string_view(text, length)), rect, format);
}
