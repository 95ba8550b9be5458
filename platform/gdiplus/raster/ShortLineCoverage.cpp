#include "platform/gdiplus/raster/ShortLineCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdiplus/raster/SpanBlender.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Corv::Platform {

namespace {

constexpr int kBoxRoom = CShortLineMask::kRoom;
// Sub-scanlines per row where an end reaches. The line is drawn in a frame where it runs more
// down than across (a shallow line transposed), so its long sides cross the sub-scanlines
// steeply and only the round ends are sampled where they run along them.
constexpr int kEndSamples = 8;

// Below this a direction's component counts as zero: the line runs along the other axis.
constexpr double kOnAxis = 1e-9;

// x-ranges lo + slope * y .. hi + slope * y at heights y within [yFrom, yTo]; unbounded in x
// (lo = -inf, hi = inf, slope 0) for a band along a row.
struct CSlabRange {
    float lo = -HUGE_VALF, hi = HUGE_VALF, slope = 0;
    float yFrom = -HUGE_VALF, yTo = HUGE_VALF;
};

// The points with lo <= cx * x + cy * y <= hi, by height.
CSlabRange SlabRange(double cx, double cy, double lo, double hi) {
    CSlabRange s;
    if (std::fabs(cx) < kOnAxis) {
        s.yFrom = static_cast<float>(std::min(lo / cy, hi / cy));
        s.yTo = static_cast<float>(std::max(lo / cy, hi / cy));
        return s;
    }
    s.slope = static_cast<float>(-cy / cx);
    s.lo = static_cast<float>(std::min(lo / cx, hi / cx));
    s.hi = static_cast<float>(std::max(lo / cx, hi / cx));
    return s;
}

// The line in its frame, starting at (x0, y0) within the pixel at the origin: its end at (dx, dy)
// from the start, length times the unit direction (ux, uy), |uy| >= |ux|. Everything per pixel is
// worked out in these small numbers, in float.
struct CShortLine {
    CShortLine(double x0, double y0, double dx, double dy, double half)
        : x0(x0), y0(y0), dx(dx), dy(dy), half(half) {
        length = std::hypot(dx, dy);
        ux = dx / length, uy = dy / length;
        // A pixel's square reaches this far along the line either way from its centre.
        reach = (std::fabs(ux) + std::fabs(uy)) / 2;
        along = SlabRange(ux, uy, 0, length);
        across = SlabRange(-uy, ux, -half, half);
        yFrom = std::max(along.yFrom, across.yFrom), yTo = std::min(along.yTo, across.yTo);
        top = std::min(0.0, dy) - half, bottom = std::max(0.0, dy) + half;
    }

