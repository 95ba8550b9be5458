#include "platform/gdiplus/raster/SideCoverage.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/SpanBlender.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Corv::Platform {

namespace {

// A side that moves less than this across a row is taken as upright: its pixels then err by at
// most this much.
constexpr float kLeastShift = 1e-6f;

// Full runs shorter than this are blended as edge pixels.
constexpr int kShortRun = 8;

// The part of a pixel left of a side that crosses the row at u0 from the pixel's left edge at one
// end and at u0 + shift at the other: the mean of clamp(u, 0, 1) over u spread evenly on
// [u0, u0 + shift]. Summed as the shares of that range left of the pixel (f0: none of the pixel),
// right of it (f1: all of it) and within it (mean: the mid-point of its clamped ends), which stays
// exact as the shift goes to zero, where a difference of integrals would lose it.
inline float LeftOfSide(float u0, float shift, float inv) {
    const float u1 = u0 + shift;
    const float f0 = std::clamp(-u0 * inv, 0.0f, 1.0f), f1 = std::clamp((u1 - 1) * inv, 0.0f, 1.0f);
    const float a = std::clamp(u0, 0.0f, 1.0f), b = std::clamp(u1, 0.0f, 1.0f);
    return (1 - f0 - f1) * (a + b) * 0.5f + f1;
}

#if defined(__SSE2__)
inline __m128 LeftOfSide4(__m128 u0, __m128 shift, __m128 inv) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
    const auto unit = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, zero), one); };
    const __m128 u1 = _mm_add_ps(u0, shift);
    const __m128 f0 = unit(_mm_mul_ps(_mm_sub_ps(zero, u0), inv));
    const __m128 f1 = unit(_mm_mul_ps(_mm_sub_ps(u1, one), inv));
    const __m128 mean = _mm_mul_ps(_mm_add_ps(unit(u0), unit(u1)), _mm_set1_ps(0.5f));
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_sub_ps(one, f0), f1), mean), f1);
}
#endif

// Which sides can cross a stretch of pixels: both, or only the left one (the right lies beyond
// the stretch) or only the right one.
enum class Sides { Both, Left, Right };

// Coverage of n pixels whose first has the left side at leftU and the right at rightU from its
// left edge, into out[0..n), which may be written up to three past n.
template <Sides kSides>
void Coverage(float leftU, float rightU, float shift, int n, float* out) {
    const float inv = 1 / std::max(shift, kLeastShift);
    int k = 0;
#if defined(__SSE2__)
    const __m128 step = _mm_set_ps(3, 2, 1, 0), shift4 = _mm_set1_ps(shift), inv4 = _mm_set1_ps(inv);
    for (; k < n; k += 4) {
        const __m128 at = _mm_add_ps(_mm_set1_ps(static_cast<float>(k)), step);
        __m128 c;
        if constexpr (kSides == Sides::Left)
            c = _mm_sub_ps(_mm_set1_ps(1), LeftOfSide4(_mm_sub_ps(_mm_set1_ps(leftU), at), shift4, inv4));
        else if constexpr (kSides == Sides::Right)
            c = LeftOfSide4(_mm_sub_ps(_mm_set1_ps(rightU), at), shift4, inv4);
        else
            c = _mm_sub_ps(LeftOfSide4(_mm_sub_ps(_mm_set1_ps(rightU), at), shift4, inv4),
                           LeftOfSide4(_mm_sub_ps(_mm_set1_ps(leftU), at), shift4, inv4));
        _mm_storeu_ps(out + k, c);
    }
#endif
    for (; k < n; ++k) {
        const float at = static_cast<float>(k);
        const float leftOf = kSides == Sides::Right ? 0 : LeftOfSide(leftU - at, shift, inv);
        const float rightOf = kSides == Sides::Left ? 1 : LeftOfSide(rightU - at, shift, inv);
        out[k] = rightOf - leftOf;
    }
}

}  // namespace

void BlendBetweenSides(CSpanBlender& blender, int left, int width, double leftTop, double rightTop,
                       double shift, float* coverage) {
    // Each side's nearest x in the row; it reaches `spread` further.
    const double leftLo = leftTop + std::min(shift, 0.0), rightLo = rightTop + std::min(shift, 0.0);
    const double spread = std::fabs(shift);
    const auto column = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, double(width))); };
    const int edgeLo = column(std::floor(leftLo)), fullLo = column(std::ceil(leftLo + spread));
    const int fullHi = column(std::floor(rightLo)), edgeHi = column(std::ceil(rightLo + spread));
    // Positions relative to each stretch's first pixel, so that single precision holds there.
    const auto pixels = [&]<Sides kSides>(int from, int to) {
        if (to <= from) return;
        Coverage<kSides>(static_cast<float>(leftLo - from), static_cast<float>(rightLo - from),
                         static_cast<float>(spread), to - from, coverage + from);
        blender.Cells(left + from, to - from, coverage + from);
    };
    // A short full run costs less blended with the edges in one stretch (its coverage comes out
    // as exactly 1) than filled on its own.
    if (fullHi - fullLo < kShortRun) return pixels.template operator()<Sides::Both>(edgeLo, edgeHi);
    pixels.template operator()<Sides::Left>(edgeLo, fullLo);
    blender.Run(left + fullLo, left + fullHi, 1);
    pixels.template operator()<Sides::Right>(fullHi, edgeHi);
}

}  // namespace Corv::Platform
