/*
 * Copies pixels between DCs: straight, stretched, or onto a parallelogram with an optional mask.
 * The first two check the raster operation, open both canvases and leave the pixel work to
 * StretchPixels. PlgBlt walks the destination itself and looks up a source pixel for each one, so
 * an enlarged picture has no holes.
 */
#include <cmath>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/PixelSource.h"

namespace Corv::Platform {
namespace {

bool IsCopy(DWORD rop) {
    // The two flags are accepted and have no effect; only a plain copy passes. The last error is
    // set here, so callers just return FALSE.
    if ((rop & ~(CAPTUREBLT | NOMIRRORBITMAP)) == SRCCOPY) return true;
    SetLastErrorCode(ERROR_INVALID_PARAMETER);
    return false;
}

// A 1 bpp mask read out of its bitmap before any canvas is locked (it has its own lock).
struct CMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> set;  // 1 where the mask bit is 1 (white)

    bool Load(HBITMAP handle) {
        auto bitmap = CHandleTable::FindAs<CBitmapObject>(handle, HandleKind::Bitmap);
        if (!bitmap) return false;
        // Held only while the bits are copied out. The mask may be the very bitmap that is the
        // source or target, and its mutex cannot be locked a second time by the thread that opens
        // the canvases.
        std::lock_guard guard(bitmap->Lock());
        width = bitmap->Width();
        height = bitmap->Height();
        set.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = bitmap->Row(y);
            for (int x = 0; x < width; ++x) set[size_t(y) * width + x] = (row[x] & 0xFFFFFF) != 0;
        }
        return true;
    }
    // Positions outside the mask count as 0, so nothing is drawn there.
    bool Allows(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && set[size_t(y) * width + x];
    }
};

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (!IsCopy(rop)) return FALSE;
    if (width < 0 || height < 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CCanvas target, source;
    if (!CCanvas::OpenPair(&target, dst, &source, src, CanvasUse::Read)) return FALSE;
    StretchPixels(target, x, y, width, height, SourceOf(source), srcX, srcY, width, height);
    return TRUE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    if (!IsCopy(rop)) return FALSE;
    CCanvas target, source;
    if (!CCanvas::OpenPair(&target, dst, &source, src, CanvasUse::Read)) return FALSE;
    // Unlike BitBlt, the sizes are passed on without a check of their signs.
    StretchPixels(target, x, y, width, height, SourceOf(source), srcX, srcY, srcWidth, srcHeight);
    return TRUE;
}

BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int srcX, int srcY, int width, int height, HBITMAP mask,
            int maskX, int maskY) {
    if (!points || width <= 0 || height <= 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CMask maskBits;
    if (mask && !maskBits.Load(mask)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Source (u, v) maps to p0 + u * ex + v * ey, with u in [0, width) and v in [0, height).
    double p0x = points[0].x, p0y = points[0].y;
    // ex and ey are the destination steps for one source pixel right and down. A 10 x 10 source
    // onto (0,0), (20,0), (0,10) gives ex = (2,0), ey = (0,1) and det = 2; destination pixel
    // (5,3), centre (5.5,3.5), then maps back to u = 2.75, v = 3.5, source pixel (2,3).
    double exX = (double(points[1].x) - p0x) / width, exY = (double(points[1].y) - p0y) / width;
    double eyX = (double(points[2].x) - p0x) / height, eyY = (double(points[2].y) - p0y) / height;
    double det = exX * eyY - exY * eyX;
    // The three points lie on one line, or nearly, so the mapping has no inverse.
    if (std::fabs(det) < 1e-12) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CCanvas target, source;
    if (!CCanvas::OpenPair(&target, dst, &source, src, CanvasUse::Read)) return FALSE;
    CPixelSource pixels = SourceOf(source);
    double corners[4][2] = {
        {p0x, p0y},
        {double(points[1].x), double(points[1].y)},
        {double(points[2].x), double(points[2].y)},
        {double(points[1].x) + points[2].x - p0x, double(points[1].y) + points[2].y - p0y}};
    double minX = corners[0][0], maxX = minX, minY = corners[0][1], maxY = minY;
    for (const auto& c : corners) {
        minX = std::fmin(minX, c[0]);
        maxX = std::fmax(maxX, c[0]);
        minY = std::fmin(minY, c[1]);
        maxY = std::fmax(maxY, c[1]);
    }
    // The bounding box is rounded outwards and limited to the target while still in doubles,
    // because the fourth corner can lie beyond what a LONG holds.
    RECT area{static_cast<LONG>(std::fmax(std::floor(minX), 0)),
              static_cast<LONG>(std::fmax(std::floor(minY), 0)),
              static_cast<LONG>(std::fmin(std::ceil(maxX), target.Width())),
              static_cast<LONG>(std::fmin(std::ceil(maxY), target.Height()))};
    if (area.left >= area.right || area.top >= area.bottom) return TRUE;
    // Each destination pixel centre is mapped back into the source; the nearest source pixel is
    // drawn when it lies inside the source rectangle (and its mask bit is set).
    target.ForEachClipped(area, [&](const RECT& r) {
        for (int py = r.top; py < r.bottom; ++py) {
            uint32_t* out = target.Row(py);
            for (int px = r.left; px < r.right; ++px) {
                double dx = px + 0.5 - p0x, dy = py + 0.5 - p0y;
                double u = (dx * eyY - dy * eyX) / det, v = (dy * exX - dx * exY) / det;
                // The box also covers pixels outside the parallelogram; they are dropped here.
                // What remains is not negative, so the casts below round down.
                if (!(u >= 0 && u < width && v >= 0 && v < height)) continue;
                int iu = static_cast<int>(u), iv = static_cast<int>(v);
                // The mask offset goes with the source rectangle's corner, not with the source
                // bitmap's origin.
                if (mask && !maskBits.Allows(maskX + iu, maskY + iv)) continue;
                int sx = srcX + iu, sy = srcY + iv;
                // Parts of the source rectangle outside the source are skipped and leave the
                // destination as it was, where AlphaBlend would fail.
                if (!pixels.Has(sx, sy)) continue;
                out[px] = pixels.Pixel(sx, sy);
                target.MarkDrawn();
            }
        }
    });
    return TRUE;
}
