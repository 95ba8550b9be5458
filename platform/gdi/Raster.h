// Aliased rasterization with GDI's pixel rules, writing solid pixels through a canvas's clip.
// Internal to the platform layer's GDI.
//
// Coverage: a pixel (i, j) is covered when its centre (i + 0.5, j + 0.5) lies inside the shape,
// left and top edges included, right and bottom ones excluded. Loops are limited to the canvas,
// so huge coordinates cost nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace Corv::Platform {

class CCanvas;

struct CRasterPoint {
    double x;
    double y;
};

// One-pixel line from (x0, y0) towards (x1, y1), the end pixel excluded.
void RasterThinLine(CCanvas& canvas, int x0, int y0, int x1, int y1, uint32_t pixel);
// Line of `width` pixels between the centres of pixels (x0, y0) and (x1, y1), with round ends.
void RasterWideLine(CCanvas& canvas, int x0, int y0, int x1, int y1, int width, uint32_t pixel);
// A closed polygon in continuous coordinates (pixel centres at + 0.5), even-odd or winding fill.
void RasterPolygon(CCanvas& canvas, const std::vector<CRasterPoint>& points, bool winding, uint32_t pixel);
// The ellipse inscribed in [left, right) x [top, bottom): `fill` inside, a `penWidth` outline
// (0: none) in `outline`. The 1-pixel outline is the ellipse's outermost ring of pixels.
void RasterEllipse(CCanvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, int penWidth,
                   uint32_t outline, bool filled, uint32_t fill);

}  // namespace Corv::Platform
