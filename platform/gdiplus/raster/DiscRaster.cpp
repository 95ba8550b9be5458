#include "platform/gdiplus/raster/DiscRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/SpanBlender.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corv::Platform {

namespace {

// Columns [lo, hi) of a row.
struct Columns {
    int lo = 0, hi = 0;
    bool Holds(int x) const { return x >= lo && x < hi; }
};

int Floor(double v) {
    return static_cast<int>(std::floor(v));
}
int Ceil(double v) {
    return static_cast<int>(std::ceil(v));
}

// The part of the unit square centred on the origin with p . (a, b) <= t, for a >= b >= 0 and
// a^2 + b^2 = 1, less the sliver between that line and a circle touching it from the inside (the
// integral of s^2 * bend / 2 along the line's chord through the square; bend = 1 / radius).
double SquareUnderArc(double t, double a, double b, double bend) {
    const double reach = (a + b) / 2;
    if (t >= reach) return 1;
    if (t <= -reach) return 0;
    const double invA = 1 / a;
    double area;
    if (std::fabs(t) <= (a - b) / 2) {
        area = 0.5 + t * invA;
    } else {
        const double corner = reach - std::fabs(t);
        const double cut = corner * corner / (2 * a * b);
        area = t > 0 ? 1 - cut : cut;
    }
    // The chord: points t (a, b) + s (-b, a) inside the square.
    double s0 = (-0.5 - t * b) * invA, s1 = (0.5 - t * b) * invA;
    if (b > 1e-12) {
        const double invB = 1 / b;
        s0 = std::max(s0, (t * a - 0.5) * invB);
        s1 = std::min(s1, (t * a + 0.5) * invB);
    }
    if (s1 > s0) area -= (s1 * s1 * s1 - s0 * s0 * s0) * bend * (1.0 / 6);
    return std::clamp(area, 0.0, 1.0);
}

// Coverage of the pixel whose centre is (ex, ey) from the centre by the disc of radius r.
double DiscArea(double ex, double ey, double r, double bend) {
    const double d2 = ex * ex + ey * ey;
    if (d2 == 0) return SquareUnderArc(r, 1, 0, bend);
    const double inv = 1 / std::sqrt(d2);
    const double nx = std::fabs(ex) * inv, ny = std::fabs(ey) * inv;
    return SquareUnderArc(r - d2 * inv, std::max(nx, ny), std::min(nx, ny), bend);
}

// From this radius on the bend's term is below 1/64 of a pixel and left out, and pixels are done
// four at a time in single precision (up to kWideRadius, where that precision still holds).
constexpr double kFlatRadius = 8;
constexpr double kWideRadius = 4096;

// The same area without the bend, without branches: the square's part under the line, as the
// second differences of max(u, 0)^2 across its projection (u from the far corner).
#if defined(__SSE2__)
inline __m128 SquareUnderLine(__m128 t, __m128 a, __m128 b) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 u = _mm_add_ps(t, _mm_mul_ps(_mm_add_ps(a, b), _mm_set1_ps(0.5f)));
    const auto sq = [&](__m128 v) {
        v = _mm_max_ps(v, zero);
        return _mm_mul_ps(v, v);
    };
    const __m128 sum = _mm_add_ps(_mm_sub_ps(sq(u), sq(_mm_sub_ps(u, b))),
                                  _mm_sub_ps(sq(_mm_sub_ps(u, _mm_add_ps(a, b))), sq(_mm_sub_ps(u, a))));
    const __m128 area = _mm_div_ps(sum, _mm_mul_ps(_mm_set1_ps(2), _mm_mul_ps(a, b)));
    return _mm_min_ps(_mm_max_ps(area, zero), _mm_set1_ps(1));
}
#endif

// Coverage by the disc of radius r of `count` pixels of a row, the first centred (ex, ey) from
// the centre; r at least kFlatRadius, below kWideRadius.
void RowAreas(float ex, float ey, float r, int count, float* out) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 ey2 = _mm_set1_ps(ey * ey), ay = _mm_set1_ps(std::fabs(ey)), radius = _mm_set1_ps(r);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), least = _mm_set1_ps(1e-3f);
    __m128 x = _mm_add_ps(_mm_set1_ps(ex), _mm_set_ps(3, 2, 1, 0));
    for (; i + 4 <= count; i += 4) {
        const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), ey2));
        const __m128 inv = _mm_div_ps(_mm_set1_ps(1), _mm_max_ps(d, _mm_set1_ps(1e-6f)));
        const __m128 nx = _mm_mul_ps(_mm_and_ps(x, absMask), inv), ny = _mm_mul_ps(ay, inv);
        const __m128 a = _mm_max_ps(nx, ny), b = _mm_max_ps(_mm_min_ps(nx, ny), least);
        _mm_storeu_ps(out + i, SquareUnderLine(_mm_sub_ps(radius, d), a, b));
        x = _mm_add_ps(x, _mm_set1_ps(4));
    }
