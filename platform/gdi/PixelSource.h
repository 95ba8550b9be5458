// Source pixels of a blit: a DC's target or a caller's DIB, addressed by logical row (top-down)
// and column. Internal to the platform layer's GDI.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

struct BITMAPINFO;

namespace Corv::Platform {

class CCanvas;

struct CPixelSource {
    const uint8_t* origin = nullptr;  // start of row `originRow`
    int originRow = 0;
    ptrdiff_t rowStep = 0;  // bytes from row y to row y + 1
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;  // 3: blue, green, red; 4: blue, green, red, unused
    bool redFirst = false;  // 3 bytes per pixel stored red, green, blue
    // Rows [firstRow, endRow) are present (a DIB given in part); others are skipped.
    int firstRow = 0;
    int endRow = 0;

    bool Has(int x, int y) const { return x >= 0 && x < width && y >= firstRow && y < endRow; }
    const uint8_t* RowStart(int y) const { return origin + (y - originRow) * rowStep; }
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = RowStart(y) + ptrdiff_t{x} * bytesPerPixel;
        if (bytesPerPixel == 4) return *reinterpret_cast<const uint32_t*>(p);
        const uint8_t red = redFirst ? p[0] : p[2], blue = redFirst ? p[2] : p[0];
        return 0xFF000000u | uint32_t{red} << 16 | uint32_t{p[1]} << 8 | blue;
    }
};

CPixelSource SourceOf(const CCanvas& canvas);
// A 24 or 32 bpp BI_RGB DIB whose memory holds `scanLines` rows from `startScan` (in its row
// order), or a 24 bpp BI_BITFIELDS one whose three masks (after the header) are red 0x0000FF, green
// 0x00FF00, blue 0xFF0000: pixels stored red first. False for other formats or sizes out of range.
bool SourceOfDib(const BITMAPINFO* info, const void* bits, UINT startScan, UINT scanLines,
                 CPixelSource* source);

// Copies src rectangle (sx, sy, sw, sh) onto dst rectangle (dx, dy, dw, dh), nearest pixel,
// mirrored where the signs of the two widths (heights) differ; through the canvas's clip.
void StretchPixels(CCanvas& dst, int dx, int dy, int dw, int dh, const CPixelSource& src, int sx, int sy,
                   int sw, int sh);
// Same-size copy of the source rectangle at (sx, sy) onto (dx, dy, w, h) of two other targets
// (two canvases open together, neither the source's memory), each through its own clip: what two
// StretchPixels calls give. Where both targets take the same part in one clip rectangle each, every
// source row is read once and stored to both.
void CopyPixelsTwice(CCanvas& first, CCanvas& second, int dx, int dy, int w, int h, const CPixelSource& src,
                     int sx, int sy);

}  // namespace Corv::Platform
