// Text drawn straight onto a canvas's pixels (Canvas.h), with the glyph masks taken from Cairo
// (GlyphMasks.h): the pixels of PaintRun and FillPixels on a Cairo context, without a context, a
// path or Cairo's compositing set up for every string. Internal to the platform layer's GDI.
//
// Only for what it draws exactly as Cairo does: a top-down target (on a bottom-up one Cairo draws
// the glyphs for a flipped device) and glyphs that all have masks; the caller uses Cairo otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/gdi/InlineVector.h"
#include "platform/gdi/TextLayout.h"

namespace Corv::Platform {

class CCanvas;

// The masks of characters [begin, end) of a run; taken before the canvas is opened (the first use
// of a glyph asks Cairo to draw it).
class CRunMasks {
public:
    // False when a glyph to draw has no mask.
    bool Collect(const CFontInstance& font, const CTextRun& run, size_t begin, size_t end);
    const CGlyphMask* At(size_t i) const { return m_masks[i - m_begin]; }

private:
    size_t m_begin = 0;
    CInlineVector<const CGlyphMask*, 64> m_masks;
};

// Whether text may be drawn on this canvas's pixels (see above).
bool CanPaintTextOn(const CCanvas& canvas);

// PaintRun onto the canvas: characters [begin, end) with the top-left corner of their cell at
// (x, y), in `color`, with the font's underline and strike-out, within the canvas's clip and
// `limit` (target coordinates, may be null).
void PaintRunOn(CCanvas& canvas, const CFontInstance& font, const CTextRun& run, const CRunMasks& masks,
                size_t begin, size_t end, int64_t x, int64_t y, COLORREF color, const RECT* limit);

// FillPixels onto the canvas, within its clip and `limit` (may be null).
void FillPixelsOn(CCanvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color,
                  const RECT* limit);

}  // namespace Corv::Platform
