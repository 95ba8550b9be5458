// CWindow's circles and ellipses: every overload converts to float and forwards to the ellipse
// workers (draw/ShapeWorkers.h); the Fast ones draw with GDI through the engine window.
#include "core/FloatNarrowing.h"
#include "draw/DrawTarget.h"
#include "draw/FarShapes.h"
#include "draw/FastShapes.h"
#include "draw/ShapeWorkers.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Turns the many circle and ellipse overloads into a few calls. Whole-number, float and point
// forms end in the float DrawEllipse or FillEllipse, which run their worker through DrawOnWindow.
// The double forms first check whether the ellipse's box lies in the drawable range and send it to
// a separate far worker if not. The Fast forms skip the draw target and options and call GDI
// helpers on the engine window.
float F(double v) {
    return NarrowToFloat(v);
}

// An ellipse whose box reaches past the drawable range.
bool IsFarEllipse(double x, double y, double rx, double ry) {
    // Tests the four edges, not just the centre, because a centre in range with a large radius can
    // still reach out of it. A negative radius merely swaps the two edges of its axis, so the
    // answer is the same.
    return IsFarNumber(x - rx) || IsFarNumber(x + rx) || IsFarNumber(y - ry) || IsFarNumber(y + ry);
}

}  // namespace

bool CWindow::DrawEllipse(float x, float y, float radiusX, float radiusY, const RgbColor2& colour,
                          const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return DrawEllipseOn(target, x, y, radiusX, radiusY, colour, options);
    });
}

bool CWindow::FillEllipse(float x, float y, float radiusX, float radiusY, const RgbColor2& colour,
                          const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return FillEllipseOn(target, x, y, radiusX, radiusY, colour, options);
    });
}

bool CWindow::DrawEllipse(double x, double y, double radiusX, double radiusY, const RgbColor2& colour,
                          const ckw& options) {
    // The F() calls matter for overload choice as well as for range: with plain doubles this line
    // would call the same method again without end.
    if (!IsFarEllipse(x, y, radiusX, radiusY))
        return DrawEllipse(F(x), F(y), F(radiusX), F(radiusY), colour, options);
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        // The far worker receives the doubles untouched, since narrowing them first would lose the
        // precision needed to work out the visible part.
        return DrawFarEllipseOn(target, x, y, radiusX, radiusY, colour, options);
    });
}

bool CWindow::FillEllipse(double x, double y, double radiusX, double radiusY, const RgbColor2& colour,
                          const ckw& options) {
    // The same split as in the double DrawEllipse, so outline and filled area of one ellipse
    // switch to the far worker at the same box.
    if (!IsFarEllipse(x, y, radiusX, radiusY))
        return FillEllipse(F(x), F(y), F(radiusX), F(radiusY), colour, options);
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return FillFarEllipseOn(target, x, y, radiusX, radiusY, colour, options);
    });
}

bool CWindow::DrawCircle(int32_t x, int32_t y, int32_t radius, const RgbColor2& colour, const ckw& options) {
    // Goes straight to the float overload and so past the far check. A float holds whole numbers
    // exactly up to 16777216; larger coordinates may be rounded.
    return DrawEllipse(F(x), F(y), F(radius), F(radius), colour, options);
}

bool CWindow::DrawCircle(POINT centre, int32_t radius, const RgbColor2& colour, const ckw& options) {
    return DrawEllipse(F(centre.x), F(centre.y), F(radius), F(radius), colour, options);
}

bool CWindow::DrawCircle(float x, float y, float radius, const RgbColor2& colour, const ckw& options) {
    return DrawEllipse(x, y, radius, radius, colour, options);
}

bool CWindow::DrawEllipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& colour,
                          const ckw& options) {
    // Converting to float picks the float overload; passing the integers on would select this
    // method again.
    return DrawEllipse(F(x), F(y), F(radiusX), F(radiusY), colour, options);
}

bool CWindow::DrawEllipse(CfPointf centre, CfPointf radii, const RgbColor2& colour, const ckw& options) {
    return DrawEllipse(centre.x, centre.y, radii.x, radii.y, colour, options);
}

bool CWindow::FillCircle(int32_t x, int32_t y, int32_t radius, const RgbColor2& colour, const ckw& options) {
    return FillEllipse(F(x), F(y), F(radius), F(radius), colour, options);
}

bool CWindow::FillCircle(float x, float y, float radius, const RgbColor2& colour, const ckw& options) {
    return FillEllipse(x, y, radius, radius, colour, options);
}

bool CWindow::FillCircle(double x, double y, double radius, const RgbColor2& colour, const ckw& options) {
    // The arguments stay double, so this reaches the double FillEllipse and its far check, unlike
    // the integer and float circles.
    return FillEllipse(x, y, radius, radius, colour, options);
}

bool CWindow::FillCircle(DoublePoint centre, double radius, const RgbColor2& colour, const ckw& options) {
    // Also keeps doubles, and so gets the far check as well.
    return FillEllipse(centre.x, centre.y, radius, radius, colour, options);
}

bool CWindow::FillEllipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& colour,
                          const ckw& options) {
    return FillEllipse(F(x), F(y), F(radiusX), F(radiusY), colour, options);
}

bool CWindow::DrawCircleFast(int32_t x, int32_t y, int32_t radius, const RgbColor2& colour,
                             int32_t penWidth) {
    // A circle is an ellipse with equal radii; the usable check is made in DrawEllipseFast.
    return DrawEllipseFast(x, y, radius, radius, colour, penWidth);
}

bool CWindow::DrawEllipseFast(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& colour,
                              int32_t penWidth) {
    // Must come before m_data is dereferenced.
    if (!Usable()) return false;
    // Only the first colour is passed on, so a second colour or an opacity in the argument has no
    // effect on the GDI shapes.
    return FastEllipseOutline(*m_data, x, y, radiusX, radiusY, colour.colour1, penWidth);
}

bool CWindow::FillCircleFast(int32_t x, int32_t y, int32_t radius, const RgbColor2& fill,
                             const RgbColor2& outline, int32_t penWidth) {
    return FillEllipseFast(x, y, radius, radius, fill, outline, penWidth);
}

bool CWindow::FillEllipseFast(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, const RgbColor2& fill,
                              const RgbColor2& outline, int32_t penWidth) {
    if (!Usable()) return false;
    // Inside and outline each use the first colour of their own argument, and both are drawn by
    // the one call.
    return FastEllipseFilled(*m_data, x, y, radiusX, radiusY, fill.colour1, outline.colour1, penWidth);
}

}  // namespace Corv
