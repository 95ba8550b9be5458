// The anti-aliased shapes whose numbers reach past the drawable range: lines, polylines and the
// area they bound, polygons (triangles, quadrangles and rectangles among them) and ellipses. Their
// numbers stay in double precision from the caller to the platform's precise paths
// (platform/gdiplus/PrecisePath.h), which cut them to a box around the window before anything is
// narrowed, so that what shows in the window is what the exact shape shows there. Options, rotation
// (about the centre of the shape as given), gradients (across the shape as given), pen and brush
// are the float workers' (PointShapes.h, ShapeWorkers.h), worked out from the double numbers.
//
// Every worker returns false when the target cannot be drawn on, and true otherwise, also when
// GDI+ refused the shape (its status is kept in the holder) or a number is not finite (the shape
// is skipped).
//
// Threads: the caller's; the window's drawing lock is held only while the shape is drawn.
#pragma once

#include <cmath>
#include <vector>

#include "core/RgbColor.h"
#include "draw/DrawTarget.h"
#include "draw/GradientGeometry.h"
#include "draw/PointBuffer.h"
#include "draw/PointShapes.h"
#include "options/Keyword.h"

namespace Corv {

// Numbers past this take the far workers: the drawable range of the platform's float shapes, and
// where floats hold whole numbers to half a pixel.
inline constexpr double kFarShapeRange = 4194304.0;

// Whether a number lies past the range (an infinity does; NaN does not: it is no number at all).
inline bool IsFarNumber(double v) {
    return std::fabs(v) > kFarShapeRange;
}

// Whether any of the points (of a type with members x and y) lies past the range.
template <class Point>
bool AnyFarPoint(const Point* points, int count) {
    for (int i = 0; i < count; ++i)
        if (IsFarNumber(points[i].x) || IsFarNumber(points[i].y)) return true;
    return false;
}

enum class FarPointShape {
    Polygon,        // closed outline; kw::Filled hands over to FilledPolygon
    FilledPolygon,  // filled by the even-odd rule
    Quadrangle,     // Polygon, whose kw::Filled hand-over cuts the corners toward zero
    Lines,          // open outline, flat caps unless the options say otherwise; kw::Filled hands
                    // over to FilledLines
    FilledLines,    // the area the lines bound, outlined by the open lines
};

// The shape through `count` points (at least one; polygons three), turned about the explicit centre
// or the mean of the points by an angle option.
bool DrawFarPointsOn(const DrawTarget& target, FarPointShape shape, const PointD* points, int count,
                     const RgbColor2& colour, const ckw& options);

// DrawFarPointsOn on a window (whose validity guard has passed) for a point list of CWindow: 3 to
// 10000 points of any type with members x and y, as its point buffers take, else false.
template <class Window, class Point>
bool DrawFarPointsOnWindow(Window& window, FarPointShape shape, const Point* points, int count,
                           const RgbColor2& colour, const ckw& options) {
    if (count < PointBuffer::kMinPoints || count > PointBuffer::kMaxPoints) return false;
    std::vector<PointD> copy(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) copy[i] = {points[i].x, points[i].y};
    return DrawOnWindow(window, [&](DrawTarget& target) {
        return DrawFarPointsOn(target, shape, copy.data(), count, colour, options);
    });
}

// A line from p1 to p2, as DrawLineOn draws it (round caps unless the options say otherwise).
// `end` receives the end as drawn; `pen` as DrawLineOn's.
bool DrawFarLineOn(const DrawTarget& target, PointD p1, PointD p2, const RgbColor2& colour,
                   const ckw& options, PointD* end, LinePenEnd* pen);

// Ellipses of centre (x, y) and radii (rx, ry), as DrawEllipseOn and FillEllipseOn draw them.
bool DrawFarEllipseOn(const DrawTarget& target, double x, double y, double rx, double ry,
                      const RgbColor2& colour, const ckw& options);
bool FillFarEllipseOn(const DrawTarget& target, double x, double y, double rx, double ry,
                      const RgbColor2& colour, const ckw& options);

}  // namespace Corv