    double x0, y0, dx, dy, half;
    double length, ux, uy, reach;
    CSlabRange along, across;  // the body: between the ends' lines and between the long sides
    float yFrom, yTo;          // the heights where both bound it
    double top, bottom;        // of the whole line, caps included
};

// The line's x-range on each sub-scanline of a row, relative to the start: lo > hi where the
// sub-scanline misses it; `step` is each one's height.
struct CShortSamples {
    alignas(16) float lo[kEndSamples];
    alignas(16) float hi[kEndSamples];
    float step = 0;
};

void SampleShortRow(const CShortLine& line, double rowTop, CShortSamples& s) {
    // The samples spread over the part of the row the line reaches: a flat top or bottom edge is
    // then met exactly.
    const double from = std::max(rowTop, line.top), to = std::min(rowTop + 1, line.bottom);
    const float step = to > from ? static_cast<float>((to - from) / kEndSamples) : 0;
    const float first = static_cast<float>(from) + step / 2;
    const float h2 = static_cast<float>(line.half * line.half);
    const float ex = static_cast<float>(line.dx), ey = static_cast<float>(line.dy);
    const CSlabRange &a = line.along, &c = line.across;
    s.step = step;
#if defined(__SSE2__)
    const __m128 inf = _mm_set1_ps(HUGE_VALF), minusInf = _mm_set1_ps(-HUGE_VALF), zero = _mm_setzero_ps();
    const auto select = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    const auto at = [](float base, float slope, __m128 y) {
        return _mm_add_ps(_mm_set1_ps(base), _mm_mul_ps(_mm_set1_ps(slope), y));
    };
    const __m128 steps = _mm_mul_ps(_mm_set_ps(3, 2, 1, 0), _mm_set1_ps(step));
    for (int i = 0; i < kEndSamples; i += 4) {
        const __m128 y = _mm_add_ps(_mm_set1_ps(first + static_cast<float>(i) * step), steps);
        const __m128 bodyLo = _mm_max_ps(at(a.lo, a.slope, y), at(c.lo, c.slope, y));
        const __m128 bodyHi = _mm_min_ps(at(a.hi, a.slope, y), at(c.hi, c.slope, y));
        const __m128 body = _mm_and_ps(
            _mm_and_ps(_mm_cmpge_ps(y, _mm_set1_ps(line.yFrom)), _mm_cmple_ps(y, _mm_set1_ps(line.yTo))),
            _mm_cmple_ps(bodyLo, bodyHi));
        __m128 lo = select(body, bodyLo, inf), hi = select(body, bodyHi, minusInf);
        // The round ends: chords of the discs at the start (0, 0) and the end (ex, ey).
        const auto disc = [&](__m128 dy, float centre) {
            const __m128 w2 = _mm_sub_ps(_mm_set1_ps(h2), _mm_mul_ps(dy, dy));
            const __m128 in = _mm_cmpgt_ps(w2, zero);
            const __m128 w = _mm_sqrt_ps(_mm_max_ps(w2, zero));
            lo = _mm_min_ps(lo, select(in, _mm_sub_ps(_mm_set1_ps(centre), w), inf));
            hi = _mm_max_ps(hi, select(in, _mm_add_ps(_mm_set1_ps(centre), w), minusInf));
        };
        disc(y, 0);
        disc(_mm_sub_ps(y, _mm_set1_ps(ey)), ex);
        _mm_store_ps(s.lo + i, lo);
        _mm_store_ps(s.hi + i, hi);
    }
#else
    for (int i = 0; i < kEndSamples; ++i) {
        const float y = first + static_cast<float>(i) * step;
        float lo = HUGE_VALF, hi = -HUGE_VALF;
        if (y >= line.yFrom && y <= line.yTo) {
            const float bodyLo = std::max(a.lo + a.slope * y, c.lo + c.slope * y);
            const float bodyHi = std::min(a.hi + a.slope * y, c.hi + c.slope * y);
            if (bodyLo <= bodyHi) lo = bodyLo, hi = bodyHi;
        }
        const float w0 = h2 - y * y, w1 = h2 - (y - ey) * (y - ey);
        if (w0 > 0) lo = std::min(lo, -std::sqrt(w0)), hi = std::max(hi, std::sqrt(w0));
        if (w1 > 0) lo = std::min(lo, ex - std::sqrt(w1)), hi = std::max(hi, ex + std::sqrt(w1));
        s.lo[i] = lo, s.hi[i] = hi;
    }
#endif
}

// The sampled coverage of the pixel whose left side lies at `left` (relative to the start).
float SampledCoverage(const CShortSamples& s, float left) {
    const float right = left + 1;
#if defined(__SSE2__)
    const __m128 l = _mm_set1_ps(left), r = _mm_set1_ps(right), zero = _mm_setzero_ps();
    __m128 sum = zero;
    for (int i = 0; i < kEndSamples; i += 4) {
        const __m128 part =
            _mm_sub_ps(_mm_min_ps(_mm_load_ps(s.hi + i), r), _mm_max_ps(_mm_load_ps(s.lo + i), l));
        sum = _mm_add_ps(sum, _mm_max_ps(part, zero));
    }
    sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
    sum = _mm_add_ss(sum, _mm_shuffle_ps(sum, sum, 1));
    return _mm_cvtss_f32(sum) * s.step;
#else
    float sum = 0;
    for (int i = 0; i < kEndSamples; ++i)
        sum += std::max(0.0f, std::min(s.hi[i], right) - std::max(s.lo[i], left));
    return sum * s.step;
#endif
}

// The area of a unit pixel, centred on the origin, on the side n . p <= d of a line, for a unit
// normal n with components of sizes big >= small: linear while the line crosses two opposite
// sides of the pixel, quadratic where it cuts a corner off.
struct CPixelEdge {
    explicit CPixelEdge(double nx, double ny) {
        const double big = std::max(std::fabs(nx), std::fabs(ny));
        // Along an axis the corners vanish; a tiny one keeps the quotient finite.
        const double small = std::max(std::min(std::fabs(nx), std::fabs(ny)), 1e-6);
        outer = static_cast<float>((big + small) / 2);
        inner = static_cast<float>((big - small) / 2);
        invBig = static_cast<float>(1 / big);
        invCorner = static_cast<float>(1 / (2 * big * small));
    }

