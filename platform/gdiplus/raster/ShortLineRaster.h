// Short, thin lines with round caps (a turtle's steps, the segments of a curve drawn stroke by
// stroke): pixel by pixel over the line's small box instead of row spans. A pixel the two ends
// leave alone (its square lies between the lines across the ends) takes the exact area of the
// band between the two long sides within it, in closed form; a pixel an end reaches is sampled on
// sub-scanlines, each giving the exact horizontal coverage of the pixel, as the general line path
// samples the rows its round ends reach.
#pragma once

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender;

// Whether a round-capped line of this length and half pen width is drawn by StrokeShortRound
// (false for NaN).
bool IsShortThinLine(double length, double half);

// Draws the round-capped line (x0, y0)-(x1, y1) (target coordinates, of a length IsShortThinLine
// accepts) within the target's clip.
void StrokeShortRound(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0, double x1,
                      double y1, double half);

}  // namespace Corv::Platform
