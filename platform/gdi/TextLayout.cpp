/*
 * Lays text out as glyphs with cumulative extents and paints such runs through Cairo. Narrow text
 * is first decoded to characters with their byte ends, then laid out like wide text. Painting
 * walks the glyph advances to place a pen, batches glyphs per font, and takes the width of the
 * underline and strike-out from the extents, so advances and extents must agree.
 */
#include "platform/gdi/TextLayout.h"

#include <cairo.h>

#include <algorithm>

#include "platform/base/Text.h"

namespace Corv::Platform {
namespace {

// Beyond this, Cairo's 24.8 fixed-point coordinates overflow; no surface is that large.
constexpr int64_t kFar = int64_t{1} << 22;

void SetColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Glyphs of one font, kept on the stack for the usual short strings.
class CGlyphList {
public:
    // The first 64 glyphs stay inline. The 65th copies them all to the heap before being appended,
    // because cairo_show_glyphs needs one contiguous array.
    void Add(uint32_t index, int64_t x, int64_t y) {
        cairo_glyph_t glyph{index, static_cast<double>(x), static_cast<double>(y)};
        if (m_count < kInline) {
            m_inline[m_count] = glyph;
        } else {
            if (m_count == kInline) m_heap.assign(m_inline, m_inline + kInline);
            m_heap.push_back(glyph);
        }
        ++m_count;
    }
    // The comparison includes kInline: at exactly 64 glyphs the heap copy does not exist yet.
    const cairo_glyph_t* Data() const { return m_count <= kInline ? m_inline : m_heap.data(); }
    int Count() const { return static_cast<int>(m_count); }

private:
    static constexpr size_t kInline = 64;
    // Left uninitialised; only the first m_count entries hold glyphs.
    cairo_glyph_t m_inline[kInline];
    std::vector<cairo_glyph_t> m_heap;
    size_t m_count = 0;
};

}  // namespace

// Advances of 7, 3 and 5 give extents 7, 10 and 15. The 32-bit sum depends on callers having
// limited the length to kMaxTextCount.
void LayOutRun(const CFontInstance& font, std::wstring_view text, CTextRun* run) {
    run->glyphs.resize(text.size());
    run->extents.resize(text.size());
    font.LookUp(text.data(), text.size(), run->glyphs.data());
    int32_t extent = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        extent += run->glyphs[i].advance;
        run->extents[i] = extent;
    }
}

void DecodeNarrow(const char* text, size_t bytes, CNarrowText* out) {
    // Emptied first so that a reused output keeps nothing from earlier text. Reserving one entry
    // per byte is enough, as no character takes less than a byte.
    out->characters.resize(0);
    out->byteEnds.resize(0);
    out->characters.reserve(bytes);
    out->byteEnds.reserve(bytes);
    // A single byte of 0x80 or above, wherever it stands, sends the whole text through the slower
    // path.
    size_t ascii = 0;
    while (ascii < bytes && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    if (ascii == bytes) {
        // Plain ASCII (most text): one character per byte.
        for (size_t i = 0; i < bytes; ++i) {
            out->characters.push_back(static_cast<wchar_t>(text[i]));
            out->byteEnds.push_back(static_cast<uint32_t>(i + 1));
        }
        return;
    }
    const std::wstring wide = Utf8ToWide(std::string_view(text, bytes));
    for (wchar_t c : wide) out->characters.push_back(c);
    // Utf8ToWide makes exactly one character of each sequence Utf8SequenceLength measures.
    size_t offset = 0;
    // Both arrays must end up equally long, since measuring indexes extents and byteEnds with the
    // same character number. Sequences of 1, 2 and 1 bytes give ends 1, 3 and 4.
    while (offset < bytes) {
        offset += Utf8SequenceLength(text + offset, bytes - offset);
        out->byteEnds.push_back(static_cast<uint32_t>(offset));
    }
}

void FillPixels(cairo_t* cr, int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color) {
    // A rectangle reaching too far is cut at the limit; one lying wholly beyond it comes out empty
    // and is dropped below.
    left = std::max(left, -kFar);
    top = std::max(top, -kFar);
    right = std::min(right, kFar);
    bottom = std::min(bottom, kFar);
    if (right <= left || bottom <= top) return;
    // The caller's setting is put back afterwards, because glyphs may be drawn on the same
    // context.
    cairo_antialias_t antialias = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetColor(cr, color);
    cairo_rectangle(cr, static_cast<double>(left), static_cast<double>(top),
                    static_cast<double>(right - left), static_cast<double>(bottom - top));
    cairo_fill(cr);
    cairo_set_antialias(cr, antialias);
}

void PaintRun(cairo_t* cr, const CFontInstance& font, const CTextRun& run, size_t begin, size_t end,
              int64_t x, int64_t y, COLORREF color) {
    end = std::min(end, run.glyphs.size());
    if (begin >= end) return;
    const int64_t baseline = y + font.Metrics().tmAscent;
    // A baseline out of range skips the underline and strike-out too, not just the glyphs.
    if (baseline < -kFar || baseline > kFar) return;
    // Moves the left bound inwards: with a margin of 40, a pen must be greater than -4194264 for
    // its glyph to be drawn.
    const int64_t margin = font.Metrics().tmMaxCharWidth + font.Metrics().tmHeight;
    CGlyphList lists[2];
    int64_t pen = x;
    for (size_t i = begin; i < end; ++i) {
        const CGlyphInfo& glyph = run.glyphs[i];
        // A glyph with a font value above kFallback is not drawn, and the same test keeps it from
        // indexing lists. Skipped glyphs still advance the pen, so those after them stay in place.
        if (glyph.font <= CFontInstance::kFallback && pen > -kFar + margin && pen < kFar)
            lists[glyph.font].Add(glyph.index, pen, baseline);
        pen += glyph.advance;
    }
    SetColor(cr, color);
    // Each glyph already carries its absolute position, so drawing one font's glyphs after the
    // other's does not disturb the order of the text on the line.
    for (uint8_t f = CFontInstance::kPrimary; f <= CFontInstance::kFallback; ++f) {
        if (lists[f].Count() == 0) continue;
        cairo_scaled_font_t* scaled = font.ScaledFont(f);
        if (!scaled) continue;
        cairo_set_scaled_font(cr, scaled);
        cairo_show_glyphs(cr, lists[f].Data(), lists[f].Count());
    }
    int64_t width = run.Width(begin, end);
    if (font.Underline()) {
        int64_t top = baseline + font.UnderlineOffset();
        FillPixels(cr, x, top, x + width, top + font.UnderlineThickness(), color);
    }
    if (font.StrikeOut()) {
        int64_t top = baseline + font.StrikeOutOffset();
        FillPixels(cr, x, top, x + width, top + font.StrikeOutThickness(), color);
    }
}

}  // namespace Corv::Platform
