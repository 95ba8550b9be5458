// An exact reference for the coverage rasteriser's tests: 1024 sub-scanlines per pixel row, each
// adding the exact horizontal coverage of the shape's intervals on it. Shapes give their intervals
// at any height in closed form, except the parallel curves of an ellipse, which are followed on a
// dense polygon of their own parametrisation (by the normal's angle), not the rasteriser's.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Corv::Platform::Testing {

struct Interval {
    double lo, hi;
};
// Appends the shape's intervals on the horizontal line at height y.
using IntervalsAt = std::function<void(double y, std::vector<Interval>& out)>;

constexpr double kRefPi = 3.14159265358979323846;

// Coverage of pixels [left, right) x [top, bottom), row-major, in [0, 1].
inline std::vector<double> ReferenceCoverage(const IntervalsAt& shape, int left, int top, int right, int bottom,
                                             int subScanlines = 1024) {
    const int width = right - left;
    std::vector<double> coverage(static_cast<size_t>(width) * (bottom - top), 0.0);
    std::vector<double> row(width + 2);
    std::vector<Interval> intervals;
    for (int y = top; y < bottom; ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        for (int s = 0; s < subScanlines; ++s) {
            intervals.clear();
            shape(y + (s + 0.5) / subScanlines, intervals);
            for (const Interval& iv : intervals) {
                const double lo = std::clamp(iv.lo - left, 0.0, double(width));
                const double hi = std::clamp(iv.hi - left, 0.0, double(width));
                if (!(hi > lo)) continue;
                // +1 from lo on and -1 from hi on, each split between its pixel and the next.
                for (auto [x, sign] : {std::pair{lo, 1.0}, std::pair{hi, -1.0}}) {
                    const int i = std::min(static_cast<int>(x), width);
                    const double f = x - i;
                    row[i] += sign * (1 - f);
                    row[i + 1] += sign * f;
                }
            }
        }
        double sum = 0;
        for (int x = 0; x < width; ++x) {
            sum += row[x];
            coverage[static_cast<size_t>(y - top) * width + x] = sum / subScanlines;
        }
    }
    return coverage;
}

inline void EllipseInterval(double cx, double cy, double a, double b, double y, std::vector<Interval>& out) {
    const double t = (y - cy) / b;
    if (std::fabs(t) >= 1) return;
    const double half = a * std::sqrt(1 - t * t);
    out.push_back({cx - half, cx + half});
}

// Removes `hole` from `outer` (hole within outer): up to two intervals.
inline void Subtract(const Interval& outer, const Interval* hole, std::vector<Interval>& out) {
    if (!hole || hole->hi <= hole->lo) return out.push_back(outer);
    if (hole->lo > outer.lo) out.push_back({outer.lo, hole->lo});
    if (outer.hi > hole->hi) out.push_back({hole->hi, outer.hi});
}

// The curve of points at signed distance `offset` from an axis-aligned ellipse, as the right half
// (x >= cx) sampled densely from top to bottom by the angle of the normal.
class CParallelCurve {
public:
    CParallelCurve(double cx, double cy, double a, double b, double offset, int samples = 20000) : m_cx(cx) {
        for (int i = 0; i <= samples; ++i) {
            const double th = -kRefPi / 2 + kRefPi * i / samples;
            const double c = std::cos(th), s = std::sin(th);
            const double r = std::sqrt(a * a * c * c + b * b * s * s);
            m_points.push_back({cx + a * a * c / r + offset * c, cy + b * b * s / r + offset * s});
        }
    }
    // The half-width at height y, or a negative value when the line misses the curve.
    double HalfWidth(double y) const {
        if (y <= m_points.front().y || y >= m_points.back().y) return -1;
        auto it = std::lower_bound(m_points.begin(), m_points.end(), y,
                                   [](const Point& p, double v) { return p.y < v; });
        const Point& q = *it;
        const Point& p = *(it - 1);
        const double t = (y - p.y) / (q.y - p.y);
        return p.x + t * (q.x - p.x) - m_cx;
    }

private:
    struct Point {
        double x, y;
    };
    double m_cx;
    std::vector<Point> m_points;
};

}  // namespace Corv::Platform::Testing
