#include "platform/gdi/RowWiden.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORV_WIDEN_AVX2 1
#endif

namespace Corv::Platform {
namespace {

// Byte offsets of blue, green and red within a source pixel.
template <bool RedFirst>
constexpr int kBlue = RedFirst ? 2 : 0;
template <bool RedFirst>
constexpr int kRed = RedFirst ? 0 : 2;

// With Twice, every pixel is also stored to `out2` (a second target of the same row); without it
// `out2` is not used.
template <bool RedFirst, bool Twice = false>
void WidenScalar(const uint8_t* in, uint32_t* out, uint32_t* out2, int count) {
    for (int x = 0; x < count; ++x, in += 3) {
        const uint32_t pixel =
            0xFF000000u | uint32_t{in[kRed<RedFirst>]} << 16 | uint32_t{in[1]} << 8 | in[kBlue<RedFirst>];
        out[x] = pixel;
        if constexpr (Twice) out2[x] = pixel;
    }
}

template <bool RedFirst>
void WidenScalarOnce(const uint8_t* in, uint32_t* out, int count) {
    WidenScalar<RedFirst>(in, out, out, count);  // out2 is not stored to
}

#if CORV_WIDEN_AVX2
// Eight pixels: one 32-byte load whose dwords 0-2 and 3-5 (pixels 0-3 and 4-7) are moved into the
// two 128-bit lanes, then one in-lane byte shuffle spreads each triple over four bytes. The load
// reads 8 bytes past the 24 it uses.
// With RedFirst the shuffle also reverses each triple.
template <bool RedFirst, bool Twice>
__attribute__((target("avx2"))) inline void WidenEight(const uint8_t* in, uint32_t* out, uint32_t* out2) {
    constexpr char b = kBlue<RedFirst>, r = kRed<RedFirst>;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i spread =
        _mm256_setr_epi8(b, 1, r, -1, 3 + b, 4, 3 + r, -1, 6 + b, 7, 6 + r, -1, 9 + b, 10, 9 + r, -1,  //
                         b, 1, r, -1, 3 + b, 4, 3 + r, -1, 6 + b, 7, 6 + r, -1, 9 + b, 10, 9 + r, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i pixels = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, lanes), spread);
    const __m256i widened = _mm256_or_si256(pixels, opaque);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), widened);
    if constexpr (Twice) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out2), widened);
}

// The vector steps stop while at least 11 pixels (33 bytes) remain, so no load passes the row.
template <bool RedFirst, bool Twice>
__attribute__((target("avx2"))) void WidenAvx2(const uint8_t* in, uint32_t* out, uint32_t* out2, int count) {
    int x = 0;
    for (; count - x >= 35; x += 32, in += 96) {
        WidenEight<RedFirst, Twice>(in, out + x, out2 + x);
        WidenEight<RedFirst, Twice>(in + 24, out + x + 8, out2 + x + 8);
        WidenEight<RedFirst, Twice>(in + 48, out + x + 16, out2 + x + 16);
        WidenEight<RedFirst, Twice>(in + 72, out + x + 24, out2 + x + 24);
    }
    for (; count - x >= 11; x += 8, in += 24) WidenEight<RedFirst, Twice>(in, out + x, out2 + x);
    WidenScalar<RedFirst, Twice>(in, out + x, out2 + x, count - x);
}

template <bool RedFirst>
void WidenAvx2Once(const uint8_t* in, uint32_t* out, int count) {
    WidenAvx2<RedFirst, false>(in, out, out, count);  // out2 is not stored to
}

// Sixteen pixels per step: a masked load of their 48 bytes (nothing read past them), one byte
// permute across the whole register spreads each triple over four bytes.
template <bool RedFirst>
struct SpreadTable {
    alignas(64) uint8_t bytes[64];
    constexpr SpreadTable() : bytes() {
        for (int pixel = 0; pixel < 16; ++pixel) {
            bytes[pixel * 4] = static_cast<uint8_t>(pixel * 3 + kBlue<RedFirst>);
            bytes[pixel * 4 + 1] = static_cast<uint8_t>(pixel * 3 + 1);
            bytes[pixel * 4 + 2] = static_cast<uint8_t>(pixel * 3 + kRed<RedFirst>);
            bytes[pixel * 4 + 3] = 0;  // masked off: the opaque byte is kept
        }
    }
};

template <bool RedFirst, bool Twice>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void WidenAvx512(const uint8_t* in, uint32_t* out,
                                                                        uint32_t* out2, int count) {
    static constexpr SpreadTable<RedFirst> kSpread;
    const __m512i spread = _mm512_load_si512(kSpread.bytes);
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
    int x = 0;
    for (; count - x >= 16; x += 16, in += 48) {
        const __m512i bytes = _mm512_maskz_loadu_epi8((1ull << 48) - 1, in);
        const __m512i widened = _mm512_mask_permutexvar_epi8(opaque, kColourBytes, spread, bytes);
        _mm512_storeu_si512(out + x, widened);
        if constexpr (Twice) _mm512_storeu_si512(out2 + x, widened);
    }
    WidenScalar<RedFirst, Twice>(in, out + x, out2 + x, count - x);
}

template <bool RedFirst>
void WidenAvx512Once(const uint8_t* in, uint32_t* out, int count) {
    WidenAvx512<RedFirst, false>(in, out, out, count);  // out2 is not stored to
}

#endif

// The paths this processor can run, fastest first; the scalar one always.
std::vector<RowWidenPath> SupportedPaths() {
    std::vector<RowWidenPath> paths;
#if CORV_WIDEN_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw"))
        paths.push_back({"avx512vbmi", WidenAvx512Once<false>, WidenAvx512Once<true>,
                         WidenAvx512<false, true>, WidenAvx512<true, true>});
    if (__builtin_cpu_supports("avx2"))
        paths.push_back({"avx2", WidenAvx2Once<false>, WidenAvx2Once<true>, WidenAvx2<false, true>,
                         WidenAvx2<true, true>});
#endif
    paths.push_back({"scalar", WidenScalarOnce<false>, WidenScalarOnce<true>, WidenScalar<false, true>,
                     WidenScalar<true, true>});
    return paths;
}

}  // namespace

const std::vector<RowWidenPath>& RowWidenPaths() {
    static const auto* paths = new std::vector<RowWidenPath>(
        SupportedPaths());  // never destroyed: the GUI thread may use it during exit
    return *paths;
}

void WidenRow24(const uint8_t* in, uint32_t* out, int count) {
    static const RowWidenPath::Function widen = RowWidenPaths().front().widen;
    widen(in, out, count);
}

void WidenRow24RedFirst(const uint8_t* in, uint32_t* out, int count) {
    static const RowWidenPath::Function widen = RowWidenPaths().front().widenRedFirst;
    widen(in, out, count);
}

void WidenRow24Twice(const uint8_t* in, uint32_t* out, uint32_t* out2, int count) {
    static const RowWidenPath::TwiceFunction widen = RowWidenPaths().front().widenTwice;
    widen(in, out, out2, count);
}

void WidenRow24RedFirstTwice(const uint8_t* in, uint32_t* out, uint32_t* out2, int count) {
    static const RowWidenPath::TwiceFunction widen = RowWidenPaths().front().widenRedFirstTwice;
    widen(in, out, out2, count);
}

}  // namespace Corv::Platform
