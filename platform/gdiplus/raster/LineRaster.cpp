#include "platform/gdiplus/raster/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdiplus/raster/BoundaryPieces.h"
#include "platform/gdiplus/raster/BoxRaster.h"
#include "platform/gdiplus/raster/SideCoverage.h"
#include "platform/gdiplus/raster/SpanBlender.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Corv::Platform {

namespace {

// Below this, a direction's component counts as zero: the line runs along the other axis.
constexpr double kAlongAxis = 1e-12;

// The x-range [lo + slope * dy, hi + slope * dy] of a band of the plane at height dy from the
// line's start, for dy within [dyLo, dyHi].
struct Slab {
    double slope = 0, lo = -HUGE_VAL, hi = HUGE_VAL;
    double dyLo = -HUGE_VAL, dyHi = HUGE_VAL;
};

// The points whose projection on the unit vector (cx, cy) lies in [lo, hi]: c . (x, dy) in
// [lo, hi], as x-ranges by height.
Slab SlabOf(double cx, double cy, double lo, double hi) {
    Slab s;
    if (std::fabs(cx) < kAlongAxis) {
        // A horizontal band: cy * dy in [lo, hi].
        s.dyLo = cy > 0 ? lo / cy : hi / cy;
        s.dyHi = cy > 0 ? hi / cy : lo / cy;
        return s;
    }
    s.slope = -cy / cx;
    s.lo = (cx > 0 ? lo : hi) / cx;
    s.hi = (cx > 0 ? hi : lo) / cx;
    return s;
}

// A round-capped line's outline: the body (the segment widened by the pen, the points in both
// slabs) and a disc at each end.
struct CLineShape {
    CLineShape(double x0, double y0, double x1, double y1, double half)
        : x0(x0), y0(y0), x1(x1), y1(y1), half(half) {
        const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
        const double ux = dx / length, uy = dy / length;
        along = SlabOf(ux, uy, 0, length);
        across = SlabOf(-uy, ux, -half, half);
        top = std::min(y0, y1) - half;
        bottom = std::max(y0, y1) + half;
        FindSidesBand();
    }

    // Heights where a row's cut through the line ends on its two long sides alone, the ends (and
    // round caps, which lie within the sides) falling outside it: [sidesTop, sidesBottom], empty
    // for a line along a row.
    void FindSidesBand() {
        sidesTop = HUGE_VAL, sidesBottom = -HUGE_VAL;
        if (across.dyLo != -HUGE_VAL) return;
        if (along.dyLo != -HUGE_VAL) {
            sidesTop = y0 + along.dyLo, sidesBottom = y0 + along.dyHi;
            return;
        }
        // The along-slab's bounds stay outside the across-slab's: two linear conditions in the
        // height, whose slopes differ (the slabs are perpendicular).
        const double k = across.slope - along.slope;
        const double loFrom = (along.lo - across.lo) / k, hiTo = (along.hi - across.hi) / k;
        const double from = k > 0 ? loFrom : hiTo, to = k > 0 ? hiTo : loFrom;
        if (std::isfinite(from) && std::isfinite(to)) sidesTop = y0 + from, sidesBottom = y0 + to;
    }

    double x0, y0, x1, y1, half;
    Slab along, across;
    double top, bottom;
    double sidesTop, sidesBottom;
};

// A flat- or square-capped line's outline, a turned rectangle, as its left and right boundaries
// from its top corner to its bottom one: an end's edge, a long side and the other end's edge.
// Either end's edge may be empty on a boundary (its heights then hold nothing).
struct CLineOutline {
    CLineOutline(double x0, double y0, double x1, double y1, double half, bool square, double clipLeft) {
        // From the upper end to the lower one.
        if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
        const double length = std::hypot(x1 - x0, y1 - y0);
        const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
        if (square) x0 -= ux * half, y0 -= uy * half, x1 += ux * half, y1 += uy * half;
        x0 -= clipLeft, x1 -= clipLeft;
        // Half the pen across, towards the left side (nx <= 0 since uy >= 0). Each end is the
        // edge between end + n and end - n; its upper corner starts the boundary on whose side
        // the lower one lies.
        const double nx = -uy * half, ny = ux * half;
        const auto edge = [](double fromX, double fromY, double toX, double toY) {
            return CBoundaryPiece{fromY, toY, fromX, toX};
        };
        left[0] = edge(x0 - nx, y0 - ny, x0 + nx, y0 + ny);
        right[0] = edge(x0 + nx, y0 + ny, x0 - nx, y0 - ny);
        left[1] = edge(x0 + nx, y0 + ny, x1 + nx, y1 + ny);
        right[1] = edge(x0 - nx, y0 - ny, x1 - nx, y1 - ny);
        left[2] = edge(x1 + nx, y1 + ny, x1 - nx, y1 - ny);
        right[2] = edge(x1 - nx, y1 - ny, x1 + nx, y1 + ny);
        top = y0 - std::fabs(ny), bottom = y1 + std::fabs(ny);
        sidesTop = std::max(left[1].y0, right[1].y0);
        sidesBottom = std::min(left[1].y1, right[1].y1);
    }

