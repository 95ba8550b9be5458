// A new window's back buffer holds its background before anything is drawn into it, whenever it is
// first looked at: read from its bits, copied to the screen, grown with the window. A window made
// hidden and left alone gets no pixels for it until then.
#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// The back buffer's pixel at (x, y) as a COLORREF; CLR_INVALID outside its pixels.
COLORREF NewBufferPixel(CEngineWindow& w, int x, int y) {
    CDrawLock lock(w, kLockPixel);
    const CDrawingSurface& s = w.Surface();
    if (s.DibBits() == nullptr || x >= s.PixelWidth() || y >= s.PixelHeight()) return CLR_INVALID;
    const uint32_t p = s.DibBits()[static_cast<size_t>(y) * (s.DibStride() / 4) + x];
    return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
}

// A hidden window of 200 x 100 as it was made, with the colour of its background brush; destroyed
// with the test.
struct HiddenNewWindow {
    int32_t number = NewWindow("hide", 200, 100);
    CEngineWindow* w = WindowOf(number);
    COLORREF background = BrushColour();
    ~HiddenNewWindow() { DestroyEngineWindow(number); }
    COLORREF BrushColour() const {
        LOGBRUSH brush{};
        if (w == nullptr || GetObjectW(w->Surface().Brush(), sizeof brush, &brush) != sizeof brush)
            return CLR_INVALID;
        return brush.lbColor;
    }
};

TEST(NewBackBuffer, HoldsItsBackgroundOnceLookedAt) {
    {
        HiddenNewWindow h;
        ASSERT_NE(h.w, nullptr);
        CTestDriver::WaitIdle();
        EXPECT_TRUE(h.w->Surface().BackgroundPending());
        EXPECT_EQ(NewBufferPixel(*h.w, 0, 0), h.background);
        EXPECT_EQ(NewBufferPixel(*h.w, 199, 99), h.background);
        EXPECT_FALSE(h.w->Surface().BackgroundPending());
    }
    {
        HiddenNewWindow h;  // shown: its first frame on the screen is its background
        ASSERT_NE(h.background, RGB(255, 255, 255));  // not what an unmade window surface reads
        CEngineWindow::ShowWindowZ(h.w, true);
        CTestDriver::WaitIdle();
        EXPECT_EQ(CTestDriver::WindowPixel(HandleOf(h.number), 150, 80), h.background);
    }
    {
        HiddenNewWindow h;  // grown first: the old part and the new strips alike
        SetWindowPos(HandleOf(h.number), nullptr, 0, 0, 300, 160,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CTestDriver::WaitIdle();
        RECT client{};
        GetClientRect(HandleOf(h.number), &client);
        EXPECT_EQ(NewBufferPixel(*h.w, 5, 5), h.background);
        EXPECT_EQ(NewBufferPixel(*h.w, client.right - 1, client.bottom - 1), h.background);
    }
}

TEST(NewBackBuffer, TakesTheBackgroundItWasMadeWith) {
    HiddenNewWindow h;
    CTestDriver::WaitIdle();
    ASSERT_TRUE(h.w->Surface().BackgroundPending());
    {
        CDrawLock lock(*h.w, kLockPixel);
        h.w->Surface().SelectBrush(RGB(255, 0, 0));  // a later brush colours what grows from now on
    }
    EXPECT_EQ(NewBufferPixel(*h.w, 100, 50), h.background);
}

}  // namespace
