// The calls the coverage rasteriser (raster/) may draw instead of Cairo: one ellipse, box or line
// in one solid colour, filled or stroked with a standard pen. What a flat function hands its
// graphics to try first (CGpGraphics::DrawFast).
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv::Platform {

struct CFastShape {
    enum class Kind { Ellipse, Box, Line };
    Kind kind;
    // Ellipses and boxes: the corners of the bounding box as given (any order); lines: the ends.
    double x1, y1, x2, y2;
};

// A solid brush, or a solid pen of the standard kind (same flat, square or round cap at both ends,
// no custom caps).
struct CFastPaint {
    Gdiplus::ARGB color = 0;
    bool stroke = false;
    float width = 1;
    Gdiplus::Unit unit = Gdiplus::UnitWorld;
    Gdiplus::LineCap cap = Gdiplus::LineCapFlat;
    Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
    float miterLimit = 10;
};

}  // namespace Corv::Platform
