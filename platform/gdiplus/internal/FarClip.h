// Paths that reach past the drawable range, cut down to a box around the target before they are
// drawn. The cut is made on the world points in double precision (internal/NearLine.h): straight
// edges are cut on their own line wherever their ends lie, curves are split until each piece lies
// inside the box, outside it, or is flat enough to cut as a straight edge. What lies well inside the
// box then draws as the whole path would have drawn there.
#pragma once

#include "platform/gdiplus/PrecisePath.h"
#include "platform/gdiplus/internal/NearLine.h"
#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {

// A curve (a Bezier segment) is cut only while all its points lie within this distance of the
// surface origin (after the transform): beyond it, splitting a curve in doubles would no longer
// place the pieces near the target to a small part of a pixel. Straight edges have no such limit.
constexpr double kGpCurveClipRange = 1099511627776.0;  // 2^40

// Pixels a clip box reaches past the surface besides what a pen's caps and joins need: more than an
// anti-aliased edge along the box spreads.
constexpr double kGpFarClipMargin = 16;

enum class FarClipUse {
    // Figures are areas: each is moved onto the box point by point (a point outside goes to the
    // box point nearest it), which keeps the winding number of every point inside the box (for both
    // fill rules).
    Fill,
    // Figures are lines: each is cut where it leaves the box, into open pieces whose cut ends lie
    // on the box's edge.
    Stroke,
};

// The drawable part of a far path. Its points are world coordinates less `origin` (the world point
// at the box's centre), so that the floats of the path keep the cut points to a small part of a
// pixel however far the world is moved: draw it with the transform moved by `origin`.
struct CClippedPath {
    CPathData path;
    CPointD origin{0, 0};
};

// The box around the surface of `cr` grown by `margin` pixels on every side; false when it would
// reach past the drawable range.
bool FarClipBox(cairo_t* cr, double margin, CClipBox* box);

// `path` (world coordinates, mapped to the surface by `total`) cut to `box`, every figure of it
// (figures inside the box come out as they were). False, with nothing usable in `out`, when a
// point is not finite, a curve reaches past kGpCurveClipRange or `total` has no inverse.
bool ClipFarPath(const CPrecisePath& path, const cairo_matrix_t& total, const CClipBox& box, FarClipUse use,
                 CClippedPath* out);
// The same for a path of float points.
bool ClipFarPath(const CPathData& path, const cairo_matrix_t& total, const CClipBox& box, FarClipUse use,
                 CClippedPath* out);

}  // namespace Corv::Platform
