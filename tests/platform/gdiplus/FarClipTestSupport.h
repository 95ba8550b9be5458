// What the far-point tests share: the clip box, a moved world, the clipped figures as they land on
// the surface, and the check that a clipped fill keeps the winding number of every point in the box.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdiplus/internal/FarClip.h"

namespace Corv::Platform::Testing {

inline const CClipBox kBox{0, 0, 100, 100};

inline cairo_matrix_t Moved(double dx, double dy) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    return m;
}

struct SurfaceFigure {
    std::vector<CPointD> points;
    bool closed;
};

// The clipped figures as they land on the surface, curves flattened.
inline std::vector<SurfaceFigure> OnSurface(const CClippedPath& clipped, const cairo_matrix_t& total) {
    std::vector<SurfaceFigure> figures;
    for (const CPathData::Figure& figure : clipped.path.Figures()) {
        SurfaceFigure f{{}, figure.closed};
        clipped.path.Flatten(figure, 1e-3, &f.points);
        for (CPointD& p : f.points) {
            p = {p.x + clipped.origin.x, p.y + clipped.origin.y};
            cairo_matrix_transform_point(&total, &p.x, &p.y);
        }
        figures.push_back(std::move(f));
    }
    return figures;
}

inline double Distance(const CPointD& a, const CPointD& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

inline double DistanceToSegment(const CPointD& p, const CPointD& a, const CPointD& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// The winding number of `p` for the closed polygon (counted with sign).
inline int Winding(const std::vector<CPointD>& polygon, const CPointD& p) {
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const CPointD& a = polygon[i];
        const CPointD& b = polygon[(i + 1) % polygon.size()];
        if ((a.y <= p.y) == (b.y <= p.y)) continue;
        // Where the edge crosses the row, from the cross product of its ends: no far end is
        // subtracted from the near row (the products of ends as far as 1e150 stay finite).
        const double x = a.x == b.x ? a.x : ((a.x * b.y - a.y * b.x) + p.y * (b.x - a.x)) / (b.y - a.y);
        if (x > p.x) winding += b.y > a.y ? 1 : -1;
    }
    return winding;
}

// Every point of a grid over the box not within 1e-3 of an edge of `polygon` (closed, in world
// coordinates, mapped to the surface by `total`) has the same winding number for the clipped figures
// as for the polygon. The polygon's winding numbers are taken in the world, where far points keep
// every digit the caller gave them.
inline void ExpectWindingKept(const std::vector<SurfaceFigure>& figures, const std::vector<CPointD>& polygon,
                              const cairo_matrix_t& total, const char* what) {
    cairo_matrix_t inverse = total;
    ASSERT_EQ(cairo_matrix_invert(&inverse), CAIRO_STATUS_SUCCESS);
    int checked = 0;
    for (double y = 0.7; y < 100; y += 3.1) {
        for (double x = 0.3; x < 100; x += 3.1) {
            CPointD world{x, y};
            cairo_matrix_transform_point(&inverse, &world.x, &world.y);
            bool nearEdge = false;
            for (size_t i = 0; i < polygon.size(); ++i)
                nearEdge = nearEdge ||
                           DistanceToSegment(world, polygon[i], polygon[(i + 1) % polygon.size()]) < 1e-3;
            if (nearEdge) continue;
            int clipped = 0;
            for (const SurfaceFigure& f : figures) clipped += Winding(f.points, {x, y});
            EXPECT_EQ(clipped, Winding(polygon, world)) << what << " at " << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000) << what;
}

}  // namespace Corv::Platform::Testing
