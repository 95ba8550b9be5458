// Straight lines with flat, square or round caps: the set of points within half the pen's width of
// the segment, lengthened by that half at both ends for square caps, with a disc at each end for
// round ones. A row crossed by the two long sides alone takes the exact area between them
// (SideCoverage.h). With flat or square caps every other row too takes the exact area, between the
// outline's straight edges in it (BoundaryPieces.h); a row a round end reaches is sampled on
// sub-scanlines spread over the part of the row the line reaches, each giving the exact
// horizontal coverage of its pixels. A line along an axis with flat or square caps is a box,
// drawn exactly.
#pragma once

#include <vector>

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender;

// The line rasteriser with its working memory, grown to the widest clip met and kept between lines.
// Not thread-safe: used under the lock of the graphics that owns it.
class CLineRaster {
public:
    enum class Cap { Flat, Square, Round };

    // Draws the line (x0, y0)-(x1, y1) in target coordinates. A line of length zero shows only its
    // round caps (a disc).
    void Stroke(const CRasterTarget& target, CSpanBlender& blender, double x0, double y0, double x1,
                double y1, double penWidth, Cap cap);

private:
    std::vector<float> m_coverage;  // one row's coverage, clip width + 4
};

}  // namespace Corv::Platform
