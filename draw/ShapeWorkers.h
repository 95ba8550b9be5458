// The anti-aliased shape workers: circles and ellipses, rectangles, triangles and quadrangles,
// each as an outline (the colour argument is the pen) or filled (the colour argument is the fill),
// drawn on a DrawTarget through the drawing frame (DrawOptions, ShapePainter). The CWindow shape
// methods gather their window into a DrawTarget and call these.
//
// Every worker returns false when the target cannot be drawn on (unusable window, no GDI+
// graphics), and true otherwise, also when GDI+ refused the shape (its status is kept in the
// holder) or when a coordinate is not finite (the shape is skipped).
//
// Threads: the caller's; the window's drawing lock is held only while the shape is drawn.
#pragma once

#include <cstdint>

#include "core/Point.h"
#include "core/RgbColor.h"
#include "options/Keyword.h"

namespace Corv {

struct DrawTarget;

// Circles and ellipses: centre (x, y), radii (rx, ry). An outline with kw::Filled draws filled.
bool DrawEllipseOn(const DrawTarget& target, float x, float y, float rx, float ry, const RgbColor2& colour,
                   const ckw& options);
bool FillEllipseOn(const DrawTarget& target, float x, float y, float rx, float ry, const RgbColor2& colour,
                   const ckw& options);

// Rectangles: top-left corner and size. Any angle option (zero included) draws the rectangle as a
// quadrangle; kw::Filled draws the filled form.
bool DrawRectangleOn(const DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                     const RgbColor2& colour, const ckw& options);
bool DrawRectangleOn(const DrawTarget& target, float x, float y, float width, float height,
                     const RgbColor2& colour, const ckw& options);
bool FillRectangleOn(const DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                     const RgbColor2& colour, const ckw& options);
bool FillRectangleOn(const DrawTarget& target, float x, float y, float width, float height,
                     const RgbColor2& colour, const ckw& options);

// Triangles and quadrangles: corners in order, turned about their mean (or the explicit centre)
// by an angle option.
bool DrawTriangleOn(const DrawTarget& target, const CfPointf (&corners)[3], const RgbColor2& colour,
                    const ckw& options);
bool FillTriangleOn(const DrawTarget& target, const CfPointf (&corners)[3], const RgbColor2& colour,
                    const ckw& options);
bool DrawQuadrangleOn(const DrawTarget& target, const CfPointf (&corners)[4], const RgbColor2& colour,
                      const ckw& options);
bool FillQuadrangleOn(const DrawTarget& target, const CfPointf (&corners)[4], const RgbColor2& colour,
                      const ckw& options);

// The point on the ellipse with half axes a (x) and b (y) in the direction of a polar angle,
// relative to the centre; each call widens a running box and counts itself.
class EllipsePointAt {
public:
    EllipsePointAt(float a, float b) : m_a(a), m_b(b) {}
    CfPointf operator()(float t);

    float minX = 3.4028235e38f, maxX = -3.4028235e38f;
    float minY = 3.4028235e38f, maxY = -3.4028235e38f;
    int32_t samples = 0;

private:
    float m_a;
    float m_b;
};

}  // namespace Corv