    float Area(float d) const {
        const float e = std::fabs(d);
        const float q = std::max(outer - e, 0.0f);
        const float beyond = e >= inner ? q * q * invCorner : 0.5f - e * invBig;
        return d >= 0 ? 1 - beyond : beyond;
    }

#if defined(__SSE2__)
    __m128 Area(__m128 d) const {
        const __m128 e = _mm_andnot_ps(_mm_set1_ps(-0.0f), d);
        const __m128 q = _mm_max_ps(_mm_sub_ps(_mm_set1_ps(outer), e), _mm_setzero_ps());
        const __m128 corner = _mm_mul_ps(_mm_mul_ps(q, q), _mm_set1_ps(invCorner));
        const __m128 side = _mm_sub_ps(_mm_set1_ps(0.5f), _mm_mul_ps(e, _mm_set1_ps(invBig)));
        const __m128 cut = _mm_cmpge_ps(e, _mm_set1_ps(inner));
        const __m128 beyond = _mm_or_ps(_mm_and_ps(cut, corner), _mm_andnot_ps(cut, side));
        const __m128 ahead = _mm_cmpge_ps(d, _mm_setzero_ps());
        const __m128 flipped = _mm_sub_ps(_mm_set1_ps(1), beyond);
        return _mm_or_ps(_mm_and_ps(ahead, flipped), _mm_andnot_ps(ahead, beyond));
    }
#endif

    float outer, inner, invBig, invCorner;
};

// The exact area of the band between the long sides in each of n pixels: the first's centre lies
// `t` across the line from the start (towards the normal), each next one `tStep` further.
void BandCoverage(const CPixelEdge& edge, float half, float t, float tStep, int n, float* out) {
    int k = 0;
#if defined(__SSE2__)
    const __m128 h = _mm_set1_ps(half), steps = _mm_set_ps(3, 2, 1, 0);
    for (; k < n; k += 4) {
        const __m128 at =
            _mm_add_ps(_mm_set1_ps(t + static_cast<float>(k) * tStep), _mm_mul_ps(steps, _mm_set1_ps(tStep)));
        _mm_storeu_ps(out + k, _mm_sub_ps(edge.Area(_mm_sub_ps(h, at)),
                                          edge.Area(_mm_sub_ps(_mm_setzero_ps(), _mm_add_ps(h, at)))));
    }
#endif
    for (; k < n; ++k) {
        const float at = t + static_cast<float>(k) * tStep;
        out[k] = edge.Area(half - at) - edge.Area(-half - at);
    }
}

// Floor and ceiling of values well within the int range.
int FloorInt(double v) {
    const int i = static_cast<int>(v);
    return i - (v < i);
}

int CeilInt(double v) {
    const int i = static_cast<int>(v);
    return i + (v > i);
}

// The pixels of one row of the frame the line reaches: [from, to), empty when from >= to.
struct CRowSpan {
    int from = 0, to = 0;
};

// The line's coverage in its frame, box pixels [left, right) x [top, bottom): row y's span in
// spans[y - top], its pixels from out + (y - top) * kBoxRoom + (from - left) on.
void FrameCoverage(const CShortLine& line, int left, int top, int right, int bottom, float* out,
                   CRowSpan* spans) {
    const double x0 = line.x0, y0 = line.y0, half = line.half;
    const CPixelEdge edge(-line.uy, line.ux);
    const bool hasBody = line.length > 2 * line.reach;
    const bool upright = std::fabs(line.ux) < kOnAxis;
    // The long sides cross a row's top at x0 + sideA and x0 + sideB and shift by `slant` over it
    // (|uy| >= 0.7: no huge quotients).
    const double slant = line.ux / line.uy;
    CShortSamples samples;
    for (int y = top; y < bottom; ++y) {
        const double rowTop = y - y0, rowMiddle = rowTop + 0.5;
        const double sideA = (line.ux * rowTop - half) / line.uy, sideB = (line.ux * rowTop + half) / line.uy;
        const int from =
            std::max(left, FloorInt(x0 + std::min({sideA, sideB, sideA + slant, sideB + slant})));
        const int to = std::min(right, CeilInt(x0 + std::max({sideA, sideB, sideA + slant, sideB + slant})));
        spans[y - top] = {from, to};
        if (from >= to) continue;
        // The pixels whose squares lie between the lines across the two ends.
        int bodyFrom = to, bodyTo = to;
        if (hasBody) {
            const double lo = line.reach - line.uy * rowMiddle,
                         hi = line.length - line.reach - line.uy * rowMiddle;
            if (!upright) {
                // ux * (x + 0.5 - x0) within [lo, hi].
                const double p = lo / line.ux, q = hi / line.ux;
                bodyFrom =
                    std::max(from, CeilInt(std::clamp(std::min(p, q) + x0 - 0.5, from - 1.0, to + 1.0)));
                bodyTo =
                    std::min(to, FloorInt(std::clamp(std::max(p, q) + x0 - 0.5, from - 1.0, to + 1.0)) + 1);
            } else if (lo <= 0 && hi >= 0) {
                bodyFrom = from, bodyTo = to;
            }
            if (bodyFrom >= bodyTo) bodyFrom = bodyTo = to;
        }
        float* cells = out + (y - top) * kBoxRoom + (from - left);
        if (bodyTo > bodyFrom)
            BandCoverage(edge, static_cast<float>(half),
                         static_cast<float>(-line.uy * (bodyFrom + 0.5 - x0) + line.ux * rowMiddle),
                         static_cast<float>(-line.uy), bodyTo - bodyFrom, cells + (bodyFrom - from));
        if (bodyFrom == from && bodyTo == to) continue;
        SampleShortRow(line, rowTop, samples);
        const float leftOfFrom = static_cast<float>(from - x0);
        const auto sampled = [&](int x) {
            cells[x - from] = SampledCoverage(samples, leftOfFrom + static_cast<float>(x - from));
        };
        for (int x = from; x < bodyFrom; ++x) sampled(x);
        for (int x = bodyTo; x < to; ++x) sampled(x);
    }
}

}  // namespace

