#include "platform/gdiplus/raster/SpanBlender.h"

#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corv::Platform {

namespace {

// dst = source + dst * keep / 255 over n pixels.
void BlendConstant(uint32_t* p, int n, uint32_t source, uint32_t keep) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i add = _mm_set1_epi32(static_cast<int>(source));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), factor), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), factor), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_add_epi32(_mm_packus_epi16(lo, hi), add));
    }
#endif
    for (; i < n; ++i) p[i] = source + CSpanBlender::Scale(p[i], keep);
}

}  // namespace

void CSpanBlender::Run(int x0, int x1, float coverage) {
    const uint32_t m = Mask(coverage);
    if (m == 0 || x0 >= x1) return;
    const uint32_t source = m == 255 ? m_source : Scale(m_source, m);
    if ((source >> 24) == 0xFF) {
        // wchar_t is 32 bits here: the C library's widest fill.
        static_assert(sizeof(wchar_t) == sizeof(uint32_t));
        std::wmemset(reinterpret_cast<wchar_t*>(m_row + x0), static_cast<wchar_t>(source), x1 - x0);
        return;
    }
    BlendConstant(m_row + x0, x1 - x0, source, 255 - (source >> 24));
}

}  // namespace Corv::Platform
