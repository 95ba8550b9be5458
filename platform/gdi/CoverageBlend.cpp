#include "platform/gdi/CoverageBlend.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define CORV_BLEND_X86 1  // SSE2 is always there; AVX2 is asked of the processor
#endif

namespace Corv::Platform {
namespace {

// a * b / 255 for 8-bit a and b, rounded to nearest.
inline uint32_t ScaleByte(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t BlendOne(uint32_t target, uint32_t colour, uint32_t m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c =
            ScaleByte((colour >> shift) & 0xFF, m) + ScaleByte((target >> shift) & 0xFF, 255 - m);
        out |= (c > 255 ? 255 : c) << shift;  // never above 255: the two weights add up to 255
    }
    return out;
}

void BlendScalar(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t pixel) {
    for (int i = 0; i < count; ++i) {
        const uint32_t m = coverage[i];
        if (m) pixels[i] = m == 255 ? pixel : BlendOne(pixels[i], pixel, m);
    }
}

#if CORV_BLEND_X86
// The vector paths work on channels widened to 16-bit lanes. a * b / 255 rounded, per lane:
// ((a * b + 0x80) * 257) >> 16, the same value as ScaleByte.
inline __m128i ScaleLanes(__m128i a, __m128i b) {
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80)),
                           _mm_set1_epi16(0x101));
}

// Four pixels through coverage m (four bytes, first pixel lowest). `colour`: two pixels of the
// colour in 16-bit lanes.
inline void BlendFour(uint32_t* p, uint32_t m, __m128i colour) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m)), zero);
    const __m128i pairs = _mm_unpacklo_epi16(m16, m16);  // m0 m0 m1 m1 m2 m2 m3 m3
    const __m128i mLow = _mm_unpacklo_epi32(pairs, pairs), mHigh = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i low = _mm_adds_epu16(ScaleLanes(colour, mLow),
                                       ScaleLanes(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, mLow)));
    const __m128i high = _mm_adds_epu16(ScaleLanes(colour, mHigh),
                                        ScaleLanes(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, mHigh)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
}

// The last pixels of a row (fewer than four), one at a time in the low lanes.
inline void BlendTail(uint32_t* p, const uint8_t* coverage, int count, uint32_t pixel, __m128i colour) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    for (int i = 0; i < count; ++i) {
        const uint32_t m = coverage[i];
        if (m == 0) continue;
        if (m == 255) {
            p[i] = pixel;
            continue;
        }
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p[i])), zero);
        const __m128i mm = _mm_set1_epi16(static_cast<short>(m));
        const __m128i out = _mm_adds_epu16(ScaleLanes(colour, mm), ScaleLanes(d, _mm_sub_epi16(full, mm)));
        p[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
    }
}

// Groups of four; blocks of sixteen without ink (most of a string's box) or fully covered are
// passed over or filled at once.
void BlendSse2(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t pixel) {
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    const __m128i colour4 = _mm_set1_epi32(static_cast<int>(pixel));
    const __m128i colour = _mm_unpacklo_epi8(colour4, zero);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + i));
        const int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(block, zero));
        if (empty == 0xFFFF) continue;
        const int full = _mm_movemask_epi8(_mm_cmpeq_epi8(block, ones));
        for (int q = 0; q < 16; q += 4) {
            const int bits = 0xF << q;
            if ((empty & bits) == bits) continue;
            if ((full & bits) == bits) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + q), colour4);
                continue;
            }
            uint32_t m;
            std::memcpy(&m, coverage + i + q, 4);
            BlendFour(pixels + i + q, m, colour);
        }
    }
    for (; i + 4 <= count; i += 4) {
        uint32_t m;
        std::memcpy(&m, coverage + i, 4);
        if (m == 0) continue;
        if (m == 0xFFFFFFFFu) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), colour4);
            continue;
        }
        BlendFour(pixels + i, m, colour);
    }
    BlendTail(pixels + i, coverage + i, count - i, pixel, colour);
}

