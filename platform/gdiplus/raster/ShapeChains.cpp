#include "platform/gdiplus/raster/ShapeChains.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/ChainRaster.h"

namespace Corv::Platform {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
// Beyond this many steps a curve is flattened more coarsely (only shapes millions of pixels wide).
constexpr double kMaxSteps = 1 << 20;

// Steps of an angle range such that each chord of a curve whose chords behave like those of a
// circle of radius r stays within kFlatness of it.
int StepsFor(double sweep, double r) {
    const double step = std::sqrt(8 * kFlatness / std::max(r, kFlatness));
    return static_cast<int>(std::clamp(std::ceil(std::fabs(sweep) / step), 1.0, kMaxSteps));
}

// A quarter of an ellipse moved along its normal, t in [0, pi/2] in `steps` equal steps, as offsets
// from the centre: X falls from a + offset to 0, Y rises from 0 to b + offset.
class CQuarter {
public:
    CQuarter(double a, double b, double offset) : m_a(a), m_b(b), m_offset(offset) {
        // Chords of the parallel curve are longest against its curvature at the ends of the
        // longer axis; outwards they grow with the offset.
        double reach = std::max(a, b);
        if (offset > 0) reach = std::max(a + offset * a * a / (b * b), b + offset * b * b / (a * a));
        m_steps = StepsFor(kHalfPi, reach);
        m_dt = kHalfPi / m_steps;
    }
    int Steps() const { return m_steps; }
    double Y(int k) const { return At(k, std::cos(k * m_dt), std::sin(k * m_dt)).y; }
    // The offsets at steps first..last, rotating (cos t, sin t) rather than calling them per step.
    void Fill(int first, int last, std::vector<CRasterPoint>& out) const {
        out.clear();
        double c = std::cos(first * m_dt), s = std::sin(first * m_dt);
        const double cd = std::cos(m_dt), sd = std::sin(m_dt);
        for (int k = first; k <= last; ++k) {
            if (k == 0) {
                out.push_back({m_a + m_offset, 0});
            } else if (k == m_steps) {
                out.push_back({0, m_b + m_offset});
            } else {
                out.push_back(At(k, c, s));
            }
            const double nc = c * cd - s * sd;
            s = s * cd + c * sd;
            c = nc;
        }
    }

private:
    CRasterPoint At(int, double c, double s) const {
        double x = m_a * c, y = m_b * s;
        if (m_offset != 0) {
            const double n = std::sqrt(m_b * m_b * c * c + m_a * m_a * s * s);
            x += m_offset * m_b * c / n;
            y += m_offset * m_a * s / n;
        }
        return {x, y};
    }

    double m_a, m_b, m_offset;
    int m_steps;
    double m_dt;
};

// The last step whose Y is at most `limit` (0 when none is), Y rising with the step.
int LastAtMost(const CQuarter& q, double limit) {
    int lo = 0, hi = q.Steps();
    if (q.Y(hi) <= limit) return hi;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (q.Y(mid) <= limit ? lo : hi) = mid;
    }
    return lo;
}

// The first step whose Y is at least `limit` (the last step when none is).
int FirstAtLeast(const CQuarter& q, double limit) {
    if (limit <= 0) return 0;
    int lo = 0, hi = q.Steps();
    if (q.Y(hi) < limit) return hi;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (q.Y(mid) >= limit ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

void AddEllipseChains(CChainRaster& raster, std::vector<CRasterPoint>& scratch, double cx, double cy,
                      double a, double b, double offset, bool hole, const CRasterClip& clip) {
    const CQuarter quarter(a, b, offset);
    // Upper half (y = cy - Y, drawn from the top down) and lower half (y = cy + Y): only the steps
    // from just outside the clip's rows on one side to just outside on the other.
    int upperFirst = 0, upperLast = quarter.Steps(), lowerFirst = 0, lowerLast = quarter.Steps();
    const double height = b + offset;
    if (cy - height < clip.top || cy + height > clip.bottom) {
        upperFirst = LastAtMost(quarter, cy - clip.bottom);
        upperLast = FirstAtLeast(quarter, cy - clip.top);
        lowerFirst = LastAtMost(quarter, clip.top - cy);
        lowerLast = FirstAtLeast(quarter, clip.bottom - cy);
    }
    const int first = std::min(upperFirst, lowerFirst), last = std::max(upperLast, lowerLast);
    quarter.Fill(first, last, scratch);
    for (int side = -1; side <= 1; side += 2) {
        // The right side has the region on its left.
        raster.BeginChain(static_cast<float>(hole ? side : -side));
        for (int k = upperLast; k >= upperFirst; --k) {
            const CRasterPoint& p = scratch[k - first];
            raster.Add(cx + side * p.x, cy - p.y);
        }
        for (int k = lowerFirst; k <= lowerLast; ++k) {
            const CRasterPoint& p = scratch[k - first];
            raster.Add(cx + side * p.x, cy + p.y);
        }
    }
}

void AddConvexChains(CChainRaster& raster, const std::vector<CRasterPoint>& polygon, bool hole) {
    const int n = static_cast<int>(polygon.size());
    if (n < 3) return;
    double area = 0;
    int top = 0, bottom = 0;
    for (int i = 0; i < n; ++i) {
        const CRasterPoint& p = polygon[i];
        const CRasterPoint& q = polygon[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
        if (p.y < polygon[top].y) top = i;
        if (p.y > polygon[bottom].y) bottom = i;
    }
    if (area == 0) return;
    // Clockwise on the screen (positive area with y down), the forward way round from the top is
    // the right side.
    const bool forwardIsRight = area > 0;
    for (int step = 1; step >= -1; step -= 2) {
        const bool right = (step == 1) == forwardIsRight;
        raster.BeginChain(static_cast<float>((right != hole) ? -1 : 1));
        for (int i = top;; i = (i + step + n) % n) {
            raster.Add(polygon[i].x, polygon[i].y);
            if (i == bottom) break;
        }
    }
}

void CArcSteps::Prepare(double radius, double sweepAngle) {
    if (radius == r && sweepAngle == sweep) return;
    r = radius;
    sweep = sweepAngle;
    count = StepsFor(sweep, r);
    cos = std::cos(sweep / count);
    sin = std::sin(sweep / count);
}

void AppendArc(std::vector<CRasterPoint>& polygon, CArcSteps& steps, CRasterPoint centre, double r,
               CRasterPoint from, double sweep) {
    steps.Prepare(r, sweep);
    double c = from.x, s = from.y;
    for (int i = 0; i <= steps.count; ++i) {
        polygon.push_back({centre.x + r * c, centre.y + r * s});
        const double nc = c * steps.cos - s * steps.sin;
        s = s * steps.cos + c * steps.sin;
        c = nc;
    }
}

}  // namespace Corv::Platform
