// The Fast shapes: circles, ellipses, rectangles, triangles and quadrangles drawn with plain GDI by
// the engine window (no anti-aliasing, GDI's pixel rules: right and bottom edges exclusive), in
// solid colours with a pen width. The CWindow Fast methods forward here after their validity guard.
//
// Colours travel as COLORREFs, -1 meaning "none": the engine then uses its drawing colour for a
// fill and the fill colour for an outline. A pen width given for the call replaces the engine
// window's pen width only for the call (another thread drawing on the window meanwhile sees it).
#pragma once

#include <cstdint>

#include "core/RgbColor.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;

// Ellipse of centre (x, y) and radii (rx, ry) in the box from (x - rx + 1, y - ry + 1), 2rx by
// 2ry. Outline: in `colour`, hollow. Filled: `fill` filled and outlined in `outline`.
bool FastEllipseOutline(CEngineWindow& data, int32_t x, int32_t y, int32_t rx, int32_t ry,
                        const RgbColor& colour, int32_t penWidth);
bool FastEllipseFilled(CEngineWindow& data, int32_t x, int32_t y, int32_t rx, int32_t ry,
                       const RgbColor& fill, const RgbColor& outline, int32_t penWidth);

// Rectangle through the engine's by-number operation of the window `number` (1-based). The
// outline form also takes a colour with a component outside 0..255 as none.
bool FastRectangle(CEngineWindow& data, int32_t number, int32_t x, int32_t y, int32_t width, int32_t height,
                   const RgbColor& fill, const RgbColor& outline, int32_t penWidth, bool filled);

// Triangle (3 points) or quadrangle (4 points).
bool FastPolygon(CEngineWindow& data, const POINT* points, int count, const RgbColor& fill,
                 const RgbColor& outline, int32_t penWidth, bool filled);

// A line from p1 to p2 (the pen position moves to p2), or from the DC's current position to p
// (LineTo: the pen position is not moved). A colour that is not valid draws in the drawing colour.
bool FastLine(CEngineWindow& data, POINT p1, POINT p2, const RgbColor& colour, int32_t penWidth);
bool FastLineTo(CEngineWindow& data, POINT p, const RgbColor& colour, int32_t penWidth);

}  // namespace Corv