CShortLineMask::CShortLineMask(const CShortLineKey& key) {
    // A line running more across than down is worked out transposed.
    const bool transposed = std::fabs(key.dx) > std::fabs(key.dy);
    const double x0 = transposed ? key.fy : key.fx, y0 = transposed ? key.fx : key.fy;
    const double dx = transposed ? key.dy : key.dx, dy = transposed ? key.dx : key.dy;
    const CShortLine line(x0, y0, dx, dy, key.half);
    const int left = FloorInt(x0 + std::min(0.0, dx) - key.half);
    const int right = CeilInt(x0 + std::max(0.0, dx) + key.half);
    const int top = FloorInt(y0 + line.top), bottom = CeilInt(y0 + line.bottom);
    alignas(16) float coverage[kBoxRoom * kBoxRoom];
    CRowSpan spans[kBoxRoom];
    FrameCoverage(line, left, top, right, bottom, coverage, spans);
    if (!transposed) {
        m_left = left, m_top = top;
        for (int y = top; y < bottom; ++y) {
            const CRowSpan& span = spans[y - top];
            AddRow(coverage + (y - top) * kBoxRoom + (span.from - left), span.from - left,
                   std::max(0, span.to - span.from));
        }
    } else {
        // Frame columns are the target's rows: each one's run of frame rows the line reaches,
        // gathered (the band between the sides is convex: one run).
        m_left = top, m_top = left;
        alignas(16) float column[kBoxRoom];
        for (int x = left; x < right; ++x) {
            const auto reaches = [&](int y) { return x >= spans[y - top].from && x < spans[y - top].to; };
            int first = top;
            while (first < bottom && !reaches(first)) ++first;
            int last = bottom;
            while (last > first && !reaches(last - 1)) --last;
            for (int y = first; y < last; ++y)
                column[y - first] = reaches(y) ? coverage[(y - top) * kBoxRoom + (x - left)] : 0;
            AddRow(column, first - top, last - first);
        }
    }
}

void CShortLineMask::AddRow(const float* coverage, int from, int length) {
    CSpanBlender::ToMasks(coverage, length, m_masks + m_size);
    AddMasks(m_masks + m_size, from, length);
}

bool CShortLineMask::AddMasks(const uint8_t* masks, int from, int length) {
    if (m_rows >= kRoom - 3 || length > kRoom - 3) return false;
    uint8_t* out = m_masks + m_size;
    if (masks != out) std::memmove(out, masks, static_cast<size_t>(length));
    // Masks of zero at the ends change no pixel: they are left out.
    int first = 0, last = length;
    while (first < last && out[first] == 0) ++first;
    while (last > first && out[last - 1] == 0) --last;
    if (first == last && m_rows == 0) {
        ++m_top;  // rows left empty at the top
        return true;
    }
    const int count = last - first, padded = (count + 3) & ~3;
    if (first > 0) std::memmove(out, out + first, static_cast<size_t>(count));
    std::memset(out + count, 0, static_cast<size_t>(padded - count));
    const int start = count == 0 ? 0 : from + first;
    m_spans[2 * m_rows] = static_cast<uint8_t>(start);
    m_spans[2 * m_rows + 1] = static_cast<uint8_t>(count);
    if (count > 0) m_first = std::min(m_first, start), m_end = std::max(m_end, start + padded);
    ++m_rows;
    m_size += padded;
    return true;
}

CShortLineMaskView CShortLineMask::View() const {
    // Rows left empty at the bottom are left out.
    int rows = m_rows;
    while (rows > 0 && m_spans[2 * rows - 1] == 0) --rows;
    return {m_left, m_top, rows, m_first, m_end, m_spans, m_masks, m_size};
}

}  // namespace Corv::Platform
