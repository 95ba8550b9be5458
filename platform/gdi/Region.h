// Regions, clipping and scrolling.
#pragma once

#include "platform/base/Types.h"

// Region types (results of GetClipBox, SelectClipRgn, GetWindowRgn).
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL PtInRegion(HRGN region, int x, int y);

// Copies the region as the DC's clip region (device coordinates); NULL removes it.
int SelectClipRgn(HDC dc, HRGN region);
// The smallest rectangle around what can be drawn on: the DC's surface (for a window DC the
// client area, for a paint DC the update area) within its clip region.
int GetClipBox(HDC dc, LPRECT box);
// Windows never have a region of their own here: ERROR.
int GetWindowRgn(HWND hwnd, HRGN region);

// Moves the pixels of `scroll` (null: the whole surface) by (dx, dy), limited to `clip` (null: no
// limit) and the DC's clip. The uncovered strip keeps its old pixels. `updateRegion` and
// `update` receive the uncovered area when given.
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion, LPRECT update);
