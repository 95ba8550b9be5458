// CWindow's point-list shapes: each method checks its own counts, copies the points into a
// PointBuffer (3 to 10000 points) and hands it to its point-list worker (the *Points methods), which
// draws it through draw/PointShapes.h. Quadratic chains are raised to cubic ones first and drawn as
// cubic chains.
#include <memory>
#include <new>

#include "draw/DrawTarget.h"
#include "draw/FarShapes.h"
#include "draw/PointBuffer.h"
#include "draw/PointShapes.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Cubic chains of up to 199 points are built on the stack.
constexpr int32_t kInlineCubicPoints = 200;

// The common end of the point-list workers. It checks buffer.ok again because a worker can be
// handed a buffer directly, without going through WithBuffer.
bool DrawShape(CWindow& window, PointShape shape, PointBuffer& buffer, const RgbColor2& colour,
               const ckw& options) {
    if (!buffer.ok) return false;
    return DrawOnWindow(
        window, [&](DrawTarget& target) { return DrawPointShapeOn(target, shape, buffer, colour, options); });
}

// The caller's points copied into a buffer and handed to the worker; a buffer that is not usable
// (fewer than 3 or more than 10000 points) draws nothing.
template <typename Worker>
bool WithBuffer(const CfPointf* points, int32_t count, Worker worker) {
    PointBuffer buffer(points, count);
    // The && keeps the worker from running on a buffer that failed, so the worker's result counts
    // only for a complete copy.
    return buffer.ok && worker(buffer);
}

}  // namespace

// ---- The point-list workers ----

bool CWindow::DrawPolygonPoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    return DrawShape(*this, PointShape::Polygon, buffer, colour, options);
}

bool CWindow::FillPolygonPoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    return DrawShape(*this, PointShape::FilledPolygon, buffer, colour, options);
}

bool CWindow::FillLinesPoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    // Also serves both FillLines overloads among the line methods, which build their own buffers.
    return DrawShape(*this, PointShape::FilledLines, buffer, colour, options);
}

bool CWindow::DrawBezierPoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    return DrawShape(*this, PointShape::Beziers, buffer, colour, options);
}

bool CWindow::FillBezierPoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    return DrawShape(*this, PointShape::FilledBeziers, buffer, colour, options);
}

bool CWindow::DrawCurvePoints(PointBuffer& buffer, bool closed, const RgbColor2& colour, const ckw& options) {
    // One worker covers both outline curves; the flag only picks the shape kind. The filled curves
    // have a worker each.
    return DrawShape(*this, closed ? PointShape::ClosedCurve : PointShape::Curve, buffer, colour, options);
}

bool CWindow::FillCurvePoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    return DrawShape(*this, PointShape::FilledCurve, buffer, colour, options);
}

bool CWindow::FillClosedCurvePoints(PointBuffer& buffer, const RgbColor2& colour, const ckw& options) {
    return DrawShape(*this, PointShape::FilledClosedCurve, buffer, colour, options);
}

// ---- The point-list shapes ----

bool CWindow::DrawPolygon(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    // Checked before the copy, so a null list is never read and an unusable window costs no
    // copying. Two points cannot bound an area, and the limit matches the buffer's own minimum of
    // three.
    if (!Usable() || points == nullptr || count <= 2) return false;
    return WithBuffer(points, count, [&](PointBuffer& b) { return DrawPolygonPoints(b, colour, options); });
}

bool CWindow::FillPolygon(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (!Usable() || points == nullptr || count <= 2) return false;
    return WithBuffer(points, count, [&](PointBuffer& b) { return FillPolygonPoints(b, colour, options); });
}

bool CWindow::DrawPolygon(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (!Usable() || points == nullptr || count <= 2) return false;
    // The list is tested while it is still in double. A single far point sends all of them to the
    // far route, so the shape is not split between two ways of drawing.
    if (AnyFarPoint(points, count))
        return DrawFarPointsOnWindow(*this, FarPointShape::Polygon, points, count, colour, options);
    PointBuffer buffer(points, count);
    return buffer.ok && DrawPolygonPoints(buffer, colour, options);
}

bool CWindow::FillPolygon(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (!Usable() || points == nullptr || count <= 2) return false;
    // The filled polygon makes the same choice as the outline, so both drawn from one list take
    // the same route.
    if (AnyFarPoint(points, count))
        return DrawFarPointsOnWindow(*this, FarPointShape::FilledPolygon, points, count, colour, options);
    PointBuffer buffer(points, count);
    return buffer.ok && FillPolygonPoints(buffer, colour, options);
}

bool CWindow::DrawBezier(CfPointf start, CfPointf control1, CfPointf control2, CfPointf end,
                         const RgbColor2& colour, const ckw& options) {
    // Four points are exactly one cubic segment, in the order a Bezier chain expects: start, two
    // controls, end. The array only has to live until WithBuffer has made its copy and returned.
    const CfPointf points[4] = {start, control1, control2, end};
    return WithBuffer(points, 4, [&](PointBuffer& b) { return DrawBezierPoints(b, colour, options); });
}

bool CWindow::FillBezier(CfPointf start, CfPointf control1, CfPointf control2, CfPointf end,
                         const RgbColor2& colour, const ckw& options) {
    const CfPointf points[4] = {start, control1, control2, end};
    return WithBuffer(points, 4, [&](PointBuffer& b) { return FillBezierPoints(b, colour, options); });
}

bool CWindow::DrawBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    // Lists of one or two points get past this test and are turned away by the buffer. A proper
    // cubic chain has 3n + 1 points, such as 4, 7 or 10, because each segment after the first
    // reuses the previous end as its start.
    if (points == nullptr || count < 1) return false;
    return WithBuffer(points, count, [&](PointBuffer& b) { return DrawBezierPoints(b, colour, options); });
}

