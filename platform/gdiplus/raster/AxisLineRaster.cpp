#include "platform/gdiplus/raster/AxisLineRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

// Sub-scanlines per row of an end, as the general line rasteriser samples a round end.
constexpr int kSamples = 16;

// Beyond this a coordinate is left to the general rasteriser, which clips before it converts.
constexpr double kFar = 1e9;

// The length of [lo, hi] within [at, at + 1].
double Overlap(double at, double lo, double hi) {
    return std::max(0.0, std::min(hi, at + 1) - std::max(lo, at));
}

// Pixels [lo, hi) of a span of `count` pixels starting at `first`, within the clip's [clipLo,
// clipHi): the offset of the first one kept and how many.
struct Within {
    int from, count;
};
Within Clipped(int first, int count, int clipLo, int clipHi) {
    const int from = std::max(first, clipLo), to = std::min(first + count, clipHi);
    return {from - first, std::max(0, to - from)};
}

}  // namespace

void CAxisLineRaster::Compute(CapMask& mask) {
    const double h = mask.half, c = mask.along, m = mask.across;
    mask.firstAcross = static_cast<int>(std::floor(m - h));
    mask.acrossCount = static_cast<int>(std::ceil(m + h)) - mask.firstAcross;
    // The low end reaches back from the pixel holding its centre, the high end on from it.
    mask.firstAlong = mask.high ? 0 : static_cast<int>(std::floor(c - h));
    mask.alongCount = mask.high ? static_cast<int>(std::floor(c + h)) + 1 : 1 - mask.firstAlong;
    mask.cells.assign(static_cast<size_t>(mask.alongCount) * mask.acrossCount, 0.0f);
    for (int j = 0; j < mask.acrossCount; ++j) {
        const double row = mask.firstAcross + j;
        const double from = std::max(row, m - h), to = std::min(row + 1, m + h);
        if (!(to > from)) continue;
        const double step = (to - from) / kSamples;
        for (int s = 0; s < kSamples; ++s) {
            // On this sub-scanline the end and the body cover [c - w, body) or (body, c + w].
            const double d = from + (s + 0.5) * step - m;
            const double w = std::sqrt(std::max(0.0, (h - d) * (h + d)));
            for (int i = 0; i < mask.alongCount; ++i) {
                const double cell = mask.firstAlong + i;
                const double covered = mask.high ? c + w - cell : cell + 1 - (c - w);
                const size_t at = mask.vertical ? static_cast<size_t>(i) * mask.acrossCount + j
                                                : static_cast<size_t>(j) * mask.alongCount + i;
                mask.cells[at] += static_cast<float>(std::clamp(covered, 0.0, 1.0) * step);
            }
        }
    }
}

const CAxisLineRaster::CapMask& CAxisLineRaster::Cap(double half, double along, double across, bool high,
                                                     bool vertical) {
    for (const CapMask& mask : m_caps)
        if (mask.half == half && mask.along == along && mask.across == across && mask.high == high &&
            mask.vertical == vertical)
            return mask;
    CapMask& mask = m_caps[m_next];
    m_next = (m_next + 1) % kKept;
    mask.half = half, mask.along = along, mask.across = across, mask.high = high, mask.vertical = vertical;
    Compute(mask);
    return mask;
}

bool CAxisLineRaster::Stroke(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0,
                             double x1, double y1, double half) {
    const bool vertical = x0 == x1;
    if (!vertical && y0 != y1) return false;
    if (!(half > 0 && half <= kMaxHalf)) return false;
    for (double v : {x0, y0, x1, y1})
        if (!(std::fabs(v) < kFar)) return false;
    double c0 = vertical ? y0 : x0, c1 = vertical ? y1 : x1;
    const double m = vertical ? x0 : y0;
    if (c1 < c0) std::swap(c0, c1);
    // Pixels holding the ends' centres and the pen's middle.
    const double p0 = std::floor(c0), p1 = std::floor(c1), pm = std::floor(m);
    if (!(p0 < p1)) return false;
    const CRasterClip& clip = target.clip;
    if (clip.Empty()) return true;
    const int alongLo = vertical ? clip.top : clip.left, alongHi = vertical ? clip.bottom : clip.right;
    const int acrossLo = vertical ? clip.left : clip.top, acrossHi = vertical ? clip.right : clip.bottom;

    // Across the pen, relative to its middle's pixel; and the body's pixels along, within the clip.
    const double mid = m - pm;
    const int across0 = static_cast<int>(pm) + static_cast<int>(std::floor(mid - half));
    const int acrossCount =
        static_cast<int>(std::ceil(mid + half)) - static_cast<int>(std::floor(mid - half));
    const Within acrossIn = Clipped(across0, acrossCount, acrossLo, acrossHi);
    if (acrossIn.count == 0) return true;
    const int body0 = static_cast<int>(std::clamp<double>(p0 + 1, alongLo, alongHi));
    const int body1 = static_cast<int>(std::clamp<double>(p1, alongLo, alongHi));

    // An end's mask, or null when none of its pixels lies in the clip.
    const auto end = [&](double centre, double pixel, bool high) -> const CapMask* {
        const int reach = static_cast<int>(std::ceil(half)) + 1;
        if (pixel + reach < alongLo || pixel - reach >= alongHi) return nullptr;
        return &Cap(half, centre - pixel, mid, high, vertical);
    };
    const CapMask* ends[2] = {end(c0, p0, false), end(c1, p1, true)};
    const int endPixel[2] = {static_cast<int>(p0), static_cast<int>(p1)};

    if (!vertical) {
        for (int k = 0; k < acrossIn.count; ++k) {
            const int y = across0 + acrossIn.from + k;
            const int row = acrossIn.from + k;  // also the masks' row: both start at across0
            blender.SetRow(y);
            for (int e = 0; e < 2; ++e) {
                const CapMask* mask = ends[e];
                if (!mask) continue;
                const int first = endPixel[e] + mask->firstAlong;
                const Within in = Clipped(first, mask->alongCount, alongLo, alongHi);
                if (in.count > 0)
                    blender.Cells(first + in.from, in.count,
                                  mask->cells.data() + static_cast<size_t>(row) * mask->alongCount + in.from);
            }
            blender.Run(body0, body1,
                        static_cast<float>(Overlap(row + std::floor(mid - half), mid - half, mid + half)));
        }
        return true;
    }

    // Along a column: each row is the pen's few pixels across.
    m_across.resize(static_cast<size_t>(acrossCount));
    for (int j = 0; j < acrossCount; ++j)
        m_across[j] = static_cast<float>(Overlap(j + std::floor(mid - half), mid - half, mid + half));
    const int firstX = across0 + acrossIn.from;
    for (int e = 0; e < 2; ++e) {
        const CapMask* mask = ends[e];
        if (!mask) continue;
        const int first = endPixel[e] + mask->firstAlong;
        const Within in = Clipped(first, mask->alongCount, alongLo, alongHi);
        for (int k = 0; k < in.count; ++k) {
            blender.SetRow(first + in.from + k);
            blender.Cells(
                firstX, acrossIn.count,
                mask->cells.data() + static_cast<size_t>(in.from + k) * mask->acrossCount + acrossIn.from);
        }
    }
    for (int y = body0; y < body1; ++y) {
        blender.SetRow(y);
        blender.Cells(firstX, acrossIn.count, m_across.data() + acrossIn.from);
    }
    return true;
}

}  // namespace Corv::Platform
