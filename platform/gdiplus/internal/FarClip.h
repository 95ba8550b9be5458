// Paths that reach past the drawable range, cut down to a box around the target before they are
// drawn: straight edges are clipped to the box, curves are split until each piece lies inside the
// box, outside it, or is flat enough to clip as a straight edge. What lies well inside the box then
// draws as the whole path would have drawn there.
#pragma once

#include "platform/gdiplus/internal/PathData.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace Corv::Platform {

// A curve (a Bezier segment) is cut only while all its points lie within this distance of the
// surface origin (after the transform): beyond it, splitting a curve in doubles would no longer
// place the pieces near the target to a small part of a pixel. Straight edges have no such limit:
// a cut point is found from the edge's end on the box's side of the cut.
constexpr double kGpCurveClipRange = 1099511627776.0;  // 2^40

// Pixels a clip box reaches past the surface besides what a pen's caps need: more than an
// anti-aliased edge along the box spreads.
constexpr double kGpFarClipMargin = 16;

// A box in surface coordinates.
struct CClipBox {
    double left, top, right, bottom;
};

enum class FarClipUse {
    // Figures are areas: each is clipped as a closed polygon, so that the winding number of every
    // point inside the box stays what it was (for both fill rules).
    Fill,
    // Figures are lines: each is cut where it leaves the box, into open pieces whose cut ends lie
    // on the box's edge.
    Stroke,
};

// The drawable part of a far path. Its points are world coordinates less `origin` (a world point
// near the box), so that the floats of the path keep the cut points to a small part of a pixel
// however far the world is moved: draw it with the transform moved by `origin`.
struct CClippedPath {
    CPathData path;
    CPointD origin{0, 0};
};

// The box around the surface of `cr` grown by `margin` pixels on every side; false when it would
// reach past the drawable range.
bool FarClipBox(cairo_t* cr, double margin, CClipBox* box);

// `path` (world coordinates, mapped to the surface by `total`) cut to `box`, every figure of it
// (figures inside the box come out as they were). False, with nothing usable in `out`, when a
// point is not finite on the surface or a curve reaches past kGpCurveClipRange.
bool ClipFarPath(const CPathData& path, const cairo_matrix_t& total, const CClipBox& box, FarClipUse use,
                 CClippedPath* out);

}  // namespace Corv::Platform
