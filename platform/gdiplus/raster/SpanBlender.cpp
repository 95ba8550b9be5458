#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

// x * f / 255 rounded, for two 8-bit channels held in the low bytes of each 16-bit half.
inline uint32_t ScalePair(uint32_t pair, uint32_t factor) {
    uint32_t t = pair * factor + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel (alpha too, taken as 255) times alpha / 255.
uint32_t Premultiply(uint32_t color) {
    return CSpanBlender::Scale(color | 0xFF000000u, color >> 24);
}

}  // namespace

uint32_t CSpanBlender::Scale(uint32_t pixel, uint32_t factor) {
    return ScalePair(pixel & 0x00FF00FFu, factor) | (ScalePair((pixel >> 8) & 0x00FF00FFu, factor) << 8);
}

CSpanBlender::CSpanBlender(const CRasterTarget& target, uint32_t color)
    : m_target(target), m_source(Premultiply(color)) {}

void CSpanBlender::Run(int x0, int x1, float coverage) {
    const uint32_t m = Mask(coverage);
    if (m == 0 || x0 >= x1) return;
    const uint32_t source = m == 255 ? m_source : Scale(m_source, m);
    uint32_t* p = m_row + x0;
    const int n = x1 - x0;
    if ((source >> 24) == 0xFF) {
        for (int i = 0; i < n; ++i) p[i] = source;
        return;
    }
    // A constant source: the same two multiplications on every pixel, which the compiler widens.
    const uint32_t keep = 255 - (source >> 24);
    for (int i = 0; i < n; ++i) p[i] = source + Scale(p[i], keep);
}

}  // namespace Corv::Platform
