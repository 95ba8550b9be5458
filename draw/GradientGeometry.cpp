/*
 * Places gradient lines by measuring a shape in a frame turned by the gradient's angle. For a
 * point list, the corners are first pushed out to the stroke's outer edge when the pen is wide,
 * then bounded in the turned frame, and one side of that box, turned back, becomes the line. For
 * an ellipse, the tangent rectangle is solved directly and one of its sides serves instead.
 */
#include "draw/GradientGeometry.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "draw/PointBuffer.h"

namespace Corv {

namespace {

constexpr double kPi = 3.141592653589793;
// The single-precision pi widened to double: the angle conventions of the drawing layer use it.
constexpr double kPiF = 3.1415927410125732;
constexpr float kLargest = 3.4028235e38f;

// Turns by plus the angle, undoing the minus-angle turn in RotatedPointsBounds, so both must work
// from the same cosine and sine.
CfPointf TurnBack(float u, float v, double cosA, double sinA) {
    return {static_cast<float>(u * cosA - v * sinA), static_cast<float>(u * sinA + v * cosA)};
}

void BoxCorners(const RotatedBounds& r, float pad, double cosA, double sinA, CfPointf (&out)[4]) {
    out[0] = TurnBack(r.minU - pad, r.minV - pad, cosA, sinA);
    out[1] = TurnBack(r.maxU + pad, r.minV - pad, cosA, sinA);
    out[2] = TurnBack(r.maxU + pad, r.maxV + pad, cosA, sinA);
    out[3] = TurnBack(r.minU - pad, r.maxV + pad, cosA, sinA);
}

// Whole degrees reduced into 0..359; 0 for a value that is not finite.
int ReduceDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0) reduced += 360.0;
    // A tiny negative remainder such as -1e-20 becomes exactly 360.0 in the addition above; the
    // last modulo brings it back to 0.
    return static_cast<int>(reduced) % 360;
}

// The ellipse parameter of the point whose tangent runs at `deg` degrees (r in radians).
double TangentParameter(int deg, double r, double a, double b, bool forPerpendicular) {
    if (!forPerpendicular) {
        if (deg == 0) return -kPiF / 2;
        if (deg == 180) return kPiF / 2;
    } else if (deg == 0 || deg == 180) {
        return -kPiF / 2;
    }
    if (deg == 90 || deg == 270) return 0;
    // At the point (a cos t, b sin t) the tangent's slope is -(b / a) / tan t, and setting that
    // equal to tan r gives this t. The arctangent reaches just the half with x >= 0, so the caller
    // negates the point for larger angles.
    return std::atan((-b / a) / std::tan(r));
}

PointD Negate(PointD p) {
    return {-p.x, -p.y};
}

PointD Turn(PointD q, double turn) {
    const double c = std::cos(turn), s = std::sin(turn);
    return {q.x * c - q.y * s, q.x * s + q.y * c};
}

}  // namespace

