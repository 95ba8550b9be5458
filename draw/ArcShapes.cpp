// The arc and pie workers: the box frame turned in a GDI+ container, gradients across the box of
// points sampled along the arc, and per kind the fill call, the outline call, the caps and the join.
#include "draw/ArcShapes.h"

#include <algorithm>
#include <cmath>

#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "draw/LineStyles.h"
#include "draw/ShapePainter.h"
#include "draw/ShapeWorkers.h"
#include "platform/gdiplus/GdiPlusFlat.h"

namespace Corv {

namespace {

constexpr float kPiF = 3.1415927f;
constexpr int32_t kMaxSamples = 500;
constexpr float kSampleSpacingSquared = 625;  // 25 units

// What sets the four shapes apart. Where capsSet is false the outline keeps flat caps whatever the
// options say; defaultCap is the starting value where it is true.
struct ArcKind {
    ShapeMode mode;
    bool filled;
    bool pie;
    bool capsSet;
    GpLineCap defaultCap;
    bool roundJoin;
};

// Indexed by ArcShape.
constexpr ArcKind kKinds[] = {
    {ShapeMode::Outline, false, false, true, Gdiplus::LineCapRound, true},
    {ShapeMode::Filled, true, false, true, Gdiplus::LineCapFlat, false},
    {ShapeMode::Outline, false, true, false, Gdiplus::LineCapFlat, false},
    {ShapeMode::Filled, true, true, false, Gdiplus::LineCapFlat, false},
};

// Halves the span between two sampled points until they lie within 25 units of each other; stops
// once more than 500 points were computed.
void ArcSampleStep(EllipsePointAt& at, float a1, float a2, CfPointf p1, CfPointf p2) {
    // The count lives in the shared sampler, so both halves of the arc draw on one budget and
    // pending recursion levels also end once it is spent.
    if (at.samples > kMaxSamples) return;
    const float dx = p2.x - p1.x, dy = p2.y - p1.y;
    // Squared lengths avoid a root: a step of (20, 15) gives exactly 625 and stops. The negated
    // test also stops on NaN.
    if (!(dx * dx + dy * dy > kSampleSpacingSquared)) return;
    const float m = (a1 + a2) * 0.5f;
    if (m == a1 || m == a2) return;  // the span cannot be halved any further in float
    const CfPointf pm = at(m);
    // Nothing is returned; the points matter through the extent that the sampler gathers as it
    // computes them.
    ArcSampleStep(at, m, a1, pm, p1);
    ArcSampleStep(at, m, a2, pm, p2);
}

bool Finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

void PlaceLines(DrawOptions& o, const ArcKind& kind, float startRad, float sweepRad) {
    const float rx = o.size.x / 2, ry = o.size.y / 2;
    // The lines are laid out in the drawing frame, so the frame's own turn is taken off: a
    // gradient at 0.5 rad in a frame turned by 0.2 is placed at 0.3.
    const float angle = o.penGradientAngle - o.angleRad;
    // The line is about the ellipse centre; drawn where that centre lies in the drawing frame (the
    // window, or the turned frame whose origin is the rotation centre).
    const float cx = o.drawOrigin.x + rx, cy = o.drawOrigin.y + ry;
    const auto place = [&](float pad) {
        const GradientLine l = ArcGradientLine(kind.pie, rx, ry, startRad, sweepRad, pad, angle);
        return GradientLine{l.x1 + cx, l.y1 + cy, l.x2 + cx, l.y2 + cy};
    };
    if (kind.filled && o.NeedsFillLine()) o.fillGradientLine = place(5);
    // Half the pen lies outside the curve, so the padding grows with it: a pen 8 wide gets 4 + 5 =
    // 9.
    if (o.NeedsPenLine()) o.penGradientLine = place(o.penWidth / 2 + 5);
}

void FillArcShape(ShapePainter& painter, const DrawOptions& o, const ArcKind& kind, float start,
                  float sweep) {
    GpGraphics* g = painter.Graphics();
    const float x = o.drawOrigin.x, y = o.drawOrigin.y, w = o.size.x, h = o.size.y;
    if (kind.pie) {
        painter.Note(GdipFillPie(g, painter.FillBrush(), x, y, w, h, start, sweep));
        return;
    }
    // A filled arc goes through a path because filling closes the open figure with a straight
    // chord, whereas a pie is closed through the centre.
    GpPath* path = nullptr;
    painter.Note(GdipCreatePath(Gdiplus::FillModeAlternate, &path));
    if (path == nullptr) return;
    painter.Note(GdipAddPathArc(path, x, y, w, h, start, sweep));
    painter.Note(GdipFillPath(g, painter.FillBrush(), path));
    painter.Note(GdipDeletePath(path));
}

void OutlineArcShape(ShapePainter& painter, const DrawOptions& o, const ArcKind& kind, float start,
                     float sweep) {
    GpLineCap startCap = Gdiplus::LineCapFlat, endCap = Gdiplus::LineCapFlat;
    if (kind.capsSet) {
        startCap = endCap = kind.defaultCap;
        // Pens of 0.5 or thinner keep the kind's default cap, round for the plain arc; the cap
        // options are consulted for wider ones.
        if (o.penWidth > 0.5f) {
            LineCapToGdiPlus(o.startCap, &startCap);
            LineCapToGdiPlus(o.endCap, &endCap);
        }
    }
    GpPen* pen = painter.Pen(kind.roundJoin, startCap, endCap);
    if (pen == nullptr) return;
    const float x = o.drawOrigin.x, y = o.drawOrigin.y, w = o.size.x, h = o.size.y;
    GpGraphics* g = painter.Graphics();
    painter.Note(kind.pie ? GdipDrawPie(g, pen, x, y, w, h, start, sweep)
                          : GdipDrawArc(g, pen, x, y, w, h, start, sweep));
}

bool DrawArcWith(const DrawTarget& target, const ArcKind& kind, float x, float y, float rx, float ry,
                 float startRad, float sweepRad, const RgbColor2& colour, const kwTable& table) {
    // The centre and radii become a box: centre (100, 80) with radii 30 and 20 gives origin (70,
    // 60) and size 60 by 40.
    DrawOptions o(&target, x - rx, y - ry, 2 * rx, 2 * ry, kind.mode);
    o.Read(table, colour);
    // A rotation that is not finite draws nothing yet counts as handled; false is kept for a
    // target or painter that cannot draw.
    if (!o.RotationFinite()) return true;
    o.BeginRotation();
    // Placed after BeginRotation, because the lines depend on drawOrigin, and before the painter
    // is built from these options.
    PlaceLines(o, kind, startRad, sweepRad);
    ShapePainter painter(o, true);
    if (!painter.Ready()) return false;
    // GDI+ takes degrees, while the sampling and gradient code works in radians.
    const float start = startRad * 180 / kPiF, sweep = sweepRad * 180 / kPiF;
    if (kind.filled) FillArcShape(painter, o, kind, start, sweep);
    // The outline comes after the fill so that it lies on top. Filled kinds get one just when
    // outlineOnFill is set.
    if (!kind.filled || o.outlineOnFill) OutlineArcShape(painter, o, kind, start, sweep);
    return true;
}

}  // namespace

bool DrawArcShapeOn(const DrawTarget& target, ArcShape shape, float x, float y, float rx, float ry,
                    float startAngle, float sweepAngle, const RgbColor2& colour, const ckw& options) {
    if (!target.CanDraw()) return false;
    const float startRad = startAngle * kPiF / 180, sweepRad = sweepAngle * kPiF / 180;
    // Checking the converted angles also catches a finite angle so large that the multiplication
    // by pi overflows to infinity.
    if (!Finite({x, y, rx, ry, startRad, sweepRad})) return true;
    kwTable table;
    kwTable::Fill(options, table);
    // A request for filling switches to the filled variant before the lookup. The enum value
    // indexes kKinds directly, so both must keep the same order.
    if (shape == ArcShape::Arc && FilledAsked(table)) shape = ArcShape::FilledArc;
    if (shape == ArcShape::Pie && FilledAsked(table)) shape = ArcShape::FilledPie;
    return DrawArcWith(target, kKinds[static_cast<int>(shape)], x, y, rx, ry, startRad, sweepRad, colour,
                       table);
}

// Works around an ellipse centred on (0, 0); the caller shifts the result. The arc is sampled for
// its extent, and the line comes from the bounds of that box taken at the given angle.
GradientLine ArcGradientLine(bool pie, float rx, float ry, float startRad, float sweepRad, float pad,
                             float angle) {
    EllipsePointAt at(std::ceil(rx) + 2, std::ceil(ry) + 2);
    // Sampling runs from the middle to each end. For a full turn the two ends coincide, so a
    // single span between them would have length zero and stop without seeing the rest of the
    // ellipse.
    const float middle = sweepRad * 0.5f + startRad;
    const CfPointf pm = at(middle);
    const CfPointf ps = at(startRad);
    ArcSampleStep(at, middle, startRad, pm, ps);
    const CfPointf pe = at(startRad + sweepRad);
    ArcSampleStep(at, middle, startRad + sweepRad, pm, pe);
    // A pie also reaches the centre, so its box must include the origin: an arc spanning x from 10
    // to 30 gives a box from 0 to 30.
    if (pie) {
        at.minX = std::min(0.0f, at.minX), at.minY = std::min(0.0f, at.minY);
        at.maxX = std::max(0.0f, at.maxX), at.maxY = std::max(0.0f, at.maxY);
    }
    if (at.minX > at.maxX) std::swap(at.minX, at.maxX);
    if (at.minY > at.maxY) std::swap(at.minY, at.maxY);
    const CfPointf corners[4] = {
        {at.minX, at.minY}, {at.maxX, at.minY}, {at.maxX, at.maxY}, {at.minX, at.maxY}};
    const RotatedBounds r = RotatedPointsBounds(corners, 4, angle, pad, 0);
    return {r.corners[0].x, r.corners[0].y, r.corners[3].x, r.corners[3].y};
}

}  // namespace Corv