    CBoundaryPiece left[3], right[3];
    double top, bottom;
    // Heights where both boundaries are the long sides.
    double sidesTop, sidesBottom;
};

constexpr int kMaxSamples = 32;

// Sub-scanlines per row. A nearly horizontal edge crosses a column within one sub-scanline's
// height, where sampling errs by up to half a sub-scanline: a shallow line's sides take twice as
// many.
int SubScanlines(double dx, double dy) {
    const bool shallowSides = dy != 0 && std::fabs(dy) < 0.25 * std::fabs(dx);
    return shallowSides ? kMaxSamples : kMaxSamples / 2;
}

// The shape's x-range on each sub-scanline of one row, relative to the clip's left side and
// within [0, width]: lo[i] < hi[i], or both 0 where the sub-scanline misses the shape.
struct CRowSamples {
    alignas(16) float lo[kMaxSamples];
    alignas(16) float hi[kMaxSamples];
    int count = 0;     // sub-scanlines (a multiple of 4)
    int hits = 0;      // of which meet the shape
    float weight = 0;  // each one's share of the pixel's area
    float loMin = 0, loMax = 0, hiMin = 0, hiMax = 0;
};

// The linear pieces of the range at height t below the first sub-scanline: value + t * slope,
// in float relative to the clip (computed in double first, so far-off lines keep their precision
// where they cross the clip).
struct RowLinear {
    float value, slope;
};

RowLinear AtRow(double base, double slope, double dyFirst, double step, double left) {
    return {static_cast<float>(base + slope * dyFirst - left), static_cast<float>(slope * step)};
}

// Fills `s` for the row whose sub-scanlines start at `first` (the first one's height) `step`
// apart.
void SampleRow(const CLineShape& shape, double first, double step, int count, double left, float width,
               CRowSamples& s) {
    s.count = count;
    s.weight = static_cast<float>(step);
    const double dy = first - shape.y0;
    const RowLinear alongLo = AtRow(shape.x0 + shape.along.lo, shape.along.slope, dy, step, left);
    const RowLinear alongHi = AtRow(shape.x0 + shape.along.hi, shape.along.slope, dy, step, left);
    const RowLinear acrossLo = AtRow(shape.x0 + shape.across.lo, shape.across.slope, dy, step, left);
    const RowLinear acrossHi = AtRow(shape.x0 + shape.across.hi, shape.across.slope, dy, step, left);
    // The body's horizontal bands (a line along an axis), in sub-scanline steps from the first.
    const double bandLo = std::max(shape.along.dyLo, shape.across.dyLo) - dy;
    const double bandHi = std::min(shape.along.dyHi, shape.across.dyHi) - dy;
    const float bodyFrom = static_cast<float>(std::clamp(bandLo / step, -1.0, kMaxSamples + 1.0));
    const float bodyTo = static_cast<float>(std::clamp(bandHi / step, -1.0, kMaxSamples + 1.0));
    // Each disc's (half - d) and (half + d), d the height from its centre: their product is the
    // squared half chord, without the cancellation of half^2 - d^2 for wide pens.
    const double h = shape.half;
    const double d0 = first - shape.y0, d1 = first - shape.y1;
    const float below0 = static_cast<float>(h - d0), above0 = static_cast<float>(h + d0);
    const float below1 = static_cast<float>(h - d1), above1 = static_cast<float>(h + d1);
    const float sub = static_cast<float>(step);
    const float c0 = static_cast<float>(shape.x0 - left), c1 = static_cast<float>(shape.x1 - left);
#if defined(__SSE2__)
    // Set bits of four-bit masks (the instruction counting them is not assumed).
    static constexpr int kBitsSet[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    const __m128 inf = _mm_set1_ps(HUGE_VALF), minusInf = _mm_set1_ps(-HUGE_VALF), zero = _mm_setzero_ps();
    const __m128 right = _mm_set1_ps(width);
    const auto select = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    const auto line = [](const RowLinear& l, __m128 t) {
        return _mm_add_ps(_mm_set1_ps(l.value), _mm_mul_ps(t, _mm_set1_ps(l.slope)));
    };
    __m128 loMin = inf, loMax = minusInf, hiMin = inf, hiMax = minusInf;
    int hits = 0;
    for (int i = 0; i < count; i += 4) {
        const __m128 t = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), _mm_set_ps(3, 2, 1, 0));
        __m128 lo = _mm_max_ps(line(alongLo, t), line(acrossLo, t));
        __m128 hi = _mm_min_ps(line(alongHi, t), line(acrossHi, t));
        const __m128 body = _mm_and_ps(
            _mm_and_ps(_mm_cmpge_ps(t, _mm_set1_ps(bodyFrom)), _mm_cmple_ps(t, _mm_set1_ps(bodyTo))),
            _mm_cmple_ps(lo, hi));
        lo = select(body, lo, inf);
        hi = select(body, hi, minusInf);
        const __m128 down = _mm_mul_ps(t, _mm_set1_ps(sub));
        const auto disc = [&](float below, float above, float centre) {
            const __m128 w2 =
                _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(below), down), _mm_add_ps(_mm_set1_ps(above), down));
            const __m128 in = _mm_cmpgt_ps(w2, zero);
            const __m128 w = _mm_sqrt_ps(_mm_max_ps(w2, zero));
            lo = _mm_min_ps(lo, select(in, _mm_sub_ps(_mm_set1_ps(centre), w), inf));
            hi = _mm_max_ps(hi, select(in, _mm_add_ps(_mm_set1_ps(centre), w), minusInf));
        };
        disc(below0, above0, c0);
        disc(below1, above1, c1);
        lo = _mm_max_ps(lo, zero);
        hi = _mm_min_ps(hi, right);
        const __m128 hit = _mm_cmpgt_ps(hi, lo);
        _mm_store_ps(s.lo + i, _mm_and_ps(hit, lo));
        _mm_store_ps(s.hi + i, _mm_and_ps(hit, hi));
        hits += kBitsSet[_mm_movemask_ps(hit)];
        loMin = _mm_min_ps(loMin, select(hit, lo, inf));
        loMax = _mm_max_ps(loMax, select(hit, lo, minusInf));
        hiMin = _mm_min_ps(hiMin, select(hit, hi, inf));
        hiMax = _mm_max_ps(hiMax, select(hit, hi, minusInf));
    }
    const auto reduce = [](__m128 v, auto op) {
        alignas(16) float f[4];
        _mm_store_ps(f, v);
        return op(op(f[0], f[1]), op(f[2], f[3]));
    };
    const auto less = [](float p, float q) { return std::min(p, q); };
    const auto more = [](float p, float q) { return std::max(p, q); };
    s.hits = hits;
    s.loMin = reduce(loMin, less), s.loMax = reduce(loMax, more);
    s.hiMin = reduce(hiMin, less), s.hiMax = reduce(hiMax, more);
