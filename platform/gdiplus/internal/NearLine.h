// Straight edges with points anywhere in the double range, seen from near the target. The world ->
// surface map is evaluated with compensated sums, so that a far world point whose surface coordinate
// is near gets that coordinate to a small part of a pixel; and an edge's line is written as a point
// near the target plus a unit direction, found from the exact cross product of its ends, so that an
// edge between two far points lands where the exact line does, with no cancellation between the far
// numbers. Pure computations; any thread.
#pragma once

#include <cairo.h>

#include "platform/gdiplus/PrecisePath.h"

namespace Corv::Platform {

// A box in surface coordinates.
struct CClipBox {
    double left, top, right, bottom;
};

// The map from world to surface coordinates and the box the far shapes are cut to.
class CSurfaceFrame {
public:
    CSurfaceFrame(const cairo_matrix_t& total, const CClipBox& box);

    // False when the map has no inverse.
    bool Usable() const { return m_usable; }
    const cairo_matrix_t& Total() const { return m_total; }
    const CClipBox& Box() const { return m_box; }

    // The surface point of a world point, each coordinate rounded once from its exact value; ±inf
    // where it overflows (never NaN for a finite point).
    CPointD Surface(const CPointD& world) const;
    // The world point of a surface point (plain arithmetic: for points near the box).
    CPointD World(const CPointD& surface) const;
    bool InBox(const CPointD& world) const;
    // The world point of the box point nearest the world point's surface point.
    CPointD Clamped(const CPointD& world) const;
    // The same for a surface point (±inf allowed).
    CPointD ClampedSurface(const CPointD& surface) const;

private:
    cairo_matrix_t m_total;
    cairo_matrix_t m_inverse;
    CClipBox m_box;
    bool m_usable;
};

// The line through a and b (world points), as a point near the box plus positions along it. Every
// computation is made in a copy of the world scaled by a power of two, so that nothing overflows
// however large the points.
class CNearLine {
public:
    CNearLine(const CSurfaceFrame& frame, const CPointD& a, const CPointD& b);

    // False when a and b coincide or a point is not finite.
    bool Valid() const { return m_valid; }
    // The positions of a and b along the line.
    double StartAt() const { return m_sa; }
    double EndAt() const { return m_sb; }
    // The positions where the line is in the box; false when it misses the box.
    bool InBox(double* from, double* to) const;
    // The positions (finite, at most four, unsorted) where the line crosses the lines through the
    // box's sides.
    int SideCrossings(double (&out)[4]) const;
    // The world and the surface point at a position (the surface point may overflow to ±inf).
    CPointD WorldAt(double s) const;
    CPointD SurfaceAt(double s) const;

private:
    const CSurfaceFrame& m_frame;
    bool m_valid = false;
    double m_scale = 1;           // the scaled world is the world times this power of two
    CPointD m_base{0, 0};         // a point of the line near the box, scaled
    CPointD m_dir{0, 0};          // the unit direction from a to b
    CPointD m_baseSurface{0, 0};  // the surface point of m_base, scaled
    CPointD m_dirSurface{0, 0};   // the surface step of a unit position
    double m_sa = 0, m_sb = 0;
};

}  // namespace Corv::Platform
