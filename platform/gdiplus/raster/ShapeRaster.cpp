/*
 * Each verb puts its geometry in order, turns away degenerate shapes, then takes one of two
 * routes. Circles that are big enough, plain and mitred boxes, and lines go straight to a
 * dedicated drawer, which blends into the target through a CSpanBlender made for that call. Other
 * shapes first gather their boundary chains in m_raster, outer edge and hole alike, and Draw then
 * fills them together. The verbs that can return false do so before adding a chain, so a refused
 * shape leaves nothing behind in m_raster.
 */
#include "platform/gdiplus/raster/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdiplus/raster/BoxRaster.h"
#include "platform/gdiplus/raster/DiscRaster.h"
#include "platform/gdiplus/raster/ShortLineRaster.h"
#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

void Order(double& lo, double& hi) {
    if (hi < lo) std::swap(lo, hi);
}

}  // namespace

// Comes last, once outline and hole are both in m_raster: one fill for the whole shape keeps
// source-over from blending a pixel once per part.
void CShapeRaster::Draw(const CRasterTarget& target, uint32_t color) {
    CSpanBlender blender(target, color);
    m_raster.Fill(target.clip, blender);
}

void CShapeRaster::FillEllipse(const CRasterTarget& target, uint32_t color, double cx, double cy, double a,
                               double b) {
    a = std::fabs(a);
    b = std::fabs(b);
    // Written as a negated test so that a NaN axis is turned away along with a zero one.
    if (!(a > 0 && b > 0)) return;
    if (a == b && a >= kMinDiscRadius) {
        CSpanBlender blender(target, color);
        return FillDisc(target, blender, cx, cy, a, 0);
    }
    AddEllipseChains(m_raster, m_quarter, cx, cy, a, b, 0, false, target.clip);
    Draw(target, color);
}

bool CShapeRaster::StrokeEllipse(const CRasterTarget& target, uint32_t color, double cx, double cy, double a,
                                 double b, double penWidth) {
    a = std::fabs(a);
    b = std::fabs(b);
    if (!(a > 0 && b > 0)) return false;
    const double half = penWidth / 2, minor = std::min(a, b), major = std::max(a, b);
    // Inside, the stroke ends on the parallel curve while the pen is narrower than the tightest
    // bend. A wider pen folds that curve over itself (and the general path's stroker strays from
    // the exact shape there): an ellipse is left to it, a circle is simply filled.
    const bool hole = half < minor;
    // With semi-axes 10 and 5 the tightest bend has radius 25 / 10 = 2.5, so a pen of width 5 or
    // more is refused. That bound is never above `minor`, so an ellipse that gets past here has a
    // hole.
    if (a != b && half >= minor * minor / major) return false;
    if (a == b && a - half >= kMinDiscRadius) {
        CSpanBlender blender(target, color);
        FillDisc(target, blender, cx, cy, a + half, a - half);
        return true;
    }
    // The pen reaches the centre, so no ring is left. Circles too small for either disc case go on
    // to the chains.
    if (a == b && !hole && a + half >= kMinDiscRadius) {
        CSpanBlender blender(target, color);
        FillDisc(target, blender, cx, cy, a + half, 0);
        return true;
    }
    AddEllipseChains(m_raster, m_quarter, cx, cy, a, b, half, false, target.clip);
    if (hole) AddEllipseChains(m_raster, m_quarter, cx, cy, a, b, -half, true, target.clip);
    Draw(target, color);
    return true;
}

// Only the left and right sides become chains, both from the top down and with opposite signs; a
// hole swaps the signs to take its area away. Needs x0 < x1 and y0 < y1.
void CShapeRaster::Box(double x0, double y0, double x1, double y1, bool hole) {
    m_raster.BeginChain(hole ? -1.0f : 1.0f);
    m_raster.Add(x0, y0);
    m_raster.Add(x0, y1);
    m_raster.BeginChain(hole ? 1.0f : -1.0f);
    m_raster.Add(x1, y0);
    m_raster.Add(x1, y1);
}

