#include "platform/gdiplus/raster/SpanBlender.h"

#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corv::Platform {

namespace {

// Runs of opaque pixels shorter than this are stored one by one.
constexpr int kShortFill = 16;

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

#if defined(__SSE2__)
// (x * f + 127) / 255 rounded as Scale rounds it, on 16-bit lanes.
inline __m128i Div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels (16-bit channels) under the source scaled by their masks, as Over(Scale(...)).
inline __m128i OverScaled(__m128i source, __m128i masks, __m128i dest) {
    const __m128i scaled = Div255(_mm_mullo_epi16(source, masks));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(scaled, Div255(_mm_mullo_epi16(dest, keep)));
}
#endif

}  // namespace

#if defined(__SSE2__)
// Four masks as Mask() makes them (coverage * 255 + 0.5 truncated, within [0, 255], NaN: 0), each
// repeated over the four 16-bit channels of its pixel: pixels 0 and 1 in *lo, 2 and 3 in *hi.
inline void Masks(const float* coverage, __m128i* lo, __m128i* hi) {
    __m128 m = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(coverage), _mm_set1_ps(255)), _mm_set1_ps(0.5f));
    m = _mm_min_ps(_mm_max_ps(m, _mm_setzero_ps()), _mm_set1_ps(255));
    const __m128i m32 = _mm_cvttps_epi32(m);
    const __m128i m16 = _mm_unpacklo_epi16(_mm_packs_epi32(m32, m32), _mm_packs_epi32(m32, m32));
    *lo = _mm_unpacklo_epi32(m16, m16);
    *hi = _mm_unpackhi_epi32(m16, m16);
}

// Four pixels under the source through four coverages.
inline __m128i Blend4(__m128i source, const float* coverage, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo, hi;
    Masks(coverage, &lo, &hi);
    return _mm_packus_epi16(OverScaled(source, lo, _mm_unpacklo_epi8(d, zero)),
                            OverScaled(source, hi, _mm_unpackhi_epi8(d, zero)));
}
#endif

void CSpanBlender::Cells(int x0, int n, const float* coverage) {
    uint32_t* p = m_row + x0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m_source)), _mm_setzero_si128());
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), Blend4(source, coverage + i, d));
    }
    // The last one to three pixels as a group too (reading and writing none past pixel n): edges
    // of a few pixels are most of what the rasteriser blends.
    if (const int rest = n - i; rest > 0) {
        uint32_t* q = p + i;
        const float masks[4] = {coverage[i], rest > 1 ? coverage[i + 1] : 0, rest > 2 ? coverage[i + 2] : 0,
                                0};
        const __m128i pair = rest > 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))
                                      : _mm_cvtsi32_si128(static_cast<int>(q[0]));
        const __m128i d =
            rest > 2 ? _mm_unpacklo_epi64(pair, _mm_cvtsi32_si128(static_cast<int>(q[2]))) : pair;
        const __m128i out = Blend4(source, masks, d);
        if (rest > 1)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(q), out);
        else
            q[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        if (rest > 2) q[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
        return;
    }
#endif
    for (; i < n; ++i) CellAt(p + i, coverage[i]);
}

void CSpanBlender::Scattered(uint32_t* const* pixels, const float* coverage, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m_source)), _mm_setzero_si128());
    for (; i + 4 <= n; i += 4) {
        uint32_t* const* p = pixels + i;
        const __m128i d = _mm_set_epi32(static_cast<int>(*p[3]), static_cast<int>(*p[2]),
                                        static_cast<int>(*p[1]), static_cast<int>(*p[0]));
        alignas(16) uint32_t out[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), Blend4(source, coverage + i, d));
        for (int k = 0; k < 4; ++k) *p[k] = out[k];
    }
#endif
    for (; i < n; ++i) CellAt(pixels[i], coverage[i]);
}

void CSpanBlender::RunScaled(int x0, int x1, uint32_t source) {
    if (source == 0 || x0 >= x1) return;
    if ((source >> 24) == 0xFF) {
        // A short run costs less stored in place than the call to the library's fill.
        if (x1 - x0 < kShortFill) {
            for (uint32_t* p = m_row + x0; p < m_row + x1; ++p) *p = source;
            return;
        }
        // wchar_t is 32 bits here: the C library's widest fill.
        static_assert(sizeof(wchar_t) == sizeof(uint32_t));
        std::wmemset(reinterpret_cast<wchar_t*>(m_row + x0), static_cast<wchar_t>(source), x1 - x0);
        return;
    }
    BlendConstant(m_row + x0, x1 - x0, source, 255 - (source >> 24));
}

}  // namespace Corv::Platform
