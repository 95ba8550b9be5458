// Elliptical arcs and pies, outlined or filled, anti-aliased on a DrawTarget through the drawing
// frame. Angles are in degrees, clockwise on the screen from the positive x axis; a negative sweep
// runs the other way. A rotation option turns the shape in a GDI+ container about the ellipse
// centre (or the explicit centre). Gradients are laid across the box of points sampled along the arc.
//
// Every worker returns false when the target cannot be drawn on, and true otherwise, also when a
// number is not finite (the shape is skipped) or GDI+ refused the shape.
//
// Threads: the caller's; the window's drawing lock is held only while the shape is drawn.
#pragma once

#include <cstdint>

#include "core/RgbColor.h"
#include "draw/GradientGeometry.h"
#include "options/Keyword.h"

namespace Corv {

struct DrawTarget;

// Arc: the curved edge only. FilledArc: closed by its chord (the chord is not outlined). Pie and
// FilledPie: the wedge with both radii. The outline kinds hand over to their filled twin when
// kw::Filled is set.
enum class ArcShape : int32_t { Arc, FilledArc, Pie, FilledPie };

bool DrawArcShapeOn(const DrawTarget& target, ArcShape shape, float x, float y, float rx, float ry,
                    float startAngle, float sweepAngle, const RgbColor2& colour, const ckw& options);

// The gradient line of an arc (or a pie, whose box also holds the apex) about the ellipse centre:
// points sampled on the ellipse of half axes ceil(rx) + 2, ceil(ry) + 2 from the start over the
// sweep (radians) until neighbours lie within 25 units (at most 501 points), their box turned by
// `angle` and grown by `pad`; from (minU - pad, minV - pad) to (minU - pad, maxV + pad).
GradientLine ArcGradientLine(bool pie, float rx, float ry, float startRad, float sweepRad, float pad,
                             float angle);

}  // namespace Corv
