// Source-over of one solid colour through a coverage mask, a row at a time: what every shape of the
// rasteriser ends with. Coverage is a fraction of the pixel in [0, 1] (values outside are clamped);
// it is rounded to 1/255 steps and scales the premultiplied colour, which then goes over the pixel:
// dst = src * m + dst * (1 - alpha * m), each product rounded as 8-bit pixel arithmetic rounds it.
// A fully covered run of an opaque colour is a plain fill.
//
// The caller keeps every x within the target's clip: the blender checks nothing.
#pragma once

#include <cstdint>

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender {
public:
    // color: 0xAARRGGBB, not premultiplied (as GDI+ colours are).
    CSpanBlender(const CRasterTarget& target, uint32_t color)
        : m_target(target), m_source(Scale(color | 0xFF000000u, color >> 24)) {}

    void SetRow(int y) { m_row = m_target.Row(y); }
    // Pixels [x0, x1) of the current row, each with the same coverage.
    void Run(int x0, int x1, float coverage) { RunScaled(x0, x1, Scaled(coverage)); }
    // The source scaled by a coverage, worked out once for many Scaled runs and cells (0 when
    // nothing shows).
    uint32_t Scaled(float coverage) const {
        const uint32_t m = Mask(coverage);
        return m == 0 ? 0 : m == 255 ? m_source : Scale(m_source, m);
    }
    void RunScaled(int x0, int x1, uint32_t source);
    void CellScaled(int x, uint32_t source) {
        if (source != 0) m_row[x] = Over(source, m_row[x]);
    }
    // Pixels [x0, x0 + n) of the current row, each with its own coverage.
    void Cells(int x0, int n, const float* coverage);
    // Pixels [x0, x0 + n) of the current row through 8-bit masks made by ToMasks: the same pixels
    // as Cells with the coverage the masks were made from.
    void Masked(int x0, int n, const uint8_t* masks);
    // Rows y, y + 1, ... through 8-bit masks kept in groups of four: row r's groups cover pixels
    // from x + spans[2r] on, spans[2r + 1] rounded up to four of them (the caller keeps every one
    // within the clip), stored after the groups of the rows above.
    void MaskedRows(int x, int y, int rows, const uint8_t* spans, const uint8_t* masks);
    // The 8-bit masks Cells rounds n coverages to.
    static void ToMasks(const float* coverage, int n, uint8_t* masks);
    // Pixels anywhere in the target, each with its own coverage.
    void Scattered(uint32_t* const* pixels, const float* coverage, int n);
    // One pixel of the current row.
    void Cell(int x, float coverage) { CellAt(m_row + x, coverage); }
    void CellAt(uint32_t* pixel, float coverage) {
        const uint32_t m = Mask(coverage);
        if (m != 0) *pixel = Over(m == 255 ? m_source : Scale(m_source, m), *pixel);
    }

    // x * f / 255 rounded, on the four 8-bit channels of a pixel at once.
    static uint32_t Scale(uint32_t pixel, uint32_t factor) {
        return ScalePair(pixel & 0x00FF00FFu, factor) | (ScalePair((pixel >> 8) & 0x00FF00FFu, factor) << 8);
    }
    static uint32_t Over(uint32_t source, uint32_t dest) {
        return source + Scale(dest, 255 - (source >> 24));
    }
    static uint32_t Mask(float coverage) {
        if (!(coverage > 0.5f / 255)) return 0;  // also NaN
        if (coverage >= 254.5f / 255) return 255;
        return static_cast<uint32_t>(coverage * 255 + 0.5f);
    }

private:
    // Two channels held in the low bytes of each 16-bit half.
    static uint32_t ScalePair(uint32_t pair, uint32_t factor) {
        const uint32_t t = pair * factor + 0x00800080u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    }

    const CRasterTarget& m_target;
    uint32_t m_source;  // premultiplied
    uint32_t* m_row = nullptr;
};

}  // namespace Corv::Platform
