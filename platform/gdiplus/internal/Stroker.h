// Stroking a path with a pen: width, joins, standard caps, anchor caps and custom caps.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace Corv::Platform {

class CPathData;
class CPrecisePath;
struct CPenState;

// Cairo is handed no coordinate further than this from the surface origin (after the transform):
// its fixed-point coordinates wrap around beyond about 8 million. Paths that reach further are cut
// to a box around the surface first (FarClip.h).
constexpr double kGpDrawableRange = 4194304.0;

// Strokes `path` (world coordinates) on `cr`, whose matrix is `total` (world -> surface).
// ValueOverflow, with nothing drawn, for a pen wider than the drawable range and for a path
// ClipFarPath refuses.
GpStatus StrokeOnCairo(cairo_t* cr, const CPathData& path, const CPenState& pen, const cairo_matrix_t& total);
// The same for a path of double points, which is always cut to the box around the surface first.
GpStatus StrokePreciseOnCairo(cairo_t* cr, const CPrecisePath& path, const CPenState& pen,
                              const cairo_matrix_t& total);

}  // namespace Corv::Platform
