// TurtlePath: a GDI+ path (alternate fill mode) owned for the turtle's fills and translucent
// batches, and the two ways the turtle draws one straight into a window: stroked with a pen of a
// colour and width, or filled with a solid brush. Both draw under the window's drawing lock, hold
// the window's painting meanwhile and mark its output pending, so the next update shows it.
//
// Figures with a non-finite number are not added (the path keeps what it has).
#pragma once

#include <cstdint>

#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv {

class CWindow;

class TurtlePath {
public:
    TurtlePath();
    ~TurtlePath();
    TurtlePath(const TurtlePath&) = delete;
    TurtlePath& operator=(const TurtlePath&) = delete;

    bool Valid() const { return m_path != nullptr; }
    GpStatus LastStatus() const { return m_status; }
    void Reset();
    void AddLine(float x1, float y1, float x2, float y2);
    // A new figure: the next segment does not join the previous one.
    void StartFigure();
    // The arc or ellipse of the box (x, y, width, height); angles in degrees, clockwise.
    void AddArc(float x, float y, float width, float height, float start, float sweep);
    void AddEllipse(float x, float y, float width, float height);

    // ARGB colours; false when the window cannot be drawn on.
    bool Stroke(CWindow& window, Gdiplus::ARGB colour, float width) const;
    bool Fill(CWindow& window, Gdiplus::ARGB colour) const;

private:
    template <class Draw>
    bool DrawInto(CWindow& window, Draw draw) const;

    GpPath* m_path = nullptr;
    GpStatus m_status = Gdiplus::Ok;
};

// r, g, b, opacity as an ARGB colour (each held to 0..255).
Gdiplus::ARGB TurtleArgb(int32_t r, int32_t g, int32_t b, int32_t opacity);

}  // namespace Corv