#endif
    for (; i < count; ++i) {
        const float x = ex + i, d = std::sqrt(x * x + ey * ey), inv = 1 / std::max(d, 1e-6f);
        const float nx = std::fabs(x) * inv, ny = std::fabs(ey) * inv;
        const float a = std::max(nx, ny), b = std::max(std::min(nx, ny), 1e-3f);
        const float u = r - d + (a + b) / 2;
        const auto sq = [](float v) { return v > 0 ? v * v : 0.0f; };
        const float area = (sq(u) - sq(u - b) - sq(u - a) + sq(u - a - b)) / (2 * a * b);
        out[i] = std::clamp(area, 0.0f, 1.0f);
    }
}

// The columns the disc touches in a row, and those it covers wholly, within [left, right).
void RowColumns(double cx, double r, double nearY, double farY, int left, int right, Columns* touched,
                Columns* full) {
    *touched = *full = Columns{left, left};
    if (nearY >= r) return;
    const double reach = std::sqrt(r * r - nearY * nearY);
    touched->lo = std::clamp(Floor(cx - reach), left, right);
    touched->hi = std::clamp(Ceil(cx + reach), left, right);
    if (farY >= r) return;
    // Wholly covered when both far corners are inside.
    const double inner = std::sqrt(r * r - farY * farY);
    full->lo = std::clamp(Ceil(cx - inner), left, right);
    full->hi = std::max(full->lo, std::clamp(Floor(cx + inner), left, right));
}

// Pixels [from, to) of the row ey from the centre: covered wholly by the outer disc or not, less
// the inner disc when it has a radius.
void PixelAreas(CSpanBlender& blender, int from, int to, double ey, double cx, double outer, bool covered,
                double inner) {
    constexpr int kChunk = 64;
    float outerArea[kChunk], innerArea[kChunk];
    const bool wide = outer >= kFlatRadius && outer < kWideRadius && (inner == 0 || inner >= kFlatRadius);
    for (int x0 = from; x0 < to; x0 += kChunk) {
        const int n = std::min(kChunk, to - x0);
        const double ex = x0 + 0.5 - cx;
        for (int i = 0; i < n; ++i) outerArea[i] = innerArea[i] = 0;
        if (covered) {
            for (int i = 0; i < n; ++i) outerArea[i] = 1;
        } else if (wide) {
            RowAreas(static_cast<float>(ex), static_cast<float>(ey), static_cast<float>(outer), n, outerArea);
        } else {
            for (int i = 0; i < n; ++i) outerArea[i] = static_cast<float>(DiscArea(ex + i, ey, outer, 1 / outer));
        }
        if (inner > 0) {
            if (wide)
                RowAreas(static_cast<float>(ex), static_cast<float>(ey), static_cast<float>(inner), n, innerArea);
            else
                for (int i = 0; i < n; ++i) innerArea[i] = static_cast<float>(DiscArea(ex + i, ey, inner, 1 / inner));
        }
        for (int i = 0; i < n; ++i) blender.Cell(x0 + i, outerArea[i] - innerArea[i]);
    }
}

}  // namespace

void FillDisc(const CRasterTarget& target, CSpanBlender& blender, double cx, double cy, double outer,
              double inner) {
    const CRasterClip& clip = target.clip;
    const int top = std::max(clip.top, Floor(cy - outer)), bottom = std::min(clip.bottom, Ceil(cy + outer));
    for (int y = top; y < bottom; ++y) {
        const double ey = y + 0.5 - cy;
        const double nearY = std::max(0.0, std::fabs(ey) - 0.5), farY = std::fabs(ey) + 0.5;
        Columns outerTouched, outerFull, innerTouched, innerFull;
        RowColumns(cx, outer, nearY, farY, clip.left, clip.right, &outerTouched, &outerFull);
        if (outerTouched.hi <= outerTouched.lo) continue;
        if (inner > 0) RowColumns(cx, inner, nearY, farY, clip.left, clip.right, &innerTouched, &innerFull);
        blender.SetRow(y);
        // The row in stretches between the ranges' ends, each wholly in one kind of pixel.
        int ends[8] = {outerTouched.lo, outerTouched.hi, outerFull.lo,  outerFull.hi,
                       innerTouched.lo, innerTouched.hi, innerFull.lo, innerFull.hi};
        std::sort(ends, ends + 8);
        for (int k = 0; k + 1 < 8; ++k) {
            const int from = std::max(ends[k], outerTouched.lo), to = std::min(ends[k + 1], outerTouched.hi);
            if (to <= from || innerFull.Holds(from)) continue;
            const bool covered = outerFull.Holds(from), holed = innerTouched.Holds(from);
            if (covered && !holed) {
                blender.Run(from, to, 1);
                continue;
            }
            PixelAreas(blender, from, to, ey, cx, outer, covered, holed ? inner : 0);
        }
    }
}

}  // namespace Corv::Platform
