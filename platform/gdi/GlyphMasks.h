// The coverage masks of a scaled font's glyphs, as Cairo draws them, for GDI's text drawing to
// blend itself (GlyphBlit.h) instead of going through a Cairo context for every string. Internal to
// the platform layer's GDI.
//
// A mask is taken from Cairo once per glyph: the glyph drawn alone in white, then in a colour, at a
// whole-pixel origin onto a clear surface. Cairo places a glyph's image at the whole pixel nearest
// to its origin and composites it with the source through its coverage, so the white drawing is
// the coverage itself and holds for every whole-pixel origin; the coloured drawing checks that the
// glyph takes its colour from the source (a colour glyph does not, and has no mask).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace Corv::Platform {

struct CGlyphMask {
    int left = 0;  // the mask's first column and row relative to the glyph's origin
    int top = 0;
    int width = 0;  // 0 for a glyph that draws nothing
    int height = 0;
    // Rows of `stride` values (width rounded up to a multiple of 16, the rest 0), so that a row is
    // read in whole 16-byte blocks.
    int stride = 0;
    std::unique_ptr<uint8_t[]> coverage;
};

// Takes the mask of glyph `index` of `font` from Cairo; false when the glyph cannot be drawn as a
// mask blended with a colour (a colour glyph) or its drawing could not be taken whole.
bool CaptureGlyphMask(cairo_scaled_font_t* font, uint32_t index, CGlyphMask* out);

// The masks taken of one scaled font, by glyph index: a glyph's mask is taken the first time it is
// asked for and kept (or, for a glyph without one, the answer that it has none). Not thread-safe:
// its owner locks around it. Masks stay where they are until the table is destroyed.
class CGlyphMaskTable {
public:
    CGlyphMaskTable() = default;
    ~CGlyphMaskTable();
    CGlyphMaskTable(const CGlyphMaskTable&) = delete;
    CGlyphMaskTable& operator=(const CGlyphMaskTable&) = delete;

    // The glyph's mask, or null when it has none (or no more are kept).
    const CGlyphMask* Get(cairo_scaled_font_t* font, uint32_t index);

private:
    static constexpr int kPageBits = 8;
    static constexpr uint32_t kPageSize = 1u << kPageBits;
    // Glyph indices are 16 bits in the fonts drawn; a larger one is answered as having no mask.
    static constexpr uint32_t kPages = 1u << (16 - kPageBits);
    // Masks kept beyond this many bytes are not kept: the glyphs after them are left to Cairo.
    static constexpr size_t kMostBytes = size_t{4} << 20;

    struct CEntry {
        bool known = false;
        const CGlyphMask* mask = nullptr;
    };
    std::vector<std::unique_ptr<CEntry[]>> m_pages;
    std::vector<std::unique_ptr<CGlyphMask>> m_masks;
    size_t m_bytes = 0;
};

}  // namespace Corv::Platform