#else
    float loMin = HUGE_VALF, loMax = -HUGE_VALF, hiMin = HUGE_VALF, hiMax = -HUGE_VALF;
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i);
        float lo = HUGE_VALF, hi = -HUGE_VALF;
        if (t >= bodyFrom && t <= bodyTo) {
            const float bodyLo =
                std::max(alongLo.value + t * alongLo.slope, acrossLo.value + t * acrossLo.slope);
            const float bodyHi =
                std::min(alongHi.value + t * alongHi.slope, acrossHi.value + t * acrossHi.slope);
            if (bodyLo <= bodyHi) lo = bodyLo, hi = bodyHi;
        }
        const float down = t * sub;
        const float w0 = (below0 - down) * (above0 + down), w1 = (below1 - down) * (above1 + down);
        if (w0 > 0) {
            const float w = std::sqrt(w0);
            lo = std::min(lo, c0 - w);
            hi = std::max(hi, c0 + w);
        }
        if (w1 > 0) {
            const float w = std::sqrt(w1);
            lo = std::min(lo, c1 - w);
            hi = std::max(hi, c1 + w);
        }
        lo = std::max(lo, 0.0f);
        hi = std::min(hi, width);
        if (!(hi > lo)) {
            s.lo[i] = s.hi[i] = 0;
            continue;
        }
        s.lo[i] = lo;
        s.hi[i] = hi;
        ++hits;
        loMin = std::min(loMin, lo);
        loMax = std::max(loMax, lo);
        hiMin = std::min(hiMin, hi);
        hiMax = std::max(hiMax, hi);
    }
    s.hits = hits;
    s.loMin = loMin, s.loMax = loMax, s.hiMin = hiMin, s.hiMax = hiMax;
