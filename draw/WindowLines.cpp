// CWindow's lines: anti-aliased lines that move the pen position, lines from the pen position,
// polylines and the area they bound, the GDI lines and pixels, and vectors (draw/VectorLine.h).
#include <cmath>

#include "core/FloatNarrowing.h"
#include "draw/DrawTarget.h"
#include "draw/FarShapes.h"
#include "draw/FastShapes.h"
#include "draw/GradientGeometry.h"
#include "draw/LineStyles.h"
#include "draw/PointBuffer.h"
#include "draw/PointShapes.h"
#include "draw/VectorLine.h"
#include "engine/windows/EngineWindow.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Draws lines and keeps the window's pen position in step with them. DrawLine moves the pen to the
// line's end after a successful draw, and DrawLineTo reads the pen back from the drawing surface
// as its start, so a chain of DrawLineTo calls forms a connected path. Coordinates take one of
// three routes: whole numbers, floats, or doubles too far out for either, which go to the far
// workers. Polylines go through a PointBuffer, and the Fast methods call GDI helpers with a single
// colour.
CfPointf F(int32_t x, int32_t y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool IsFar(CWindow::DoublePoint p) {
    return IsFarNumber(p.x) || IsFarNumber(p.y);
}

// Needed before a cast to int, because converting a NaN or an infinity to an integer is undefined
// in C++.
bool IsFinite(CWindow::DoublePoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

bool CWindow::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RgbColor2& colour,
                       const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        // The end as given: a rotated line continues from where it would have ended unturned.
        LinePenEnd pen{true, x2, y2};
        // A failed draw returns before the pen is touched, so the next DrawLineTo still starts
        // from the old position.
        if (!DrawLineOn(target, F(x1, y1), F(x2, y2), true, colour, options, nullptr, &pen)) return false;
        // pen.moved tells that the pen has been placed already during drawing; moving it again
        // here would overwrite that place.
        if (!pen.moved) m_data->MoveTo(x2, y2, -1);
        return true;
    });
}

bool CWindow::DrawLine(POINT p1, POINT p2, const RgbColor2& colour, const ckw& options) {
    return DrawLine(p1.x, p1.y, p2.x, p2.y, colour, options);
}

bool CWindow::DrawLine(float x1, float y1, float x2, float y2, const RgbColor2& colour, const ckw& options) {
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        // Handed over by pointer, so the worker can adjust it; the pen then goes to the end as the
        // worker left it, which need not be x2, y2.
        CfPointf end{x2, y2};
        LinePenEnd pen;
        if (!DrawLineOn(target, {x1, y1}, {x2, y2}, false, colour, options, &end, &pen)) return false;
        if (!pen.moved) m_data->MoveToF(end.x, end.y, -1);
        return true;
    });
}

bool CWindow::DrawLine(CfPointf p1, CfPointf p2, const RgbColor2& colour, const ckw& options) {
    return DrawLine(p1.x, p1.y, p2.x, p2.y, colour, options);
}

bool CWindow::DrawLine(DoublePoint p1, DoublePoint p2, const RgbColor2& colour, const ckw& options,
                       bool wholeEnd) {
    if (!IsFar(p1) && !IsFar(p2)) {
        // wholeEnd asks for the integer overload, which cuts both ends toward zero: a start of
        // 10.7 becomes 10. Points that are not finite take the float route below, because they
        // cannot be cast.
        if (wholeEnd && IsFinite(p1) && IsFinite(p2))
            return DrawLine(static_cast<int32_t>(p1.x), static_cast<int32_t>(p1.y),
                            static_cast<int32_t>(p2.x), static_cast<int32_t>(p2.y), colour, options);
        return DrawLine(NarrowToFloat(p1.x), NarrowToFloat(p1.y), NarrowToFloat(p2.x), NarrowToFloat(p2.y),
                        colour, options);
    }
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        PointD end{p2.x, p2.y};
        LinePenEnd pen;
        // Gives the far line the same kind of whole-number end that the integer overload sets up
        // for a near one.
        if (wholeEnd) pen = {true, TruncToInt(p2.x), TruncToInt(p2.y)};
        if (!DrawFarLineOn(target, {p1.x, p1.y}, {p2.x, p2.y}, colour, options, &end, &pen)) return false;
        if (!pen.moved) m_data->MoveToF(end.x, end.y, -1);
        return true;
    });
}

// Lines between whole positions stay on the integer route. Otherwise the start is read as a double
// and wholeEnd is set: from a pen at 10.5 to x = 20, near lines are drawn from 10 to 20.
bool CWindow::DrawLineTo(int32_t x, int32_t y, const RgbColor2& colour, const ckw& options) {
    if (!Usable()) return false;
    const CDrawingSurface& surface = m_data->Surface();
    if (surface.PosWhole()) return DrawLine(surface.PosX(), surface.PosY(), x, y, colour, options);
    // From a pen past the int range, or from where a line was broken.
    return DrawLine(DoublePoint{surface.PosXd(), surface.PosYd()}, DoublePoint{double(x), double(y)}, colour,
                    options, true);
}

bool CWindow::DrawLineTo(float x, float y, const RgbColor2& colour, const ckw& options) {
    if (!Usable()) return false;
    const CDrawingSurface& surface = m_data->Surface();
    const DoublePoint from{surface.PosXd(), surface.PosYd()};
    // Only the start can be sent to the far route here. Without the check, a pen far outside would
    // be narrowed to float before drawing.
    if (IsFar(from)) return DrawLine(from, DoublePoint{x, y}, colour, options);
    return DrawLine(NarrowToFloat(from.x), NarrowToFloat(from.y), x, y, colour, options);
}