int32_t TruncToInt(double x) {
    // Casting NaN or an out-of-range double to int32_t is undefined. NaN would fail both
    // comparisons below and reach the cast, so it is caught first.
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

RotatedBounds RotatedPointsBounds(const CfPointf* points, int count, float angle, float padA, float padB) {
    RotatedBounds r;
    if (points == nullptr) return r;
    // Inverted seeds let the first point set both ends of each range. fmin and fmax drop a NaN
    // argument, so a NaN coordinate does not spread into the bounds.
    r.minX = r.minY = r.minU = r.minV = kLargest;
    r.maxX = r.maxY = r.maxU = r.maxV = -kLargest;
    const double cosA = std::cos(static_cast<double>(angle)), sinA = std::sin(static_cast<double>(angle));
    for (int i = 0; i < count; ++i) {
        const float x = points[i].x, y = points[i].y;
        float u = x, v = y;
        // At angle 0 the turned bounds equal the plain ones exactly. At a quarter turn the point
        // (0, 10) gives u = 10 and v close to 0.
        if (angle != 0) {
            // Turned by minus the angle: cos(-a) = cos a, sin(-a) = -sin a.
            u = static_cast<float>(x * cosA + y * sinA);
            v = static_cast<float>(-x * sinA + y * cosA);
        }
        r.minX = std::fmin(r.minX, x), r.maxX = std::fmax(r.maxX, x);
        r.minY = std::fmin(r.minY, y), r.maxY = std::fmax(r.maxY, y);
        r.minU = std::fmin(r.minU, u), r.maxU = std::fmax(r.maxU, u);
        r.minV = std::fmin(r.minV, v), r.maxV = std::fmax(r.maxV, v);
    }
    BoxCorners(r, padA, cosA, sinA, r.corners);
    if (padB == padA) {
        for (int i = 0; i < 4; ++i) r.cornersB[i] = r.corners[i];
    } else {
        BoxCorners(r, padB, cosA, sinA, r.cornersB);
    }
    return r;
}

JoinOffsets OutlineJoinGeometry(const CfPointf* points, int index, int count, float halfWidth, float limit) {
    JoinOffsets out;
    if (points == nullptr || count < 1 || index < 0 || index >= count) return out;
    const CfPointf& p = points[index];
    // The list wraps around at both ends. With two points both neighbours are the same point, and
    // the angle between them is 0.
    const CfPointf& before = points[index == 0 ? count - 1 : index - 1];
    const CfPointf& after = points[index == count - 1 ? 0 : index + 1];
    const double px = before.x - p.x, py = before.y - p.y;
    const double nx = after.x - p.x, ny = after.y - p.y;
    const double a1 = std::atan2(py, px);
    const double t = std::atan2(px * ny - py * nx, px * nx + py * ny);  // signed angle from P to N
    const double bisector = a1 + t / 2 + kPi;                           // outward
    const double beta = a1 + kPi / 2 - bisector;                        // half-angle, in [-pi, 0)
    const double betaDeg = beta * 180 / kPi;
    double e = beta;
    // beta is -90 degrees minus half the angle between the neighbours, so the miter length grows
    // without bound as the corner sharpens. Within `limit` of -90 the angle is pinned to the edge
    // on its own side, which caps the length at about ten half widths for 5.75.
    if (betaDeg > -90 - limit && betaDeg <= limit - 90) {
        out.clipped = true;
        e = (betaDeg > -90 ? limit - 90 : -90 - limit) * kPi / 180;
    }
    const double length = std::fabs(halfWidth / std::cos(e));
    // Unclipped, this is just the bisector. A vertex at the origin with neighbours (10, 0) and (0,
    // 10) has bisector 225 and beta -135 degrees; half width 1 then gives the offset (-1, -1).
    const double d1 = bisector + beta - e;
    out.first = {static_cast<float>(length * std::cos(d1)), static_cast<float>(length * std::sin(d1))};
    if (out.clipped) {
        // Mirrors d1 about the bisector. With 4 degrees between the neighbours, beta is -92 and e
        // is -95.75, so the points lie 3.75 degrees to either side.
        const double d2 = bisector - (beta - e);
        out.second = {static_cast<float>(length * std::cos(d2)), static_cast<float>(length * std::sin(d2))};
    } else {
        out.second = out.first;
    }
    return out;
}

TangentBox RotatedShapeBounds(double a, double b, double angle, double turn) {
    // Rounding to whole degrees absorbs the gap between kPi and kPiF and lets the exact cases
    // below match: angle 0 with turn 0 comes to about -180.000005 and ends as 180.
    const int f = ReduceDegrees(std::round((angle - (turn + kPiF)) * 180 / kPi));
    const int g = (f + 90) % 360;
    const double r = f * kPi / 180, o = g * kPi / 180;
    const double ad = a, bd = b;
    const double u = TangentParameter(f, r, ad, bd, false);
    const double v = TangentParameter(g, o, ad, bd, true);
    PointD tangent{ad * std::cos(u), bd * std::sin(u)};
    // kPiF is slightly above kPi, so at exactly 180 degrees the point stays (0, b); from 181 on it
    // is mirrored to the half with x below 0.
    if (r >= kPiF) tangent = Negate(tangent);
    PointD across{ad * std::cos(v), bd * std::sin(v)};
    if (o >= kPiF) across = Negate(across);

    PointD c;
    switch (f) {
        case 0:
            c = {ad, -bd};
            break;
        case 90:
            c = {ad, bd};
            break;
        case 180:
            c = {-ad, bd};
            break;
        case 270:
            c = {-ad, -bd};
            break;
        default: {
            // Intersects the line of slope tanR through T with the line of slope tanO through Tp.
            // At quarter turns one side is vertical and has no usable slope, hence the fixed
            // corners above.
            const double tanR = std::tan(r), tanO = std::tan(o);
            c.x = (tanR * tangent.x + (across.y - tangent.y) - tanO * across.x) / (tanR - tanO);
            c.y = (c.x - tangent.x) * tanR + tangent.y;
        }
    }
    // C reflected about the foot of the perpendicular from the centre to the side through C and T.
    const PointD d{tangent.x - c.x, tangent.y - c.y};
    // Twice the projection step, so C lands on the far end of its side. With a = 3, b = 2 and f =
    // 180, C is (-3, 2), T is (0, 2), k is -2 and C' is (3, 2).
    const double k = 2 * (c.x * d.x + c.y * d.y) / (d.x * d.x + d.y * d.y);
    const PointD cOther{c.x - k * d.x, c.y - k * d.y};

    TangentBox box;
    box.points[0] = Negate(cOther);
    box.points[1] = Negate(c);
    box.points[2] = cOther;
    box.points[3] = c;
    box.points[4] = Turn(Negate(tangent), turn);
    box.points[5] = Turn(Negate(across), turn);
    box.points[6] = Turn(tangent, turn);
    box.points[7] = Turn(across, turn);
    return box;
}

bool PointsGradientLine(const CfPointf* corners, int count, float angle, float penWidth, GradientLine& line) {
    if (corners == nullptr || count < 1) return false;
    InlinePointArray<750> thick;
    const CfPointf* points = corners;
    int n = count;
    if (penWidth > 1) {
        // A clipped vertex yields two points, hence twice the count; up to 375 corners fit inline.
        if (!thick.Resize(2 * count)) return false;
        n = 0;
        for (int i = 0; i < count; ++i) {
            const JoinOffsets j = OutlineJoinGeometry(corners, i, count, penWidth / 2);
            thick[n++] = {corners[i].x + j.first.x, corners[i].y + j.first.y};
            if (j.clipped) thick[n++] = {corners[i].x + j.second.x, corners[i].y + j.second.y};
        }
        points = thick.Data();
    }
    const RotatedBounds r = RotatedPointsBounds(points, n, angle, 2, 2);
    // A linear gradient changes only along its line, so one side of the box serves the whole
    // width. A rectangle from (0, 0) to (10, 20) at angle 0 without a pen gives (-2, -2) to (-2,
    // 22).
    line = {r.corners[0].x, r.corners[0].y, r.corners[3].x, r.corners[3].y};
    return true;
}

GradientLine EllipseGradientLine(double a, double b, double angle) {
    const TangentBox box = RotatedShapeBounds(a, b, angle, 0);
    // At angle 0 with a = 3 and b = 2 the line runs from (-3, -2) to (-3, 2).
    return {static_cast<float>(box.points[0].x), static_cast<float>(box.points[0].y),
            static_cast<float>(box.points[3].x), static_cast<float>(box.points[3].y)};
}

void PenEllipseHalves(double width, double height, float penWidth, double& a, double& b) {
    const double g = std::ceil(width / 2.0), h = std::ceil(height / 2.0), p = penWidth / 2.0;
    // The longer half gets extra pen allowance, a quarter of the excess ratio. For 100 by 50 and
    // pen width 4, a is 50 + 2 + 2 * 1.25 = 54.5 and b is 25 + 2 + 2 = 29.
    a = g + 2 + (g > h ? p * ((g / h - 1) * 0.25 + 1) : p);
    b = h + 2 + (h > g ? p * ((h / g - 1) * 0.25 + 1) : p);
}

void PenEllipseHalves(float width, float height, float penWidth, int32_t& a, int32_t& b) {
    double wideA, wideB;
    PenEllipseHalves(double{width}, double{height}, penWidth, wideA, wideB);
    a = TruncToInt(wideA);
    b = TruncToInt(wideB);
}

}  // namespace Corv
