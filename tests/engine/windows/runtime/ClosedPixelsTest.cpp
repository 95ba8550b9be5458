// What a closed window keeps of its pixels: a window closed by its close button (hidden, a window
// of the program's) or by the program gives back its back buffer's and its surface's pixels, and
// so do the windows inside it; drawing into it afterwards draws nothing; shown again it gets pixels
// for its client area, filled with its background.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/EngineTestSupport.h"
#include "platform/display/WindowSurface.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// The size of the window surface's pixels (0 x 0 while it keeps none).
SIZE SurfaceSize(HWND hwnd) {
    auto surface = Platform::GetWindowSurface(hwnd);
    if (!surface) return SIZE{-1, -1};
    std::lock_guard guard(surface->Lock());
    return SIZE{surface->Width(), surface->Height()};
}

// The back buffer's pixel at (x, y) as 0xRRGGBB; -1 outside its pixels.
int64_t BackPixel(CEngineWindow& w, int x, int y) {
    CDrawLock lock(w, kLockPixel);
    const CDrawingSurface& s = w.Surface();
    if (s.DibBits() == nullptr || x >= s.PixelWidth() || y >= s.PixelHeight()) return -1;
    return s.DibBits()[static_cast<size_t>(y) * (s.DibStride() / 4) + x] & 0xFFFFFF;
}

// A top-level window of the program's (counted as open, hidden by a close) with a child window.
struct ClosableWindow {
    int32_t number = NewWindow("bgcolor=\\x00FF00", 200, 100);
    int32_t child = Engine()->Windows().CreateWindowFromOptions(number, 10, 10, 60, 50, "c", "child");
    HWND hwnd = HandleOf(number);
    CEngineWindow* w = WindowOf(number);
    CEngineWindow* inner = WindowOf(child);
    ClosableWindow() {
        w->CloseState().SetAutoHide(true);
        CEngineWindow::ShowWindowZ(w, true);
        CTestDriver::WaitIdle();
        w->DrawLine(0, 0, 150, 80, 0xFF0000);
        inner->DrawLine(0, 0, 50, 40, 0x0000FF);
    }
    ~ClosableWindow() { DestroyEngineWindow(number); }
    void ExpectPixels(bool held) const {
        EXPECT_EQ(w->Surface().PixelWidth(), held ? 200 : 0);
        EXPECT_EQ(inner->Surface().PixelWidth(), held ? 60 : 0);
        EXPECT_EQ(SurfaceSize(hwnd).cx, held ? 200 : 0);
        EXPECT_EQ(SurfaceSize(HandleOf(child)).cx, held ? 60 : 0);
    }
};

}  // namespace

TEST(ClosedPixels, AWindowClosedByItsButtonGivesItsPixelsBackUntilShownAgain) {
    ClosableWindow c;
    ASSERT_NE(c.inner, nullptr);
    c.ExpectPixels(true);
    SendMessageW(c.hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(c.hwnd));
    c.ExpectPixels(false);

    // Drawing into it draws nothing and brings no pixels back; neither does a larger canvas.
    EXPECT_TRUE(c.w->DrawLine(0, 0, 150, 80, 0xFF0000));
    c.w->ClearClient(RGB(0, 0, 255), -1);
    c.w->WriteText("text\nmore text", false);
    c.inner->DrawEllipse(2, 2, 40, 30, 0xFFFFFF, -1, false);
    EXPECT_TRUE(c.w->GrowBackBuffer(400, 300));
    c.ExpectPixels(false);

    // Shown again: pixels for the client areas, filled with the background (blue: the clear above).
    CEngineWindow::ShowWindowZ(c.w, true);
    CTestDriver::WaitIdle();
    c.ExpectPixels(true);
    EXPECT_EQ(BackPixel(*c.w, 199, 99), 0x0000FF);
    EXPECT_TRUE(c.w->DrawLine(0, 50, 199, 50, RGB(255, 0, 0)));
    EXPECT_EQ(BackPixel(*c.w, 100, 50), 0xFF0000);
}

// The count of visible windows walks only the windows that are not closed: a closed window shown
// again is counted again.
TEST(ClosedPixels, AClosedWindowShownAgainCountsAsVisibleAgain) {
    ClosableWindow c;
    CEngineWindows& windows = Engine()->Windows();
    const int shown = windows.CountVisibleWindows(false);
    SendMessageW(c.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(windows.CountVisibleWindows(false), shown - 1);
    CEngineWindow::ShowWindowZ(c.w, true);
    CTestDriver::WaitIdle();
    EXPECT_EQ(windows.CountVisibleWindows(false), shown);
}

TEST(ClosedPixels, WindowsThatStayOpenOrAreNotTheProgramsKeepTheirPixels) {
    {
        ClosableWindow keepOpen;
        keepOpen.w->CloseState().SetKeepOpen(true);
        SendMessageW(keepOpen.hwnd, WM_CLOSE, 0, 0);
        keepOpen.ExpectPixels(true);
    }
    {
        ClosableWindow tool;  // a tool's window (a zoom box): hidden by a close and shown again
        tool.w->CloseState().SetCountsAsPrimary(false);
        SendMessageW(tool.hwnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindowVisible(tool.hwnd));
        tool.ExpectPixels(true);
    }
}

TEST(ClosedPixels, AWindowClosedByTheProgramGivesItsPixelsBack) {
    ClosableWindow c;
    CEngineWindow::ShowWindowZ(c.w, false);
    CRecordPin record = Engine()->FindControl(c.number - 1);
    ASSERT_TRUE(record);
    EXPECT_TRUE(Engine()->Windows().DeleteControl(record.get()));
    c.ExpectPixels(false);
    EXPECT_TRUE(c.w->DrawLine(0, 0, 150, 80, 0xFF0000));
    c.ExpectPixels(false);
}
