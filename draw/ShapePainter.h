// ShapePainter: the drawing step every anti-aliased shape ends with. It holds the window's drawing
// lock (owner code 38) from its construction, opens the rotation container of a turned box shape,
// makes the pen and the fill brush the DrawOptions describe, and on destruction deletes them, ends
// the container, lets the lock go and runs the window's auto-update tick. A solid pen on a window
// is the window's shared pen (GraphicsHolder), set to the options' colour, width, join and caps
// (only what differs from its last use is changed), and a solid fill the window's shared brush of that
// colour; neither is deleted.
//
// Threads: the caller's. Everything that can be computed without the lock (options, rotation,
// gradient lines) is computed before the painter is made. The lock is not re-entrant: nothing
// between construction and destruction may take it again.
#pragma once

#include <cstdint>

#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv {

class DrawOptions;

// Owner codes of the drawing lock taken by the anti-aliased shapes.
inline constexpr int32_t kLockGdiPlusShape = 38;
inline constexpr int32_t kLockGdiPlusGraphics = 39;

class ShapePainter {
public:
    // turnWorld: draw the shape in the options' rotation container (box shapes).
    ShapePainter(DrawOptions& options, bool turnWorld);
    ~ShapePainter();
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    // False when the window was destroyed while the call waited for its lock: draw nothing.
    bool Ready() const { return m_ready; }
    GpGraphics* Graphics() const { return m_graphics; }
    // The pen of the options (a gradient pen when they have one), with the options' join (an unset
    // join is round when roundWhenUnset, else the pen's own miter) and the given caps. Made once,
    // kept until the end: later calls return it as it is.
    GpPen* Pen(bool roundWhenUnset, GpLineCap startCap = Gdiplus::LineCapFlat,
               GpLineCap endCap = Gdiplus::LineCapFlat);
    // Pen() with caps: both start at `defaultCap`; a pen wider than 0.5 takes the options' caps
    // over it.
    GpPen* PenWithOptionCaps(bool roundWhenUnset, GpLineCap defaultCap);
    // The fill brush: solid fillColor1, or the fill gradient. Made once, kept until the end.
    GpBrush* FillBrush();
    // Keeps a failing status in the window's holder; returns it.
    GpStatus Note(GpStatus status);
    // Moves the window's pen position to the point (whole numbers, or as drawn) before the lock
    // is let go, so that a line and its pen move take the lock once. False when there is no
    // window lock to do it under: the caller moves the pen itself.
    bool MovePenOnEnd(int32_t x, int32_t y);
    bool MovePenOnEndF(double x, double y);

private:
    // The holder's shared pen set to the options' colour and width, the join and the caps; null
    // when there is none to share (no drawing lock held, or no holder of the window's own).
    GpPen* SharedSolidPen(GpLineJoin join, GpLineCap startCap, GpLineCap endCap);
    // The holder's shared solid brush of the fill colour; null as for the pen.
    GpBrush* SharedSolidBrush();
    bool CanShare() const;
    // A line-gradient brush over the window rectangle, or along the gradient line.
    GpBrush* GradientBrush(bool overWindow, const float (&rect)[4], float windowAngle, float x1, float y1,
                           float x2, float y2, Gdiplus::ARGB color1, Gdiplus::ARGB color2);

    DrawOptions& m_options;
    GpGraphics* m_graphics = nullptr;
    bool m_locked = false;
    bool m_ready = false;
    GpPen* m_pen = nullptr;
    bool m_penShared = false;
    bool m_brushShared = false;
    GpBrush* m_brush = nullptr;
    enum class PenMove { None, Whole, Drawn } m_penMove = PenMove::None;
    int32_t m_penX = 0, m_penY = 0;
    double m_penXf = 0, m_penYf = 0;
};

}  // namespace Corv
