// The turtle: construction, turning, straight moves, the pen, the speed and the delay step. Circles
// are in TurtleCircle.cpp, fills in TurtleFill.cpp.
#include "tools/turtle/TurtleShell.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "options/KeywordConstructors.h"
#include "platform/win32.h"
#include "tools/turtle/TurtleMath.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The cosine and sine of every whole-degree heading (what turns by whole degrees leave), worked
// out at run time by the same float steps as any other heading, so a step reads the same numbers
// either way.
struct CWholeDegrees {
    CWholeDegrees() {
        for (int i = 0; i < 360; ++i) {
            volatile float degrees = static_cast<float>(i);  // computed, not folded at build time
            const float h = degrees * kTurtlePi / 180.0f;
            cos[i] = std::cos(h);
            sin[i] = std::sin(h);
        }
    }
    float cos[360];
    float sin[360];
};

void HeadingCosSin(float degrees, float* c, float* s) {
    static const CWholeDegrees table;
    if (degrees >= 0 && degrees < 360) {
        const int i = static_cast<int>(degrees);
        if (static_cast<float>(i) == degrees) {
            *c = table.cos[i];
            *s = table.sin[i];
            return;
        }
    }
    const float h = degrees * kTurtlePi / 180.0f;
    *c = std::cos(h);
    *s = std::sin(h);
}

}  // namespace

CTurtleShell::CTurtleShell(CWindow* window) : m_window(window) {
    if (m_window == nullptr) m_window = &EmptyWindow();
    const PackedPair centre = m_window->GetWindowCenter();
    m_originX = static_cast<float>(PackedLow(centre));
    m_originY = static_cast<float>(PackedHigh(centre));
    GraphicsHolder* holder = m_window->GetGdiPlusGraphics();
    m_hasGraphics = holder != nullptr && holder->graphics != nullptr;
    if (m_hasGraphics) m_fillPath.emplace();
}

// ---- Turning and the pen ---------------------------------------------------------------------------

void CTurtleShell::Right(float degrees) {
    if (!std::isfinite(degrees)) return;
    m_heading += degrees;
    if (m_heading >= 360) m_heading -= 360;
}

void CTurtleShell::Left(float degrees) {
    if (!std::isfinite(degrees)) return;
    m_heading -= degrees;
    if (m_heading < 0) m_heading += 360;
}

void CTurtleShell::SetHeading(float degrees) {
    if (std::isfinite(degrees)) m_heading = degrees;
}

void CTurtleShell::SetPenSize(float size) {
    if (std::isfinite(size)) m_penSize = std::max(size, 1.0f);
}

void CTurtleShell::SetLineColor(const RgbColor2& colour) {
    m_penR = colour.colour1.r;
    m_penG = colour.colour1.g;
    m_penB = colour.colour1.b;
    m_penOpacity = colour.opacity1;
}

RgbColor2 CTurtleShell::PenColour() const {
    return RgbColor2::FromRgba(m_penR, m_penG, m_penB, m_penOpacity);
}

TurtleItem CTurtleShell::PenItem(TurtleItem::Kind kind) const {
    TurtleItem item;
    item.kind = kind;
    item.r = m_penR, item.g = m_penG, item.b = m_penB, item.opacity = m_penOpacity;
    item.penSize = m_penSize;
    return item;
}

// ---- Moving ----------------------------------------------------------------------------------------

void CTurtleShell::Forward(int32_t distance) {
    float c = 0, s = 0;
    HeadingCosSin(m_heading, &c, &s);
    const float d = static_cast<float>(distance);
    LineTo(TargetInt(m_x + d * c), TargetInt(m_y + d * s));
}

bool CTurtleShell::Filling() const {
    return m_fillActive && m_hasGraphics && m_fillPath && m_fillPath->Valid();
}

void CTurtleShell::LineTo(int32_t x, int32_t y) {
    const CfPointf start{m_originX + m_x, m_originY + m_y};
    const CfPointf end{m_originX + static_cast<float>(x), m_originY + static_cast<float>(y)};
    const bool filling = Filling();
    if (m_penDown) {
        // A recorded line waits for the fill, unless a delay shows the drawing as it grows.
        bool recorded = false;
        if (filling) {
            TurtleItem item = PenItem(TurtleItem::kLine);
            item.x1 = start.x, item.y1 = start.y, item.x2 = end.x, item.y2 = end.y;
            recorded = Record(item);
        }
        if (!recorded || DelaySet()) DrawLineNow(start, end, m_penR, m_penG, m_penB, m_penOpacity, m_penSize);
    }
    if (filling) m_fillPath->AddLine(start.x, start.y, end.x, end.y);
    if (m_penDown && DelaySet()) DelayStep();
    m_x = static_cast<float>(x);
    m_y = static_cast<float>(y);
}

void CTurtleShell::DrawLineNow(CfPointf start, CfPointf end, int32_t r, int32_t g, int32_t b, int32_t opacity,
                               float penSize) {
    if (m_stroke.Draw(*m_window, start, end, r, g, b, opacity, penSize)) return;
    m_window->DrawLine(start, end, RgbColor2::FromRgba(r, g, b, opacity),
                       kw::PenSize(static_cast<double>(penSize)));
}

bool CTurtleShell::Record(const TurtleItem& item) {
    if (m_items.size() >= static_cast<size_t>(kItemCapacity)) return false;
    try {
        // The buffer grows in doubling steps up to the capacity, so a small fill stays small.
        if (m_items.size() == m_items.capacity())
            m_items.reserve(std::min<size_t>(std::max<size_t>(1024, m_items.capacity() * 2), kItemCapacity));
        m_items.push_back(item);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// ---- Speed -----------------------------------------------------------------------------------------

void CTurtleShell::SetSpeed(float speed) {
    if (!std::isfinite(speed)) return;
    m_countdown = 0;
    m_delayMs = 0;
    m_stepsPerDelay = 0;
    if (speed <= 0) return;
    if (speed >= 1) {
        m_delayMs = TruncatedInt(speed);
        return;
    }
    // In float, as the value arrives: 1 / 0.1f is 10, where the double quotient would give 9.
    const float perDelay = 1.0f / speed;
    if (perDelay > 200) return;
    m_delayMs = 1;
    m_stepsPerDelay = static_cast<int32_t>(perDelay);
}

void CTurtleShell::DelayStep() {
    if (m_stepsPerDelay != 0) {
        if (m_countdown > 0) {
            --m_countdown;
            return;
        }
        m_countdown = m_stepsPerDelay;
    }
    Sleep(static_cast<DWORD>(std::max(m_delayMs, 0)));
    ++m_sleeps;
    m_window->Update();
}

}  // namespace Corv
