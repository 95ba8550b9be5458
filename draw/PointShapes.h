// The shapes drawn from point lists and lines: polygons, cubic Bézier chains, cardinal curves (open
// and closed), polylines and the area a polyline bounds, and straight lines between two points,
// anti-aliased on a DrawTarget through the drawing frame (DrawOptions, ShapePainter). The CWindow
// point-list and line methods copy their points and call these.
//
// Every worker returns false when the target cannot be drawn on or the point buffer is not usable,
// and true otherwise, also when GDI+ refused the shape (its status is kept in the holder) or a
// coordinate is not finite (the shape is skipped).
//
// Threads: the caller's; the window's drawing lock is held only while the shape is drawn.
#pragma once

#include <cstdint>

#include "core/Point.h"
#include "core/RgbColor.h"
#include "options/Keyword.h"

namespace Corv {

struct DrawTarget;
class PointBuffer;

// The point-list workers. An outline kind hands over to its filled twin when kw::Filled is set:
// Polygon to FilledPolygon, Beziers to FilledBeziers, Curve to FilledCurve, ClosedCurve to
// FilledClosedCurve, Polyline to FilledLines.
enum class PointShape : int32_t {
    Polygon,
    FilledPolygon,
    Beziers,
    FilledBeziers,
    Curve,              // open cardinal spline (kw::Tension, else 0.5)
    ClosedCurve,        // closed cardinal spline
    FilledCurve,        // the open spline's path closed by a straight edge; no tension
    FilledClosedCurve,  // the closed spline filled
    Polyline,           // open, flat ends by default
    FilledLines,        // the area the polyline bounds
};

// Draws the shape over the buffer's points. Rotation turns the buffer's points in place (the
// caller's own array is never touched).
bool DrawPointShapeOn(const DrawTarget& target, PointShape shape, PointBuffer& buffer,
                      const RgbColor2& colour, const ckw& options);

// Where a drawn line leaves the window's pen: at (x, y) when `whole`, else at the end as drawn.
// `moved` tells whether the line moved it under its own drawing lock; when not, the caller moves it.
struct LinePenEnd {
    bool whole = false;
    int32_t x = 0, y = 0;
    bool moved = false;
};

// A straight line from p1 to p2 (round caps unless the options say otherwise, for pens wider than
// 0.5). integerCoords: the points came as integers and are drawn as such unless rotated. On
// success `end` receives the end point as drawn (after any rotation).
bool DrawLineOn(const DrawTarget& target, CfPointf p1, CfPointf p2, bool integerCoords,
                const RgbColor2& colour, const ckw& options, CfPointf* end = nullptr,
                LinePenEnd* pen = nullptr);

// A quadratic Bézier (p0, control c, p2) raised to the cubic p0, q1, q2, p2.
void QuadToCubic(CfPointf p0, CfPointf c, CfPointf p2, CfPointf (&out)[4]);
// The number of points of the cubic chain made from a quadratic chain of n points (n odd, n >= 3).
int32_t CubicChainCount(int32_t n);
// Raises a quadratic chain P0, C1, P1, C2, P2, ... of n points into `out`, which has room for
// CubicChainCount(n) points.
void QuadChainToCubic(const CfPointf* points, int32_t n, CfPointf* out);

}  // namespace Corv
