// CShapeRaster: the solid shapes the coverage rasteriser draws itself, in one colour with
// source-over: ellipses filled and outlined, boxes filled and outlined, and straight lines with
// flat, square or round caps. Coordinates are the target's (pixel (i, j) is [i, i + 1) x
// [j, j + 1)); the caller has applied the translation and checked that everything is finite and
// within the drawable range. What is drawn matches the stroker of the general path: a pen of width
// w covers every point within w / 2 of the line, with the joins of a box's corners as asked.
//
// A verb returns false, drawing nothing, for geometry it leaves to the general path (degenerate
// outlines whose stroke folds over itself).
//
// Owns its working memory, which grows to the largest shape and clip met and is kept: one per
// graphics, used under the graphics' lock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdiplus/raster/AxisLineRaster.h"
#include "platform/gdiplus/raster/ChainRaster.h"
#include "platform/gdiplus/raster/LineRaster.h"
#include "platform/gdiplus/raster/RasterTarget.h"
#include "platform/gdiplus/raster/ShapeChains.h"
#include "platform/gdiplus/raster/ShortLineMasks.h"

namespace Corv::Platform {

class CShapeRaster {
public:
    using Cap = CLineRaster::Cap;
    enum class Join { Miter, Bevel, Round };

    // color: 0xAARRGGBB, not premultiplied.
    void FillEllipse(const CRasterTarget& target, uint32_t color, double cx, double cy, double a, double b);
    bool StrokeEllipse(const CRasterTarget& target, uint32_t color, double cx, double cy, double a, double b,
                       double penWidth);
    void FillBox(const CRasterTarget& target, uint32_t color, double x0, double y0, double x1, double y1);
    bool StrokeBox(const CRasterTarget& target, uint32_t color, double x0, double y0, double x1, double y1,
                   double penWidth, Join join);
    void StrokeLine(const CRasterTarget& target, uint32_t color, CRasterPoint p0, CRasterPoint p1,
                    double penWidth, Cap cap);

private:
    void Draw(const CRasterTarget& target, uint32_t color);
    void Box(double x0, double y0, double x1, double y1, bool hole);
    void RoundedBox(double x0, double y0, double x1, double y1, double r, Join join);

    CChainRaster m_raster;
    CLineRaster m_lines;
    CAxisLineRaster m_axisLines;
    CShortLineMasks m_shortLines;  // of short round-capped lines drawn before
    std::vector<CRasterPoint> m_polygon;
    std::vector<CRasterPoint> m_quarter;
    CArcSteps m_arcs;
};

}  // namespace Corv::Platform
