#include "platform/gdiplus/raster/DiscRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gdiplus/raster/SpanBlender.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corv::Platform {

namespace {

int Floor(double v) {
    return static_cast<int>(std::floor(v));
}
int Ceil(double v) {
    return static_cast<int>(std::ceil(v));
}

// Floor and ceiling of v clamped to [lo, hi], by truncation (v is finite).
int FloorIn(double v, int lo, int hi) {
    v = std::clamp(v, static_cast<double>(lo), static_cast<double>(hi));
    const int i = static_cast<int>(v);
    return i - (v < i);
}
int CeilIn(double v, int lo, int hi) {
    v = std::clamp(v, static_cast<double>(lo), static_cast<double>(hi));
    const int i = static_cast<int>(v);
    return i + (v > i);
}

// The columns a disc touches in one row, [touchedLo, touchedHi), and those it covers wholly,
// [fullLo, fullHi) (empty when fullLo == fullHi), all within the clip's columns.
struct RowReach {
    int touchedLo = 0, touchedHi = 0, fullLo = 0, fullHi = 0;

    bool Full(int x) const { return x >= fullLo && x < fullHi; }
};

// The half chords of a circle along the rows' boundaries, each worked out once for the two rows
// it bounds: -1 where the boundary misses the circle.
class CChords {
public:
    CChords(double cy, double r) : m_cy(cy), m_r2(r * r) {}

    // Row y's columns within [left, right), the circle's centre at cx.
    RowReach Reach(int y, double cx, int left, int right) {
        const double upper = At(y), lower = At(y + 1);
        // The longest chord is the diameter when the centre's height lies within the row.
        const double longest = y <= m_cy && m_cy <= y + 1 ? std::sqrt(m_r2) : std::max(upper, lower);
        const double shortest = std::min(upper, lower);
        RowReach reach{left, left, left, left};
        if (!(longest > 0)) return reach;
        reach.touchedLo = FloorIn(cx - longest, left, right);
        reach.touchedHi = CeilIn(cx + longest, left, right);
        reach.fullLo = reach.fullHi = reach.touchedLo;
        if (!(shortest > 0)) return reach;
        // Wholly covered when both far corners are inside.
        reach.fullLo = CeilIn(cx - shortest, left, right);
        reach.fullHi = std::max(reach.fullLo, FloorIn(cx + shortest, left, right));
        return reach;
    }

private:
    double At(int boundary) {
        if (boundary != m_lastBoundary) {
            const double dy = boundary - m_cy, left = m_r2 - dy * dy;
            m_last = left > 0 ? std::sqrt(left) : -1;
            m_lastBoundary = boundary;
        }
        return m_last;
    }