bool CWindow::DrawLineTo(DoublePoint p, const RgbColor2& colour, const ckw& options) {
    if (!Usable()) return false;
    const CDrawingSurface& surface = m_data->Surface();
    // The double overload checks both ends itself, so the pen position needs no test here.
    return DrawLine(DoublePoint{surface.PosXd(), surface.PosYd()}, p, colour, options);
}

bool CWindow::DrawLineToEx(bool moveOnly, DoublePoint p, const RgbColor2& colour, const ckw& options) {
    // With moveOnly set, nothing is drawn and colour and options are ignored; the pen is placed so
    // that the next line starts there.
    if (!moveOnly) return DrawLineTo(p, colour, options);
    if (!Usable()) return false;
    return m_data->MoveToF(p.x, p.y, -1);
}

bool CWindow::DrawLineToEx(bool moveOnly, int32_t x, int32_t y, const RgbColor2& colour, const ckw& options) {
    if (!moveOnly) return DrawLineTo(x, y, colour, options);
    if (!Usable()) return false;
    // Uses the integer move, as the integer DrawLine does, where the float and double forms use
    // MoveToF.
    return m_data->MoveTo(x, y, -1);
}

bool CWindow::DrawLineToEx(bool moveOnly, float x, float y, const RgbColor2& colour, const ckw& options) {
    if (!moveOnly) return DrawLineTo(x, y, colour, options);
    if (!Usable()) return false;
    return m_data->MoveToF(x, y, -1);
}

bool CWindow::DrawLines(const CfPointf* points, int32_t count, const RgbColor2& colour, const ckw& options) {
    // Passes one or two points, but the buffer accepts no fewer than three, so such a polyline
    // still returns false at the ok check.
    if (!Usable() || points == nullptr || count < 1) return false;
    PointBuffer buffer(points, count);
    if (!buffer.ok) return false;
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return DrawPointShapeOn(target, PointShape::Polyline, buffer, colour, options);
    });
}

bool CWindow::FillLines(const CfPointf* points, int32_t count, const RgbColor2& colour, const ckw& options) {
    if (!Usable() || points == nullptr || count < 1) return false;
    PointBuffer buffer(points, count);
    // The shared worker in the point-shape code closes and fills the area; it runs only when the
    // copy succeeded.
    return buffer.ok && FillLinesPoints(buffer, colour, options);
}

bool CWindow::DrawLines(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                        const ckw& options) {
    if (!Usable() || points == nullptr || count < 1) return false;
    // Must come before the buffer is built, which would hold the points as floats. One far point
    // sends the whole list to the far route with its doubles intact.
    if (AnyFarPoint(points, count))
        return DrawFarPointsOnWindow(*this, FarPointShape::Lines, points, count, colour, options);
    PointBuffer buffer(points, count);
    if (!buffer.ok) return false;
    return DrawOnWindow(*this, [&](DrawTarget& target) {
        return DrawPointShapeOn(target, PointShape::Polyline, buffer, colour, options);
    });
}

bool CWindow::FillLines(const DoublePoint* points, int32_t count, const RgbColor2& colour,
                        const ckw& options) {
    if (!Usable() || points == nullptr || count < 1) return false;
    // Same order as in DrawLines: test the original doubles first, copy to the buffer afterwards.
    if (AnyFarPoint(points, count))
        return DrawFarPointsOnWindow(*this, FarPointShape::FilledLines, points, count, colour, options);
    PointBuffer buffer(points, count);
    return buffer.ok && FillLinesPoints(buffer, colour, options);
}

bool CWindow::DrawLineFast(POINT p1, POINT p2, const RgbColor2& colour, int32_t penWidth) {
    if (!Usable()) return false;
    // Uses the first colour alone; the pen width is passed through unchanged.
    return FastLine(*m_data, p1, p2, colour.colour1, penWidth);
}

bool CWindow::DrawLine2(POINT p, POINT offset, const RgbColor2& colour) {
    if (!Usable()) return false;
    // The second argument is a distance, not a point: (10, 20) with offset (5, -5) ends at (15,
    // 15). Adding in double keeps the sum from overflowing an int.
    const POINT end{TruncToInt(static_cast<double>(p.x) + offset.x),
                    TruncToInt(static_cast<double>(p.y) + offset.y)};
    return FastLine(*m_data, p, end, colour.colour1, 0);
}

bool CWindow::DrawLineToFast(POINT p, const RgbColor2& colour, int32_t penWidth) {
    if (!Usable()) return false;
    // No start is given, so the line begins from state held by the engine window.
    return FastLineTo(*m_data, p, colour.colour1, penWidth);
}

bool CWindow::DrawPixel(int32_t x, int32_t y, const RgbColor& colour) {
    if (!Usable()) return false;
    m_data->SetPixel(x, y, static_cast<COLORREF>(ToColorRef(colour)));
    // Reports that the window was usable; the outcome of setting the pixel is not checked.
    return true;
}

bool CWindow::DrawVector(DoublePoint start, DoublePoint end, double width, const RgbColor2& colour,
                         const vkwType::ckw& options) {
    if (!Usable()) return false;
    CVectorLine vector(this);
    vector.SetColor(colour);
    vector.SetPoints(start.x, start.y, end.x, end.y);
    vector.SetWidth(width);
    // Applied last, so the options act on a vector that already has its colour, points and width.
    vector.Apply(options);
    return true;
}

}  // namespace Corv
