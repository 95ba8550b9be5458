// TurtleStroke: the turtle's straight steps drawn with a pen of its own. A turtle draws thousands
// of short lines of one colour and width; the window's generic line call reads keywords, builds
// drawing options and sets a pen up for every one of them. The stroke keeps its pen while the
// colour and width stay, and draws exactly what the window's line call draws for a solid pen with
// round caps: the same pen, the same coverage of the canvas, the window's pen position moved to
// the end, the window's auto-update step after. Windows whose drawing defaults change how a line
// looks (a drawing opacity, gradient areas) are left to the window's own call.
#pragma once

#include <cstdint>

#include "core/Point.h"
#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv {

class CWindow;

class TurtleStroke {
public:
    TurtleStroke() = default;
    ~TurtleStroke();
    TurtleStroke(const TurtleStroke&) = delete;
    TurtleStroke& operator=(const TurtleStroke&) = delete;

    // A line from start to end in window coordinates; colour as r, g, b and opacity. False when it
    // was not drawn here: the caller draws it with the window's own call.
    bool Draw(CWindow& window, CfPointf start, CfPointf end, int32_t r, int32_t g, int32_t b, int32_t opacity,
              float width);

    // How many pens were made or changed (for tests: steps of one colour and width share one).
    int32_t PenChanges() const { return m_penChanges; }

private:
    // The kept pen, made or changed first when the colour or width is new.
    GpPen* PenFor(Gdiplus::ARGB colour, float width) {
        if (m_pen != nullptr && colour == m_colour && width == m_width) return m_pen;
        return ChangePen(colour, width);
    }
    GpPen* ChangePen(Gdiplus::ARGB colour, float width);

    GpPen* m_pen = nullptr;
    Gdiplus::ARGB m_colour = 0;
    float m_width = 0;
    int32_t m_penChanges = 0;
};

}  // namespace Corv
