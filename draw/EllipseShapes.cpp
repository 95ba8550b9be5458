// The ellipse workers: the generic frame with a box turned in a GDI+ container, gradients placed
// along a side of the ellipse's tangent rectangle, and the round join of an unset join.
#include <cmath>

#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "draw/GradientGeometry.h"
#include "draw/ShapePainter.h"
#include "draw/ShapeWorkers.h"
#include "platform/gdiplus/GdiPlusFlat.h"

namespace Corv {

namespace {

// One NaN or infinity among the four is enough for both entry points to skip the shape and still
// report true.
bool Finite(float x, float y, float rx, float ry) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(rx) && std::isfinite(ry);
}

// The gradient line about the ellipse's centre, moved onto the box centre unless the shape is
// drawn in a turned container (whose origin is the rotation centre).
GradientLine PlaceLine(const DrawOptions& o, int32_t a, int32_t b, float angle) {
    // The container turns everything drawn in it by the shape's angle, so that angle is taken off
    // first and the gradient keeps its direction in the window: asked for 90 degrees on a shape
    // turned by 30, the line is built at 60.
    GradientLine line = EllipseGradientLine(a, b, static_cast<double>(angle) - o.angleRad);
    if (!o.rotated) {
        const float cx = o.origin.x + o.size.x / 2, cy = o.origin.y + o.size.y / 2;
        line = {line.x1 + cx, line.y1 + cy, line.x2 + cx, line.y2 + cy};
    }
    return line;
}

// Needs the options already read, and has to run before the painter is built from them. A pen
// gradient laid over a window rectangle leaves the line untouched.
void PlacePenLine(DrawOptions& o) {
    if (!o.NeedsPenLine()) return;
    int32_t a = 0, b = 0;
    PenEllipseHalves(o.size.x, o.size.y, o.penWidth, a, b);
    o.penGradientLine = PlaceLine(o, a, b, o.penGradientAngle);
}

// Shared by FillEllipseOn and the kw::Filled hand-over of DrawEllipseOn. Both have already checked
// the target and the numbers and flattened the options.
bool FillEllipseWith(const DrawTarget& target, float x, float y, float rx, float ry, const RgbColor2& colour,
                     const kwTable& table) {
    DrawOptions o(&target, x - rx, y - ry, 2 * rx, 2 * ry, ShapeMode::Filled);
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    o.BeginRotation();
    if (o.NeedsFillLine()) {
        // Half sizes are rounded up to whole pixels: a width of 5 gives 2.5, hence 3.
        const int32_t a = TruncToInt(std::ceil(o.size.x / 2.0)), b = TruncToInt(std::ceil(o.size.y / 2.0));
        o.fillGradientLine = PlaceLine(o, a, b, o.fillGradientAngle);
    }
    PlacePenLine(o);
    ShapePainter painter(o, true);
    if (!painter.Ready()) return false;
    // drawOrigin, not origin: BeginRotation makes it relative to the rotation centre, so the same
    // call serves turned and unturned ellipses.
    painter.Note(GdipFillEllipse(painter.Graphics(), painter.FillBrush(), o.drawOrigin.x, o.drawOrigin.y,
                                 o.size.x, o.size.y));
    // Stroked after the fill so that the outline lies on top of it.
    if (o.outlineOnFill)
        painter.Note(GdipDrawEllipse(painter.Graphics(), painter.Pen(true), o.drawOrigin.x, o.drawOrigin.y,
                                     o.size.x, o.size.y));
    return true;
}

}  // namespace

bool DrawEllipseOn(const DrawTarget& target, float x, float y, float rx, float ry, const RgbColor2& colour,
                   const ckw& options) {
    if (!target.CanDraw()) return false;
    if (!Finite(x, y, rx, ry)) return true;
    kwTable table;
    kwTable::Fill(options, table);
    // Decided before DrawOptions is built, because the mode is given at construction and Read does
    // not look at kw::Filled.
    if (FilledAsked(table)) return FillEllipseWith(target, x, y, rx, ry, colour, table);
    DrawOptions o(&target, x - rx, y - ry, 2 * rx, 2 * ry, ShapeMode::Outline);
    o.Read(table, colour);
    if (!o.RotationFinite()) return true;
    o.BeginRotation();
    PlacePenLine(o);
    ShapePainter painter(o, true);
    if (!painter.Ready()) return false;
    painter.Note(GdipDrawEllipse(painter.Graphics(), painter.Pen(true), o.drawOrigin.x, o.drawOrigin.y,
                                 o.size.x, o.size.y));
    return true;
}

bool FillEllipseOn(const DrawTarget& target, float x, float y, float rx, float ry, const RgbColor2& colour,
                   const ckw& options) {
    if (!target.CanDraw()) return false;
    if (!Finite(x, y, rx, ry)) return true;
    kwTable table;
    kwTable::Fill(options, table);
    return FillEllipseWith(target, x, y, rx, ry, colour, table);
}

// t is the direction of the ray from the centre, not the usual ellipse parameter. With halves 4
// and 2, t = 0 gives (4, 0), and 45 degrees gives r = 8 / sqrt(10), about 2.53, hence (1.79,
// 1.79).
CfPointf EllipsePointAt::operator()(float t) {
    const float c = std::cos(t), s = std::sin(t);
    const float r = m_a * m_b / std::sqrt((m_b * c) * (m_b * c) + (m_a * s) * (m_a * s));
    const CfPointf point{r * c, r * s};
    // The bounds and the sample count build up over successive calls on the same object, relative
    // to the ellipse's centre.
    if (point.x < minX) minX = point.x;
    if (point.x > maxX) maxX = point.x;
    if (point.y < minY) minY = point.y;
    if (point.y > maxY) maxY = point.y;
    ++samples;
    return point;
}

}  // namespace Corv
