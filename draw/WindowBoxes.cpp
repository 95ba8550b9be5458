// CWindow's rectangles, triangles and quadrangles: the overloads convert their points and forward
// to the box workers (draw/ShapeWorkers.h); the Fast ones draw with GDI through the engine window.
#include "core/FloatNarrowing.h"
#include "draw/DrawTarget.h"
#include "draw/FarShapes.h"
#include "draw/FastShapes.h"
#include "draw/ShapeWorkers.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Together with the overload below, this lets the POINT and DoublePoint calls use the same
// conversion name; the argument type picks the right one.
CfPointf F(POINT p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}
// The DoublePoint overloads get here only after AnyFarPoint has found no far corner. Far ones keep
// their double coordinates and take another route.
CfPointf F(CWindow::DoublePoint p) {
    return {NarrowToFloat(p.x), NarrowToFloat(p.y)};
}

// A box reaching past the drawable range.
bool IsFarBox(double x, double y, double width, double height) {
    // Both opposite corners are tested, since a box can start within range and still end beyond
    // it. Using the sums also covers a negative width or height.
    return IsFarNumber(x) || IsFarNumber(y) || IsFarNumber(x + width) || IsFarNumber(y + height);
}

// A shape of N corners drawn by the far worker.
template <size_t N>
bool FarCorners(CWindow& window, FarPointShape shape, const CWindow::DoublePoint (&corners)[N],
                const RgbColor2& colour, const ckw& options) {
    // N is deduced from the array, so the corner count handed to the worker cannot disagree with
    // the points. The coordinates are copied as doubles and never pass through float.
    return DrawOnWindow(window, [&](DrawTarget& target) {
        PointD points[N];
        for (size_t i = 0; i < N; ++i) points[i] = {corners[i].x, corners[i].y};
        return DrawFarPointsOn(target, shape, points, static_cast<int>(N), colour, options);
    });
}

// A far box as its corners, clockwise from the top-left one: drawn as the polygon they make (turned
// by an angle option about their mean, the box's centre), as the float workers draw a box.
bool FarBox(CWindow& window, FarPointShape shape, double x, double y, double width, double height,
            const RgbColor2& colour, const ckw& options) {
    // The order matters, as consecutive corners become the polygon's sides. A box at (10,20) of
    // 100 by 50 gives (10,20), (110,20), (110,70), (10,70); swapping two neighbours would make the
    // sides cross.
    const CWindow::DoublePoint corners[4] = {
        {x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    return FarCorners(window, shape, corners, colour, options);
}

}  // namespace

// The integers go to the worker as they are, without a detour through float, so large values are
// not rounded on the way.
bool CWindow::DrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                            const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return DrawRectangleOn(target, x, y, width, height, colour, options);
    });
}

// Also the end of the double overload for a box within range.
bool CWindow::DrawRectangle(float x, float y, float width, float height, const RgbColor2& colour,
                            const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return DrawRectangleOn(target, x, y, width, height, colour, options);
    });
}

// Follows the same path as the integer DrawRectangle, with the filling worker in place of the
// outline one.
bool CWindow::FillRectangle(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                            const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return FillRectangleOn(target, x, y, width, height, colour, options);
    });
}

bool CWindow::FillRectangle(float x, float y, float width, float height, const RgbColor2& colour,
                            const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return FillRectangleOn(target, x, y, width, height, colour, options);
    });
}

// The range test must come before the narrowing, while the coordinates still have full precision.
// A far box is drawn as a four-cornered polygon; any other goes on to the float overload.
bool CWindow::DrawRectangle(double x, double y, double width, double height, const RgbColor2& colour,
                            const ckw& options) {
    if (IsFarBox(x, y, width, height))
        return FarBox(*this, FarPointShape::Polygon, x, y, width, height, colour, options);
    return DrawRectangle(NarrowToFloat(x), NarrowToFloat(y), NarrowToFloat(width), NarrowToFloat(height),
                         colour, options);
}

// Makes the same choice as the double DrawRectangle, but the far route asks for the filled
// polygon.
bool CWindow::FillRectangle(double x, double y, double width, double height, const RgbColor2& colour,
                            const ckw& options) {
    if (IsFarBox(x, y, width, height))
        return FarBox(*this, FarPointShape::FilledPolygon, x, y, width, height, colour, options);
    return FillRectangle(NarrowToFloat(x), NarrowToFloat(y), NarrowToFloat(width), NarrowToFloat(height),
                         colour, options);
}

// The POINT overload and the near case of the DoublePoint overload both end here, so the worker
// sees float corners whichever type the caller used.
bool CWindow::DrawTriangle(CfPointf p1, CfPointf p2, CfPointf p3, const RgbColor2& colour,
                           const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        const CfPointf corners[3] = {p1, p2, p3};
        return DrawTriangleOn(target, corners, colour, options);
    });
}

// Converting all three points selects the CfPointf overload; passing them on unchanged would call
// this one again without end.
bool CWindow::DrawTriangle(POINT p1, POINT p2, POINT p3, const RgbColor2& colour, const ckw& options) {
    return DrawTriangle(F(p1), F(p2), F(p3), colour, options);
}

bool CWindow::FillTriangle(CfPointf p1, CfPointf p2, CfPointf p3, const RgbColor2& colour,
                           const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        const CfPointf corners[3] = {p1, p2, p3};
        return FillTriangleOn(target, corners, colour, options);
    });
}

bool CWindow::FillTriangle(POINT p1, POINT p2, POINT p3, const RgbColor2& colour, const ckw& options) {
    return FillTriangle(F(p1), F(p2), F(p3), colour, options);
}