#endif
}

// Which ends of the samples' ranges can fall in a stretch of pixels: both, or only the left ends
// (every range reaches past the stretch on the right) or only the right ends.
enum class Ends { Both, Left, Right };

// The coverage of pixels [from, to) (clip-relative) by the row's samples, into out[from..], which
// may be written up to three past `to`. A sample that missed the shape holds [0, 0], which covers
// nothing of any pixel.
template <Ends kEnds>
void PixelCoverage(const CRowSamples& s, int from, int to, float* out) {
    int x = from;
    // With one end in the stretch, a range covers 1 - clamp(lo - x) or clamp(hi - x) of pixel x.
    const float base = kEnds == Ends::Left ? static_cast<float>(s.hits) : 0.0f;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), weight = _mm_set1_ps(s.weight);
    for (; x < to; x += 4) {
        const __m128 left = _mm_add_ps(_mm_set1_ps(static_cast<float>(x)), _mm_set_ps(3, 2, 1, 0));
        const __m128 right = _mm_add_ps(left, one);
        __m128 sum = zero;
        for (int i = 0; i < s.count; ++i) {
            __m128 part;
            if constexpr (kEnds == Ends::Both)
                part = _mm_max_ps(_mm_sub_ps(_mm_min_ps(_mm_set1_ps(s.hi[i]), right),
                                             _mm_max_ps(_mm_set1_ps(s.lo[i]), left)),
                                  zero);
            else
                part = _mm_min_ps(
                    _mm_max_ps(_mm_sub_ps(_mm_set1_ps(kEnds == Ends::Left ? s.lo[i] : s.hi[i]), left), zero),
                    one);
            sum = _mm_add_ps(sum, part);
        }
        if constexpr (kEnds == Ends::Left) sum = _mm_sub_ps(_mm_set1_ps(base), sum);
        _mm_storeu_ps(out + x, _mm_mul_ps(sum, weight));
    }
#endif
    for (; x < to; ++x) {
        const float left = static_cast<float>(x), right = left + 1;
        float sum = 0;
        for (int i = 0; i < s.count; ++i) {
            if constexpr (kEnds == Ends::Both)
                sum += std::max(0.0f, std::min(s.hi[i], right) - std::max(s.lo[i], left));
            else
                sum += std::clamp((kEnds == Ends::Left ? s.lo[i] : s.hi[i]) - left, 0.0f, 1.0f);
        }
        if constexpr (kEnds == Ends::Left) sum = base - sum;
        out[x] = sum * s.weight;
    }
}

// Blends a sampled row: the columns where sub-scanlines end pixel by pixel, the run between them
// (inside every sub-scanline that meets the shape) as one constant.
void BlendRow(const CRowSamples& s, CSpanBlender& blender, int left, int width, float* coverage) {
    const int edgeLo = static_cast<int>(s.loMin), fullLo = static_cast<int>(std::ceil(s.loMax));
    const int fullHi = static_cast<int>(s.hiMin),
              edgeHi = std::min(width, static_cast<int>(std::ceil(s.hiMax)));
    const auto pixels = [&](int from, int to, auto work) {
        if (to <= from) return;
        work(s, from, to, coverage);
        blender.Cells(left + from, to - from, coverage + from);
    };
    if (fullLo >= fullHi) return pixels(edgeLo, edgeHi, PixelCoverage<Ends::Both>);
    pixels(edgeLo, fullLo, PixelCoverage<Ends::Left>);
    blender.Run(left + fullLo, left + fullHi, static_cast<float>(s.hits) * s.weight);
    pixels(fullHi, edgeHi, PixelCoverage<Ends::Right>);
}

}  // namespace

