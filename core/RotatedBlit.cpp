/*
 * Draws a bitmap turned, scaled and optionally mirrored by handing three corners of a
 * parallelogram to PlgBlt. Prepare copies the pixels into a bitmap selected into a memory DC and
 * builds a one-bit mask, Draw computes the corners and blits, and Release puts the old selection
 * back and deletes the GDI objects. The order matters: Draw refuses to work until Prepare has
 * cleared the failed flag, and Release sets it again. DrawRotatedBitmap runs the whole sequence
 * for one picture, and DrawBitmapRotated does the same for a plain device context through a small
 * window adapter.
 */
#include "core/RotatedBlit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"

namespace Corv {

HDC IBlitWindow::MakeCompatibleDC(HDC dc) {
    return CreateCompatibleDC(dc);
}

HBITMAP IBlitWindow::MakeCompatibleBitmap(HDC dc, int width, int height) {
    return CreateCompatibleBitmap(dc, width, height);
}

HBITMAP MakeMaskBitmap(const CBitmap& bitmap, int threshold) {
    if (!bitmap.mask || bitmap.width < 1 || bitmap.height < 1) return nullptr;
    // With 254 as the upper limit, a mask value of 255 lies above every threshold and its bit is
    // set.
    threshold = std::clamp(threshold, 0, 254);
    // Rows are rounded up to whole 16-bit words: a width of 17 gives (17 + 15) / 16 = 2 words, so
    // 4 bytes.
    const size_t rowBytes = static_cast<size_t>((bitmap.width + 15) / 16) * 2;
    std::vector<uint8_t> bits;
    try {
        bits.assign(rowBytes * bitmap.height, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (int row = 0; row < bitmap.height; ++row) {
        // The picture's top row first, as the upright picture stands in the memory DC.
        const uint8_t* in = bitmap.mask + static_cast<int64_t>(bitmap.height - 1 - row) * bitmap.width;
        uint8_t* out = bits.data() + rowBytes * row;
        for (int col = 0; col < bitmap.width; ++col) {
            // The leftmost pixel is the highest bit: column 10 sets 0x80 >> 2 = 0x20 in byte 1.
            if (in[col] > threshold) out[col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
        }
    }
    return CreateBitmap(bitmap.width, bitmap.height, 1, 1, bits.data());
}

bool RotatedBlit::Prepare(IBlitWindow* window, const CBitmap& bitmap, int maskThreshold) {
    if (!window || !bitmap.pixels || bitmap.isInvalid() || !window->isValid()) return false;
    const HDC drawDC = window->GetHDC();
    memoryDC = window->MakeCompatibleDC(drawDC);
    if (!memoryDC) return false;
    colourBitmap = window->MakeCompatibleBitmap(drawDC, bitmap.width, bitmap.height);
    if (!colourBitmap) {
        Release();
        return false;
    }
    maskBitmap = MakeMaskBitmap(bitmap, maskThreshold);
    // The bitmap the DC came with is kept so that Release can select it back; GDI does not delete
    // a bitmap that is still selected.
    previousObject = SelectObject(memoryDC, colourBitmap);
    width = bitmap.width;
    height = bitmap.height;
    // A bottom-up header (positive height): the memory DC holds the picture upright.
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, width, height);
    window->AcquireDrawLock();
    SetDIBitsToDevice(memoryDC, 0, 0, width, height, 0, 0, 0, height, bitmap.pixels, &info, DIB_RGB_COLORS);
    window->ReleaseDrawLock();
    failed = false;
    return true;
}

bool RotatedBlit::Draw(IBlitWindow* window, int x, int y, double angle, double scale, int mode) {
    if (failed || !window || scale <= 0) return false;
    // Corners are taken relative to the picture's middle, so the turn is about that middle and
    // adding (x, y) places it.
    const double hw = width * 0.5, hh = height * 0.5;
    struct Offset {
        double u, v;
    } corners[3];
    // PlgBlt takes the places of the source's upper left, upper right and lower left corners and
    // derives the fourth. Mirroring therefore only changes which corner goes where.
    switch (mode) {
        case kRotateMirrorX:
            corners[0] = {hw, -hh}, corners[1] = {-hw, -hh}, corners[2] = {hw, hh};
            break;
        case kRotateMirrorY:
            corners[0] = {-hw, hh}, corners[1] = {hw, hh}, corners[2] = {-hw, -hh};
            break;
        case kRotateQuarter:
            angle += 1.570795;  // the quarter turn used here, not exactly pi / 2
            [[fallthrough]];
        default:
            corners[0] = {-hw, -hh}, corners[1] = {hw, -hh}, corners[2] = {-hw, hh};
            break;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    POINT points[3];
    for (int i = 0; i < 3; ++i) {
        const double u = corners[i].u * scale, v = corners[i].v * scale;
        // A 100 by 50 picture at angle 0 and scale 1 about (200, 100) has its first corner at
        // (-50, -25), which becomes (150, 75).
        points[i].x = static_cast<LONG>(u * c - v * s + x);
        points[i].y = static_cast<LONG>(u * s + v * c + y);
    }
    PlgBlt(window->GetHDC(), points, memoryDC, 0, 0, width, height, maskBitmap, 0, 0);
    return true;
}

// Deselects before deleting and then clears the handles, so a second call, such as the
// destructor's, finds nothing to release.
void RotatedBlit::Release() {
    if (memoryDC && previousObject) SelectObject(memoryDC, previousObject);
    if (maskBitmap) DeleteObject(maskBitmap);
    if (colourBitmap) DeleteObject(colourBitmap);
    if (memoryDC) DeleteDC(memoryDC);
    colourBitmap = maskBitmap = nullptr;
    previousObject = nullptr;
    memoryDC = nullptr;
    failed = true;
}

bool DrawRotatedBitmap(IBlitWindow* window, int x, int y, const CBitmap& bitmap, double angle, double scale,
                       int mode) {
    RotatedBlit blit;
    if (!blit.Prepare(window, bitmap, 127)) return false;
    const bool drawn = blit.Draw(window, x, y, angle, scale, mode);
    blit.Release();
    return drawn;
}

namespace {

// A device context standing in for a window: always valid, nothing to lock.
class DcTarget : public IBlitWindow {
public:
    explicit DcTarget(HDC dc) : m_dc(dc) {}
    bool isValid() override { return m_dc != nullptr; }
    HDC GetHDC() override { return m_dc; }
    HWND GetWindowHandle() override { return nullptr; }
    void AcquireDrawLock() override {}
    void ReleaseDrawLock() override {}

private:
    HDC m_dc;
};

}  // namespace

bool DrawBitmapRotated(HDC dc, int x, int y, const CBitmap& bitmap, double angle, double scale, int mode) {
    DcTarget target(dc);
    return DrawRotatedBitmap(&target, x, y, bitmap, angle, scale, mode);
}

}  // namespace Corv
