// A window that nobody shows, draws into or reads holds no pixels, however it was sized; the first
// read or drawing gives it its pixels, and it reads as it always did: white where nothing was drawn.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/display/WindowSurface.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::GetWindowSurface;

namespace {

bool HasPixels(HWND hwnd) {
    auto surface = GetWindowSurface(hwnd);
    std::lock_guard guard(surface->Lock());
    return surface->HasPixels();
}

TEST(HiddenWindowPixels, AreMadeByTheFirstReadOrDrawing) {
    // Made large and at once made small, hidden: the way a program lays out a window before use.
    HWND read = MakeWindow(WS_POPUP, 0, 0, 800, 600);
    HWND drawn = MakeWindow(WS_POPUP, 0, 0, 800, 600);
    for (HWND hwnd : {read, drawn})
        SetWindowPos(hwnd, nullptr, 0, 0, 440, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_FALSE(HasPixels(read));
    EXPECT_FALSE(HasPixels(drawn));

    HDC dc = GetDC(read);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 439, 23), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 440, 0), CLR_INVALID);  // past the new size
    ReleaseDC(read, dc);
    EXPECT_TRUE(HasPixels(read));

    Fill(drawn, RGB(10, 20, 30));
    EXPECT_TRUE(HasPixels(drawn));
    dc = GetDC(drawn);
    EXPECT_EQ(GetPixel(dc, 439, 23), RGB(10, 20, 30));
    ReleaseDC(drawn, dc);

    DestroyWindow(read);
    DestroyWindow(drawn);
}

}  // namespace
