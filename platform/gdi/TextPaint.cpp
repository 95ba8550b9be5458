/*
 * Paints a laid-out run directly onto a canvas's pixels. The masks for a range are collected
 * first, the canvas is then checked for suitability, and PaintRunOn pairs each glyph's mask with a
 * pen position and blits one batch per font. Backgrounds, underlines and strike-outs go through
 * the same clamped rectangle fill.
 */
#include "platform/gdi/TextPaint.h"

#include <algorithm>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/GlyphBlit.h"

namespace Corv::Platform {
bool CRunMasks::Collect(const CFontInstance& font, const CTextRun& run, size_t begin, size_t end) {
    end = std::min(end, run.glyphs.size());
    // Remembered so that At takes indices of the run rather than of this range.
    m_begin = begin;
    m_masks.assign(end > begin ? end - begin : 0, nullptr);
    // An empty range succeeds without asking the font, which lets a call that only fills its
    // opaque rectangle use the direct way.
    return m_masks.empty() || font.Masks(run.glyphs.data() + begin, m_masks.size(), m_masks.data());
}

bool CanPaintTextOn(const CCanvas& canvas) {
    return !canvas.FlipY() && canvas.Dc().Type() != DcType::Screen;
}

void FillPixelsOn(CCanvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color,
                  const RECT* limit) {
    // Edges are held to the limit first and to the canvas after, since a limit may itself reach
    // outside. On a canvas 100 wide, a right edge of 300 with a limit of 250 becomes 250, then
    // 100. Only then are the casts to LONG free of truncation.
    left = std::max<int64_t>(left, limit ? limit->left : 0);
    top = std::max<int64_t>(top, limit ? limit->top : 0);
    right = std::min<int64_t>(right, limit ? limit->right : canvas.Width());
    bottom = std::min<int64_t>(bottom, limit ? limit->bottom : canvas.Height());
    left = std::max<int64_t>(left, 0), top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, canvas.Width()), bottom = std::min<int64_t>(bottom, canvas.Height());
    if (left >= right || top >= bottom) return;
    canvas.FillRect(RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                         static_cast<LONG>(bottom)},
                    PixelFromColor(color));
}

// The masks must have been collected for a range that covers [begin, end) of this same run, as
// they are looked up by run index.
void PaintRunOn(CCanvas& canvas, const CFontInstance& font, const CTextRun& run, const CRunMasks& masks,
                size_t begin, size_t end, int64_t x, int64_t y, COLORREF color, const RECT* limit) {
    end = std::min(end, run.glyphs.size());
    if (begin >= end) return;
    const int64_t baseline = y + font.Metrics().tmAscent;
    const uint32_t pixel = PixelFromColor(color);
    // The glyphs of one font placed along the run: on the stack for the usual short strings.
    constexpr size_t kOnStack = 64;
    CPlacedGlyph onStack[kOnStack];
    // Stays empty up to 64 glyphs, and its emptiness is what selects the stack array below. Either
    // array has room for the whole range, so one font can claim every glyph.
    std::vector<CPlacedGlyph> many(end - begin > kOnStack ? end - begin : 0);
    CPlacedGlyph* const placed = many.empty() ? onStack : many.data();
    // As PaintRun: the primary font's glyphs in one string, then the fallback font's in another.
    for (uint8_t f = CFontInstance::kPrimary; f <= CFontInstance::kFallback; ++f) {
        size_t count = 0;
        int64_t pen = x;
        // Each pass starts again at x and adds every advance, including those of the other font.
        // With advances 8, 10, 8 and a fallback glyph in the middle, the primary pass places
        // glyphs at x and x + 18, the fallback pass at x + 8.
        for (size_t i = begin; i < end; ++i) {
            if (run.glyphs[i].font == f) placed[count++] = CPlacedGlyph{masks.At(i), pen, baseline};
            pen += run.glyphs[i].advance;
        }
        if (count) BlitGlyphs(canvas, placed, count, pixel, limit);
    }
    const int64_t width = run.Width(begin, end);
    if (font.Underline()) {
        const int64_t top = baseline + font.UnderlineOffset();
        FillPixelsOn(canvas, x, top, x + width, top + font.UnderlineThickness(), color, limit);
    }
    if (font.StrikeOut()) {
        const int64_t top = baseline + font.StrikeOutOffset();
        FillPixelsOn(canvas, x, top, x + width, top + font.StrikeOutThickness(), color, limit);
    }
}

}  // namespace Corv::Platform
