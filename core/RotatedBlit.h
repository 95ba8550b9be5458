// Drawing a bitmap into a window rotated about a centre point, scaled and optionally mirrored,
// through the parallelogram blit with the bitmap's mask as transparency.
#pragma once

#include <cstdint>

#include "core/Bitmap.h"
#include "platform/base/Types.h"

namespace Corv {

// What the rotated drawing needs of the window it draws into. The window class implements it; the
// two factories make their objects directly here and through the GUI thread in the window class.
class IBlitWindow {
public:
    virtual ~IBlitWindow() = default;
    virtual bool isValid() = 0;
    virtual HDC GetHDC() = 0;  // the current drawing DC
    virtual HWND GetWindowHandle() = 0;
    virtual void AcquireDrawLock() = 0;
    virtual void ReleaseDrawLock() = 0;
    virtual HDC MakeCompatibleDC(HDC dc);
    virtual HBITMAP MakeCompatibleBitmap(HDC dc, int width, int height);
};

// A one-bit bitmap (rows padded to 16 bits, most significant bit first) from the bitmap's 8-bit mask,
// rows from the top of the picture down: a bit is set where the mask is above the threshold (clamped
// to 0..254). Null when the bitmap has no mask or no size.
HBITMAP MakeMaskBitmap(const CBitmap& bitmap, int threshold);

// Flip modes: 0 upright, 1 mirrored left-right, 2 mirrored top-bottom, 3 a quarter turn further.
enum RotatedBlitMode : int32_t {
    kRotateUpright = 0,
    kRotateMirrorX = 1,
    kRotateMirrorY = 2,
    kRotateQuarter = 3
};

// One rotated drawing: the picture in a memory DC and its mask, released by Release (or the
// destructor). A record whose preparation failed draws nothing.
struct RotatedBlit {
    HBITMAP colourBitmap = nullptr;
    HBITMAP maskBitmap = nullptr;
    HGDIOBJ previousObject = nullptr;
    HDC memoryDC = nullptr;
    bool failed = true;
    int32_t width = 0;
    int32_t height = 0;

    RotatedBlit() = default;
    RotatedBlit(const RotatedBlit&) = delete;
    RotatedBlit& operator=(const RotatedBlit&) = delete;
    ~RotatedBlit() { Release(); }

    bool Prepare(IBlitWindow* window, const CBitmap& bitmap, int maskThreshold);
    // Maps the picture about (x, y), turned by angle radians (clockwise on the screen), scaled.
    bool Draw(IBlitWindow* window, int x, int y, double angle, double scale, int mode);
    void Release();
};

// Prepare with mask threshold 127, Draw, Release; true when the blit was issued.
bool DrawRotatedBitmap(IBlitWindow* window, int x, int y, const CBitmap& bitmap, double angle, double scale,
                       int mode);
// The same into a device context of the calling thread (no window, no drawing lock).
bool DrawBitmapRotated(HDC dc, int x, int y, const CBitmap& bitmap, double angle, double scale, int mode);

}  // namespace Corv
