#include "platform/gdiplus/raster/SpanBlender.h"

#include <cstddef>
#include <cstring>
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
// x / 255 rounded as Scale rounds it, (t + (t >> 8)) >> 8 with t = x + 128, on 16-bit lanes of
// x <= 255 * 255: for such t the same as (t * 257) >> 16.
inline __m128i Div255(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(0x80)), _mm_set1_epi16(257));
}

// Two pixels (16-bit channels) under the source scaled by their masks, as Over(Scale(...)).
inline __m128i OverScaled(__m128i source, __m128i masks, __m128i dest) {
    const __m128i scaled = Div255(_mm_mullo_epi16(source, masks));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(scaled, Div255(_mm_mullo_epi16(dest, keep)));
}

// OverScaled for an opaque source: the scaled source's alpha is the mask itself (255 * m / 255
// rounds to m).
inline __m128i OverScaledOpaque(__m128i source, __m128i masks, __m128i dest) {
    const __m128i scaled = Div255(_mm_mullo_epi16(source, masks));
    return _mm_add_epi16(scaled, Div255(_mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(255), masks))));
}
#endif

#if defined(__SSE2__)
// The masks of four coverages as Mask() rounds them (coverage * 255 + 0.5 truncated,
// within [0, 255], NaN: 0).
inline __m128i RoundedMasks(__m128 coverage) {
    const __m128 m = _mm_add_ps(_mm_mul_ps(coverage, _mm_set1_ps(255)), _mm_set1_ps(0.5f));
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(m, _mm_setzero_ps()), _mm_set1_ps(255)));
}

// Four masks as RoundedMasks makes them, each repeated over the four 16-bit channels of its pixel:
// pixels 0 and 1 in *lo, 2 and 3 in *hi.
inline void Masks(const float* coverage, __m128i* lo, __m128i* hi) {
    const __m128i m32 = RoundedMasks(_mm_loadu_ps(coverage));
    const __m128i m16 = _mm_unpacklo_epi16(_mm_packs_epi32(m32, m32), _mm_packs_epi32(m32, m32));
    *lo = _mm_unpacklo_epi32(m16, m16);
    *hi = _mm_unpackhi_epi32(m16, m16);
}

// Four 8-bit masks (the first in the low byte) spread as Masks() spreads them.
inline void SpreadMasks(uint32_t four, __m128i* lo, __m128i* hi) {
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
    const __m128i pairs = _mm_unpacklo_epi16(m16, m16);
    *lo = _mm_unpacklo_epi32(pairs, pairs);
    *hi = _mm_unpackhi_epi32(pairs, pairs);
}

// Four pixels under the source through four spread masks.
template <bool kOpaque = false>
__m128i BlendSpread(__m128i source, __m128i lo, __m128i hi, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kOpaque)
        return _mm_packus_epi16(OverScaledOpaque(source, lo, _mm_unpacklo_epi8(d, zero)),
                                OverScaledOpaque(source, hi, _mm_unpackhi_epi8(d, zero)));
    return _mm_packus_epi16(OverScaled(source, lo, _mm_unpacklo_epi8(d, zero)),
                            OverScaled(source, hi, _mm_unpackhi_epi8(d, zero)));
}

// Rows of masks in groups of four (see MaskedRows), the first at `row`.
template <bool kOpaque>
void BlendMaskRows(uint8_t* row, ptrdiff_t rowStep, int x, int rows, const uint8_t* spans,
                   const uint8_t* masks, __m128i source) {
    for (int r = 0; r < rows; ++r, row += rowStep) {
        uint32_t* p = reinterpret_cast<uint32_t*>(row) + x + spans[2 * r];
        for (const uint8_t* end = masks + ((spans[2 * r + 1] + 3) & ~3); masks < end; masks += 4, p += 4) {
            uint32_t four;
            std::memcpy(&four, masks, sizeof four);
            __m128i lo, hi;
            SpreadMasks(four, &lo, &hi);
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), BlendSpread<kOpaque>(source, lo, hi, d));
        }
    }
}

// Four pixels under the source through four coverages.
inline __m128i Blend4(__m128i source, const float* coverage, __m128i d) {
    __m128i lo, hi;
    Masks(coverage, &lo, &hi);
    return BlendSpread(source, lo, hi, d);
}

// One to three pixels at p as a group of four, reading and writing none past pixel `count`.
template <typename Blend>
void BlendFew(uint32_t* p, int count, Blend blend) {
    const __m128i pair = count > 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))
                                   : _mm_cvtsi32_si128(static_cast<int>(p[0]));
    const __m128i d = count > 2 ? _mm_unpacklo_epi64(pair, _mm_cvtsi32_si128(static_cast<int>(p[2]))) : pair;
    const __m128i out = blend(d);
    if (count > 1)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), out);
    else
        p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
    if (count > 2) p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
}
#endif

}  // namespace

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
        const float masks[4] = {coverage[i], rest > 1 ? coverage[i + 1] : 0, rest > 2 ? coverage[i + 2] : 0,
                                0};
        BlendFew(p + i, rest, [&](__m128i d) { return Blend4(source, masks, d); });
        return;
    }
#endif
    for (; i < n; ++i) CellAt(p + i, coverage[i]);
}

void CSpanBlender::Masked(int x0, int n, const uint8_t* masks) {
    uint32_t* p = m_row + x0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m_source)), _mm_setzero_si128());
    __m128i lo, hi;
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, masks + i, sizeof four);
        if (four == 0) continue;
        SpreadMasks(four, &lo, &hi);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), BlendSpread(source, lo, hi, d));
    }
    if (const int rest = n - i; rest > 0) {
        const uint32_t few =
            masks[i] | (rest > 1 ? masks[i + 1] << 8 : 0u) | (rest > 2 ? masks[i + 2] << 16 : 0u);
        if (few == 0) return;
        SpreadMasks(few, &lo, &hi);
        BlendFew(p + i, rest, [&](__m128i d) { return BlendSpread(source, lo, hi, d); });
        return;
    }
#endif
    for (; i < n; ++i)
        if (const uint32_t m = masks[i]; m != 0) p[i] = Over(m == 255 ? m_source : Scale(m_source, m), p[i]);
}

void CSpanBlender::MaskedRows(int x, int y, int rows, const uint8_t* spans, const uint8_t* masks) {
    uint8_t* row = m_target.firstRow + m_target.rowStep * y;
#if defined(__SSE2__)
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m_source)), _mm_setzero_si128());
    if (m_source >> 24 == 0xFF)
        BlendMaskRows<true>(row, m_target.rowStep, x, rows, spans, masks, source);
    else
        BlendMaskRows<false>(row, m_target.rowStep, x, rows, spans, masks, source);
#else
    for (int r = 0; r < rows; ++r, row += m_target.rowStep) {
        const int count = (spans[2 * r + 1] + 3) & ~3;
        m_row = reinterpret_cast<uint32_t*>(row);
        Masked(x + spans[2 * r], count, masks);
        masks += count;
    }
#endif
}

void CSpanBlender::ToMasks(const float* coverage, int n, uint8_t* masks) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i m16 = _mm_packs_epi32(RoundedMasks(_mm_loadu_ps(coverage + i)), _mm_setzero_si128());
        const uint32_t four = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(m16, m16)));
        std::memcpy(masks + i, &four, sizeof four);
    }
    for (; i < n; ++i)
        masks[i] = static_cast<uint8_t>(_mm_cvtsi128_si32(RoundedMasks(_mm_set_ss(coverage[i]))));
#endif
    for (; i < n; ++i) masks[i] = static_cast<uint8_t>(Mask(coverage[i]));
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
