// Text laid out on whole pixels, shared by GDI's measuring and drawing calls so that what is
// measured is exactly what is drawn. Internal to the platform layer's GDI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/FontInstance.h"
#include "platform/gdi/InlineVector.h"

typedef struct _cairo cairo_t;

namespace Corv::Platform {

// One entry per character: its glyph and the partial extent (width of the text up to and
// including it).
struct CTextRun {
    CInlineVector<CGlyphInfo, 64> glyphs;
    CInlineVector<int32_t, 64> extents;

    int Width() const { return extents.empty() ? 0 : extents.back(); }
    // Width of characters [begin, end).
    int Width(size_t begin, size_t end) const {
        if (end <= begin) return 0;
        return extents[end - 1] - (begin > 0 ? extents[begin - 1] : 0);
    }
};

void LayOutRun(const CFontInstance& font, std::wstring_view text, CTextRun* run);

// UTF-8 text decoded to characters, with the byte offset just past each character (so "A" calls
// can count bytes: a character never splits, invalid bytes are one character each).
struct CNarrowText {
    CInlineVector<wchar_t, 64> characters;
    CInlineVector<uint32_t, 64> byteEnds;

    std::wstring_view Wide() const { return {characters.data(), characters.size()}; }
};

void DecodeNarrow(const char* text, size_t bytes, CNarrowText* out);

// Draws characters [begin, end) of a run with the top-left corner of their cell at (x, y) of the
// context's user space, in `color` (COLORREF), with the font's underline and strike-out. The
// caller sets clipping and the transformation. Whatever lies far outside any surface (where
// Cairo's fixed-point coordinates would wrap) is left out.
void PaintRun(cairo_t* cr, const CFontInstance& font, const CTextRun& run, size_t begin, size_t end,
              int64_t x, int64_t y, COLORREF color);

// Fills [left, right) x [top, bottom) with a COLORREF, without anti-aliasing.
void FillPixels(cairo_t* cr, int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color);

}  // namespace Corv::Platform
