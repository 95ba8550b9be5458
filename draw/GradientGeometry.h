// The gradient placement of every anti-aliased shape: where a two-colour line gradient starts and
// ends so that it spans the shape at a given angle.
//
// RotatedPointsBounds: the bounds of a point list in a frame turned by an angle, and the corners of
// that box (grown by a padding) turned back into window coordinates. OutlineJoinGeometry: the outer
// corner point(s) of a thick outline at one vertex of a closed point list. RotatedShapeBounds: the
// tangent rectangle of an ellipse whose sides run at an angle. Pure computations; any thread.
#pragma once

#include <cstdint>

#include "core/Point.h"

namespace Corv {

struct RotatedBounds {
    bool empty = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds of the points as given
    float minU = 0, minV = 0, maxU = 0, maxV = 0;  // bounds after turning them by minus the angle
    // The turned-frame box grown by padA (corners) and padB (cornersB), turned back, in the order
    // (minU, minV), (maxU, minV), (maxU, maxV), (minU, maxV).
    CfPointf corners[4];
    CfPointf cornersB[4];
};

struct JoinOffsets {
    CfPointf first;   // offset from the vertex to the miter point, or to the first clipped point
    CfPointf second;  // the second clipped point; equal to first when not clipped
    bool clipped = false;
};

struct PointD {
    double x = 0;
    double y = 0;
};

// The tangent box of an ellipse (see RotatedShapeBounds): -C', -C, C', C, then the tangent points
// turned by `turn`: R(-T), R(-Tp), R(T), R(Tp). C is the corner where the sides through T and Tp
// meet; C' the other end of the side through C and T.
struct TangentBox {
    PointD points[8];
};

// A line a gradient runs along: start x, y and end x, y.
struct GradientLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Bounds of `count` points in the frame turned by minus `angle` (radians). A null list gives an
// all-zero result; a count of 0 gives the seeds (minima FLT_MAX, maxima -FLT_MAX).
RotatedBounds RotatedPointsBounds(const CfPointf* points, int count, float angle, float padA, float padB);

// The outer corner of a stroke of half width `halfWidth` at vertex `index` of the closed list:
// the miter point, or two points when the corner is sharper than about twice `limit` degrees.
JoinOffsets OutlineJoinGeometry(const CfPointf* points, int index, int count, float halfWidth,
                                float limit = 5.75f);

// The tangent rectangle of the ellipse with half axes a (x) and b (y) about the origin whose sides
// run at `angle` (radians, after subtracting `turn` and a half turn); `turn` turns the tangent
// points of the result.
TangentBox RotatedShapeBounds(double a, double b, double angle, double turn);

// The gradient line of a point shape: across the corners (thickened by the pen's outline when
// penWidth is above 1) from 2 units before their turned-frame top to 2 units past their bottom, at
// `angle` radians (0: top to bottom). False when count is below 1.
bool PointsGradientLine(const CfPointf* corners, int count, float angle, float penWidth, GradientLine& line);

// The gradient line of an ellipse of half sizes (a, b): from -C' to C of its tangent box at
// `angle` radians, about the origin.
GradientLine EllipseGradientLine(double a, double b, double angle);

// The half sizes of an ellipse box for its pen gradient: the ceiling halves widened by the pen.
void PenEllipseHalves(float width, float height, float penWidth, int32_t& a, int32_t& b);
// The same for a box past the int range: the halves as they are.
void PenEllipseHalves(double width, double height, float penWidth, double& a, double& b);

// x converted toward zero, saturated to the int32 range; NaN gives 0.
int32_t TruncToInt(double x);

}  // namespace Corv
