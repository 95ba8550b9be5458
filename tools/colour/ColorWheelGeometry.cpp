// The colour wheel's pictures and arithmetic: the container's items, the triangle measured from its
// mask, the hue ring picture, the marker projection and the colour mappings.
#include "tools/colour/ColorWheelGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "core/ColorSpaces.h"

namespace Corv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSteepSlope = 200000000.0;  // the slope of a vertical line

// atan2(a, b) + pi/2, brought into [0, 2pi).
double QuarterTurned(double a, double b) {
    // atan2 gives [-pi, pi], so the sum is never below -pi/2 and one added turn is enough: a = -1,
    // b = -1 gives -pi/4 and so 7pi/4.
    double angle = std::atan2(a, b) + kPi / 2;
    if (angle < 0) angle += 2 * kPi;
    return angle;
}

bool UsableMask(const CBitmap& mask) {
    return mask.isValid() && !mask.isInvalid();
}

// The 1e9 bound turns away the DBL_MAX of EdgeIntersection, which isfinite lets through, and keeps
// accepted coordinates small enough for a cast to a 32-bit int.
bool Finite(WheelPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e9 && std::fabs(p.y) < 1e9;
}

}  // namespace

bool ColorWheelGeometry::Load() {
    m_loaded = false;
    const BuiltinContainer* container = FindBuiltinContainer("ColorWheel");
    PgrHandle handle;
    if (container == nullptr || handle.Open(container->data, container->hasHeader ? 0 : container->size) != 0)
        return false;
    // What GetBitmap returns is not looked at: the loop over the masks below decides whether each
    // one is usable.
    handle.GetBitmap(m_shadow, "Bitmaps:ShadowMask");
    handle.GetBitmap(m_wheel, "Bitmaps:WheelMask");
    handle.GetBitmap(m_triangle, "Bitmaps:TriangleMask");
    handle.GetBitmap(m_bigRing, "Bitmaps:BigRing:RingMask");
    handle.GetBitmap(m_bigGlow, "Bitmaps:BigRing:GlowMask");
    handle.GetBitmap(m_smallRing, "Bitmaps:SmallRing:RingMask");
    handle.GetBitmap(m_smallGlow, "Bitmaps:SmallRing:GlowMask");
    bool ok[4] = {};
    const PgrPoint big = handle.GetPoint("BigRing:Center", &ok[0]);
    const PgrPoint small = handle.GetPoint("SmallRing:Center", &ok[1]);
    const PgrPoint centre = handle.GetPoint("Center", &ok[2]);
    ok[3] = handle.GetIntRc(m_ringWidth, "CircleWidth") == 0;
    int radius = 0;
    if (handle.GetIntRc(radius, "Radius") != 0 || !ok[0] || !ok[1] || !ok[2] || !ok[3]) return false;
    for (const CBitmap* mask :
         {&m_shadow, &m_wheel, &m_triangle, &m_bigRing, &m_bigGlow, &m_smallRing, &m_smallGlow})
        if (!UsableMask(*mask)) return false;
    m_width = m_wheel.width;
    m_height = m_wheel.height;
    // The blends of the compose step need every full-size picture at the wheel mask's size.
    if (m_shadow.width != m_width || m_shadow.height != m_height || m_triangle.width != m_width ||
        m_triangle.height != m_height)
        return false;
    m_bigHot = {double(big.x), double(big.y)};
    m_smallHot = {double(small.x), double(small.y)};
    m_cx = centre.x;
    m_cy = centre.y;
    m_radius = radius;
    m_halfRing = m_ringWidth / 2;
    // Needs the triangle mask, the size and the centre set above, as the corner angles are taken
    // from the centre. An empty mask comes back with size 0 and fails the load.
    MeasureTriangle();
    if (m_triWidth <= 0 || m_triHeight <= 0) return false;
    m_hueRing = CBitmap::Create(m_width, m_height);
    if (m_hueRing.isInvalid()) return false;
    PaintHueRing(m_hueRing);
    // Set only after the hue ring is painted: an earlier return leaves Loaded() false although
    // some members are already filled.
    m_loaded = true;
    return m_loaded;
}

