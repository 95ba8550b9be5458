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

// The columns a disc touches in one row, [touchedLo, touchedHi), and those it covers wholly,
// [fullLo, fullHi) (empty when fullLo == fullHi), all within the clip's columns.
struct RowReach {
    int touchedLo = 0, touchedHi = 0, fullLo = 0, fullHi = 0;

    bool Full(int x) const { return x >= fullLo && x < fullHi; }
};

// Each row's reach of a circle, worked out a stretch of rows ahead, two rows at a time and without
// branches, so that the square roots and roundings of many rows run side by side. Within a row,
// the circle's longest chord lies at the height nearest its centre and its shortest at the row's
// boundary farthest from it; the pixels between the shortest chord's ends are wholly covered
// (both their far corners are inside).
class CRowReaches {
public:
    // The circle about (cx, cy) of radius r, seen through columns [left, right); rows past `last`
    // are never asked for.
    CRowReaches(double cx, double cy, double r, int left, int right, int last)
        : m_cx(cx), m_cy(cy), m_r2(r * r), m_left(left), m_right(right), m_last(last) {}

    // Rows are asked from the top down.
    RowReach Reach(int y) {
        unsigned at = static_cast<unsigned>(y) - static_cast<unsigned>(m_first);
        if (at >= m_filled) {
            Fill(y);
            at = 0;
        }
        RowReach reach{m_touchedLo[at], m_touchedHi[at], m_fullLo[at], m_fullHi[at]};
        if (!m_meets[at] || reach.touchedHi <= reach.touchedLo)
            return RowReach{m_left, m_left, m_left, m_left};
        if (!m_covers[at] || reach.fullHi <= reach.fullLo) reach.fullLo = reach.fullHi = reach.touchedLo;
        return reach;
    }

private:
    static constexpr int kAhead = 32;  // even

    void Fill(int first) {
        m_first = first;
        m_filled = static_cast<unsigned>(std::clamp(m_last - first + 1, 1, kAhead));
        for (int i = 0; i < static_cast<int>(m_filled); i += 2) Pair(i);
    }

#if defined(__SSE2__)
    // Rows m_first + i and the one below it.
    void Pair(int i) {
        const __m128d zero = _mm_setzero_pd(), half = _mm_set1_pd(0.5), r2 = _mm_set1_pd(m_r2);
        const __m128d left = _mm_set1_pd(m_left), right = _mm_set1_pd(m_right), cx = _mm_set1_pd(m_cx);
        const __m128d middle = _mm_set_pd(m_first + i + 1.5, m_first + i + 0.5);
        const __m128d off = _mm_sub_pd(middle, _mm_set1_pd(m_cy));
        const __m128d e = _mm_max_pd(off, _mm_sub_pd(zero, off));
        const __m128d nearest = _mm_max_pd(_mm_sub_pd(e, half), zero), farthest = _mm_add_pd(e, half);
        const __m128d longest2 = _mm_sub_pd(r2, _mm_mul_pd(nearest, nearest));
        const __m128d shortest2 = _mm_sub_pd(r2, _mm_mul_pd(farthest, farthest));
        const __m128d longest = _mm_sqrt_pd(_mm_max_pd(longest2, zero));
        const __m128d shortest = _mm_sqrt_pd(_mm_max_pd(shortest2, zero));
        const auto clamp = [&](__m128d v) { return _mm_min_pd(_mm_max_pd(v, left), right); };
        // Floors and ceilings by truncating distances from the clip's sides, never negative.
        const auto floorOf = [&](__m128d v) { return _mm_cvttpd_epi32(_mm_sub_pd(clamp(v), left)); };
        const auto ceilOf = [&](__m128d v) { return _mm_cvttpd_epi32(_mm_sub_pd(right, clamp(v))); };
        alignas(16) int32_t out[4][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(out[0]), floorOf(_mm_sub_pd(cx, longest)));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[1]), ceilOf(_mm_add_pd(cx, longest)));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[2]), ceilOf(_mm_sub_pd(cx, shortest)));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[3]), floorOf(_mm_add_pd(cx, shortest)));
        const int meets = _mm_movemask_pd(_mm_cmpgt_pd(longest2, zero));
        const int covers = _mm_movemask_pd(_mm_cmpgt_pd(shortest2, zero));
        for (int k = 0; k < 2; ++k) {
            m_touchedLo[i + k] = m_left + out[0][k];
            m_touchedHi[i + k] = m_right - out[1][k];
            m_fullLo[i + k] = m_right - out[2][k];
            m_fullHi[i + k] = m_left + out[3][k];
            m_meets[i + k] = (meets >> k) & 1;
            m_covers[i + k] = (covers >> k) & 1;
        }
    }
#else
    void Pair(int i) {
        for (int k = i; k < i + 2; ++k) {
            const double e = std::fabs(m_first + k + 0.5 - m_cy);
            const double nearest = std::max(e - 0.5, 0.0), farthest = e + 0.5;
            const double longest2 = m_r2 - nearest * nearest, shortest2 = m_r2 - farthest * farthest;
            const double longest = std::sqrt(std::max(longest2, 0.0));
            const double shortest = std::sqrt(std::max(shortest2, 0.0));
            const auto clamp = [&](double v) { return std::clamp(v, double(m_left), double(m_right)); };
            m_touchedLo[k] = m_left + static_cast<int>(clamp(m_cx - longest) - m_left);
            m_touchedHi[k] = m_right - static_cast<int>(m_right - clamp(m_cx + longest));
            m_fullLo[k] = m_right - static_cast<int>(m_right - clamp(m_cx - shortest));
            m_fullHi[k] = m_left + static_cast<int>(clamp(m_cx + shortest) - m_left);
            m_meets[k] = longest2 > 0;
            m_covers[k] = shortest2 > 0;
        }
    }
