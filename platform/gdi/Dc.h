// Device contexts: memory DCs, DCs of windows and of the screen, and the drawing state they keep
// (text and background colours, background mode, stretch mode, current position).
#pragma once

#include "platform/base/Types.h"

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Stretch modes: stored; every stretch copies the nearest source pixel.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// A memory DC with a 1 x 1 monochrome bitmap selected. `reference` (may be null) only has to be a
// valid DC; every bitmap here is 32-bit.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// A DC on the client area of a window (NULL: the screen). Release it with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
