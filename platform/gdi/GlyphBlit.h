// Glyph masks (GlyphMasks.h) blended onto a canvas's pixels in one colour, with the pixels Cairo's
// image compositing gives for the same glyphs: the masks of a string are added together
// (saturating at full coverage), then the colour is laid over each pixel through the sum
// (CoverageBlend.h). Internal to the platform layer's GDI.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

namespace Corv::Platform {

class CCanvas;
struct CGlyphMask;

struct CPlacedGlyph {
    const CGlyphMask* mask = nullptr;  // null: draws nothing
    int64_t x = 0;                     // the glyph's origin in target coordinates
    int64_t y = 0;
};

// Blends opaque `pixel` (0xFFRRGGBB) onto the canvas through the glyphs' summed coverage, within
// the canvas's clip and, when given, `limit` (target coordinates).
void BlitGlyphs(CCanvas& canvas, const CPlacedGlyph* glyphs, size_t count, uint32_t pixel, const RECT* limit);

}  // namespace Corv::Platform