const ColorWheelGeometry* ColorWheelGeometry::Shared() {
    // Read under the lock by the first caller; a read that failed (no memory) is tried again by the
    // next wheel. Never freed (see the header).
    static std::mutex lock;
    static const ColorWheelGeometry* shared = nullptr;
    std::lock_guard guard(lock);
    if (shared == nullptr) {
        auto geometry = std::make_unique<ColorWheelGeometry>();
        // A geometry that fails to load is freed with its unique_ptr, so the shared pointer is
        // either null or a loaded geometry.
        if (geometry->Load()) shared = geometry.release();
    }
    return shared;
}

// Only the first of the pixel's three bytes is tested. The bounds check lets callers pass
// positions outside the widget, as happens while a marker is dragged.
bool ColorWheelGeometry::MaskSetAtRow(int x, int row) const {
    if (x < 0 || row < 0 || x >= m_triangle.width || row >= m_triangle.height) return false;
    return m_triangle.pixels[int64_t{row} * m_triangle.stride + int64_t{x} * 3] != 0;
}

bool ColorWheelGeometry::TriangleSetAt(int x, int y) const {
    return MaskSetAtRow(x, m_height - 1 - y);
}

void ColorWheelGeometry::MeasureTriangle() {
    int minCol = m_width, maxCol = -1, minRow = m_height, maxRow = -1;
    for (int row = 0; row < m_height; ++row) {
        for (int col = 0; col < m_width; ++col) {
            if (!MaskSetAtRow(col, row)) continue;
            minCol = std::min(minCol, col), maxCol = std::max(maxCol, col);
            minRow = std::min(minRow, row), maxRow = std::max(maxRow, row);
        }
    }
    if (maxCol < 0) {
        m_triWidth = m_triHeight = 0;
        return;
    }
    // With a height of 200 and set rows 40 to 150, the box is 111 high, its top screen row is 200
    // - 150 - 1 = 49 and its bottom one 49 + 111 - 1 = 159, which is bitmap row 40.
    m_triWidth = maxCol - minCol + 1;
    m_triHeight = maxRow - minRow + 1;
    m_triLeft = minCol;
    m_triTop = m_height - maxRow - 1;
    m_triFirstRow = minRow;
    const double bottom = m_triTop + m_triHeight - 1;
    m_a = {double(m_triLeft), bottom};
    // B lies one column past the last set one, while A lies on the first set column; ReadMarker
    // clamps a marker that lands out there.
    m_b = {double(m_triLeft + m_triWidth), bottom};
    m_c = {double(m_triLeft + m_triWidth / 2), double(m_triTop)};
    m_angleA = CornerAngle(m_a.x, m_a.y);
    m_angleB = CornerAngle(m_b.x, m_b.y);
    m_angleC = CornerAngle(m_c.x, m_c.y);
}

// The truncation widens the band by less than a pixel: with radius 100 and half width 12, a
// distance of 112.9 gives 12, which counts for a press but not for hovering.
bool ColorWheelGeometry::OnRing(double x, double y, bool inclusive) const {
    const double d = std::hypot(m_cx - x, m_cy - y);
    const double off = std::trunc(std::fabs(d - m_radius));
    return inclusive ? off <= m_halfRing : off < m_halfRing;
}

double ColorWheelGeometry::HueAngleAt(double x, double y) const {
    return QuarterTurned(m_cx - x, m_cy - (m_height - 1 - y));
}

double ColorWheelGeometry::CornerAngle(double x, double y) const {
    return QuarterTurned(m_cx - x, m_cy - y);
}

// Solves y = m1 * x + b1 and y = m2 * x + b2. Vertical lines get the steep slope instead of a
// division by zero: centre (100, 100), p (100, 180) and a level edge at y = 140 cross at y = 140
// and x within a millionth of 100.
WheelPoint ColorWheelGeometry::EdgeIntersection(double px, double py, WheelPoint e1, WheelPoint e2) const {
    const double m1 = m_cx == px ? kSteepSlope : (m_cy - py) / (m_cx - px);
    const double m2 = e2.x == e1.x ? kSteepSlope : (e2.y - e1.y) / (e2.x - e1.x);
    if (m1 == m2) return {DBL_MAX, DBL_MAX};
    const double b1 = py - px * m1;
    const double b2 = e1.y - e1.x * m2;
    return {(b2 - b1) / (m1 - m2), (m1 * b2 - m2 * b1) / (m1 - m2)};
}

