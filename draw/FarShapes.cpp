#include "draw/FarShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/FloatNarrowing.h"
#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "draw/PointBuffer.h"
#include "draw/ShapePainter.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/PrecisePath.h"

namespace Corv {

namespace {

using Platform::CPointD;
using Platform::CPrecisePath;

// What differs between the point shapes (as the float workers' table has it).
struct FarKind {
    ShapeMode mode;
    FarPointShape filledTwin;  // the kw::Filled hand-over of an outline kind
    bool closedOutline;        // the outline is the closed figure (else the open lines)
    bool caps;                 // the outline takes the options' caps (flat by default)
    bool cutOnHandOver;        // the hand-over cuts the points toward zero
};

const FarKind& KindOf(FarPointShape shape) {
    // Indexed by FarPointShape.
    static constexpr FarKind kKinds[] = {
        {ShapeMode::Outline, FarPointShape::FilledPolygon, true, false, false},
        {ShapeMode::Filled, FarPointShape::FilledPolygon, true, false, false},
        {ShapeMode::Outline, FarPointShape::FilledPolygon, true, false, true},
        {ShapeMode::Outline, FarPointShape::FilledLines, false, true, false},
        {ShapeMode::Filled, FarPointShape::FilledLines, false, true, false},
    };
    return kKinds[static_cast<int>(shape)];
}

bool AllFinite(const PointD* points, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    return true;
}

// Floats hold gradient ends up to here with room to spare.
constexpr double kLargestGradientEnd = 1e30;

// The gradient lines of a point shape (the fill's across the points when `filled`, the pen's across
// the outline thickened by the pen), from the points narrowed to floats. Points past
// kLargestGradientEnd are moved toward the origin first, all by one power of two: the gradient's
// colours near the window (near the origin, next to such a shape) stay as they were.
void PlaceLines(DrawOptions& o, const PointD* points, int n, bool filled) {
    const bool fill = filled && o.NeedsFillLine(), pen = o.NeedsPenLine();
    if (!fill && !pen) return;
    double largest = 0;
    for (int i = 0; i < n; ++i) largest = std::max({largest, std::fabs(points[i].x), std::fabs(points[i].y)});
    const int down =
        largest > kLargestGradientEnd ? std::ilogb(largest) - std::ilogb(kLargestGradientEnd) : 0;
    InlinePointArray<64> narrowed;
    if (!narrowed.Resize(n)) return;
    for (int i = 0; i < n; ++i)
        narrowed[i] = {static_cast<float>(std::ldexp(points[i].x, -down)),
                       static_cast<float>(std::ldexp(points[i].y, -down))};
    if (fill) PointsGradientLine(narrowed.Data(), n, o.fillGradientAngle, 0, o.fillGradientLine);
    if (pen) PointsGradientLine(narrowed.Data(), n, o.penGradientAngle, o.penWidth, o.penGradientLine);
}

CPrecisePath Figure(const PointD* points, int n, bool closed) {
    CPrecisePath path;
    path.MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < n; ++i) path.LineTo(points[i].x, points[i].y);
    if (closed) path.Close();
    return path;
}

bool DrawFarPointsWith(const DrawTarget& target, const FarKind& kind, std::vector<PointD>& points,
                       const RgbColor2& colour, const kwTable& table) {
    const int n = static_cast<int>(points.size());
    DrawOptions o(&target, static_cast<CfPointf*>(nullptr), 0, kind.mode);
    o.reachesEverywhere = true;
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    o.RotatePoints(points.data(), n);
    if (!AllFinite(points.data(), n)) return true;
    const bool filled = kind.mode == ShapeMode::Filled;
    PlaceLines(o, points.data(), n, filled);

    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    GpGraphics* g = painter.Graphics();
    if (filled)
        painter.Note(GdipFillPrecisePath(g, painter.FillBrush(), Figure(points.data(), n, true),
                                         Gdiplus::FillModeAlternate));
    if (filled && !o.outlineOnFill) return true;
    GpPen* pen = kind.caps ? painter.PenWithOptionCaps(false, Gdiplus::LineCapFlat) : painter.Pen(false);
    if (pen != nullptr)
        painter.Note(GdipDrawPrecisePath(g, pen, Figure(points.data(), n, kind.closedOutline)));
    return true;
}

// A gradient line made about the origin, moved into the window: turned by the shape's angle and
// moved onto the rotation centre `about` when the shape is turned (as the float worker's turned
// container has it), else moved onto the box's centre.
GradientLine Placed(const GradientLine& line, const DrawOptions& o, const PointD& about,
                    const PointD& boxCentre) {
    if (!o.rotated)
        return {NarrowToFloat(line.x1 + boxCentre.x), NarrowToFloat(line.y1 + boxCentre.y),
                NarrowToFloat(line.x2 + boxCentre.x), NarrowToFloat(line.y2 + boxCentre.y)};
    const double angle = static_cast<double>(o.angleDeg) * 3.141592653589793 / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    const auto turn = [&](double x, double y, float& outX, float& outY) {
        outX = NarrowToFloat(about.x + x * c - y * s);
        outY = NarrowToFloat(about.y + x * s + y * c);
    };
    GradientLine placed;
    turn(line.x1, line.y1, placed.x1, placed.y1);
    turn(line.x2, line.y2, placed.x2, placed.y2);
    return placed;
}

// The ellipse's path, turned about the rotation centre (the explicit one or the box's) by the angle,
// and its gradient lines; filled and outlined as the float workers do.
bool EllipseWith(const DrawTarget& target, double x, double y, double rx, double ry, const RgbColor2& colour,
                 const kwTable& table, ShapeMode mode) {
    DrawOptions o(&target, static_cast<CfPointf*>(nullptr), 0, mode);
    o.reachesEverywhere = true;
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    const double left = x - rx, top = y - ry, width = 2 * rx, height = 2 * ry;
    const PointD boxCentre{(2 * left + width) * 0.5, (2 * top + height) * 0.5};
    const PointD about = o.hasSetCentre ? PointD{o.setCentre.x, o.setCentre.y} : boxCentre;
    CPrecisePath path;
    path.AddEllipse(left, top, width, height);
    if (o.rotated) {
        const double angle = static_cast<double>(o.angleDeg) * 3.141592653589793 / 180;
        const double c = std::cos(angle), s = std::sin(angle);
        path.MapPoints([&](const CPointD& p) {
            const double dx = p.x - about.x, dy = p.y - about.y;
            return CPointD{about.x + dx * c - dy * s, about.y + dx * s + dy * c};
        });
    }
    for (const CPointD& p : path.Points())
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    const bool filled = mode == ShapeMode::Filled;
    if (filled && o.NeedsFillLine()) {
        const double a = std::ceil(width / 2.0), b = std::ceil(height / 2.0);
        o.fillGradientLine =
            Placed(EllipseGradientLine(a, b, static_cast<double>(o.fillGradientAngle) - o.angleRad), o, about,
                   boxCentre);
    }
    if (o.NeedsPenLine()) {
        double a = 0, b = 0;
        PenEllipseHalves(width, height, o.penWidth, a, b);
        o.penGradientLine =
            Placed(EllipseGradientLine(a, b, static_cast<double>(o.penGradientAngle) - o.angleRad), o, about,
                   boxCentre);
    }

    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    GpGraphics* g = painter.Graphics();
    if (filled) painter.Note(GdipFillPrecisePath(g, painter.FillBrush(), path, Gdiplus::FillModeAlternate));
    if (filled && !o.outlineOnFill) return true;
    if (GpPen* pen = painter.Pen(true)) painter.Note(GdipDrawPrecisePath(g, pen, path));
    return true;
}

bool EllipseOn(const DrawTarget& target, double x, double y, double rx, double ry, const RgbColor2& colour,
               const ckw& options, ShapeMode mode) {
    if (!target.CanDraw()) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(rx) || !std::isfinite(ry)) return true;
    kwTable table;
    kwTable::Fill(options, table);
    if (mode == ShapeMode::Outline && FilledAsked(table)) mode = ShapeMode::Filled;
    return EllipseWith(target, x, y, rx, ry, colour, table, mode);
}

}  // namespace