// One far corner is enough to send the whole triangle to the far worker, so the corners of a shape
// are never split between the two routes.
bool CWindow::DrawTriangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, const RgbColor2& colour,
                           const ckw& options) {
    const DoublePoint corners[3] = {p1, p2, p3};
    if (AnyFarPoint(corners, 3)) return FarCorners(*this, FarPointShape::Polygon, corners, colour, options);
    return DrawTriangle(F(p1), F(p2), F(p3), colour, options);
}

// The far route fills the three corners as a polygon; with no far corner, the points are narrowed
// and passed to the CfPointf overload.
bool CWindow::FillTriangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, const RgbColor2& colour,
                           const ckw& options) {
    const DoublePoint corners[3] = {p1, p2, p3};
    if (AnyFarPoint(corners, 3))
        return FarCorners(*this, FarPointShape::FilledPolygon, corners, colour, options);
    return FillTriangle(F(p1), F(p2), F(p3), colour, options);
}

// The corners are passed on in the order given, here and in the fill.
bool CWindow::DrawQuadrangle(CfPointf p1, CfPointf p2, CfPointf p3, CfPointf p4, const RgbColor2& colour,
                             const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        const CfPointf corners[4] = {p1, p2, p3, p4};
        return DrawQuadrangleOn(target, corners, colour, options);
    });
}

// The far outline has a shape kind of its own, Quadrangle, whereas far rectangles and triangles
// use Polygon. Keep that difference when changing one of them.
bool CWindow::DrawQuadrangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, DoublePoint p4,
                             const RgbColor2& colour, const ckw& options) {
    const DoublePoint corners[4] = {p1, p2, p3, p4};
    if (AnyFarPoint(corners, 4))
        return FarCorners(*this, FarPointShape::Quadrangle, corners, colour, options);
    return DrawQuadrangle(F(p1), F(p2), F(p3), F(p4), colour, options);
}

bool CWindow::FillQuadrangle(CfPointf p1, CfPointf p2, CfPointf p3, CfPointf p4, const RgbColor2& colour,
                             const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        const CfPointf corners[4] = {p1, p2, p3, p4};
        return FillQuadrangleOn(target, corners, colour, options);
    });
}

bool CWindow::FillQuadrangle(POINT p1, POINT p2, POINT p3, POINT p4, const RgbColor2& colour,
                             const ckw& options) {
    return FillQuadrangle(F(p1), F(p2), F(p3), F(p4), colour, options);
}

// Unlike the outline, the far fill uses the general FilledPolygon kind, the same as rectangles and
// triangles.
bool CWindow::FillQuadrangle(DoublePoint p1, DoublePoint p2, DoublePoint p3, DoublePoint p4,
                             const RgbColor2& colour, const ckw& options) {
    const DoublePoint corners[4] = {p1, p2, p3, p4};
    if (AnyFarPoint(corners, 4))
        return FarCorners(*this, FarPointShape::FilledPolygon, corners, colour, options);
    return FillQuadrangle(F(p1), F(p2), F(p3), F(p4), colour, options);
}

// Usable must be asked first, because the next statement dereferences m_data; an unusable window
// gives false and draws nothing. Only colour1 of the colour is used. The empty RgbColor fills the
// place where the filled form passes its outline colour, and the final false asks for no fill.
bool CWindow::DrawRectangleFast(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                                int32_t penWidth) {
    if (!Usable()) return false;
    return FastRectangle(*m_data, m_windowNumber, x, y, width, height, colour.colour1, RgbColor{}, penWidth,
                         false);
}

// The fill colour comes before the outline colour, both here and in the worker's arguments. Only
// the first colour of each pair counts.
bool CWindow::FillRectangleFast(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& fill,
                                const RgbColor2& outline, int32_t penWidth) {
    if (!Usable()) return false;
    return FastRectangle(*m_data, m_windowNumber, x, y, width, height, fill.colour1, outline.colour1,
                         penWidth, true);
}

// FastPolygon receives the data and the points but, unlike FastRectangle, no window number. The
// count of 3 must match the array, as a plain pointer carries no length.
bool CWindow::DrawTriangleFast(POINT p1, POINT p2, POINT p3, const RgbColor2& colour, int32_t penWidth) {
    if (!Usable()) return false;
    const POINT points[3] = {p1, p2, p3};
    return FastPolygon(*m_data, points, 3, colour.colour1, RgbColor{}, penWidth, false);
}

// The final true makes the worker fill, with the outline colour in the slot that the unfilled form
// leaves empty.
bool CWindow::FillTriangleFast(POINT p1, POINT p2, POINT p3, const RgbColor2& fill, const RgbColor2& outline,
                               int32_t penWidth) {
    if (!Usable()) return false;
    const POINT points[3] = {p1, p2, p3};
    return FastPolygon(*m_data, points, 3, fill.colour1, outline.colour1, penWidth, true);
}

// Shares FastPolygon with the triangles; only the array and its count of 4 differ.
bool CWindow::DrawQuadrangleFast(POINT p1, POINT p2, POINT p3, POINT p4, const RgbColor2& colour,
                                 int32_t penWidth) {
    if (!Usable()) return false;
    const POINT points[4] = {p1, p2, p3, p4};
    return FastPolygon(*m_data, points, 4, colour.colour1, RgbColor{}, penWidth, false);
}

// Same guard and argument order as FillTriangleFast, with four corners.
bool CWindow::FillQuadrangleFast(POINT p1, POINT p2, POINT p3, POINT p4, const RgbColor2& fill,
                                 const RgbColor2& outline, int32_t penWidth) {
    if (!Usable()) return false;
    const POINT points[4] = {p1, p2, p3, p4};
    return FastPolygon(*m_data, points, 4, fill.colour1, outline.colour1, penWidth, true);
}

}  // namespace Corv
