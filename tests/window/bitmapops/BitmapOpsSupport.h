// Shared fixtures of the bitmap operation tests: windows that have had their first paint, a two-band
// picture whose orientation shows at a glance, and a look at what a bitmap holds at a picture
// position (y from the top).
#pragma once

#include <cstdint>

#include "core/Bitmap.h"
#include "platform/win32.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {

constexpr COLORREF kBandRed = RGB(220, 30, 30), kBandBlue = RGB(30, 30, 220);

// width x height: the top half red, the bottom half blue (rows stored bottom-up).
inline Corv::CBitmap Bands(int width, int height) {
    Corv::CBitmap bitmap = Corv::CBitmap::Create(width, height);
    const int bottom = height / 2;
    bitmap.FillRect(30 | 30 << 8 | 220 << 16, 0, 0, width, bottom);                // memory rows: bottom
    bitmap.FillRect(220 | 30 << 8 | 30 << 16, 0, bottom, width, height - bottom);  // the top
    return bitmap;
}

// The colour of the bitmap's pixel at (x, y from the top of the picture).
inline COLORREF PixelAt(const Corv::CBitmap& bitmap, int x, int yFromTop) {
    const uint8_t* p = bitmap.pixels + int64_t{bitmap.height - 1 - yFromTop} * bitmap.stride + x * 3;
    return RGB(p[2], p[1], p[0]);
}

// A window's first paint fills its back buffer with the background; the tests draw after it, so
// that what they draw is not painted over while they look at it.
class BitmapOpsTest : public WindowTest {
protected:
    CWindow* Open(int width = 240, int height = 160) {
        CWindow* window = WindowTest::Open(width, height);
        CTestDriver::WaitIdle();
        return window;
    }
};

}  // namespace CorvTest
