#include "platform/gdi/RowWiden.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORV_WIDEN_AVX2 1
#endif

namespace Corv::Platform {
namespace {

void WidenScalar(const uint8_t* in, uint32_t* out, int count) {
    for (int x = 0; x < count; ++x, in += 3)
        out[x] = 0xFF000000u | uint32_t{in[2]} << 16 | uint32_t{in[1]} << 8 | in[0];
}

#if CORV_WIDEN_AVX2
// Eight pixels: one 32-byte load whose dwords 0-2 and 3-5 (pixels 0-3 and 4-7) are moved into the
// two 128-bit lanes, then one in-lane byte shuffle spreads each triple over four bytes. The load
// reads 8 bytes past the 24 it uses.
__attribute__((target("avx2"))) inline void WidenEight(const uint8_t* in, uint32_t* out) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i pixels = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, lanes), spread);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(pixels, opaque));
}

// The vector steps stop while at least 11 pixels (33 bytes) remain, so no load passes the row.
__attribute__((target("avx2"))) void WidenAvx2(const uint8_t* in, uint32_t* out, int count) {
    int x = 0;
    for (; count - x >= 35; x += 32, in += 96) {
        WidenEight(in, out + x);
        WidenEight(in + 24, out + x + 8);
        WidenEight(in + 48, out + x + 16);
        WidenEight(in + 72, out + x + 24);
    }
    for (; count - x >= 11; x += 8, in += 24) WidenEight(in, out + x);
    WidenScalar(in, out + x, count - x);
}

// Sixteen pixels per step: a masked load of their 48 bytes (nothing read past them), one byte
// permute across the whole register spreads each triple over four bytes.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void WidenAvx512(const uint8_t* in, uint32_t* out,
                                                                        int count) {
    alignas(64) static constexpr uint8_t kSpread[64] = {
        0,  1,  2,  0,  3,  4,  5,  0,  6,  7,  8,  0,  9,  10, 11, 0,  12, 13, 14, 0,  15, 16,
        17, 0,  18, 19, 20, 0,  21, 22, 23, 0,  24, 25, 26, 0,  27, 28, 29, 0,  30, 31, 32, 0,
        33, 34, 35, 0,  36, 37, 38, 0,  39, 40, 41, 0,  42, 43, 44, 0,  45, 46, 47, 0};
    const __m512i spread = _mm512_load_si512(kSpread);
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
    int x = 0;
    for (; count - x >= 16; x += 16, in += 48) {
        const __m512i bytes = _mm512_maskz_loadu_epi8((1ull << 48) - 1, in);
        _mm512_storeu_si512(out + x, _mm512_mask_permutexvar_epi8(opaque, kColourBytes, spread, bytes));
    }
    WidenScalar(in, out + x, count - x);
}

#endif

// The paths this processor can run, fastest first; the scalar one always.
std::vector<RowWidenPath> SupportedPaths() {
    std::vector<RowWidenPath> paths;
#if CORV_WIDEN_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw"))
        paths.push_back({"avx512vbmi", WidenAvx512});
    if (__builtin_cpu_supports("avx2")) paths.push_back({"avx2", WidenAvx2});
#endif
    paths.push_back({"scalar", WidenScalar});
    return paths;
}

}  // namespace

const std::vector<RowWidenPath>& RowWidenPaths() {
    static const std::vector<RowWidenPath> paths = SupportedPaths();
    return paths;
}

void WidenRow24(const uint8_t* in, uint32_t* out, int count) {
    static const RowWidenPath::Function widen = RowWidenPaths().front().widen;
    widen(in, out, count);
}

}  // namespace Corv::Platform
