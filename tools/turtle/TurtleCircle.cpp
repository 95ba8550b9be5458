// The turtle's circles: the centre lies the radius away to the turtle's right (heading + 90
// degrees); the arc starts at the turtle and runs clockwise over the sweep. Smooth arcs are drawn
// as arcs, stepped ones as chords.
#include <algorithm>
#include <cmath>

#include "options/KeywordConstructors.h"
#include "tools/turtle/TurtleMath.h"
#include "tools/turtle/TurtleShell.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Up to this many chords a stepped arc draws every chord asked for.
constexpr int32_t kManyChords = 65536;
// A stepped arc that still needs more chords than this (many turns of chords too long to merge)
// is drawn smooth: its chords one by one would draw for hours.
constexpr int32_t kMostChords = 1 << 20;
// Chords that bow out from their arc by less than this (in pixels) look the same as the arc.
constexpr double kUnseenBow = 0.01;

// A stepped arc of more than kManyChords chords, each within kUnseenBow of the arc, looks the same
// as the arc drawn with the fewest chords that keep within it; and full turns past the first two
// retrace it (dropped in pairs, so the fill's even-odd count is kept). Narrows the sweep and the
// steps to what is drawn for such an arc (a huge radius or sweep would draw for hours); leaves any
// other arc as asked.
void FewerChords(float radius, int32_t& sweep, int32_t& steps) {
    if (steps <= kManyChords || radius == 0) return;
    const double finest = std::sqrt(8 * kUnseenBow / std::fabs(static_cast<double>(radius)));  // radians
    const double degreesToRadians = std::acos(-1.0) / 180;
    if (std::fabs(static_cast<double>(sweep)) * degreesToRadians / steps > finest) return;
    const int64_t whole = sweep;
    if (whole >= 1440 || whole <= -1440) sweep = static_cast<int32_t>(whole % 720 + (whole < 0 ? -720 : 720));
    const double needed = std::ceil(std::fabs(static_cast<double>(sweep)) * degreesToRadians / finest);
    steps = static_cast<int32_t>(std::clamp(needed, 2.0, static_cast<double>(steps)));
}

}  // namespace

void CTurtleShell::Circle(int32_t radius, int32_t sweep, int32_t steps) {
    const float h = m_heading * kTurtlePi / 180.0f;
    const float r = static_cast<float>(radius);
    const CfPointf centre{m_originX + m_x + r * std::cos(h + kTurtleHalfPi),
                          m_originY + m_y + r * std::sin(h + kTurtleHalfPi)};
    const float startRad = h - kTurtleHalfPi;
    // Chords shorter than a pixel draw nothing a coarser step would not, so steps beyond the arc's
    // length in pixels only cost time (a stray huge count would draw for minutes).
    const double arcPixels = std::fabs(static_cast<double>(sweep) * r) * kTurtlePi / 180.0;
    if (steps > 2 && steps > arcPixels + 1) steps = static_cast<int32_t>(std::max(2.0, std::ceil(arcPixels)));
    int32_t drawnSweep = sweep;
    if (steps >= 2) FewerChords(r, drawnSweep, steps);
    if (steps < 2 || steps > kMostChords)
        SmoothCircle(centre, radius, sweep, m_heading - 90.0f);
    else
        SteppedCircle(centre, radius, drawnSweep, steps, startRad);

    // The end lies where the sweep less its pairs of full turns ends (the same point, reached
    // without a float sweep too large to keep the degrees).
    const float endRad = startRad + static_cast<float>(sweep % 720) * kTurtlePi / 180.0f;
    m_heading += static_cast<float>(sweep);
    if (m_heading < 0) m_heading += 360;
    if (m_heading >= 360) m_heading -= 360;
    m_x = centre.x + r * std::cos(endRad) - m_originX;
    m_y = centre.y + r * std::sin(endRad) - m_originY;
    if (m_penDown && DelaySet()) DelayStep();
}

void CTurtleShell::SmoothCircle(CfPointf centre, int32_t radius, int32_t sweep, float startDeg) {
    const bool filling = Filling();
    if (m_penDown) {
        TurtleItem item = PenItem(TurtleItem::kCircle);
        item.x1 = centre.x, item.y1 = centre.y;
        item.x2 = item.y2 = static_cast<float>(radius);
        item.radiusX = item.radiusY = radius;
        item.sweep = sweep;
        item.start = startDeg;
        if (!(filling && Record(item)) || DelaySet()) {
            const int32_t cx = TruncatedInt(centre.x), cy = TruncatedInt(centre.y);
            const ckw pen = kw::PenSize(static_cast<double>(m_penSize));
            if (sweep == 360)
                m_window->DrawCircle(cx, cy, radius, PenColour(), pen);
            else
                m_window->DrawArc(POINT{cx, cy}, POINT{radius, radius}, TruncatedInt(startDeg), sweep,
                                  PenColour(), pen);
        }
    }
    if (!filling) return;
    const float r = static_cast<float>(radius);
    if (sweep == 360)
        m_fillPath->AddEllipse(centre.x - r, centre.y - r, 2 * r, 2 * r);
    else
        m_fillPath->AddArc(centre.x - r, centre.y - r, 2 * r, 2 * r, startDeg, static_cast<float>(sweep));
}

// Chords from the turtle through the points at i * sweep / steps (i = 1 .. steps - 1) to the arc's
// end. An opaque pen draws each chord at once; a translucent one collects them in one path drawn
// once, so the chord ends are not blended twice.
void CTurtleShell::SteppedCircle(CfPointf centre, int32_t radius, int32_t sweep, int32_t steps,
                                 float startRad) {
    const bool filling = Filling();
    const bool opaque = m_penOpacity == 255;
    const float r = static_cast<float>(radius);
    const float sweepRad = static_cast<float>(sweep) * kTurtlePi / 180.0f;
    const ckw pen = kw::PenSize(static_cast<double>(m_penSize));
    TurtlePath chords;
    CfPointf previous{m_originX + m_x, m_originY + m_y};
    for (int32_t i = 1; i <= steps; ++i) {
        const float angle = i < steps
                                ? startRad + static_cast<float>(i) * sweepRad / static_cast<float>(steps)
                                : startRad + sweepRad;
        const CfPointf point{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
        if (m_penDown) {
            if (opaque)
                m_window->DrawLine(POINT{TruncatedInt(previous.x), TruncatedInt(previous.y)},
                                   POINT{TruncatedInt(point.x), TruncatedInt(point.y)}, PenColour(), pen);
            else
                chords.AddLine(previous.x, previous.y, point.x, point.y);
        }
        if (filling) {
            m_fillPath->AddLine(previous.x, previous.y, point.x, point.y);
            if (m_penDown) {
                TurtleItem item = PenItem(TurtleItem::kLine);
                item.x1 = previous.x, item.y1 = previous.y, item.x2 = point.x, item.y2 = point.y;
                Record(item);
            }
        }
        previous = point;
    }
    if (m_penDown && !opaque)
        chords.Stroke(*m_window, TurtleArgb(m_penR, m_penG, m_penB, m_penOpacity), m_penSize);
}

}  // namespace Corv