__attribute__((target("avx2"))) inline __m256i ScaleLanes256(__m256i a, __m256i b) {
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

// Eight pixels through the eight coverage bytes at c. The 256-bit steps work within 128-bit lanes:
// widening takes pixels 0, 1 and 4, 5 to one register and 2, 3 and 6, 7 to the other, so the
// coverage is spread the same way.
__attribute__((target("avx2"))) inline void BlendEight(uint32_t* p, const uint8_t* c, __m256i colour) {
    const __m128i zero128 = _mm_setzero_si128();
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m128i m16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c)), zero128);
    const __m128i pairs = _mm_unpacklo_epi16(m16, m16), pairs2 = _mm_unpackhi_epi16(m16, m16);
    const __m256i mLow =
        _mm256_set_m128i(_mm_unpacklo_epi32(pairs2, pairs2), _mm_unpacklo_epi32(pairs, pairs));
    const __m256i mHigh =
        _mm256_set_m128i(_mm_unpackhi_epi32(pairs2, pairs2), _mm_unpackhi_epi32(pairs, pairs));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i low =
        _mm256_adds_epu16(ScaleLanes256(colour, mLow),
                          ScaleLanes256(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, mLow)));
    const __m256i high =
        _mm256_adds_epu16(ScaleLanes256(colour, mHigh),
                          ScaleLanes256(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, mHigh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(low, high));
}

// Groups of eight within blocks of 32, as BlendSse2.
__attribute__((target("avx2"))) void BlendAvx2(uint32_t* pixels, const uint8_t* coverage, int count,
                                               uint32_t pixel) {
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
    const __m256i colour8 = _mm256_set1_epi32(static_cast<int>(pixel));
    const __m256i colour = _mm256_unpacklo_epi8(colour8, zero);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coverage + i));
        const uint32_t empty = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, zero)));
        if (empty == 0xFFFFFFFFu) continue;
        const uint32_t full = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, ones)));
        for (int q = 0; q < 32; q += 8) {
            const uint32_t bits = 0xFFu << q;
            if ((empty & bits) == bits) continue;
            if ((full & bits) == bits) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i + q), colour8);
                continue;
            }
            BlendEight(pixels + i + q, coverage + i + q, colour);
        }
    }
    for (; i + 8 <= count; i += 8) {
        uint64_t m;
        std::memcpy(&m, coverage + i, 8);
        if (m == 0) continue;
        if (m == ~uint64_t{0}) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), colour8);
            continue;
        }
        BlendEight(pixels + i, coverage + i, colour);
    }
    if (i + 4 <= count) {
        uint32_t m;
        std::memcpy(&m, coverage + i, 4);
        if (m) BlendFour(pixels + i, m, _mm256_castsi256_si128(colour));
        i += 4;
    }
    // The upper halves of the vector registers cleared here, not left to the compiler (which missed
    // a way out through a tail call): left set, they slow every later SSE instruction of the
    // thread, such as the line drawing's, to half its speed.
    const __m128i colour2 = _mm256_castsi256_si128(colour);
    _mm256_zeroupper();
    BlendTail(pixels + i, coverage + i, count - i, pixel, colour2);
}
#endif

std::vector<CoverageBlendPath> SupportedBlendPaths() {
    std::vector<CoverageBlendPath> paths;
#if CORV_BLEND_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) paths.push_back({"avx2", BlendAvx2});
    paths.push_back({"sse2", BlendSse2});
#endif
    paths.push_back({"scalar", BlendScalar});
    return paths;
}

}  // namespace

const std::vector<CoverageBlendPath>& CoverageBlendPaths() {
    static const auto* paths = new std::vector<CoverageBlendPath>(SupportedBlendPaths());  // never destroyed
    return *paths;
}

void BlendCoverageRow(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t pixel) {
    static const CoverageBlendPath::Function blend = CoverageBlendPaths().front().blend;
    blend(pixels, coverage, count, pixel);
}

}  // namespace Corv::Platform