bool ColorWheelGeometry::DrawnMarker(int px, int py, WheelPoint& drawn) const {
    if (TriangleSetAt(px, py)) {
        drawn = {double(px), double(py)};
        return true;
    }
    const double a = CornerAngle(px, py);
    WheelPoint crossing;
    // Corner angles grow anticlockwise on screen from 3 o'clock. An equilateral triangle round the
    // centre has C at 90, A at 210 and B at 330 degrees, so the right edge's sector spans the wrap
    // at 0 and needs the "or".
    if (a <= m_angleC || a >= m_angleB)
        crossing = EdgeIntersection(px, py, m_c, m_b);
    else if (a <= m_angleA)
        crossing = EdgeIntersection(px, py, m_a, m_c);
    else
        crossing = EdgeIntersection(px, py, m_a, m_b);
    if (!Finite(crossing)) return false;
    drawn = crossing;
    return true;
}

// The first three cases snap to pure hue, black and white within a tenth of a pixel; the top is
// tested first, so it wins over the sides. Elsewhere both values are read linearly across the
// bounding box, so in a box 120 high the bottom row reads as s = 1/120, not 0.
void ColorWheelGeometry::ReadMarker(WheelPoint drawn, double& s, double& l) const {
    const double top = m_triTop, left = m_triLeft;
    if (std::fabs(drawn.y - top) < 0.1) {
        s = 1, l = 0.5;
    } else if (std::fabs(drawn.x - left) < 0.1) {
        s = 0, l = 0;
    } else if (std::fabs(drawn.x - (left + m_triWidth - 1)) < 0.1) {
        s = 0, l = 1;
    } else {
        const double x = std::clamp(drawn.x, left, left + m_triWidth - 1);
        const double y = std::clamp(drawn.y, top, top + m_triHeight - 1);
        s = 1 - (y - top) / m_triHeight;
        l = (x - left) / m_triWidth;
    }
}

bool ColorWheelGeometry::PlaceColor(const RgbColor& colour, double& hueAngle, int& markerX,
                                    int& markerY) const {
    double h = 0, s = 0, l = 0;
    RgbToHsl(colour.r, colour.g, colour.b, h, s, l);
    hueAngle = 2 * kPi * h;
    const double dy = (m_b.y - m_c.y) * (1 - s);
    // f is the triangle's width at depth dy, for which half the angle between A and B serves as
    // the base angle (60 degrees when equilateral). Lightness spreads over f, not over the box: in
    // a box 140 by 120, s = 0.5 and l = 0 give f near 68.7 and a marker 34 left of the apex, which
    // ReadMarker reads as l = 36/140.
    const double f = dy / std::sin((m_angleB - m_angleA) / 2);
    const double x = std::trunc(f * l - f / 2) + m_c.x;
    const double y = std::trunc(dy) + m_c.y;
    // Checked before the casts, since converting an infinite or NaN double to int is undefined.
    // The hue angle has already been written by then, even when false is returned.
    if (!Finite({x, y})) return false;
    markerX = static_cast<int>(x);
    markerY = static_cast<int>(y);
    return true;
}

// Fills the whole rectangle with fully saturated hues; the ring shape comes from the wheel mask at
// compose time. An image of another size is left untouched, because the loops run over the
// widget's size.
void ColorWheelGeometry::PaintHueRing(CBitmap& image) const {
    if (image.width != m_width || image.height != m_height) return;
    const int halfW = m_width / 2, halfH = m_height / 2;
    for (int row = 0; row < m_height; ++row) {
        uint8_t* p = image.pixels + int64_t{row} * image.stride;
        for (int col = 0; col < m_width; ++col, p += 3) {
            // Rows count upwards here, as in HueAngleAt once it has flipped y, so hue grows
            // clockwise on screen: 0 right of the middle, 0.25 straight below it.
            const double h = QuarterTurned(halfW - col, halfH - row) / (2 * kPi);
            int r = 0, g = 0, b = 0;
            HslToRgb(h, 1.0, 0.5, r, g, b);
            p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);
        }
    }
}

}  // namespace Corv