    double m_cy, m_r2;
    int m_lastBoundary = INT_MIN;
    double m_last = -1;
};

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

// Coverage of the pixel whose centre is (ex, ey) from the centre by the disc of radius r, in
// double precision (for radii where single precision no longer holds).
double DiscArea(double ex, double ey, double r) {
    const double d2 = ex * ex + ey * ey;
    if (d2 == 0) return SquareUnderArc(r, 1, 0, 1 / r);
    const double inv = 1 / std::sqrt(d2);
    const double nx = std::fabs(ex) * inv, ny = std::fabs(ey) * inv;
    return SquareUnderArc(r - d2 * inv, std::max(nx, ny), std::min(nx, ny), 1 / r);
}

// Up to this radius the areas are worked out four pixels at a time in single precision.
constexpr double kWideRadius = 4096;

// The same area without branches, four pixels at a time: the square's part under the line as the
// second differences of max(u, 0)^2 across its projection (u from the far corner), less the
// bend's sliver over the chord.
#if defined(__SSE2__)
inline __m128 SquareUnderArc4(__m128 t, __m128 a, __m128 b, __m128 bend) {
    const __m128 zero = _mm_setzero_ps(), half = _mm_set1_ps(0.5f);
    const __m128 u = _mm_add_ps(t, _mm_mul_ps(_mm_add_ps(a, b), half));
    const auto sq = [&](__m128 v) {
        v = _mm_max_ps(v, zero);
        return _mm_mul_ps(v, v);
    };
    const __m128 sum = _mm_add_ps(_mm_sub_ps(sq(u), sq(_mm_sub_ps(u, b))),
                                  _mm_sub_ps(sq(_mm_sub_ps(u, _mm_add_ps(a, b))), sq(_mm_sub_ps(u, a))));
    // Reciprocal estimates (12 bits) are ample for an 8-bit coverage.
    const __m128 invA = _mm_rcp_ps(a), invB = _mm_rcp_ps(b);
    __m128 area = _mm_mul_ps(_mm_mul_ps(sum, half), _mm_mul_ps(invA, invB));
    // The chord: points t (a, b) + s (-b, a) inside the square (b is kept away from 0).
    const __m128 ta = _mm_mul_ps(t, a), tb = _mm_mul_ps(t, b);
    const __m128 s0 = _mm_max_ps(_mm_mul_ps(_mm_sub_ps(_mm_sub_ps(zero, half), tb), invA),
                                 _mm_mul_ps(_mm_sub_ps(ta, half), invB));
    const __m128 s1 =
        _mm_min_ps(_mm_mul_ps(_mm_sub_ps(half, tb), invA), _mm_mul_ps(_mm_add_ps(ta, half), invB));
    const __m128 cubes = _mm_sub_ps(_mm_mul_ps(s1, _mm_mul_ps(s1, s1)), _mm_mul_ps(s0, _mm_mul_ps(s0, s0)));
    const __m128 sliver = _mm_and_ps(_mm_cmpgt_ps(s1, s0), _mm_mul_ps(cubes, bend));
    area = _mm_sub_ps(area, sliver);
    return _mm_min_ps(_mm_max_ps(area, zero), _mm_set1_ps(1));
}
#endif

// Coverage by the disc of radius r (below kWideRadius) of `count` pixels centred (ex[i], ey[i])
// from its centre; the arrays are read, and `out` written, in whole groups of four.
void Areas(const float* ex, const float* ey, float r, int count, float* out) {
    const float bend = 1 / (6 * r);
#if defined(__SSE2__)
    const __m128 radius = _mm_set1_ps(r), bend4 = _mm_set1_ps(bend);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), least = _mm_set1_ps(1e-3f);
    const __m128 halfV = _mm_set1_ps(0.5f), threeHalves = _mm_set1_ps(1.5f);
    for (int i = 0; i < count; i += 4) {
        const __m128 x = _mm_and_ps(_mm_loadu_ps(ex + i), absMask),
                     y = _mm_and_ps(_mm_loadu_ps(ey + i), absMask);
        // 1 / d from the estimate and one Newton step (about 22 bits).
        const __m128 d2 = _mm_max_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_set1_ps(1e-12f));
        __m128 inv = _mm_rsqrt_ps(d2);
        inv =
            _mm_mul_ps(inv, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(halfV, d2), _mm_mul_ps(inv, inv))));
        const __m128 d = _mm_mul_ps(d2, inv);
        const __m128 nx = _mm_mul_ps(x, inv), ny = _mm_mul_ps(y, inv);
        const __m128 a = _mm_max_ps(nx, ny), b = _mm_max_ps(_mm_min_ps(nx, ny), least);
        _mm_storeu_ps(out + i, SquareUnderArc4(_mm_sub_ps(radius, d), a, b, bend4));
    }
#else
    for (int i = 0; i < count; ++i) out[i] = static_cast<float>(DiscArea(ex[i], ey[i], r));
#endif
}

// The pixels on the edges of a disc or ring, gathered over many rows and worked out a batch at a
// time (an edge is mostly a pixel or two per row and side: too short to work out row by row).
// Each pixel is blended once, so the order against the filled runs does not matter.
class CDiscEdges {
public:
    CDiscEdges(CSpanBlender& blender, double outer, double inner)
        : m_blender(blender), m_outer(static_cast<float>(outer)), m_inner(static_cast<float>(inner)) {}
    ~CDiscEdges() { Flush(); }

    // Pixels [from, to) of the current row, ey from the centre, the first ex from it. With an
    // inner disc, they all lie within its touched columns.
    void Add(uint32_t* row, int from, int to, double ex, double ey, const RowReach& outer) {
        const float ex0 = static_cast<float>(ex), fy = static_cast<float>(ey);
        for (int x = from; x < to; ++x) {
            if (m_count == kBatch) Flush();
            m_ex[m_count] = ex0 + static_cast<float>(x - from);
            m_ey[m_count] = fy;
            // A disc's edge pixels lie outside its full columns; only a ring's inner edge
            // crosses them.
            if (m_inner > 0) m_full[m_count] = outer.Full(x) ? 1.0f : 0.0f;
            m_pixels[m_count++] = row + x;
        }
    }

    void Flush() {
        if (m_count == 0) return;
        // The groups of four read past the last pixel: harmless values there.
        for (int i = m_count; i < m_count + 3; ++i) m_ex[i] = m_ey[i] = m_full[i] = 0;
        Areas(m_ex, m_ey, m_outer, m_count, m_area);
        if (m_inner > 0) {
            Areas(m_ex, m_ey, m_inner, m_count, m_innerArea);
            for (int i = 0; i < m_count; ++i) m_area[i] = std::max(m_area[i], m_full[i]) - m_innerArea[i];
        }
        m_blender.Scattered(m_pixels, m_area, m_count);
        m_count = 0;
    }

private:
    static constexpr int kBatch = 256;

    CSpanBlender& m_blender;
    float m_outer, m_inner;
    int m_count = 0;
    float m_ex[kBatch + 3], m_ey[kBatch + 3], m_full[kBatch + 3];
    float m_area[kBatch + 3], m_innerArea[kBatch + 3];
    uint32_t* m_pixels[kBatch];
};