namespace {

// A line with round caps, the rows its ends reach sampled.
void StrokeRound(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0, double x1,
                 double y1, double half, float* coverage) {
    const CRasterClip& clip = target.clip;
    const CLineShape shape(x0, y0, x1, y1, half);
    const int top = static_cast<int>(std::max<double>(clip.top, std::floor(shape.top)));
    const int bottom = static_cast<int>(std::min<double>(clip.bottom, std::ceil(shape.bottom)));
    const int width = clip.right - clip.left;
    const int samples = SubScanlines(x1 - x0, y1 - y0);
    CRowSamples row;
    for (int y = top; y < bottom; ++y) {
        if (y >= shape.sidesTop && y + 1 <= shape.sidesBottom) {
            const double fromStart = y - y0, base = x0 - clip.left;
            blender.SetRow(y);
            BlendBetweenSides(
                blender, clip.left, width, base + shape.across.lo + shape.across.slope * fromStart,
                base + shape.across.hi + shape.across.slope * fromStart, shape.across.slope, coverage);
            continue;
        }
        // The samples spread over the part of the row the shape reaches: a flat top or bottom
        // edge is then met exactly.
        const double from = std::max<double>(y, shape.top), to = std::min<double>(y + 1, shape.bottom);
        const double step = (to - from) / samples;
        SampleRow(shape, from + step / 2, step, samples, clip.left, static_cast<float>(width), row);
        if (row.hits == 0) continue;
        blender.SetRow(y);
        BlendRow(row, blender, clip.left, width, coverage);
    }
}

// A slanted line with flat or square caps: a turned rectangle, every row in closed form.
void StrokeCornered(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0, double x1,
                    double y1, double half, bool square, float* coverage) {
    const CRasterClip& clip = target.clip;
    const CLineOutline outline(x0, y0, x1, y1, half, square, clip.left);
    const int top = static_cast<int>(std::max<double>(clip.top, std::floor(outline.top)));
    const int bottom = static_cast<int>(std::min<double>(clip.bottom, std::ceil(outline.bottom)));
    const int width = clip.right - clip.left;
    const CBoundaryPiece &leftSide = outline.left[1], &rightSide = outline.right[1];
    CBoundaryRow row;
    for (int y = top; y < bottom; ++y) {
        blender.SetRow(y);
        if (y >= outline.sidesTop && y + 1 <= outline.sidesBottom) {
            // Both sides run the same way: x at the row's top, and the shift over the row.
            const double shift = (leftSide.x1 - leftSide.x0) / (leftSide.y1 - leftSide.y0);
            BlendBetweenSides(blender, clip.left, width, leftSide.x0 + shift * (y - leftSide.y0),
                              rightSide.x0 + shift * (y - rightSide.y0), shift, coverage);
            continue;
        }
        row.Begin(y, width);
        for (const CBoundaryPiece& p : outline.left) row.AddLeft(p);
        for (const CBoundaryPiece& p : outline.right) row.AddRight(p);
        row.Blend(blender, clip.left, coverage);
    }
}

}  // namespace

void CLineRaster::Stroke(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0, double x1,
                         double y1, double penWidth, Cap cap) {
    const double half = penWidth / 2;
    const double dx = x1 - x0, dy = y1 - y0;
    if (!(half > 0) || (dx == 0 && dy == 0) || target.clip.Empty()) return;
    if (cap != Cap::Round && (dx == 0 || dy == 0)) {
        // Along an axis the body is a box.
        const double e = cap == Cap::Square ? half : 0;
        const CRasterBox box =
            dy == 0 ? CRasterBox{std::min(x0, x1) - e, y0 - half, std::max(x0, x1) + e, y0 + half}
                    : CRasterBox{x0 - half, std::min(y0, y1) - e, x0 + half, std::max(y0, y1) + e};
        return FillBoxes(target, blender, box, nullptr);
    }
    // Groups of four pixels may reach three past the clip.
    const size_t width = static_cast<size_t>(target.clip.right - target.clip.left);
    if (m_coverage.size() < width + 4) m_coverage.resize(width + 4);
    if (cap == Cap::Round) return StrokeRound(target, blender, x0, y0, x1, y1, half, m_coverage.data());
    StrokeCornered(target, blender, x0, y0, x1, y1, half, cap == Cap::Square, m_coverage.data());
}

}  // namespace Corv::Platform