bool CWindow::FillBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    // Lets a count of 0 through, unlike DrawBeziers; the result is the same false, since the
    // buffer takes no list below three points.
    if (points == nullptr || count < 0) return false;
    return WithBuffer(points, count, [&](PointBuffer& b) { return FillBezierPoints(b, colour, options); });
}

bool CWindow::DrawQuadBezier(CfPointf start, CfPointf control, CfPointf end, const RgbColor2& colour,
                             const ckw& options) {
    CfPointf cubic[4];
    // A quadratic curve has an exact cubic equal, with controls two thirds of the way from each
    // end to the quadratic control. Start (0, 0), control (30, 30) and end (60, 0) give the
    // controls (20, 20) and (40, 20).
    QuadToCubic(start, control, end, cubic);
    return WithBuffer(cubic, 4, [&](PointBuffer& b) { return DrawBezierPoints(b, colour, options); });
}

bool CWindow::FillQuadBezier(CfPointf start, CfPointf control, CfPointf end, const RgbColor2& colour,
                             const ckw& options) {
    CfPointf cubic[4];
    // The same raising as for the outline, so the filled area follows the line drawn by
    // DrawQuadBezier for equal points.
    QuadToCubic(start, control, end, cubic);
    return WithBuffer(cubic, 4, [&](PointBuffer& b) { return FillBezierPoints(b, colour, options); });
}

namespace {

// A quadratic chain raised to its cubic chain and handed to `draw` (DrawBeziers or FillBeziers).
template <typename Draw>
bool RaiseQuadChain(const CfPointf* points, int32_t count, Draw draw) {
    // A quadratic chain has 2n + 1 points, so the count must be odd: 3 for one segment, 5 for two.
    // With 4 points the last control would have no end point.
    if (points == nullptr || count <= 2 || count % 2 == 0) return false;
    // A chain this long raises to more points than a point buffer takes.
    if (count > PointBuffer::kMaxPoints) return false;
    // Each pair of points after the start becomes three, so 5 points turn into 7. The check above
    // bounds the source count only: 6667 points raise to 10000, which still fits a buffer, while
    // 6669 raise to 10003 and are refused later, when the cubic chain is copied.
    const int32_t cubicCount = CubicChainCount(count);
    CfPointf inlineCubic[kInlineCubicPoints];
    std::unique_ptr<CfPointf[]> heap;
    CfPointf* cubic = inlineCubic;
    // 133 points raise to 199 and stay on the stack; 135 raise to 202 and need the heap.
    if (cubicCount >= kInlineCubicPoints) {
        // The nothrow form turns a failed allocation into a false result instead of an exception,
        // in line with the other failures here.
        heap.reset(new (std::nothrow) CfPointf[static_cast<size_t>(cubicCount)]);
        if (!heap) return false;
        cubic = heap.get();
    }
    // Writes cubicCount points, so the target must have been chosen for that size first.
    QuadChainToCubic(points, count, cubic);
    // cubic is a plain view of the stack array or the heap block. Both end with this function, so
    // draw has to be done with the points when it returns.
    return draw(cubic, cubicCount);
}

}  // namespace

bool CWindow::QuadBeziersToCubic(const CfPointf* points, int32_t count, const RgbColor2& colour,
                                 const ckw& options) {
    // The lambda calls DrawBeziers, so the raised chain goes through the usual cubic checks and
    // buffer copy.
    return RaiseQuadChain(points, count, [&](const CfPointf* cubic, int32_t cubicCount) {
        return DrawBeziers(cubic, cubicCount, colour, options);
    });
}

bool CWindow::FillQuadBeziersToCubic(const CfPointf* points, int32_t count, const RgbColor2& colour,
                                     const ckw& options) {
    return RaiseQuadChain(points, count, [&](const CfPointf* cubic, int32_t cubicCount) {
        return FillBeziers(cubic, cubicCount, colour, options);
    });
}

bool CWindow::DrawQuadBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    // The usable check stands in front so that no chain is raised for a window that cannot be
    // drawn on; QuadBeziersToCubic does not make that check itself.
    return Usable() && QuadBeziersToCubic(points, count, colour, options);
}

bool CWindow::FillQuadBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    // Tests the window first for the same reason, then raises the chain and fills it through
    // FillBeziers.
    return Usable() && FillQuadBeziersToCubic(points, count, colour, options);
}

bool CWindow::DrawCurve(const CfPointf* points, int32_t count, const RgbColor2& colour, const ckw& options) {
    // Rejects null and empty lists before the copy. One or two points pass here and fail in the
    // buffer, so three is the real minimum for a curve.
    if (points == nullptr || count < 1) return false;
    return WithBuffer(points, count,
                      [&](PointBuffer& b) { return DrawCurvePoints(b, false, colour, options); });
}

bool CWindow::DrawClosedCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    if (points == nullptr || count < 1) return false;
    // Differs from DrawCurve only in the true flag, which makes DrawCurvePoints choose the closed
    // kind.
    return WithBuffer(points, count,
                      [&](PointBuffer& b) { return DrawCurvePoints(b, true, colour, options); });
}

bool CWindow::FillCurve(const CfPointf* points, int32_t count, const RgbColor2& colour, const ckw& options) {
    if (points == nullptr || count < 1) return false;
    // Fills with the FilledCurve kind; FillClosedCurve uses a kind of its own, so the two are not
    // interchangeable for the same points.
    return WithBuffer(points, count, [&](PointBuffer& b) { return FillCurvePoints(b, colour, options); });
}

bool CWindow::FillClosedCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    if (points == nullptr || count < 1) return false;
    return WithBuffer(points, count,
                      [&](PointBuffer& b) { return FillClosedCurvePoints(b, colour, options); });
}

}  // namespace Corv