#endif

    double m_cx, m_cy, m_r2;
    int m_left, m_right, m_last;
    int m_first = 0;
    unsigned m_filled = 0;
    int m_touchedLo[kAhead], m_touchedHi[kAhead], m_fullLo[kAhead], m_fullHi[kAhead];
    bool m_meets[kAhead], m_covers[kAhead];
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
    // What crosses the gathered pixels: the outer circle alone, the inner one alone (the pixels lie
    // wholly inside the outer disc) or both.
    enum class Crossing { Outer, Inner, Both };

    CDiscEdges(CSpanBlender& blender, double outer, double inner, Crossing crossing)
        : m_blender(blender),
          m_outer(static_cast<float>(outer)),
          m_inner(static_cast<float>(inner)),
          m_crossing(crossing) {}
    ~CDiscEdges() { Flush(); }

    // Pixels [from, to) of the current row, ey from the centre, the first ex from it.
    void Add(uint32_t* row, int from, int to, double ex, double ey) {
        const float ex0 = static_cast<float>(ex), fy = static_cast<float>(ey);
        for (int x = from; x < to;) {
            if (m_count == kBatch) Flush();
            const int count = std::min(to - x, kBatch - m_count);
            float *exOut = m_ex + m_count, *eyOut = m_ey + m_count;
            uint32_t** pixelOut = m_pixels + m_count;
            for (int k = 0; k < count; ++k) {
                exOut[k] = ex0 + static_cast<float>(x + k - from);
                eyOut[k] = fy;
                pixelOut[k] = row + x + k;
            }
            m_count += count;
            x += count;
        }
    }

    void Flush() {
        if (m_count == 0) return;
        // The groups of four read past the last pixel: harmless values there.
        for (int i = m_count; i < m_count + 3; ++i) m_ex[i] = m_ey[i] = 0;
        if (m_crossing == Crossing::Inner) {
            Areas(m_ex, m_ey, m_inner, m_count, m_area);
            for (int i = 0; i < m_count; ++i) m_area[i] = 1 - m_area[i];
        } else {
            Areas(m_ex, m_ey, m_outer, m_count, m_area);
        }
        if (m_crossing == Crossing::Both) {
            Areas(m_ex, m_ey, m_inner, m_count, m_innerArea);
            for (int i = 0; i < m_count; ++i) m_area[i] -= m_innerArea[i];
        }
        m_blender.Scattered(m_pixels, m_area, m_count);
        m_count = 0;
    }

private:
    static constexpr int kBatch = 256;

    CSpanBlender& m_blender;
    float m_outer, m_inner;
    Crossing m_crossing;
    int m_count = 0;
    float m_ex[kBatch + 3], m_ey[kBatch + 3];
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
    CRowReaches outerReaches(cx, cy, outer, clip.left, clip.right, bottom - 1),
        innerReaches(cx, cy, inner, clip.left, clip.right, bottom - 1);
    for (int y = top; y < bottom; ++y) {
        const RowReach outerReach = outerReaches.Reach(y);
        if (outerReach.touchedHi <= outerReach.touchedLo) continue;
        // Without an inner disc its columns are an empty range past the row's end.
        RowReach innerReach{clip.right, clip.right, clip.right, clip.right};
        if (inner > 0) innerReach = innerReaches.Reach(y);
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
    CDiscEdges edges(blender, outer, 0, CDiscEdges::Crossing::Outer);
    if (inner <= 0) {
        // A disc's row: its edge stretches either side of one full run.
        ForEachRow(target.clip, cx, cy, outer, 0, [&](int y, double ey, const RowReach& o, const RowReach&) {
            blender.SetRow(y);
            uint32_t* row = target.Row(y);
            const int fullLo = o.fullHi > o.fullLo ? o.fullLo : o.touchedHi;
            edges.Add(row, o.touchedLo, fullLo, o.touchedLo + 0.5 - cx, ey);
            if (fullLo == o.touchedHi) return;
            blender.Run(o.fullLo, o.fullHi, 1);
            edges.Add(row, o.fullHi, o.touchedHi, o.fullHi + 0.5 - cx, ey);
        });
        return;
    }
    CDiscEdges holeEdges(blender, outer, inner, CDiscEdges::Crossing::Inner);
    CDiscEdges ringEdges(blender, outer, inner, CDiscEdges::Crossing::Both);
    ForEachRow(
        target.clip, cx, cy, outer, inner, [&](int y, double ey, const RowReach& o, const RowReach& i) {
            blender.SetRow(y);
            uint32_t* row = target.Row(y);
            const auto add = [&](CDiscEdges& to, int lo, int hi) { to.Add(row, lo, hi, lo + 0.5 - cx, ey); };
            RowStretches(blender, o, i, [&](int from, int to) {
                // The inner disc's touched columns, of which those in the outer disc's full
                // ones meet the inner circle alone.
                const int holedLo = std::clamp(i.touchedLo, from, to),
                          holedHi = std::clamp(i.touchedHi, holedLo, to);
                const int insideLo = std::clamp(o.fullLo, holedLo, holedHi),
                          insideHi = std::clamp(o.fullHi, insideLo, holedHi);
                add(edges, from, holedLo);
                add(ringEdges, holedLo, insideLo);
                add(holeEdges, insideLo, insideHi);
                add(ringEdges, insideHi, holedHi);
                add(edges, holedHi, to);
            });
        });
}

}  // namespace Corv::Platform
