// The boundaries of the rasteriser's shapes as chains (ChainRaster.h): ellipses and their parallel
// curves flattened to within kFlatness, and convex polygons. Coordinates are the target's: pixel
// (i, j) is the square [i, i + 1) x [j, j + 1).
#pragma once

#include <vector>

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CChainRaster;

struct CRasterPoint {
    double x, y;
};

// How far a chord may stray from the curve it stands for, in pixels.
constexpr double kFlatness = 0.004;

// The axis-aligned ellipse (centre, semi-axes) moved `offset` along its outward normal (a negative
// offset moves inwards and must stay below the smallest radius of curvature, b^2/a). `hole` turns
// the signs, for the inside of a ring. Only the part of the curve near the clip's rows is made.
// `scratch` holds the points of a quarter of the curve meanwhile.
void AddEllipseChains(CChainRaster& raster, std::vector<CRasterPoint>& scratch, double cx, double cy,
                      double a, double b, double offset, bool hole, const CRasterClip& clip);

// A convex polygon, in either direction; `hole` as above.
void AddConvexChains(CChainRaster& raster, const std::vector<CRasterPoint>& polygon, bool hole);

// The steps of an arc of radius r turning by `sweep` radians: remembered, since a pen of one width
// draws arcs of one size again and again.
struct CArcSteps {
    double r = -1, sweep = 0;
    int count = 0;
    double cos = 1, sin = 0;  // of one step

    void Prepare(double radius, double sweepAngle);
};

// Appends the arc of radius r about `centre` starting in the unit direction `from` and turning by
// `sweep` radians (clockwise on screen for a positive sweep), both ends included, in steps within
// kFlatness.
void AppendArc(std::vector<CRasterPoint>& polygon, CArcSteps& steps, CRasterPoint centre, double r,
               CRasterPoint from, double sweep);

}  // namespace Corv::Platform
