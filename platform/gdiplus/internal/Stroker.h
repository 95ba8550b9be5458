// Stroking a path with a pen: width, joins, standard caps, anchor caps and custom caps.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace Corv::Platform {

class CPathData;
struct CPenState;

// Coordinates further than this from the surface origin (after the transform) are refused: Cairo's
// fixed-point coordinates wrap around beyond about 8 million.
constexpr double kGpDrawableRange = 4194304.0;

// Strokes `path` (world coordinates) on `cr`, whose matrix is `total` (world -> surface).
GpStatus StrokeOnCairo(cairo_t* cr, const CPathData& path, const CPenState& pen, const cairo_matrix_t& total);

}  // namespace Corv::Platform