void CShapeRaster::FillBox(const CRasterTarget& target, uint32_t color, double x0, double y0, double x1,
                           double y1) {
    Order(x0, x1);
    Order(y0, y1);
    if (!(x1 > x0 && y1 > y0)) return;
    CSpanBlender blender(target, color);
    FillBoxes(target, blender, {x0, y0, x1, y1}, nullptr);
}

// The outside of a box's stroke with bevelled or round corners, clockwise on the screen.
void CShapeRaster::RoundedBox(double x0, double y0, double x1, double y1, double r, Join join) {
    m_polygon.clear();
    if (join == Join::Bevel) {
        m_polygon = {{x0 - r, y0}, {x0, y0 - r}, {x1, y0 - r}, {x1 + r, y0},
                     {x1 + r, y1}, {x1, y1 + r}, {x0, y1 + r}, {x0 - r, y1}};
    } else {
        // Each arc ends level with the start of the next, so joining the points in order yields
        // the straight sides: the first ends at (x0, y0 - r), the second starts at (x1, y0 - r).
        // Radius and sweep are the same for all four, so m_arcs works out its steps once.
        AppendArc(m_polygon, m_arcs, {x0, y0}, r, {-1, 0}, kPi / 2);
        AppendArc(m_polygon, m_arcs, {x1, y0}, r, {0, -1}, kPi / 2);
        AppendArc(m_polygon, m_arcs, {x1, y1}, r, {1, 0}, kPi / 2);
        AppendArc(m_polygon, m_arcs, {x0, y1}, r, {0, 1}, kPi / 2);
    }
    AddConvexChains(m_raster, m_polygon, false);
}

bool CShapeRaster::StrokeBox(const CRasterTarget& target, uint32_t color, double x0, double y0, double x1,
                             double y1, double penWidth, Join join) {
    Order(x0, x1);
    Order(y0, y1);
    if (!(x1 > x0 && y1 > y0)) return false;
    const double half = penWidth / 2;
    // A 10 x 4 box under a pen of width 4 has no hole: the strokes of its long sides meet in the
    // middle.
    const bool hasHole = x1 - x0 > penWidth && y1 - y0 > penWidth;
    if (join == Join::Miter) {
        const CRasterBox hole{x0 + half, y0 + half, x1 - half, y1 - half};
        CSpanBlender blender(target, color);
        FillBoxes(target, blender, {x0 - half, y0 - half, x1 + half, y1 + half}, hasHole ? &hole : nullptr);
        return true;
    }
    RoundedBox(x0, y0, x1, y1, half, join);
    // The inner corners stay square whatever the join, which shapes only the outside.
    if (hasHole) Box(x0 + half, y0 + half, x1 - half, y1 - half, true);
    Draw(target, color);
    return true;
}

void CShapeRaster::StrokeLine(const CRasterTarget& target, uint32_t color, CRasterPoint p0, CRasterPoint p1,
                              double penWidth, Cap cap) {
    if (p0.x == p1.x && p0.y == p1.y) {
        // A line without a direction has no sides and no square ends: only round ends show.
        const double half = penWidth / 2;
        if (cap == Cap::Round) FillEllipse(target, color, p0.x, p0.y, half, half);
        return;
    }
    CSpanBlender blender(target, color);
    if (cap == Cap::Round) {
        const double half = penWidth / 2;
        // The order matters: short thin lines go first, through the masks kept in m_shortLines,
        // then m_axisLines may take the line or decline by returning false, and what remains falls
        // to m_lines.
        if (IsShortThinLine(p1.x - p0.x, p1.y - p0.y, half))
            return StrokeShortRound(target, blender, m_shortLines, m_axisLines, p0.x, p0.y, p1.x, p1.y, half);
        if (m_axisLines.Stroke(target, blender, p0.x, p0.y, p1.x, p1.y, half)) return;
    }
    m_lines.Stroke(target, blender, p0.x, p0.y, p1.x, p1.y, penWidth, cap);
}

}  // namespace Corv::Platform
