// Short, thin lines with round caps (a turtle's steps, the segments of a curve drawn stroke by
// stroke): their coverage worked out over their small box (ShortLineCoverage.h) as 8-bit masks,
// kept for lines that come back (ShortLineMasks.h), blended within the target's clip.
#pragma once

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CShortLineMasks;
class CSpanBlender;

// Whether a round-capped line of this length and half pen width is drawn by StrokeShortRound
// (false for NaN).
bool IsShortThinLine(double length, double half);

// Draws the round-capped line (x0, y0)-(x1, y1) (target coordinates, of a length IsShortThinLine
// accepts) within the target's clip, with the masks kept in `kept` when it met the line before.
void StrokeShortRound(const CRasterTarget& target, CSpanBlender& blender, CShortLineMasks& kept, double x0,
                      double y0, double x1, double y1, double half);

}  // namespace Corv::Platform
