/*
 * Moves pixels between caller-supplied device-independent bitmaps and GDI objects. The drawing
 * calls share one path: the header and bits become a CPixelSource, each DC is opened as a CCanvas,
 * and the source rectangle is turned into a top-down one before the pixels are copied. Arguments
 * are checked before a canvas is opened, so bad input sets the last error and returns 0 with
 * nothing drawn. GetDIBits goes the other way and copies a bitmap's rows into caller memory under
 * the bitmap's lock.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/LastError.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/PixelSource.h"

using namespace Corv::Platform;

int StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    CPixelSource source;
    // CAPTUREBLT and NOMIRRORBITMAP are masked off, so they are accepted beside SRCCOPY but change
    // nothing. The height is widened to 64 bits before abs because INT32_MIN has no positive
    // 32-bit counterpart.
    if ((rop & ~(CAPTUREBLT | NOMIRRORBITMAP)) != SRCCOPY || usage > DIB_PAL_COLORS || !info ||
        !SourceOfDib(info, bits, 0, static_cast<UINT>(std::abs(int64_t{info->bmiHeader.biHeight})),
                     &source)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // INT32_MIN cannot be negated in an int, and the abs of the return value would overflow.
    if (srcHeight == INT32_MIN) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return 0;
    // A bottom-up DIB's source rectangle is given from its lower-left corner.
    int top = info->bmiHeader.biHeight > 0 ? source.height - srcY - srcHeight : srcY;
    // For a bottom-up source of height 100, srcY 10 and srcHeight 20 give the top row 100 - 10 -
    // 20 = 70.
    StretchPixels(canvas, x, y, width, height, source, srcX, top, srcWidth, srcHeight);
    return std::abs(srcHeight);
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    CPixelSource source;
    // Sizes above INT32_MAX are refused here because both are cast to int below.
    if (usage > DIB_PAL_COLORS || width > INT32_MAX || height > INT32_MAX ||
        !SourceOfDib(info, bits, startScan, scanLines, &source)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return 0;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    int top = info->bmiHeader.biHeight > 0 ? source.height - srcY - h : srcY;
    StretchPixels(canvas, x, y, w, h, source, srcX, top, w, h);
    // The result counts the source's rows, however few of them the DC's clipping let through.
    return source.endRow - source.firstRow;
}

// Reads the source once and draws it on two DCs; if the pair cannot be opened, neither is drawn
// on.
int Corv::Platform::SetDIBitsToDeviceTwice(HDC first, HDC second, int x, int y, DWORD width, DWORD height,
                                           int srcX, int srcY, UINT startScan, UINT scanLines,
                                           const void* bits, const BITMAPINFO* info, UINT usage) {
    CPixelSource source;
    if (usage > DIB_PAL_COLORS || width > INT32_MAX || height > INT32_MAX ||
        !SourceOfDib(info, bits, startScan, scanLines, &source)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CCanvas one, two;
    // Both DCs are opened in one call because a target must not be acquired while another is held
    // (lock order).
    if (!CCanvas::OpenPair(&one, first, &two, second)) return 0;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    int top = info->bmiHeader.biHeight > 0 ? source.height - srcY - h : srcY;
    // Two DCs on one target get a single draw, made through the first.
    if (one.SameTarget(two))
        StretchPixels(one, x, y, w, h, source, srcX, top, w, h);
    else
        CopyPixelsTwice(one, two, x, y, w, h, source, srcX, top);
    return source.endRow - source.firstRow;
}

int GetDIBits(HDC dc, HBITMAP handle, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage) {
    auto bitmap = CHandleTable::FindAs<CBitmapObject>(handle, HandleKind::Bitmap);
    if (!CDcObject::Find(dc) || !bitmap) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!info || usage > DIB_PAL_COLORS) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    int width = bitmap->Width(), height = bitmap->Height();
    if (!bits) {
        // Only the format is asked for.
        if (h.biBitCount == 0) h.biBitCount = 32;
        if (h.biBitCount != 24 && h.biBitCount != 32) h.biBitCount = 32;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biCompression = BI_RGB;
        // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which makes (120 + 31) /
        // 32 = 4 words or 16 bytes.
        h.biSizeImage =
            static_cast<DWORD>(((uint64_t(width) * h.biBitCount + 31) / 32) * 4 * uint64_t(height));
        return height;
    }
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool bottomUp = h.biHeight >= 0;
    // Both ends are clamped to the bitmap: with height 10, startScan 8 and scanLines 5 the rows
    // are 8 to 9 and the result is 2. A start past the end gives an empty range. The 64-bit sum in
    // the next line keeps startScan + scanLines from wrapping.
    int first = static_cast<int>(std::min<UINT>(startScan, static_cast<UINT>(height)));
    int end = static_cast<int>(std::min<int64_t>(int64_t{startScan} + scanLines, height));
    size_t stride = ((size_t(width) * h.biBitCount + 31) / 32) * 4;
    auto* out = static_cast<uint8_t*>(bits);
    std::lock_guard guard(bitmap->Lock());
    for (int scan = first; scan < end; ++scan) {
        // Scan 0 of a bottom-up DIB is the bitmap's last row. The output is indexed from `first`,
        // so the buffer need only hold the requested scans.
        int y = bottomUp ? height - 1 - scan : scan;
        const uint32_t* row = bitmap->Row(y);
        uint8_t* line = out + size_t(scan - first) * stride;
        if (h.biBitCount == 32) {
            std::memcpy(line, row, size_t(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            // Blue, green and red are the low three bytes of a pixel; the top byte is dropped.
            line[x * 3] = static_cast<uint8_t>(row[x]);
            line[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
            line[x * 3 + 2] = static_cast<uint8_t>(row[x] >> 16);
        }
        // Zeroes the padding so no stale bytes stay in the buffer: for 5 pixels, 1 byte after the
        // 15 of colour.
        std::memset(line + size_t(width) * 3, 0, stride - size_t(width) * 3);
    }
    return end - first;
}
