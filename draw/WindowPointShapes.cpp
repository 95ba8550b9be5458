// CWindow's point-list shapes: each method checks its own counts, copies the points into a
// PointBuffer (3 to 10000 points) and hands it to the point-list worker (draw/PointShapes.h).
// Quadratic Béziers are raised to cubic ones first.
#include <memory>
#include <new>

#include "draw/DrawTarget.h"
#include "draw/PointBuffer.h"
#include "draw/PointShapes.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Cubic chains of up to 199 points are built on the stack.
constexpr int32_t kInlineCubicPoints = 200;

// The buffer and the target of one point-list call; false when either is not usable.
bool DrawPoints(CWindow& window, PointShape shape, const CfPointf* points, int32_t count,
                const RgbColor2& colour, const ckw& options) {
    PointBuffer buffer(points, count);
    DrawTarget target;
    if (!buffer.ok || !window.GetDrawTarget(target)) return false;
    return DrawPointShapeOn(target, shape, buffer, colour, options);
}

}  // namespace

bool CWindow::DrawPolygon(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (!Usable() || points == nullptr || count <= 2) return false;
    return DrawPoints(*this, PointShape::Polygon, points, count, colour, options);
}

bool CWindow::FillPolygon(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (!Usable() || points == nullptr || count <= 2) return false;
    return DrawPoints(*this, PointShape::FilledPolygon, points, count, colour, options);
}

bool CWindow::DrawBezier(CfPointf start, CfPointf control1, CfPointf control2, CfPointf end,
                         const RgbColor2& colour, const ckw& options) {
    const CfPointf points[4] = {start, control1, control2, end};
    return DrawPoints(*this, PointShape::Beziers, points, 4, colour, options);
}

bool CWindow::FillBezier(CfPointf start, CfPointf control1, CfPointf control2, CfPointf end,
                         const RgbColor2& colour, const ckw& options) {
    const CfPointf points[4] = {start, control1, control2, end};
    return DrawPoints(*this, PointShape::FilledBeziers, points, 4, colour, options);
}

bool CWindow::DrawBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (points == nullptr || count < 1) return false;
    return DrawPoints(*this, PointShape::Beziers, points, count, colour, options);
}

bool CWindow::FillBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                          const ckw& options) {
    if (points == nullptr || count < 0) return false;
    return DrawPoints(*this, PointShape::FilledBeziers, points, count, colour, options);
}

bool CWindow::DrawQuadBezier(CfPointf start, CfPointf control, CfPointf end, const RgbColor2& colour,
                             const ckw& options) {
    CfPointf cubic[4];
    QuadToCubic(start, control, end, cubic);
    return DrawPoints(*this, PointShape::Beziers, cubic, 4, colour, options);
}

bool CWindow::FillQuadBezier(CfPointf start, CfPointf control, CfPointf end, const RgbColor2& colour,
                             const ckw& options) {
    CfPointf cubic[4];
    QuadToCubic(start, control, end, cubic);
    return DrawPoints(*this, PointShape::FilledBeziers, cubic, 4, colour, options);
}

namespace {

// A quadratic chain raised to the cubic chain and drawn as `shape`.
bool DrawQuadChain(CWindow& window, PointShape shape, const CfPointf* points, int32_t count,
                   const RgbColor2& colour, const ckw& options) {
    if (points == nullptr || count <= 2 || count % 2 == 0) return false;
    // A chain this long raises to more points than a point buffer takes.
    if (count > PointBuffer::kMaxPoints) return false;
    const int32_t cubicCount = CubicChainCount(count);
    CfPointf inlineCubic[kInlineCubicPoints];
    std::unique_ptr<CfPointf[]> heap;
    CfPointf* cubic = inlineCubic;
    if (cubicCount >= kInlineCubicPoints) {
        heap.reset(new (std::nothrow) CfPointf[static_cast<size_t>(cubicCount)]);
        if (!heap) return false;
        cubic = heap.get();
    }
    QuadChainToCubic(points, count, cubic);
    return DrawPoints(window, shape, cubic, cubicCount, colour, options);
}

}  // namespace

bool CWindow::DrawQuadBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    if (!Usable()) return false;
    return DrawQuadChain(*this, PointShape::Beziers, points, count, colour, options);
}

bool CWindow::FillQuadBeziers(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    if (!Usable()) return false;
    return DrawQuadChain(*this, PointShape::FilledBeziers, points, count, colour, options);
}

bool CWindow::DrawCurve(const CfPointf* points, int32_t count, const RgbColor2& colour, const ckw& options) {
    if (points == nullptr || count < 1) return false;
    return DrawPoints(*this, PointShape::Curve, points, count, colour, options);
}

bool CWindow::DrawClosedCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    if (points == nullptr || count < 1) return false;
    return DrawPoints(*this, PointShape::ClosedCurve, points, count, colour, options);
}

bool CWindow::FillCurve(const CfPointf* points, int32_t count, const RgbColor2& colour, const ckw& options) {
    if (points == nullptr || count < 1) return false;
    return DrawPoints(*this, PointShape::FilledCurve, points, count, colour, options);
}

bool CWindow::FillClosedCurve(const CfPointf* points, int32_t count, const RgbColor2& colour,
                              const ckw& options) {
    if (points == nullptr || count < 1) return false;
    return DrawPoints(*this, PointShape::FilledClosedCurve, points, count, colour, options);
}

}  // namespace Corv