bool DrawFarPointsOn(const DrawTarget& target, FarPointShape shape, const PointD* given, int count,
                     const RgbColor2& colour, const ckw& options) {
    if (!target.CanDraw() || given == nullptr || count < 1) return false;
    kwTable table;
    kwTable::Fill(options, table);
    std::vector<PointD> points(given, given + count);
    const FarKind* kind = &KindOf(shape);
    if (kind->mode == ShapeMode::Outline && FilledAsked(table)) {
        if (kind->cutOnHandOver)
            for (PointD& p : points) p = {std::trunc(p.x), std::trunc(p.y)};
        kind = &KindOf(kind->filledTwin);
    }
    return DrawFarPointsWith(target, *kind, points, colour, table);
}

bool DrawFarLineOn(const DrawTarget& target, PointD p1, PointD p2, const RgbColor2& colour,
                   const ckw& options, PointD* end, LinePenEnd* penEnd) {
    if (!target.CanDraw()) return false;
    kwTable table;
    kwTable::Fill(options, table);
    PointD points[2] = {p1, p2};
    DrawOptions o(&target, static_cast<CfPointf*>(nullptr), 0, ShapeMode::Outline);
    o.reachesEverywhere = true;
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    o.RotatePoints(points, 2);
    if (!AllFinite(points, 2)) return true;
    PlaceLines(o, points, 2, false);

    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    if (GpPen* pen = painter.PenWithOptionCaps(false, Gdiplus::LineCapRound))
        painter.Note(GdipDrawPrecisePath(painter.Graphics(), pen, Figure(points, 2, false)));
    if (end != nullptr) *end = points[1];
    if (penEnd != nullptr)
        penEnd->moved = penEnd->whole ? painter.MovePenOnEnd(penEnd->x, penEnd->y)
                                      : painter.MovePenOnEndF(points[1].x, points[1].y);
    return true;
}

bool DrawFarEllipseOn(const DrawTarget& target, double x, double y, double rx, double ry,
                      const RgbColor2& colour, const ckw& options) {
    return EllipseOn(target, x, y, rx, ry, colour, options, ShapeMode::Outline);
}

bool FillFarEllipseOn(const DrawTarget& target, double x, double y, double rx, double ry,
                      const RgbColor2& colour, const ckw& options) {
    return EllipseOn(target, x, y, rx, ry, colour, options, ShapeMode::Filled);
}

}  // namespace Corv
