// Bitmaps drawn on a window: plainly at a position, mirrored top to bottom, from raw pixel rows (in
// either colour order), and blended over what the window shows through a mask.
//
// Runs on the caller's thread. Each draw goes through the engine window's blit, which takes the
// drawing lock and ends with the window's auto-update step. A blend reads the window's pixels back
// first; that read and the draw are two steps, so drawing by another thread in between is not seen.
#include <cstdint>
#include <cstdlib>

#include "core/Bitmap.h"
#include "engine/windows/EngineWindow.h"
#include "window/Window.h"

namespace Corv {

namespace {

bool Drawable(const CBitmap& bitmap) {
    return bitmap.isValid() && !bitmap.isInvalid();
}

// Whether rows of (width * 3 + 3) & ~3 bytes for this size fit what a bitmap may hold.
bool RawSizeFits(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return false;
    const int64_t stride = (int64_t{width} * 3 + 3) & ~int64_t{3};
    return stride * height <= INT32_MAX;
}

}  // namespace

bool CWindow::DisplayBitmapR(int32_t x, int32_t y, const CBitmap& bitmap) {
    if (!Usable()) return false;
    if (!Drawable(bitmap)) return true;
    CBitmap flipped;
    bitmap.FlipCopy(flipped);  // a view of the same pixels with the height negated
    m_data->DrawBitmap(x, y, flipped);
    return true;
}

bool CWindow::DisplayBitmapRaw(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) {
    if (!Usable() || pixels == nullptr || !RawSizeFits(width, height)) return false;
    m_data->BlitDIB(x, y, width, height, pixels);
    return true;
}

bool CWindow::DisplayRedFirstRows(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) {
    if (!Usable() || pixels == nullptr || height == INT32_MIN || !RawSizeFits(width, std::abs(height)))
        return false;
    m_data->BlitDIB(x, y, width, height, pixels, 24, true);
    return true;
}

bool CWindow::DisplayBitmapMasked(int32_t x, int32_t y, const CBitmap& bitmap) {
    if (!Usable()) return false;
    if (bitmap.mask != nullptr) return BlendBitmap(x, y, bitmap, CBitmap());
    return DisplayBitmap(x, y, bitmap);
}

bool CWindow::BlendBitmap(int32_t x, int32_t y, const CBitmap& bitmap, const CBitmap& maskBitmap) {
    if (!Usable() || !Drawable(bitmap)) return false;
    const bool ownMask = bitmap.mask != nullptr;
    if (!ownMask &&
        (!Drawable(maskBitmap) || maskBitmap.width != bitmap.width || maskBitmap.height != bitmap.height))
        return false;
    CBitmap under = GetWindowBitmap(PackPair(x, y), PackPair(bitmap.width, bitmap.height));
    // The read-back is blended in place; without one of the right size the bitmap is drawn as it is.
    const bool blended =
        ownMask ? bitmap.BlendOver(under, under) : bitmap.BlendMaskRect(under, under, maskBitmap);
    return m_data->DrawBitmap(x, y, blended ? under : bitmap);
}

}  // namespace Corv
