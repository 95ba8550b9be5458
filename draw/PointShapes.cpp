// The point-list workers: one sequence of steps (filled hand-over, options, points turned in place,
// gradient lines across the points, fill, outline) and a table of what differs between the kinds:
// the fill and outline calls, the caps, the join of an unset join and whether a tension applies.
#include "draw/PointShapes.h"

#include <cmath>
#include <type_traits>

#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "draw/GradientGeometry.h"
#include "draw/PointBuffer.h"
#include "draw/ShapePainter.h"
#include "platform/gdiplus/GdiPlusFlat.h"

namespace Corv {

namespace {

// The drawing copy is handed to GDI+ as its own point type: both are two packed floats.
static_assert(sizeof(CfPointf) == sizeof(GpPointF) && alignof(CfPointf) == alignof(GpPointF));
static_assert(std::is_standard_layout_v<CfPointf> && std::is_standard_layout_v<GpPointF>);

// Valid only while the two point types share one layout, which the assertions above enforce at
// compile time.
const GpPointF* AsGdiPlus(const CfPointf* points) {
    return reinterpret_cast<const GpPointF*>(points);
}

// Polygon and ClosedCurve have a direct GDI+ fill call. The kinds named for a path are open
// figures, which are filled through a temporary path that GDI+ closes implicitly.
enum class FillCall { None, Polygon, BezierPath, ClosedCurve, CurvePath, LinesPath };
enum class OutlineCall { Polygon, Beziers, Curve, ClosedCurve, Lines };

// One row describes everything that differs for a shape. An outline row names the filled row that
// replaces it when filling is asked for; in a row without a twin, filledTwin is not read.
struct Kind {
    ShapeMode mode;
    bool hasTwin;
    PointShape filledTwin;
    FillCall fill;
    OutlineCall outline;
    // False for polygons and closed curves, whose outlines have no ends; defaultCap is then not
    // used.
    bool capsSet;
    GpLineCap defaultCap;
    bool roundJoin;  // an unset join is round (else the pen's own miter)
    // The FilledCurve row has this off, so a curve switched to its filled twin ignores a given
    // tension, while a closed curve keeps it.
    bool tension;    // kw::Tension of 0 or more is used
};

constexpr GpLineCap kRound = Gdiplus::LineCapRound;
constexpr GpLineCap kFlat = Gdiplus::LineCapFlat;

// Indexed by PointShape. A closed curve with kw::Filled fills the closed spline, with its tension.
constexpr Kind kKinds[] = {
    {ShapeMode::Outline, true, PointShape::FilledPolygon, FillCall::None, OutlineCall::Polygon, false, kFlat,
     false, false},
    {ShapeMode::Filled, false, PointShape::FilledPolygon, FillCall::Polygon, OutlineCall::Polygon, false,
     kFlat, false, false},
    {ShapeMode::Outline, true, PointShape::FilledBeziers, FillCall::None, OutlineCall::Beziers, true, kRound,
     true, false},
    {ShapeMode::Filled, false, PointShape::FilledBeziers, FillCall::BezierPath, OutlineCall::Beziers, true,
     kRound, true, false},
    {ShapeMode::Outline, true, PointShape::FilledCurve, FillCall::None, OutlineCall::Curve, true, kRound,
     true, true},
    {ShapeMode::Outline, true, PointShape::FilledClosedCurve, FillCall::None, OutlineCall::ClosedCurve, false,
     kRound, true, true},
    {ShapeMode::Filled, false, PointShape::FilledCurve, FillCall::CurvePath, OutlineCall::Curve, true, kRound,
     true, false},
    {ShapeMode::Filled, false, PointShape::FilledClosedCurve, FillCall::ClosedCurve, OutlineCall::ClosedCurve,
     false, kRound, true, true},
    {ShapeMode::Outline, true, PointShape::FilledLines, FillCall::None, OutlineCall::Lines, true, kFlat,
     false, false},
    {ShapeMode::Filled, false, PointShape::FilledLines, FillCall::LinesPath, OutlineCall::Lines, true, kFlat,
     false, false},
};

// The enumerator's value is the row number, so a new PointShape needs its row at the same position
// in the table.
const Kind& KindOf(PointShape shape) {
    return kKinds[static_cast<int>(shape)];
}

bool AllFinite(const CfPointf* points, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    return true;
}

// kw::Tension when given, finite and 0 or more; -1 otherwise (the calls' own 0.5 then applies).
float ReadTension(const kwTable& table) {
    const float* given = table.Get<float>(kwId::Tension);
    // 0 is a valid tension (straight segments), so "not given" has to be a negative value, and the
    // drawing calls test for >= 0.
    return given != nullptr && std::isfinite(*given) && *given >= 0 ? *given : -1;
}

// A path of the kind's figure, filled with the even-odd rule.
template <class AddFigure>
void FillPath(ShapePainter& painter, AddFigure&& add) {
    GpPath* path = nullptr;
    painter.Note(GdipCreatePath(Gdiplus::FillModeAlternate, &path));
    // Without a path there is nothing to fill or delete; the failed status has already been noted.
    // Past this point the path is owned here and must reach GdipDeletePath, so a failing add does
    // not return early.
    if (path == nullptr) return;
    painter.Note(add(path));
    painter.Note(GdipFillPath(painter.Graphics(), painter.FillBrush(), path));
    painter.Note(GdipDeletePath(path));
}

void Fill(ShapePainter& painter, const Kind& kind, const GpPointF* p, INT n, float tension) {
    GpGraphics* g = painter.Graphics();
    switch (kind.fill) {
        case FillCall::None:
            return;
        case FillCall::Polygon:
            painter.Note(GdipFillPolygon(g, painter.FillBrush(), p, n, Gdiplus::FillModeAlternate));
            return;
        case FillCall::ClosedCurve:
            if (tension >= 0)
                painter.Note(
                    GdipFillClosedCurve2(g, painter.FillBrush(), p, n, tension, Gdiplus::FillModeAlternate));
            else
                painter.Note(GdipFillClosedCurve(g, painter.FillBrush(), p, n));
            return;
        case FillCall::BezierPath:
            return FillPath(painter, [&](GpPath* path) { return GdipAddPathBeziers(path, p, n); });
        case FillCall::CurvePath:
            return FillPath(painter, [&](GpPath* path) { return GdipAddPathCurve(path, p, n); });
        case FillCall::LinesPath:
            return FillPath(painter, [&](GpPath* path) { return GdipAddPathLine2(path, p, n); });
    }
}

void Outline(ShapePainter& painter, const Kind& kind, const GpPointF* p, INT n, float tension) {
    GpPen* pen = kind.capsSet ? painter.PenWithOptionCaps(kind.roundJoin, kind.defaultCap)
                              : painter.Pen(kind.roundJoin);
    // Without a pen the outline is skipped, while a fill already drawn stays.
    if (pen == nullptr) return;
    GpGraphics* g = painter.Graphics();
    switch (kind.outline) {
        case OutlineCall::Polygon:
            painter.Note(GdipDrawPolygon(g, pen, p, n));
            return;
        case OutlineCall::Beziers:
            painter.Note(GdipDrawBeziers(g, pen, p, n));
            return;
        case OutlineCall::Curve:
            painter.Note(tension >= 0 ? GdipDrawCurve2(g, pen, p, n, tension) : GdipDrawCurve(g, pen, p, n));
            return;
        case OutlineCall::ClosedCurve:
            painter.Note(tension >= 0 ? GdipDrawClosedCurve2(g, pen, p, n, tension)
                                      : GdipDrawClosedCurve(g, pen, p, n));
            return;
        case OutlineCall::Lines:
            painter.Note(GdipDrawLines(g, pen, p, n));
            return;
    }
}

// Reads the options, turns the points, places the gradient lines, then paints. The order matters:
// the lines must span the turned points, and they must be in the options before the painter is
// built from them.
bool DrawPointShapeWith(const DrawTarget& target, const Kind& kind, PointBuffer& buffer,
                        const RgbColor2& colour, const kwTable& table) {
    // Leaves out the closing copy at pointsData[n], which therefore keeps the unturned first
    // point. GDI+ closes polygons and closed curves itself.
    const int n = buffer.count;
    DrawOptions o(&target, buffer.pointsData, n, kind.mode);
    o.Read(table, colour);
    // A rotation that is not finite draws nothing but still counts as success; false is kept for a
    // painter that is not ready.
    if (!o.RotationFinite()) return true;
    o.RotatePoints(buffer.pointsData, n);
    // Checked after the turn, because turning large finite coordinates can overflow a float to
    // infinity.
    if (!AllFinite(buffer.pointsData, n)) return true;
    const bool filled = kind.mode == ShapeMode::Filled;
    // The fill covers the bare points, so its line is measured with pen width 0; the pen's line
    // below takes in the stroke's thickness.
    if (filled && o.NeedsFillLine())
        PointsGradientLine(buffer.pointsData, n, o.fillGradientAngle, 0, o.fillGradientLine);
    if (o.NeedsPenLine())
        PointsGradientLine(buffer.pointsData, n, o.penGradientAngle, o.penWidth, o.penGradientLine);
    for (int i = 0; i < n; ++i) buffer.workData[i] = buffer.pointsData[i];
    const float tension = kind.tension ? ReadTension(table) : -1;

    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    const GpPointF* points = AsGdiPlus(buffer.workData);
    // The fill goes first so that the outline lies on top of it. GDI+ failures are passed to the
    // painter's Note and do not change the result returned here.
    if (filled) Fill(painter, kind, points, n, tension);
    if (!filled || o.outlineOnFill) Outline(painter, kind, points, n, tension);
    return true;
}

}  // namespace

// Turns the buffer's points in place, so a buffer serves one draw: a second call would start from
// points already turned.
bool DrawPointShapeOn(const DrawTarget& target, PointShape shape, PointBuffer& buffer,
                      const RgbColor2& colour, const ckw& options) {
    if (!target.CanDraw() || !buffer.ok || buffer.pointsData == nullptr || buffer.workData == nullptr)
        return false;
    kwTable table;
    kwTable::Fill(options, table);
    const Kind& kind = KindOf(shape);
    // The twin's whole row is used, not just its fill: a closed curve asked to be filled runs with
    // ShapeMode::Filled, and its outline then depends on outlineOnFill.
    if (kind.hasTwin && FilledAsked(table))
        return DrawPointShapeWith(target, KindOf(kind.filledTwin), buffer, colour, table);
    return DrawPointShapeWith(target, kind, buffer, colour, table);
}

bool DrawLineOn(const DrawTarget& target, CfPointf p1, CfPointf p2, bool integerCoords,
                const RgbColor2& colour, const ckw& options, CfPointf* end, LinePenEnd* penEnd) {
    if (!target.CanDraw()) return false;
    kwTable table;
    kwTable::Fill(options, table);
    CfPointf points[2] = {p1, p2};
    DrawOptions o(&target, points, 2, ShapeMode::Outline);
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    o.RotatePoints(points, 2);
    if (!AllFinite(points, 2)) return true;
    // With a pen wider than 1, both ends count as fully sharp corners, so the measured box reaches
    // well past them: about 20 units for pen width 4.
    if (o.NeedsPenLine()) PointsGradientLine(points, 2, o.penGradientAngle, o.penWidth, o.penGradientLine);

    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    GpPen* pen = painter.PenWithOptionCaps(false, kRound);
    if (pen != nullptr) {
        GpGraphics* g = painter.Graphics();
        // Unturned, the original points equal the array's and can go to the integer call,
        // truncated toward zero. Turned points are generally fractional and need the float call.
        if (integerCoords && !o.rotated)
            painter.Note(GdipDrawLineI(g, pen, TruncToInt(p1.x), TruncToInt(p1.y), TruncToInt(p2.x),
                                       TruncToInt(p2.y)));
        else
            painter.Note(GdipDrawLine(g, pen, points[0].x, points[0].y, points[1].x, points[1].y));
    }
    // Reports the turned end point, even when no pen could be had. The early returns above leave
    // *end and *penEnd untouched, including those that return true.
    if (end != nullptr) *end = points[1];
    // In whole mode the caller's own x and y are used as the position, not the turned end point.
    if (penEnd != nullptr)
        penEnd->moved = penEnd->whole ? painter.MovePenOnEnd(penEnd->x, penEnd->y)
                                      : painter.MovePenOnEndF(points[1].x, points[1].y);
    return true;
}

// Raises a quadratic Bezier to the identical cubic by placing each inner control point two thirds
// of the way from an end to c. For (0, 0), (3, 6), (6, 0) they are (2, 4) and (4, 4).
void QuadToCubic(CfPointf p0, CfPointf c, CfPointf p2, CfPointf (&out)[4]) {
    const auto raise = [](float from, float control) { return (control - from) * 2 / 3 + from; };
    out[0] = p0;
    out[1] = {raise(p0.x, c.x), raise(p0.y, c.y)};
    out[2] = {raise(p2.x, c.x), raise(p2.y, c.y)};
    out[3] = p2;
}

// A chain of n points, n odd, holds (n - 1) / 2 quadratics sharing their joints. Each becomes
// three points plus one final end: 5 points give 7.
int32_t CubicChainCount(int32_t n) {
    return (n - 1) / 2 * 3 + 1;
}

// Needs n of at least 1 and room in `out` for CubicChainCount(n) points. Each segment writes three
// points and leaves its end to the next one as its start, so joints are not doubled; the last end
// is added after the loop.
void QuadChainToCubic(const CfPointf* points, int32_t n, CfPointf* out) {
    int32_t k = 0;
    for (int32_t i = 0; i + 2 < n; i += 2) {
        CfPointf cubic[4];
        QuadToCubic(points[i], points[i + 1], points[i + 2], cubic);
        out[k++] = cubic[0];
        out[k++] = cubic[1];
        out[k++] = cubic[2];
    }
    out[k] = points[n - 1];
}

}  // namespace Corv
