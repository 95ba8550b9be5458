// The turtle's GDI+ path and its two ways of drawing one into a window.
#include "tools/turtle/TurtlePath.h"

#include <algorithm>
#include <cmath>

#include "draw/ShapePainter.h"
#include "engine/windows/EngineWindow.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"

namespace Corv {

namespace {

// isfinite is false for NaN and for both infinities, so one such number drops the whole figure,
// and m_status then keeps the result of the call before it.
bool Finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

Gdiplus::ARGB TurtleArgb(int32_t r, int32_t g, int32_t b, int32_t opacity) {
    // The clamp must come before the shifts: a 256 would spill into the next channel. For example,
    // r 255, g 128, b 0, opacity 300 gives 0xFFFF8000.
    auto byte = [](int32_t v) { return static_cast<Gdiplus::ARGB>(std::clamp(v, 0, 255)); };
    return byte(opacity) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// When creation fails the path stays null: the adding methods and Reset then do nothing, and
// Stroke and Fill return false.
TurtlePath::TurtlePath() {
    m_status = GdipCreatePath(Gdiplus::FillModeAlternate, &m_path);
    if (m_status != Gdiplus::Ok) m_path = nullptr;
}

TurtlePath::~TurtlePath() {
    if (m_path != nullptr) GdipDeletePath(m_path);
}

// Keeps the same GDI+ path object and empties it; GdipResetPath also puts the fill mode back to
// alternate.
void TurtlePath::Reset() {
    if (m_path != nullptr) m_status = GdipResetPath(m_path);
}

void TurtlePath::StartFigure() {
    if (m_path != nullptr) m_status = GdipStartPathFigure(m_path);
}

// Without StartFigure in between, GDI+ joins this line to the end of the previous segment, which
// is how successive moves form one outline to fill.
void TurtlePath::AddLine(float x1, float y1, float x2, float y2) {
    if (m_path != nullptr && Finite({x1, y1, x2, y2})) m_status = GdipAddPathLine(m_path, x1, y1, x2, y2);
}

void TurtlePath::AddArc(float x, float y, float width, float height, float start, float sweep) {
    if (m_path != nullptr && Finite({x, y, width, height, start, sweep}))
        m_status = GdipAddPathArc(m_path, x, y, width, height, start, sweep);
}

void TurtlePath::AddEllipse(float x, float y, float width, float height) {
    if (m_path != nullptr && Finite({x, y, width, height}))
        m_status = GdipAddPathEllipse(m_path, x, y, width, height);
}

// Runs draw(graphics) under the window's drawing lock with its painting held; the output is then
// pending for the next update.
template <class Draw>
bool TurtlePath::DrawInto(CWindow& window, Draw draw) const {
    if (m_path == nullptr) return false;
    GraphicsHolder* holder = window.GetGdiPlusGraphics();
    CEngineWindow* data = window.GetWindowData();
    if (holder == nullptr || holder->graphics == nullptr || data == nullptr) return false;
    // Every early return lies above this line, so each suspend meets its resume.
    window.SuspendPaint();
    {
        // The inner scope releases the lock before painting resumes.
        CDrawLock lock(*data, kLockGdiPlusGraphics);
        // A turtle's path may go anywhere on the canvas.
        if (lock) data->CoverCanvas();
        if (lock) holder->Note(draw(holder->graphics));
    }
    window.ResumePaint();
    window.SetOutputPending();
    return true;
}

bool TurtlePath::Stroke(CWindow& window, Gdiplus::ARGB colour, float width) const {
    if (!std::isfinite(width)) return false;
    return DrawInto(window, [&](GpGraphics* graphics) {
        GpPen* pen = nullptr;
        GpStatus status = GdipCreatePen1(colour, width, Gdiplus::UnitPixel, &pen);
        if (status != Gdiplus::Ok) return status;
        // Round caps and joins leave no notches where thick segments meet at an angle.
        GdipSetPenLineCap197819(pen, Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapFlat);
        GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound);
        status = GdipDrawPath(graphics, pen, m_path);
        GdipDeletePen(pen);
        return status;
    });
}

bool TurtlePath::Fill(CWindow& window, Gdiplus::ARGB colour) const {
    // GDI+ fills an open figure as if a straight line closed it. In alternate mode an area
    // enclosed twice stays unfilled.
    return DrawInto(window, [&](GpGraphics* graphics) {
        GpSolidFill* brush = nullptr;
        GpStatus status = GdipCreateSolidFill(colour, &brush);
        if (status != Gdiplus::Ok) return status;
        status = GdipFillPath(graphics, brush, m_path);
        GdipDeleteBrush(brush);
        return status;
    });
}

}  // namespace Corv
