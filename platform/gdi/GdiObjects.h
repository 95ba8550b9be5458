// GDI objects: pens, brushes, stock objects, selecting objects into DCs, deleting and describing
// them. Bitmaps are in Bitmap.h, regions in Region.h, fonts in Font.h.
//
// COLORREF is 0x00BBGGRR; the high byte is ignored (so the "no colour" value -1 reads as white).
#pragma once

#include "platform/base/Types.h"

// GetStockObject indices (SYSTEM_FONT and DEFAULT_GUI_FONT are in Font.h).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16

// Pen styles. Only solid and null pens are drawn as such; the dash styles draw solid lines.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

// Brush styles.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

#define CLR_INVALID 0xFFFFFFFFu

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // only x is used
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Selects a pen, brush, font or (into a memory DC) bitmap and returns the object it replaces; a
// region is copied as the clip region (returns its region type). NULL (HGDI_ERROR for regions) on
// failure, e.g. a bitmap that is selected into another DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects ignore it; an object selected into a DC goes when the last DC lets go of it.
BOOL DeleteObject(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
// Drawing is never batched: the pixels (and DIB section bits) are final when a call returns.
BOOL GdiFlush();

#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(-1)))
