// The exact coverage of a row crossed only by the two parallel straight sides of a band (the
// middle rows of a slanted line): each pixel takes the area between the sides within its square,
// in closed form, so no sub-scanlines are needed where neither end of the line reaches.
#pragma once

namespace Corv::Platform {

class CSpanBlender;

// One row of the band, clip-relative in x: its left side crosses the row's top at `leftTop` and
// its bottom at leftTop + shift, the right side likewise from rightTop (leftTop <= rightTop).
// Pixels [0, width) of the blender's current row are drawn, offset by `left`; `coverage` holds at
// least width + 4 floats of scratch.
void BlendBetweenSides(CSpanBlender& blender, int left, int width, double leftTop, double rightTop,
                       double shift, float* coverage);

}  // namespace Corv::Platform
