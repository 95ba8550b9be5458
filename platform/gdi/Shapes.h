// Lines and shapes with GDI's pixel rules and no anti-aliasing: the last pixel of a line is not
// drawn; Rectangle, Ellipse and FillRect cover [left, right) x [top, bottom); the outline is drawn
// with the selected pen and the inside filled with the selected brush.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Alternate (even-odd) filling.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The layer's own addition: Ellipse for a box the int range cannot hold (a radius past about 1.07e9
// pixels), with the same pixels.
BOOL Ellipse64(HDC dc, int64_t left, int64_t top, int64_t right, int64_t bottom);
// `brush` may also be a system colour index + 1 (COLOR_WINDOW + 1 ...).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Returns the colour set, or CLR_INVALID outside the clip region or the bitmap.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
