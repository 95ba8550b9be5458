#include "tools/turtle/TurtleStroke.h"

#include <algorithm>
#include <cmath>

#include "draw/LineStyles.h"
#include "draw/ShapePainter.h"
#include "engine/windows/EngineWindow.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The canvas a line reaches, as the window's shape calls reckon it: the box of its ends and the
// canvas origin, widened by a few pen widths for the joins, in whole pixels.
RECT LineReach(CfPointf a, CfPointf b, float width) {
    const float pad = 2 + 5 * std::fabs(width);
    const float left = std::min({0.0f, a.x, b.x}), right = std::max({0.0f, a.x, b.x});
    const float top = std::min({0.0f, a.y, b.y}), bottom = std::max({0.0f, a.y, b.y});
    // Floor and ceiling of the value held within +-1e9, where an int holds them exactly.
    const auto down = [](float v) {
        const float held = std::clamp(v, -1e9f, 1e9f);
        const int32_t i = static_cast<int32_t>(held);
        return i - (held < static_cast<float>(i) ? 1 : 0);
    };
    const auto up = [](float v) {
        const float held = std::clamp(v, -1e9f, 1e9f);
        const int32_t i = static_cast<int32_t>(held);
        return i + (held > static_cast<float>(i) ? 1 : 0);
    };
    return RECT{down(left - pad), down(top - pad), up(right + pad), up(bottom + pad)};
}

}  // namespace

TurtleStroke::~TurtleStroke() {
    if (m_pen != nullptr) GdipDeletePen(m_pen);
}

GpPen* TurtleStroke::ChangePen(Gdiplus::ARGB colour, float width) {
    ++m_penChanges;
    if (m_pen == nullptr) {
        if (GdipCreatePen1(colour, width, Gdiplus::UnitWorld, &m_pen) != Gdiplus::Ok) return m_pen = nullptr;
        if (GdipSetPenLineCap197819(m_pen, Gdiplus::LineCapRound, Gdiplus::LineCapRound,
                                    Gdiplus::DashCapFlat) != Gdiplus::Ok) {
            GdipDeletePen(m_pen);
            return m_pen = nullptr;
        }
    } else if (GdipSetPenColor(m_pen, colour) != Gdiplus::Ok ||
               GdipSetPenWidth(m_pen, width) != Gdiplus::Ok) {
        GdipDeletePen(m_pen);
        return m_pen = nullptr;
    }
    m_colour = colour;
    m_width = width;
    return m_pen;
}

bool TurtleStroke::Draw(CWindow& window, CfPointf start, CfPointf end, int32_t r, int32_t g, int32_t b,
                        int32_t opacity, float width) {
    GraphicsHolder* graphics = window.PlainShapeGraphics();
    CEngineWindow* engineWindow = window.GetWindowData();
    if (graphics == nullptr || engineWindow == nullptr) return false;
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) ||
        !std::isfinite(end.y) || !(width > 0) || !std::isfinite(width))
        return false;
    // A width just under 1.5 is drawn as 1.5001, as by the window's shape calls.
    if (width > 1.498f && width <= 1.5f) width = 1.5001f;
    GpPen* pen = PenFor(ToArgb(opacity, r, g, b), width);
    if (pen == nullptr) return false;
    GraphicsHolder& holder = *graphics;
    CEngineWindow& data = *engineWindow;
    data.LockDraw(kLockGdiPlusShape);
    const bool ready = !data.IsDestroyed();
    if (ready) {
        CoverReach(data, holder, LineReach(start, end, width));
        holder.Note(GdipDrawLine(holder.graphics, pen, start.x, start.y, end.x, end.y));
        data.MoveToHeldF(end.x, end.y);
    }
    data.UnlockDraw();
    if (ready) data.AutoUpdateTick();
    return true;
}

}  // namespace Corv
