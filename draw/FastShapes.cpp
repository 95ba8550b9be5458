#include "draw/FastShapes.h"

#include <algorithm>

#include "draw/LineStyles.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"

namespace Corv {

namespace {

// A shape colour: none (-1) for any colour that is not valid.
int32_t ColourOrNone(const RgbColor& colour) {
    return colour.isInvalid() ? -1 : ToColorRef(colour);
}

// Sets the engine window's pen width for one call and puts the previous one back at the end.
class PenWidthForCall {
public:
    // restoreAtLeastOne: the width put back is at least 1; otherwise a previous width of 0 is not
    // put back at all.
    PenWidthForCall(CEngineWindow& data, int32_t width, bool apply, bool restoreAtLeastOne)
        : m_data(data),
          m_previous(CEngineWindow::GetPenSize(&data)),
          m_applied(apply),
          m_atLeastOne(restoreAtLeastOne) {
        if (m_applied) CEngineWindow::SetPenSize(&m_data, width);
    }
    ~PenWidthForCall() {
        if (!m_applied) return;
        if (m_atLeastOne)
            CEngineWindow::SetPenSize(&m_data, std::max(m_previous, int32_t{1}));
        else if (m_previous != 0)
            CEngineWindow::SetPenSize(&m_data, m_previous);
    }
    PenWidthForCall(const PenWidthForCall&) = delete;
    PenWidthForCall& operator=(const PenWidthForCall&) = delete;

private:
    CEngineWindow& m_data;
    int32_t m_previous;
    bool m_applied;
    bool m_atLeastOne;
};

// The box of an ellipse, in 64 bits: a radius past about 1.07e9 makes a box wider than the int range.
struct EllipseBox {
    int64_t left, top, width, height;
};
EllipseBox BoxOf(int32_t x, int32_t y, int32_t rx, int32_t ry) {
    return {int64_t{x} - rx + 1, int64_t{y} - ry + 1, 2 * int64_t{rx}, 2 * int64_t{ry}};
}

// The width applies when it reaches the shape's threshold and the engine's width is not 0.
bool WidthApplies(const CEngineWindow& data, int32_t width, int32_t threshold) {
    return width >= threshold && CEngineWindow::GetPenSize(&data) != 0;
}

}  // namespace

bool FastEllipseOutline(CEngineWindow& data, int32_t x, int32_t y, int32_t rx, int32_t ry,
                        const RgbColor& colour, int32_t penWidth) {
    PenWidthForCall width(data, penWidth, penWidth > 0, true);
    const EllipseBox box = BoxOf(x, y, rx, ry);
    data.DrawEllipse(box.left, box.top, box.width, box.height, ColourOrNone(colour), -1, true);
    return true;
}

bool FastEllipseFilled(CEngineWindow& data, int32_t x, int32_t y, int32_t rx, int32_t ry,
                       const RgbColor& fill, const RgbColor& outline, int32_t penWidth) {
    PenWidthForCall width(data, penWidth, penWidth > 0, false);
    const EllipseBox box = BoxOf(x, y, rx, ry);
    data.DrawEllipse(box.left, box.top, box.width, box.height, ColourOrNone(fill), ColourOrNone(outline),
                     false);
    return true;
}

bool FastRectangle(CEngineWindow& data, int32_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                   const RgbColor& fill, const RgbColor& outline, int32_t penWidth, bool filled) {
    CEngineCore* engine = data.Engine();
    if (engine == nullptr) return false;
    int32_t fillRef = ToColorRef(fill);
    if (!filled && fill.isInvalid()) fillRef = -1;
    PenWidthForCall pen(data, penWidth, WidthApplies(data, penWidth, 2), false);
    engine->Windows().WindowFillRectangle(ControlNumber(number), x, y, width, height, fillRef,
                                          filled ? ToColorRef(outline) : -1, !filled);
    return true;
}

bool FastPolygon(CEngineWindow& data, const POINT* points, int count, const RgbColor& fill,
                 const RgbColor& outline, int32_t penWidth, bool filled) {
    if (points == nullptr || (count != 3 && count != 4)) return false;
    PenWidthForCall pen(data, penWidth, WidthApplies(data, penWidth, 1), false);
    const int32_t outlineRef = filled ? ToColorRef(outline) : -1;
    if (count == 3)
        data.DrawTriangle(points, ToColorRef(fill), outlineRef, filled);
    else
        data.DrawQuad(points, ToColorRef(fill), outlineRef, filled);
    return true;
}

bool FastLine(CEngineWindow& data, POINT p1, POINT p2, const RgbColor& colour, int32_t penWidth) {
    {
        PenWidthForCall pen(data, penWidth, WidthApplies(data, penWidth, 1), false);
        data.DrawLine(p1.x, p1.y, p2.x, p2.y, ColourOrNone(colour));
        data.MoveTo(p2.x, p2.y, -1);
    }
    return true;
}

bool FastLineTo(CEngineWindow& data, POINT p, const RgbColor& colour, int32_t penWidth) {
    PenWidthForCall pen(data, penWidth, WidthApplies(data, penWidth, 1), false);
    data.LineTo(p.x, p.y, ColourOrNone(colour));
    return true;
}

}  // namespace Corv
