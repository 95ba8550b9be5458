// A window that nobody shows or draws into holds no pixels, however it was sized. Reading it (a
// pixel, its clip box, a copy out of it) gives what it always gave, white where nothing was drawn,
// and still makes none; the first drawing gives it its pixels.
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

// Made large and at once made small, hidden: the way a program lays out a window before use.
HWND LaidOutWindow() {
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 800, 600);
    SetWindowPos(hwnd, nullptr, 0, 0, 440, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return hwnd;
}

TEST(HiddenWindowPixels, AreMadeByTheFirstDrawingAndNotByReads) {
    HWND read = LaidOutWindow();
    HWND drawn = LaidOutWindow();
    Pump();
    EXPECT_FALSE(HasPixels(read));
    EXPECT_FALSE(HasPixels(drawn));

    HDC dc = GetDC(read);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 439, 23), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 440, 0), CLR_INVALID);  // past the new size
    RECT box{};
    EXPECT_NE(GetClipBox(dc, &box), ERROR);
    EXPECT_EQ(box.right, 440);
    EXPECT_EQ(box.bottom, 24);
    // Copied out into a black bitmap: white where the window is, black past its edge.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(BitBlt(memory, 0, 0, 8, 30, dc, 436, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 3, 23), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 4, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 0, 24), RGB(0, 0, 0));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(read, dc);
    EXPECT_FALSE(HasPixels(read));

    Fill(drawn, RGB(10, 20, 30));
    EXPECT_TRUE(HasPixels(drawn));
    dc = GetDC(drawn);
    EXPECT_EQ(GetPixel(dc, 439, 23), RGB(10, 20, 30));
    ReleaseDC(drawn, dc);

    DestroyWindow(read);
    DestroyWindow(drawn);
}

TEST(HiddenWindowPixels, ACopyWithinANeverDrawnWindowDrawsAndReadsItsWhite) {
    HWND hwnd = LaidOutWindow();
    Pump();
    HDC dc = GetDC(hwnd);
    EXPECT_TRUE(BitBlt(dc, 100, 0, 50, 24, dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(HasPixels(hwnd));
    EXPECT_EQ(GetPixel(dc, 120, 10), RGB(255, 255, 255));
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

}  // namespace
