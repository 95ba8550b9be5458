// ColorWheelGeometry: the pictures and the arithmetic of the colour wheel, apart from its window.
// It reads the masks and geometry items of the built-in "ColorWheel" container, derives the
// triangle from its mask (the wheel paints its picture for a hue), paints the hue ring, projects a
// triangle marker that lies outside the triangle onto the edge that faces it, and maps between
// marker positions and hue, saturation and lightness.
//
// Positions are in the widget's client coordinates (screen rows growing downwards) unless a name
// says "row", which is a bitmap row (row 0 is the bottom screen row). Angles are radians.
// A loaded geometry is read-only and may be shared between threads: every wheel uses the one that
// Shared() reads once, so its masks and hue ring are held once whatever the number of wheels.
#pragma once

#include <cstdint>

#include "core/Bitmap.h"
#include "core/RgbColor.h"

namespace Corv {

struct WheelPoint {
    double x = 0;
    double y = 0;
};

struct WheelHsl {
    double h = 0;
    double s = 0;
    double l = 0;
    friend bool operator==(const WheelHsl&, const WheelHsl&) = default;
};

class ColorWheelGeometry {
public:
    // Reads the container; false (and nothing usable) when an item is missing or the masks do not
    // fit the widget size.
    bool Load();
    bool Loaded() const { return m_loaded; }
    // The geometry every wheel uses: read by the first call (on whichever thread makes the first
    // wheel; a call made meanwhile on another thread waits for it), then only read. Null when the
    // container cannot be read. Kept until the process ends: a wheel may still compose on the GUI
    // thread while the exit handlers run.
    static const ColorWheelGeometry* Shared();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    WheelPoint Centre() const { return {double(m_cx), double(m_cy)}; }
    double Radius() const { return m_radius; }
    int HalfRingWidth() const { return m_halfRing; }

    // Whether the triangle mask is set at a client point (a point outside the mask: not set).
    bool TriangleSetAt(int x, int y) const;
    // Whether the point lies within the hue ring's band: trunc(|d - R|) compared with half the
    // ring width (inclusive for a press, exclusive for hovering).
    bool OnRing(double x, double y, bool inclusive) const;
    // The angle of a point seen from the centre as the hue is read (0 at 3 o'clock, growing
    // clockwise on screen), in [0, 2pi).
    double HueAngleAt(double x, double y) const;
    // The angle of a point as the triangle's corners are measured: atan2(cx - x, cy - y) + pi/2.
    double CornerAngle(double x, double y) const;

    // The triangle: bounding box and corners A (bottom left), B (bottom right), C (apex).
    int TriangleLeft() const { return m_triLeft; }
    int TriangleTop() const { return m_triTop; }
    int TriangleWidth() const { return m_triWidth; }
    int TriangleHeight() const { return m_triHeight; }
    // The bitmap row of the box's bottom screen row.
    int TriangleFirstRow() const { return m_triFirstRow; }
    WheelPoint CornerA() const { return m_a; }
    WheelPoint CornerB() const { return m_b; }
    WheelPoint CornerC() const { return m_c; }

    // Where the triangle marker is drawn for the point p: p itself on the triangle, else the
    // crossing of the facing edge with the line from the centre through p. False when there is no
    // finite crossing: the caller keeps the marker where it was.
    bool DrawnMarker(int px, int py, WheelPoint& drawn) const;
    // The crossing of the line through the centre and p with the line through the two corners;
    // both coordinates are the largest double when the lines are parallel.
    WheelPoint EdgeIntersection(double px, double py, WheelPoint e1, WheelPoint e2) const;
    // Saturation and lightness read from a drawn marker position.
    void ReadMarker(WheelPoint drawn, double& s, double& l) const;
    // The hue angle and the marker that show a colour (not the inverse of ReadMarker). The marker
    // is left as it was, and false returned, when the placement has no finite result.
    bool PlaceColor(const RgbColor& colour, double& hueAngle, int& markerX, int& markerY) const;

    // The hue ring's picture at the widget size.
    void PaintHueRing(CBitmap& image) const;
    // The hue ring painted once by Load, which every wheel blends through its wheel mask.
    const CBitmap& HueRing() const { return m_hueRing; }

    const CBitmap& ShadowMask() const { return m_shadow; }
    const CBitmap& WheelMask() const { return m_wheel; }
    const CBitmap& TriangleMask() const { return m_triangle; }
    const CBitmap& BigRing(bool glow) const { return glow ? m_bigGlow : m_bigRing; }
    const CBitmap& SmallRing(bool glow) const { return glow ? m_smallGlow : m_smallRing; }
    WheelPoint BigHotSpot() const { return m_bigHot; }
    WheelPoint SmallHotSpot() const { return m_smallHot; }

private:
    bool MaskSetAtRow(int x, int row) const;
    void MeasureTriangle();

    bool m_loaded = false;
    int m_width = 0, m_height = 0;
    int m_cx = 0, m_cy = 0;
    double m_radius = 0;
    int m_ringWidth = 0, m_halfRing = 0;
    WheelPoint m_bigHot, m_smallHot;
    int m_triLeft = 0, m_triTop = 0, m_triWidth = 1, m_triHeight = 1, m_triFirstRow = 0;
    WheelPoint m_a, m_b, m_c;
    double m_angleA = 0, m_angleB = 0, m_angleC = 0;
    CBitmap m_shadow, m_wheel, m_triangle, m_bigRing, m_bigGlow, m_smallRing, m_smallGlow;
    CBitmap m_hueRing;
};

}  // namespace Corv
