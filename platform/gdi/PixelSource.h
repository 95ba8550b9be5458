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
    // Rows [firstRow, endRow) are present (a DIB given in part); others are skipped.
    int firstRow = 0;
    int endRow = 0;

    bool Has(int x, int y) const { return x >= 0 && x < width && y >= firstRow && y < endRow; }
    const uint8_t* RowStart(int y) const { return origin + (y - originRow) * rowStep; }
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = RowStart(y) + ptrdiff_t{x} * bytesPerPixel;
        if (bytesPerPixel == 4) return *reinterpret_cast<const uint32_t*>(p);
        return 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
};

CPixelSource SourceOf(const CCanvas& canvas);
// A 24 or 32 bpp BI_RGB DIB whose memory holds `scanLines` rows from `startScan` (in its row
// order). False for other formats or sizes out of range.
bool SourceOfDib(const BITMAPINFO* info, const void* bits, UINT startScan, UINT scanLines,
                 CPixelSource* source);

// Copies src rectangle (sx, sy, sw, sh) onto dst rectangle (dx, dy, dw, dh), nearest pixel,
// mirrored where the signs of the two widths (heights) differ; through the canvas's clip.
void StretchPixels(CCanvas& dst, int dx, int dy, int dw, int dh, const CPixelSource& src, int sx, int sy,
                   int sw, int sh);

}  // namespace Corv::Platform
