// Axis-aligned boxes, exactly: a pixel's coverage by a box is the product of its coverage along x
// and along y, so each row is a few edge pixels and constant runs between them.
#pragma once

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender;

struct CRasterBox {
    double x0, y0, x1, y1;  // x0 <= x1, y0 <= y1
};

// The box `outer` less the box `hole` when given (which must lie within it), through the target's
// clip.
void FillBoxes(const CRasterTarget& target, CSpanBlender& blender, const CRasterBox& outer,
               const CRasterBox* hole);

}  // namespace Corv::Platform
