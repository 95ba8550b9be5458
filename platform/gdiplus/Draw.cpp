/*
 * Carries out the flat calls that stroke and fill shapes. Each call checks its numbers, then
 * passes a small path builder to StrokeShape or FillShape, which look up the objects, try the fast
 * rasteriser when a simple shape was given, and otherwise build the path in per-thread scratch
 * memory and hand it to the graphics object. Integer and default-tension calls forward to the
 * fuller ones. Precise paths skip the scratch path and go to the graphics object directly.
 */
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/PrecisePath.h"
#include "platform/gdiplus/internal/GpBrush.h"
#include "platform/gdiplus/internal/GpGraphics.h"
#include "platform/gdiplus/internal/GpPath.h"
#include "platform/gdiplus/internal/GpPen.h"
#include "platform/gdiplus/internal/Validate.h"

using namespace Corv::Platform;
using namespace Gdiplus;

namespace {

// Shapes are built into a per-thread path that keeps its memory between calls.
CPathData& Scratch() {
    // Every call on a thread gets the same object and empties it, so a builder must not call
    // Scratch itself or it would wipe the path being built.
    thread_local CPathData path;
    path.Clear();
    return path;
}

// `fast`, when given, is the shape as the coverage rasteriser may draw it instead of the path.
template <class Build>
GpStatus StrokeShape(GpGraphics* graphics, GpPen* pen, const CFastShape* fast, Build&& build) {
    CGpGraphics* g = GpLookupKept<CGpGraphics>(graphics);
    if (!g) return InvalidParameter;
    GpStatus status = Ok;
    // True means the fast route has settled the call, and its status is final even if it is an
    // error. False means the path has to be drawn the ordinary way.
    if (fast && g->StrokeFast(*fast, pen, &status)) return status;
    // The fast route takes the pen's handle, not the object, so the pen is looked up here only
    // once that route has declined or was not offered.
    CGpPen* p = GpLookupKept<CGpPen>(pen);
    if (!p) return InvalidParameter;
    CPathData& path = Scratch();
    // The builder runs only on this route, so a shape drawn fast costs no path construction.
    build(path);
    return g->Stroke(path, p->State());
}

template <class Build>
GpStatus FillShape(GpGraphics* graphics, GpBrush* brush, FillMode mode, const CFastShape* fast,
                   Build&& build) {
    CGpGraphics* g = GpLookupKept<CGpGraphics>(graphics);
    CGpBrush* b = GpLookupKept<CGpBrush>(brush);
    if (!g || !b) return InvalidParameter;
    CFastPaint paint;
    GpStatus status = Ok;
    // The order matters: SolidColor writes the colour that DrawFast then reads, and a brush
    // without a single colour never gets that far. The fill mode is not passed on; the callers
    // that give a fast shape fill one plain box or ellipse, where both modes cover the same area.
    if (fast && b->SolidColor(&paint.color) && g->DrawFast(*fast, paint, &status)) return status;
    // Holding the shared pointer keeps this fill alive until the drawing ends, even if another
    // thread gives the brush a new one meanwhile.
    const std::shared_ptr<const CBrushFill> fill = b->Fill();
    CPathData& path = Scratch();
    build(path);
    return g->Fill(path, mode, *fill);
}

bool ValidFillMode(GpFillMode mode) {
    return mode == FillModeAlternate || mode == FillModeWinding;
}

// A chain of Beziers has one start point and three more for each curve, so 4, 7 and 10 points
// pass, while 5 leaves a remainder of 1 and is refused.
GpStatus CheckBeziers(const GpPointF* points, INT count) {
    // Ok is zero, so the branch is taken only for a failure, which is handed on unchanged.
    if (GpStatus status = CheckPoints(points, count, 4)) return status;
    return (count - 1) % 3 == 0 ? Ok : InvalidParameter;
}

}  // namespace

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    // The sum of four floats cannot overflow a double: it is finite exactly when all four are.
    if (!std::isfinite(double{x1} + y1 + x2 + y2)) return InvalidParameter;
    // For a line the four numbers are its two end points; for a box or an ellipse they are two
    // opposite corners.
    const CFastShape fast{CFastShape::Kind::Line, x1, y1, x2, y2};
    // Capturing by reference is enough because the builder is called, if at all, before
    // StrokeShape returns.
    return StrokeShape(graphics, pen, &fast, [&](CPathData& path) {
        const GpPointF points[2] = {{x1, y1}, {x2, y2}};
        path.AddLines(points, 2);
    });
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
    // A float holds integers exactly only up to 16777216 in size; larger coordinates may be
    // rounded here.
    return GdipDrawLine(graphics, pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                        static_cast<REAL>(y2));
}

GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    if (GpStatus status = CheckPoints(points, count, 2)) return status;
    return StrokeShape(graphics, pen, nullptr, [&](CPathData& path) { path.AddLines(points, count); });
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
    if (!Finite({x, y, width, height})) return InvalidParameter;
    // Widened before the addition, so the far corner is neither rounded to a float nor overflows:
    // x of 16777216 and width of 1 give 16777217, where a float sum would stay at 16777216.
    const CFastShape fast{CFastShape::Kind::Box, x, y, double(x) + width, double(y) + height};
    return StrokeShape(graphics, pen, &fast,
                       [&](CPathData& path) { path.AddRectangle(x, y, width, height); });
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
    return GdipDrawRectangle(graphics, pen, static_cast<REAL>(x), static_cast<REAL>(y),
                             static_cast<REAL>(width), static_cast<REAL>(height));
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    if (!Finite({x, y, width, height})) return InvalidParameter;
    const CFastShape fast{CFastShape::Kind::Box, x, y, double(x) + width, double(y) + height};
    // The call has no fill mode of its own, and for a single rectangle the alternate and winding
    // rules agree.
    return FillShape(graphics, brush, FillModeAlternate, &fast,
                     [&](CPathData& path) { path.AddRectangle(x, y, width, height); });
}

GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    if (GpStatus status = CheckPoints(points, count, 3)) return status;
    return StrokeShape(graphics, pen, nullptr, [&](CPathData& path) { path.AddPolygon(points, count); });
}

GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                         GpFillMode fillMode) {
    if (GpStatus status = CheckPoints(points, count, 3)) return status;
    // Tested before FillShape, which passes the mode on without checking it.
    if (!ValidFillMode(fillMode)) return InvalidParameter;
    return FillShape(graphics, brush, fillMode, nullptr,
                     [&](CPathData& path) { path.AddPolygon(points, count); });
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
    if (!Finite({x, y, width, height})) return InvalidParameter;
    // An ellipse is described by the corners of its bounding box, not by centre and radii.
    const CFastShape fast{CFastShape::Kind::Ellipse, x, y, double(x) + width, double(y) + height};
    return StrokeShape(graphics, pen, &fast, [&](CPathData& path) { path.AddEllipse(x, y, width, height); });
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    if (!Finite({x, y, width, height})) return InvalidParameter;
    const CFastShape fast{CFastShape::Kind::Ellipse, x, y, double(x) + width, double(y) + height};
    return FillShape(graphics, brush, FillModeAlternate, &fast,
                     [&](CPathData& path) { path.AddEllipse(x, y, width, height); });
}

GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                     REAL startAngle, REAL sweepAngle) {
    // The angles are tested along with the box, since the path points are computed from both.
    if (!Finite({x, y, width, height, startAngle, sweepAngle})) return InvalidParameter;
    // Without a fast shape StrokeShape goes straight to the pen lookup and the path.
    return StrokeShape(graphics, pen, nullptr,
                       [&](CPathData& path) { path.AddArc(x, y, width, height, startAngle, sweepAngle); });
}

GpStatus GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                     REAL startAngle, REAL sweepAngle) {
    if (!Finite({x, y, width, height, startAngle, sweepAngle})) return InvalidParameter;
    return StrokeShape(graphics, pen, nullptr,
                       [&](CPathData& path) { path.AddPie(x, y, width, height, startAngle, sweepAngle); });
}

GpStatus GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                     REAL startAngle, REAL sweepAngle) {
    if (!Finite({x, y, width, height, startAngle, sweepAngle})) return InvalidParameter;
    // The alternate rule is fixed here, as the call offers no choice of mode.
    return FillShape(graphics, brush, FillModeAlternate, nullptr,
                     [&](CPathData& path) { path.AddPie(x, y, width, height, startAngle, sweepAngle); });
}

GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    if (GpStatus status = CheckBeziers(points, count)) return status;
    return StrokeShape(graphics, pen, nullptr, [&](CPathData& path) { path.AddBeziers(points, count); });
}

