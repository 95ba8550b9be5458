// Bitmaps, DIB sections and blits.
//
// Every bitmap is 32 bits per pixel in memory (blue, green, red, unused), also those created
// "monochrome" (1 bpp: their pixels are black or white; GetObject reports 1 bpp). Sizes above
// 32767 pixels a side, or above 1 GiB of pixels, are refused without allocating.
//
// DIB sections keep the row order they were created with: bottom-up sections (positive height)
// have their bottom row first in memory. Their bits pointer stays valid until DeleteObject and
// every drawing call writes it directly.
#pragma once

#include "platform/base/Types.h"

#define BI_RGB 0u
#define BI_BITFIELDS 3u

#define DIB_RGB_COLORS 0u
#define DIB_PAL_COLORS 1u

// Raster operation of the blits: only the plain copy is carried out; other operations are refused.
#define SRCCOPY 0x00CC0020u
#define CAPTUREBLT 0x40000000u  // accepted, means nothing here
#define NOMIRRORBITMAP 0x80000000u

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// biSize is read but not compared with sizeof: 40 and 44 (and larger) headers are accepted.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // > 0 bottom-up rows, < 0 top-down rows
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

// A black 32-bit bitmap; a size of 0 gives a 1 x 1 monochrome bitmap as GDI does.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 1 bpp: `bits` rows are padded to 16 bits, most significant bit first, 1 = white. 32 bpp: rows of
// width * 4 bytes. `bits` may be null (black).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32 bpp BI_RGB only. *bits receives the pixel memory (zeroed); `section` must be null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
// Sources are 24 or 32 bpp BI_RGB, or 24 bpp BI_BITFIELDS with the masks red 0x0000FF, green
// 0x00FF00, blue 0xFF0000 after the header (pixels stored red first). A bottom-up source's (srcX, srcY)
// counts from its lower-left corner, as GDI documents. Returns the number of scan lines copied, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
// Reads rows [startScan, startScan + scanLines) of the bitmap (counted from the bottom for a
// bottom-up request) as 24 or 32 bpp. A null `bits` fills in the header's size fields only.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage);
// Maps the source rectangle onto the parallelogram points[0] (upper left), points[1] (upper
// right), points[2] (lower left), nearest pixel. With a mask (1 bpp), only source pixels whose
// mask bit is 1 are drawn.
BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int srcX, int srcY, int width, int height, HBITMAP mask,
            int maskX, int maskY);

namespace Corv::Platform {

// The layer's own: CreateDIBSection (DIB_RGB_COLORS, no section) whose pixels are not cleared, for a
// caller that writes every one straight after (a window's back buffer filled with its background):
// the memory of a freed large bitmap is then reused as it is.
HBITMAP CreateDIBSectionToWrite(HDC dc, const BITMAPINFO* info, void** bits);

// The layer's own: SetDIBitsToDevice onto two DCs at once (a back buffer and the window it is
// shown on, when the window is to be updated straight after). Each DC gets what SetDIBitsToDevice
// would give it; where the two take the same part of the picture, each source row is read and
// converted once and stored to both. Two DCs on one target are drawn once. The result is the
// number of scan lines, 0 (with the last error) when either DC or the source is unusable.
int SetDIBitsToDeviceTwice(HDC first, HDC second, int x, int y, DWORD width, DWORD height, int srcX, int srcY,
                           UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                           UINT usage);

}  // namespace Corv::Platform
