/*
 * Wraps one GDI+ drawing step between a constructor that locks and a destructor that cleans up. A
 * pen or brush is made on first request: solid ones are tried as shared objects in the
 * GraphicsHolder, while gradients and failed shares give objects this painter owns and deletes.
 * The shared flags record which case applied, so the destructor knows what to leave alone. GDI+
 * statuses go through Note into the holder, so a failed call shows up as a null pen or brush
 * rather than an error return. Pen moves are only recorded, then carried out just before the lock
 * is released.
 */
#include "draw/ShapePainter.h"

#include <cmath>

#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "draw/LineStyles.h"
#include "engine/windows/EngineWindow.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"

namespace Corv {

namespace {

constexpr float kPiF = 3.1415927f;

// A gradient end that whole pixels hold (no number counts as one: it is held to 0).
bool WithinInts(float v) {
    // Written as a negation so that NaN, for which both comparisons are false, gives true. The
    // upper bound is excluded because 2147483647 has no exact float; the largest float that passes
    // is 2147483520.
    return !(v < -2147483648.0f || v >= 2147483648.0f);
}

}  // namespace

// The order matters: IsDestroyed is read only after the lock is held, since the window may go away
// while this waits. The reach is covered before the container is opened.
ShapePainter::ShapePainter(DrawOptions& options, bool turnWorld) : m_options(options) {
    GraphicsHolder* holder = options.graphics;
    m_graphics = holder != nullptr ? holder->graphics : nullptr;
    CEngineWindow* data = options.window != nullptr ? options.window->data : nullptr;
    if (data != nullptr) {
        data->LockDraw(kLockGdiPlusShape);
        m_locked = true;
    }
    // A target without a window needs no lock and is ready as soon as it has a graphics. The
    // holder can be dereferenced on the next line because a non-null m_graphics proves it exists.
    m_ready = m_graphics != nullptr && (data == nullptr || !data->IsDestroyed());
    if (m_ready && data != nullptr) CoverReach(*data, *holder, options.Reach(turnWorld));
    if (m_ready && turnWorld) options.OpenContainer();
}

// Pen, brush and container are finished while the lock is still held. The recorded pen move must
// come before UnlockDraw, and the tick after it, as the lock cannot be taken twice.
ShapePainter::~ShapePainter() {
    if (m_pen != nullptr && !m_penShared) Note(GdipDeletePen(m_pen));
    if (m_brush != nullptr && !m_brushShared) Note(GdipDeleteBrush(m_brush));
    m_options.EndContainer();
    if (!m_locked) return;
    CEngineWindow* data = m_options.window->data;
    if (m_penMove == PenMove::Whole)
        data->MoveToHeld(m_penX, m_penY);
    else if (m_penMove == PenMove::Drawn)
        data->MoveToHeldF(m_penXf, m_penYf);
    data->UnlockDraw();
    if (m_ready) data->AutoUpdateTick();
}

GpStatus ShapePainter::Note(GpStatus status) {
    return m_options.graphics != nullptr ? m_options.graphics->Note(status) : status;
}

// Only records the move for the destructor. A later call to this or to MovePenOnEndF replaces it,
// so at most one move is made.
bool ShapePainter::MovePenOnEnd(int32_t x, int32_t y) {
    if (!m_locked || !m_ready) return false;
    m_penMove = PenMove::Whole;
    m_penX = x;
    m_penY = y;
    return true;
}

bool ShapePainter::MovePenOnEndF(double x, double y) {
    if (!m_locked || !m_ready) return false;
    m_penMove = PenMove::Drawn;
    m_penXf = x;
    m_penYf = y;
    return true;
}

GpBrush* ShapePainter::GradientBrush(bool overWindow, const float (&rect)[4], float windowAngle, float x1,
                                     float y1, float x2, float y2, Gdiplus::ARGB color1,
                                     Gdiplus::ARGB color2) {
    GpLineGradient* brush = nullptr;
    if (overWindow) {
        // The angle arrives in radians and GDI+ wants degrees: kPiF / 2 becomes 90. The height is
        // made positive because GDI+ expects a rectangle with a positive size.
        const GpRectF area{rect[0], rect[1], rect[2], std::fabs(rect[3])};
        Note(GdipCreateLineBrushFromRectWithAngle(&area, color1, color2, windowAngle * 180 / kPiF, FALSE,
                                                  Gdiplus::WrapModeTile, &brush));
    } else if (WithinInts(x1) && WithinInts(y1) && WithinInts(x2) && WithinInts(y2)) {
        const GpPoint start{TruncToInt(x1), TruncToInt(y1)};
        const GpPoint end{TruncToInt(x2), TruncToInt(y2)};
        Note(GdipCreateLineBrushI(&start, &end, color1, color2, Gdiplus::WrapModeTile, &brush));
    } else {
        // The line of a shape reaching past the int range: its ends as they are.
        const GpPointF start{x1, y1}, end{x2, y2};
        Note(GdipCreateLineBrush(&start, &end, color1, color2, Gdiplus::WrapModeTile, &brush));
    }
    if (brush != nullptr) Note(GdipSetLineWrapMode(brush, m_options.window->wrapMode));
    return brush;
}

// Once a pen exists the arguments are ignored, so the first caller decides the join and caps for
// the painter's whole life.
GpPen* ShapePainter::Pen(bool roundWhenUnset, GpLineCap startCap, GpLineCap endCap) {
    if (m_pen != nullptr || !m_ready) return m_pen;
    const DrawOptions& o = m_options;
    const bool joinGiven = o.join != kJoinNotSet;
    const GpLineJoin join = joinGiven        ? LineJoinToGdiPlus(o.join)
                            : roundWhenUnset ? Gdiplus::LineJoinRound
                                             : Gdiplus::LineJoinMiter;
    if (!o.penGradient && (m_pen = SharedSolidPen(join, startCap, endCap)) != nullptr) {
        m_penShared = true;
        return m_pen;
    }
    if (o.penGradient) {
        const GradientLine& line = o.penGradientLine;
        GpBrush* brush = GradientBrush(o.penWindowGradient, o.penWindowRect, o.penWindowGradientAngle,
                                       line.x1, line.y1, line.x2, line.y2, o.penColor1, o.penColor2);
        // GDI+ gives the pen its own copy of the brush, so the brush can be deleted at once. A
        // null brush makes this call fail, which leaves m_pen null and ends in the return below.
        Note(GdipCreatePen2(brush, o.penWidth, Gdiplus::UnitWorld, &m_pen));
        if (brush != nullptr) Note(GdipDeleteBrush(brush));
    } else {
        Note(GdipCreatePen1(o.penColor1, o.penWidth, Gdiplus::UnitWorld, &m_pen));
    }
    if (m_pen == nullptr) return nullptr;
    // A new GDI+ pen already has a miter join and flat caps, so those two defaults need no call.
    if (joinGiven || roundWhenUnset) Note(GdipSetPenLineJoin(m_pen, join));
    if (startCap != Gdiplus::LineCapFlat || endCap != Gdiplus::LineCapFlat)
        Note(GdipSetPenLineCap197819(m_pen, startCap, endCap, Gdiplus::DashCapFlat));
    return m_pen;
}

GpPen* ShapePainter::PenWithOptionCaps(bool roundWhenUnset, GpLineCap defaultCap) {
    GpLineCap start = defaultCap, end = defaultCap;
    if (m_options.penWidth > 0.5f) {
        LineCapToGdiPlus(m_options.startCap, &start);
        LineCapToGdiPlus(m_options.endCap, &end);
    }
    return Pen(roundWhenUnset, start, end);
}

// Each recorded value is updated only after GDI+ accepted it, so the record keeps matching the
// real pen. After a failure null is returned, Pen makes a pen of its own, and the next use tries
// the same change again.
GpPen* ShapePainter::SharedSolidPen(GpLineJoin join, GpLineCap startCap, GpLineCap endCap) {
    if (!CanShare()) return nullptr;
    GraphicsHolder* holder = m_options.graphics;
    const DrawOptions& o = m_options;
    if (holder->solidPen == nullptr) {
        if (Note(GdipCreatePen1(o.penColor1, o.penWidth, Gdiplus::UnitWorld, &holder->solidPen)) !=
            Gdiplus::Ok)
            return holder->solidPen = nullptr;
        // These are the values a new GDI+ pen starts with; the comparisons below then apply the
        // join and caps really asked for.
        holder->solidPenColor = o.penColor1;
        holder->solidPenWidth = o.penWidth;
        holder->solidPenJoin = Gdiplus::LineJoinMiter;
        holder->solidPenStartCap = holder->solidPenEndCap = Gdiplus::LineCapFlat;
    }
    GpPen* pen = holder->solidPen;
    if (holder->solidPenColor != o.penColor1) {
        if (Note(GdipSetPenColor(pen, o.penColor1)) != Gdiplus::Ok) return nullptr;
        holder->solidPenColor = o.penColor1;
    }
    if (holder->solidPenWidth != o.penWidth) {
        if (Note(GdipSetPenWidth(pen, o.penWidth)) != Gdiplus::Ok) return nullptr;
        holder->solidPenWidth = o.penWidth;
    }
    if (holder->solidPenJoin != join) {
        if (Note(GdipSetPenLineJoin(pen, join)) != Gdiplus::Ok) return nullptr;
        holder->solidPenJoin = join;
    }
    if (holder->solidPenStartCap != startCap || holder->solidPenEndCap != endCap) {
        if (Note(GdipSetPenLineCap197819(pen, startCap, endCap, Gdiplus::DashCapFlat)) != Gdiplus::Ok)
            return nullptr;
        holder->solidPenStartCap = startCap;
        holder->solidPenEndCap = endCap;
    }
    return pen;
}

GpBrush* ShapePainter::FillBrush() {
    if (m_brush != nullptr || !m_ready) return m_brush;
    const DrawOptions& o = m_options;
    if (o.fillGradient) {
        const GradientLine& line = o.fillGradientLine;
        m_brush = GradientBrush(o.fillWindowGradient, o.fillWindowRect, o.fillWindowGradientAngle, line.x1,
                                line.y1, line.x2, line.y2, o.fillColor1, o.fillColor2);
    } else if ((m_brush = SharedSolidBrush()) != nullptr) {
        m_brushShared = true;
    } else {
        GpSolidFill* solid = nullptr;
        Note(GdipCreateSolidFill(o.fillColor1, &solid));
        m_brush = solid;
    }
    return m_brush;
}

// The shared objects are changed in place, so they may be touched only under the drawing lock. The
// common empty holder is excluded because it belongs to no single window.
bool ShapePainter::CanShare() const {
    const GraphicsHolder* holder = m_options.graphics;
    return m_locked && holder != nullptr && holder != EmptyGraphicsHolder();
}

// Unlike the pen, the brush is replaced when the colour changes, which ends the life of a pointer
// handed out earlier. Nobody may keep the result beyond the painter that got it.
GpBrush* ShapePainter::SharedSolidBrush() {
    if (!CanShare()) return nullptr;
    GraphicsHolder* holder = m_options.graphics;
    const Gdiplus::ARGB colour = m_options.fillColor1;
    if (holder->solidBrush != nullptr && holder->solidBrushColor == colour) return holder->solidBrush;
    if (holder->solidBrush != nullptr) Note(GdipDeleteBrush(holder->solidBrush));
    // Cleared before creation so that a failure cannot leave the deleted brush in the holder.
    holder->solidBrush = nullptr;
    if (Note(GdipCreateSolidFill(colour, &holder->solidBrush)) != Gdiplus::Ok)
        return holder->solidBrush = nullptr;
    holder->solidBrushColor = colour;
    return holder->solidBrush;
}

}  // namespace Corv