GpStatus GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
    // An open curve needs only its two ends, while the closed ones below ask for three points.
    if (GpStatus status = CheckPoints(points, count, 2)) return status;
    // CheckPoints sees only the points, so the tension needs its own test; a NaN would spread into
    // the control points derived from it.
    if (!std::isfinite(tension)) return InvalidParameter;
    return StrokeShape(graphics, pen, nullptr,
                       [&](CPathData& path) { path.AddCurve(points, count, tension); });
}

GpStatus GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    return GdipDrawCurve2(graphics, pen, points, count, 0.5f);
}

GpStatus GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count,
                              REAL tension) {
    if (GpStatus status = CheckPoints(points, count, 3)) return status;
    if (!std::isfinite(tension)) return InvalidParameter;
    return StrokeShape(graphics, pen, nullptr,
                       [&](CPathData& path) { path.AddClosedCurve(points, count, tension); });
}

GpStatus GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
    return GdipDrawClosedCurve2(graphics, pen, points, count, 0.5f);
}

GpStatus GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                              REAL tension, GpFillMode fillMode) {
    if (GpStatus status = CheckPoints(points, count, 3)) return status;
    // Both tests come before any object is looked up, so bad numbers are reported without touching
    // the graphics or the brush.
    if (!std::isfinite(tension) || !ValidFillMode(fillMode)) return InvalidParameter;
    return FillShape(graphics, brush, fillMode, nullptr,
                     [&](CPathData& path) { path.AddClosedCurve(points, count, tension); });
}

GpStatus GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
    // The short form fixes the usual tension of 0.5 and the alternate rule, and leaves all checks
    // to the full call.
    return GdipFillClosedCurve2(graphics, brush, points, count, 0.5f, FillModeAlternate);
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
    auto p = GpLookup<CGpPath>(path);
    if (!p) return InvalidParameter;
    // Drawing works on a copy, so a change to the path object during the call does not affect what
    // is stroked.
    CPathData data = p->Copy();
    // The copy is moved into the scratch path, which spares a second copy of the points. This
    // leaves the source spent, which is fine because StrokeShape runs the builder at most once.
    return StrokeShape(graphics, pen, nullptr, [&](CPathData& scratch) { scratch = std::move(data); });
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
    auto p = GpLookup<CGpPath>(path);
    if (!p) return InvalidParameter;
    CPathData data = p->Copy();
    // The fill rule belongs to the path object, so the caller passes none.
    return FillShape(graphics, brush, p->Mode(), nullptr,
                     [&](CPathData& scratch) { scratch = std::move(data); });
}

namespace {

// The size is tested first, which bounds the loop; exactly kGpMaxPoints points still pass. Too
// many points give OutOfMemory, a coordinate that is not finite gives InvalidParameter, and an
// empty path is accepted.
GpStatus CheckPrecise(const CPrecisePath& path) {
    if (path.Points().size() > static_cast<size_t>(kGpMaxPoints)) return OutOfMemory;
    for (const CPointD& p : path.Points())
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return InvalidParameter;
    return Ok;
}

}  // namespace

GpStatus GdipDrawPrecisePath(GpGraphics* graphics, GpPen* pen, const CPrecisePath& path) {
    // Neither the fast route nor the scratch path is used here: the points stay doubles all the
    // way to StrokePrecise instead of being narrowed to floats on the way.
    CGpGraphics* g = GpLookupKept<CGpGraphics>(graphics);
    CGpPen* p = GpLookupKept<CGpPen>(pen);
    if (!g || !p) return InvalidParameter;
    // The objects are checked before the path, so a bad handle is reported even when the path is
    // bad too.
    if (GpStatus status = CheckPrecise(path)) return status;
    return g->StrokePrecise(path, p->State());
}

GpStatus GdipFillPrecisePath(GpGraphics* graphics, GpBrush* brush, const CPrecisePath& path,
                             GpFillMode fillMode) {
    CGpGraphics* g = GpLookupKept<CGpGraphics>(graphics);
    CGpBrush* b = GpLookupKept<CGpBrush>(brush);
    if (!g || !b || !ValidFillMode(fillMode)) return InvalidParameter;
    if (GpStatus status = CheckPrecise(path)) return status;
    // The shared pointer returned by Fill is a temporary that lives to the end of the full
    // expression, so the fill stays valid for the whole of FillPrecise.
    return g->FillPrecise(path, fillMode, *b->Fill());
}
