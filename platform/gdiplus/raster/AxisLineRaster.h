// Round-capped lines along a row or a column. The body is an exact box: a pixel it covers wholly
// along the line takes the overlap of its row (or column) with the pen alone. Each end is a half
// disc joined to the body; what it covers depends only on the pen and on where the end and the
// line's middle fall within their pixels, so it is worked out once (on sub-scanlines spread over
// the part of each row the pen reaches, each with the exact coverage along it) and kept for the
// next line like it: lines drawn with one pen at whole coordinates all share their ends.
#pragma once

#include <vector>

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender;

// Not thread-safe: used under the lock of the graphics that owns it.
class CAxisLineRaster {
public:
    // The widest half pen drawn here; wider ones are left to the general line rasteriser, which
    // works only within the clip.
    static constexpr double kMaxHalf = 32;

    // Draws the round-capped line (x0, y0)-(x1, y1) of half width `half` (finite coordinates in
    // target pixels); false, drawing nothing, when it is not one this draws: not along an axis, a
    // pen too wide, or ends so close that their caps share a pixel.
    bool Stroke(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0, double x1,
                double y1, double half);

private:
    // The coverage of the pixels around one end (with the body's part of them), in the target's
    // row order: rows of `columns` cells. Cell (0, 0) is the pixel at firstAlong, firstAcross
    // from the pixel holding the end's centre.
    struct CapMask {
        double half = -1, along = 0, across = 0;  // the key: pen, the centre's place in its pixel
        bool high = false, vertical = false;      // the far end; a line along a column
        int firstAlong = 0, firstAcross = 0, alongCount = 0, acrossCount = 0;
        std::vector<float> cells;
    };

    const CapMask& Cap(double half, double along, double across, bool high, bool vertical);
    static void Compute(CapMask& mask);

    static constexpr int kKept = 4;
    CapMask m_caps[kKept];
    int m_next = 0;               // the slot the next new end takes
    std::vector<float> m_across;  // a column-line row's coverage across the pen
};

}  // namespace Corv::Platform
