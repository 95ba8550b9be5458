// Short, thin lines with round caps (a turtle's steps, the segments of a curve drawn stroke by
// stroke): their coverage as 8-bit masks, kept for lines that come back (ShortLineMasks.h) and
// blended within the target's clip. A slanted line's masks are worked out over its small box
// (ShortLineCoverage.h); a line along an axis is drawn by the axis line rasteriser into a small
// picture of its own, whose pixels give its masks.
#pragma once

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CAxisLineRaster;
class CShortLineMasks;
class CSpanBlender;

// Whether a round-capped line running (dx, dy) with this half pen width is drawn by
// StrokeShortRound (false for NaN).
bool IsShortThinLine(double dx, double dy, double half);

// Draws the round-capped line (x0, y0)-(x1, y1) (target coordinates, one IsShortThinLine accepts)
// within the target's clip, with the masks kept in `kept` when it met the line before.
void StrokeShortRound(const CRasterTarget& target, CSpanBlender& blender, CShortLineMasks& kept,
                      CAxisLineRaster& axisLines, double x0, double y0, double x1, double y1, double half);

}  // namespace Corv::Platform