// Columns [from, to) of a row: wholly covered runs filled, every other pixel an edge.
template <class Edge>
void RowStretch(CSpanBlender& blender, int from, int to, const RowReach& outer, const RowReach& inner,
                Edge&& edge) {
    // Wholly covered: in the outer disc's full columns and clear of the inner disc's touched ones
    // (one range), which leaves up to two runs.
    const int runs[2][2] = {{outer.fullLo, std::min(outer.fullHi, inner.touchedLo)},
                            {std::max(outer.fullLo, inner.touchedHi), outer.fullHi}};
    int cursor = from;
    for (const auto& run : runs) {
        const int lo = std::max(run[0], cursor), hi = std::min(run[1], to);
        if (hi <= lo) continue;
        if (lo > cursor) edge(cursor, lo);
        blender.Run(lo, hi, 1);
        cursor = hi;
    }
    if (to > cursor) edge(cursor, to);
}

// Calls row(y, ey, outerReach, innerReach) for each row of the disc within the clip, from the top
// down (each boundary's chord then serves the row below it too).
template <class Row>
void ForEachRow(const CRasterClip& clip, double cx, double cy, double outer, double inner, Row&& row) {
    const int top = std::max(clip.top, Floor(cy - outer)), bottom = std::min(clip.bottom, Ceil(cy + outer));
    CChords outerChords(cy, outer), innerChords(cy, inner);
    for (int y = top; y < bottom; ++y) {
        const RowReach outerReach = outerChords.Reach(y, cx, clip.left, clip.right);
        if (outerReach.touchedHi <= outerReach.touchedLo) continue;
        // Without an inner disc its columns are an empty range past the row's end.
        RowReach innerReach{clip.right, clip.right, clip.right, clip.right};
        if (inner > 0) innerReach = innerChords.Reach(y, cx, clip.left, clip.right);
        row(y, y + 0.5 - cy, outerReach, innerReach);
    }
}

// Each row's stretches between the inner disc's wholly covered columns (nothing drawn there).
template <class Edge>
void RowStretches(CSpanBlender& blender, const RowReach& outer, const RowReach& inner, Edge&& edge) {
    if (inner.fullHi > inner.fullLo) {
        RowStretch(blender, outer.touchedLo, inner.fullLo, outer, inner, edge);
        RowStretch(blender, inner.fullHi, outer.touchedHi, outer, inner, edge);
    } else {
        RowStretch(blender, outer.touchedLo, outer.touchedHi, outer, inner, edge);
    }
}

}  // namespace

void FillDisc(const CRasterTarget& target, CSpanBlender& blender, double cx, double cy, double outer,
              double inner) {
    if (outer >= kWideRadius) {
        // Worked out pixel by pixel in double precision.
        ForEachRow(target.clip, cx, cy, outer, inner,
                   [&](int y, double ey, const RowReach& o, const RowReach& i) {
                       blender.SetRow(y);
                       RowStretches(blender, o, i, [&](int from, int to) {
                           for (int x = from; x < to; ++x) {
                               const double ex = x + 0.5 - cx;
                               double area = o.Full(x) ? 1 : DiscArea(ex, ey, outer);
                               if (inner > 0 && x >= i.touchedLo && x < i.touchedHi)
                                   area -= DiscArea(ex, ey, inner);
                               blender.Cell(x, static_cast<float>(area));
                           }
                       });
                   });
        return;
    }
    // Edge pixels outside the inner disc's touched columns need the outer circle only.
    CDiscEdges edges(blender, outer, 0);
    if (inner <= 0) {
        // A disc's row: its edge stretches either side of one full run.
        ForEachRow(target.clip, cx, cy, outer, 0, [&](int y, double ey, const RowReach& o, const RowReach&) {
            blender.SetRow(y);
            uint32_t* row = target.Row(y);
            const int fullLo = o.fullHi > o.fullLo ? o.fullLo : o.touchedHi;
            edges.Add(row, o.touchedLo, fullLo, o.touchedLo + 0.5 - cx, ey, o);
            if (fullLo == o.touchedHi) return;
            blender.Run(o.fullLo, o.fullHi, 1);
            edges.Add(row, o.fullHi, o.touchedHi, o.fullHi + 0.5 - cx, ey, o);
        });
        return;
    }
    CDiscEdges ringEdges(blender, outer, inner);
    ForEachRow(target.clip, cx, cy, outer, inner,
               [&](int y, double ey, const RowReach& o, const RowReach& i) {
                   blender.SetRow(y);
                   uint32_t* row = target.Row(y);
                   RowStretches(blender, o, i, [&](int from, int to) {
                       const int holedLo = std::clamp(i.touchedLo, from, to),
                                 holedHi = std::clamp(i.touchedHi, holedLo, to);
                       edges.Add(row, from, holedLo, from + 0.5 - cx, ey, o);
                       ringEdges.Add(row, holedLo, holedHi, holedLo + 0.5 - cx, ey, o);
                       edges.Add(row, holedHi, to, holedHi + 0.5 - cx, ey, o);
                   });
               });
}

}  // namespace Corv::Platform
