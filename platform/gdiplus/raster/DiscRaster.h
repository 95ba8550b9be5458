// Discs and rings, pixel by pixel: the runs a row crosses wholly inside are filled, and each pixel
// on an edge takes the area of its square under the tangent to the circle nearest its centre, less
// the sliver between that tangent and the arc (the bend's second-order term). Faster than the
// chains of a flattened circle and as exact for radii of a few pixels and more (ShapeRaster.h
// decides which one draws a circle).
#pragma once

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender;

// The smallest radius drawn this way, for a disc or either circle of a ring.
constexpr double kMinDiscRadius = 2.5;

// The disc of radius `outer` about (cx, cy), less the disc of radius `inner` when that is positive.
void FillDisc(const CRasterTarget& target, CSpanBlender& blender, double cx, double cy, double outer,
              double inner);

}  // namespace Corv::Platform
