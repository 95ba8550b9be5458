// CWindow's arcs and pies: the overloads convert to float and forward to the arc workers
// (draw/ArcShapes.h).
#include "draw/ArcShapes.h"
#include "draw/DrawTarget.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The shape kind is the only thing that tells the four arc and pie calls apart; all of them meet
// here. The lambda captures the arguments by reference, so it has to run before DrawOnWindow
// returns.
bool DrawArcShape(CWindow& window, ArcShape shape, float x, float y, float rx, float ry, float start,
                  float sweep, const RgbColor2& colour, const ckw& options) {
    return DrawOnWindow(window, [&](DrawTarget& target) {
        return DrawArcShapeOn(target, shape, x, y, rx, ry, start, sweep, colour, options);
    });
}

// Whole numbers up to 16777216 in size convert exactly; beyond that a float may round, as 16777217
// becomes 16777216.
float F(int32_t v) {
    return static_cast<float>(v);
}

}  // namespace

// The other DrawArc overloads end here, so a change to the outline arc needs making only once.
bool CWindow::DrawArc(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                      const RgbColor2& colour, const ckw& options) {
    return DrawArcShape(*this, ArcShape::Arc, x, y, radiusX, radiusY, startAngle, sweepAngle, colour,
                        options);
}

// Angles are converted along with the coordinates, so the call resolves to the float overload. The
// radii travel in a POINT, x across and y down.
bool CWindow::DrawArc(POINT centre, POINT radii, int32_t startAngle, int32_t sweepAngle,
                      const RgbColor2& colour, const ckw& options) {
    return DrawArc(F(centre.x), F(centre.y), F(radii.x), F(radii.y), F(startAngle), F(sweepAngle), colour,
                   options);
}

bool CWindow::DrawArc(CfPointf centre, CfPointf radii, float startAngle, float sweepAngle,
                      const RgbColor2& colour, const ckw& options) {
    return DrawArc(centre.x, centre.y, radii.x, radii.y, startAngle, sweepAngle, colour, options);
}

// Takes the same arguments in the same order as DrawArc; only the shape kind differs.
bool CWindow::FillArc(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                      const RgbColor2& colour, const ckw& options) {
    return DrawArcShape(*this, ArcShape::FilledArc, x, y, radiusX, radiusY, startAngle, sweepAngle, colour,
                        options);
}

bool CWindow::DrawPie(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                      const RgbColor2& colour, const ckw& options) {
    return DrawArcShape(*this, ArcShape::Pie, x, y, radiusX, radiusY, startAngle, sweepAngle, colour,
                        options);
}

// Differs from DrawPie only in asking for the filled kind.
bool CWindow::FillPie(float x, float y, float radiusX, float radiusY, float startAngle, float sweepAngle,
                      const RgbColor2& colour, const ckw& options) {
    return DrawArcShape(*this, ArcShape::FilledPie, x, y, radiusX, radiusY, startAngle, sweepAngle, colour,
                        options);
}

}  // namespace Corv
