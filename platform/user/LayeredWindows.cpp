// Layered windows: the attributes and pictures the compositor applies.
#include "platform/user/LayeredWindows.h"

#include <cairo.h>

#include <cstring>

#include "platform/base/LastError.h"
#include "platform/display/WindowSurface.h"
#include "platform/gdi/DcTarget.h"
#include "platform/shared/UserState.h"

using namespace Corv::Platform;

namespace {

// The layered window behind a handle, or null with the error set.
std::shared_ptr<CWindowObject> LayeredWindow(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w) return nullptr;
    // The lock covers only this check and is released on return, so callers take UserLock again
    // before touching w->layered. The shared pointer keeps the object alive in between.
    std::lock_guard guard(UserLock());
    if (w->isDesktop || !(w->exStyle & WS_EX_LAYERED)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return w;
}

// Copies a rectangle of a DC's pixels (32-bit words as stored: blue, green, red, alpha), top row
// first. False for a bad DC or a rectangle outside its target.
bool ReadDcPixels(HDC dc, POINT from, SIZE size, std::vector<uint32_t>* out) {
    CDcTarget target;
    if (!AcquireDcTarget(dc, &target)) return false;
    // Drawing still pending in cairo must reach the image memory before the pixels are read
    // directly through data.
    cairo_surface_flush(target.surface);
    int width = cairo_image_surface_get_width(target.surface);
    int height = cairo_image_surface_get_height(target.surface);
    int stride = cairo_image_surface_get_stride(target.surface);
    const uint8_t* data = cairo_image_surface_get_data(target.surface);
    // Widened to 64 bits before adding, so a coordinate near the int limit plus the origin can't
    // wrap around and pass the bounds check.
    int64_t left = int64_t{from.x} + target.originX, top = int64_t{from.y} + target.originY;
    // Touching the far edge is allowed: left 60 with cx 40 fits a width of 100, left 61 doesn't.
    // Sizes are taken as positive, which UpdateLayeredWindow checks before calling.
    bool inside = data && left >= 0 && top >= 0 && left + size.cx <= width && top + size.cy <= height;
    if (inside) {
        out->resize(static_cast<size_t>(size.cx) * size.cy);
        for (int y = 0; y < size.cy; ++y) {
            int64_t row = top + y;
            // A flipped target stores its bottom row first. With height 100 and top 10, output row
            // 0 comes from stored row 89 and row 1 from 88.
            if (target.flipY) row = height - 1 - row;
            // Source rows are stride bytes apart, which may exceed width * 4, while the output is
            // packed with no gap between rows.
            std::memcpy(out->data() + static_cast<size_t>(y) * size.cx, data + row * stride + left * 4,
                        static_cast<size_t>(size.cx) * 4);
        }
    }
    ReleaseDcTarget(dc, &target, nullptr);
    if (!inside) SetLastErrorCode(ERROR_INVALID_PARAMETER);
    return inside;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    auto w = LayeredWindow(hwnd);
    if (!w) return FALSE;
    if (flags & ~(LWA_COLORKEY | LWA_ALPHA)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        // The whole state is replaced, so picture settings don't survive. From here
        // UpdateLayeredWindow refuses the window for as long as the attributes mark stays set.
        std::lock_guard guard(UserLock());
        // Attributes replace a picture: the window shows its own content again.
        w->layered = CLayeredState{true, key & 0xFFFFFF, alpha, flags, nullptr, 0, 0, 255, false, 0};
    }
    if (w->surface) w->surface->MarkDirty();
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    auto w = LayeredWindow(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    // A window that has only been given a picture has no attributes to report, so the call fails.
    if (!w->layered.attributes) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (key) *key = w->layered.key;
    if (alpha) *alpha = w->layered.alpha;
    if (flags) *flags = w->layered.flags;
    return TRUE;
}

// Arguments are checked first, then the pixels are copied without UserLock held, then the state is
// changed under it, and the window is moved or resized last. With no source, the current picture
// stays and only its alpha, key and the window's placement change.
BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
    auto w = LayeredWindow(hwnd);
    if (!w) return FALSE;
    // ULW_ALPHA requires blend because it is dereferenced further down whenever that flag is set.
    bool badFlags = (flags & ~(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE)) != 0 ||
                    ((flags & ULW_ALPHA) && !blend) ||
                    (blend && (blend->BlendOp != AC_SRC_OVER || (blend->AlphaFormat & ~AC_SRC_ALPHA)));
    bool badSize = size && (size->cx <= 0 || size->cy <= 0);
    // A source needs a size to say how much to read, but a size alone is valid and just resizes
    // the window.
    if (badFlags || badSize || (source && !size)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard guard(UserLock());
        if (w->layered.attributes) {
            SetLastErrorCode(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    // Filled as a new vector and swapped in whole, so a holder of the previous picture's pointer
    // never sees it half overwritten.
    std::shared_ptr<std::vector<uint32_t>> picture;
    if (source) {
        picture = std::make_shared<std::vector<uint32_t>>();
        if (!ReadDcPixels(source, sourcePoint ? *sourcePoint : POINT{0, 0}, *size, picture.get()))
            return FALSE;
        bool perPixel = (flags & ULW_ALPHA) && (blend->AlphaFormat & AC_SRC_ALPHA);
        if (!perPixel) {
            // Without per-pixel alpha the top byte carries no meaning, so it is forced opaque:
            // 0x00123456 becomes 0xFF123456.
            for (uint32_t& p : *picture) p |= 0xFF000000u;
        }
    }
    {
        std::lock_guard guard(UserLock());
        CLayeredState& state = w->layered;
        if (picture) {
            state.picture = std::move(picture);
            state.pictureWidth = size->cx;
            state.pictureHeight = size->cy;
        }
        state.pictureAlpha = (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
        state.pictureKeyed = (flags & ULW_COLORKEY) != 0;
        state.pictureKey = key & 0xFFFFFF;
    }
    if (w->surface) w->surface->MarkDirty();
    // Called after UserLock is released. The zeros passed for a missing position or size are
    // ignored through SWP_NOMOVE and SWP_NOSIZE. A failure here is returned although the new
    // picture state is already in place.
    if (position || size) {
        UINT move = SWP_NOZORDER | SWP_NOACTIVATE | (position ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE);
        return SetWindowPos(hwnd, nullptr, position ? position->x : 0, position ? position->y : 0,
                            size ? size->cx : 0, size ? size->cy : 0, move);
    }
    return TRUE;
}
