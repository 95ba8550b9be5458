// The closed straight-edged shapes: rectangles (never turned themselves: an angle makes them
// quadrangles), triangles and quadrangles (corners turned in place). Their gradients run across the
// corners, the pen's across the outline thickened by the pen.
#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "draw/GradientGeometry.h"
#include "draw/ShapePainter.h"
#include "draw/ShapeWorkers.h"
#include "platform/gdiplus/GdiPlusFlat.h"

namespace Corv {

namespace {

bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

template <size_t N>
bool Finite(const CfPointf (&corners)[N]) {
    for (const CfPointf& p : corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// Any angle option, whatever its value (zero included).
bool AngleGiven(const kwTable& table) {
    return table.Has(kwId::AngleRadInt) || table.Has(kwId::AngleRad) || table.Has(kwId::AngleDeg) ||
           table.Has(kwId::Angle);
}

// The corners of a box, clockwise from its top-left one (summed in double precision, as the
// quadrangle hand-over takes double points).
void Corners(double x, double y, double width, double height, CfPointf (&out)[4]) {
    const auto f = [](double v) { return static_cast<float>(v); };
    out[0] = {f(x), f(y)};
    out[1] = {f(x + width), f(y)};
    out[2] = {f(x + width), f(y + height)};
    out[3] = {f(x), f(y + height)};
}

// The gradient lines of a point shape: the fill's across the corners, the pen's across the
// outline thickened by the pen.
void PlaceLines(DrawOptions& o, const CfPointf* corners, int count) {
    if (o.mode == ShapeMode::Filled && o.NeedsFillLine())
        PointsGradientLine(corners, count, o.fillGradientAngle, 0, o.fillGradientLine);
    if (o.NeedsPenLine())
        PointsGradientLine(corners, count, o.penGradientAngle, o.penWidth, o.penGradientLine);
}

// A rectangle as the quadrangle of its corners (the rotation hand-over), outline or filled.
bool RectangleAsQuadrangle(const DrawTarget& target, double x, double y, double width, double height,
                           const RgbColor2& colour, const ckw& options, bool filled) {
    CfPointf corners[4];
    Corners(x, y, width, height, corners);
    return filled ? FillQuadrangleOn(target, corners, colour, options)
                  : DrawQuadrangleOn(target, corners, colour, options);
}

// The filled rectangle worker after its hand-over checks.
bool FillRectangleWith(DrawOptions& o, const kwTable& table, const RgbColor2& colour) {
    o.Read(table, colour);
    CfPointf corners[4];
    Corners(o.origin.x, o.origin.y, o.size.x, o.size.y, corners);
    PlaceLines(o, corners, 4);
    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    GpGraphics* g = painter.Graphics();
    painter.Note(GdipFillRectangle(g, painter.FillBrush(), o.origin.x, o.origin.y, o.size.x, o.size.y));
    if (o.outlineOnFill)
        painter.Note(GdipDrawRectangle(g, painter.Pen(false), o.origin.x, o.origin.y, o.size.x, o.size.y));
    return true;
}

// The polygon workers (triangle and quadrangle) after their hand-over checks.
template <size_t N>
bool PolygonWith(const DrawTarget& target, const CfPointf (&given)[N], const RgbColor2& colour,
                 const kwTable& table, ShapeMode mode) {
    using Shape = std::conditional_t<N == 3, DrawOptions::Triangle, DrawOptions::Quadrangle>;
    Shape shape;
    for (size_t i = 0; i < N; ++i) shape.corners[i] = given[i];
    DrawOptions o(&target, shape, mode);
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    o.RotatePoints(o.corners, static_cast<int>(N));
    GpPointF points[N];
    for (size_t i = 0; i < N; ++i) {
        if (!std::isfinite(o.corners[i].x) || !std::isfinite(o.corners[i].y)) return true;
        points[i] = {o.corners[i].x, o.corners[i].y};
    }
    PlaceLines(o, o.corners, static_cast<int>(N));
    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    GpGraphics* g = painter.Graphics();
    if (mode == ShapeMode::Filled) {
        painter.Note(
            GdipFillPolygon(g, painter.FillBrush(), points, static_cast<INT>(N), Gdiplus::FillModeAlternate));
        if (!o.outlineOnFill) return true;
    }
    painter.Note(GdipDrawPolygon(g, painter.Pen(false), points, static_cast<INT>(N)));
    return true;
}

template <size_t N>
bool PolygonOn(const DrawTarget& target, const CfPointf (&corners)[N], const RgbColor2& colour,
               const ckw& options, ShapeMode mode) {
    if (!target.CanDraw()) return false;
    if (!Finite(corners)) return true;
    kwTable table;
    kwTable::Fill(options, table);
    if (mode == ShapeMode::Outline && FilledAsked(table)) {
        if constexpr (N == 3) {
            return PolygonWith(target, corners, colour, table, ShapeMode::Filled);
        } else {
            // The quadrangle hands over to the integer form: corners truncated toward zero.
            CfPointf truncated[4];
            for (size_t i = 0; i < 4; ++i)
                truncated[i] = {std::trunc(corners[i].x), std::trunc(corners[i].y)};
            return PolygonWith(target, truncated, colour, table, ShapeMode::Filled);
        }
    }
    return PolygonWith(target, corners, colour, table, mode);
}

}  // namespace

namespace {

// The outline and the filled rectangle of both number types share one body: an integer rectangle
// keeps GDI+'s integer call on its integer origin, a floating-point one is skipped (drawn as
// nothing, true) when a value is not finite.
template <typename T>
bool RectangleOutline(const DrawTarget& target, T x, T y, T width, T height, const RgbColor2& colour,
                      const ckw& options) {
    if (!target.CanDraw()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!Finite({x, y, width, height})) return true;
    }
    kwTable table;
    kwTable::Fill(options, table);
    if (FilledAsked(table)) return FillRectangleOn(target, x, y, width, height, colour, options);
    if (AngleGiven(table)) return RectangleAsQuadrangle(target, x, y, width, height, colour, options, false);
    DrawOptions o(&target, x, y, width, height, ShapeMode::Outline);
    o.Read(table, colour);
    CfPointf corners[4];
    Corners(x, y, width, height, corners);
    PlaceLines(o, corners, 4);
    ShapePainter painter(o, false);
    if (!painter.Ready()) return false;
    if constexpr (std::is_integral_v<T>)
        painter.Note(GdipDrawRectangleI(painter.Graphics(), painter.Pen(false), o.intOrigin[0],
                                        o.intOrigin[1], width, height));
    else
        painter.Note(GdipDrawRectangle(painter.Graphics(), painter.Pen(false), x, y, width, height));
    return true;
}

template <typename T>
bool RectangleFilled(const DrawTarget& target, T x, T y, T width, T height, const RgbColor2& colour,
                     const ckw& options) {
    if (!target.CanDraw()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!Finite({x, y, width, height})) return true;
    }
    kwTable table;
    kwTable::Fill(options, table);
    if (AngleGiven(table)) return RectangleAsQuadrangle(target, x, y, width, height, colour, options, true);
    DrawOptions o(&target, x, y, width, height, ShapeMode::Filled);
    return FillRectangleWith(o, table, colour);
}

}  // namespace

bool DrawRectangleOn(const DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                     const RgbColor2& colour, const ckw& options) {
    return RectangleOutline(target, x, y, width, height, colour, options);
}

bool DrawRectangleOn(const DrawTarget& target, float x, float y, float width, float height,
                     const RgbColor2& colour, const ckw& options) {
    return RectangleOutline(target, x, y, width, height, colour, options);
}

bool FillRectangleOn(const DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                     const RgbColor2& colour, const ckw& options) {
    return RectangleFilled(target, x, y, width, height, colour, options);
}

bool FillRectangleOn(const DrawTarget& target, float x, float y, float width, float height,
                     const RgbColor2& colour, const ckw& options) {
    return RectangleFilled(target, x, y, width, height, colour, options);
}

bool DrawTriangleOn(const DrawTarget& target, const CfPointf (&corners)[3], const RgbColor2& colour,
                    const ckw& options) {
    return PolygonOn(target, corners, colour, options, ShapeMode::Outline);
}

bool FillTriangleOn(const DrawTarget& target, const CfPointf (&corners)[3], const RgbColor2& colour,
                    const ckw& options) {
    return PolygonOn(target, corners, colour, options, ShapeMode::Filled);
}

bool DrawQuadrangleOn(const DrawTarget& target, const CfPointf (&corners)[4], const RgbColor2& colour,
                      const ckw& options) {
    return PolygonOn(target, corners, colour, options, ShapeMode::Outline);
}

bool FillQuadrangleOn(const DrawTarget& target, const CfPointf (&corners)[4], const RgbColor2& colour,
                      const ckw& options) {
    return PolygonOn(target, corners, colour, options, ShapeMode::Filled);
}

}  // namespace Corv
