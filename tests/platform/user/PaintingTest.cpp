/*
 * Checks how update regions turn into WM_PAINT, what painting leaves in a window's pixels, and
 * when those pixels are kept or dropped. The tests typically invalidate an area, call Pump() to
 * have the pending messages handled, and then read the message log, the update rectangle or single
 * pixels. Clearing the log after the first Pump() keeps the messages of creation out of the
 * counts. Pixels are read through CTestDriver or a window DC, and surface sizes directly from the
 * window's surface under its lock.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "platform/display/WindowSurface.h"
#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class Painting : public WindowTest {};

TEST_F(Painting, InvalidationGivesOneWmPaintForTheUnionAndBeginPaintValidates) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    Pump();
    RECT paintRect{};
    Answers() = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        // BeginPaint empties the update region. Without it the region would stay and WM_PAINT
        // would keep coming.
        EXPECT_NE(BeginPaint(h, &ps), nullptr);
        paintRect = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
    };
    Log().Clear();
    // The box around both takes the smallest left and top and the largest right and bottom: 10,
    // 10, 60, 40.
    RECT a{10, 10, 20, 20}, b{50, 30, 60, 40};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    RECT update;
    // Only looks: the region stays in place for the paint that follows.
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    Pump();
    EXPECT_EQ(Log().Of(hwnd, WM_PAINT).size(), 1u);
    EXPECT_EQ(Log().Of(hwnd, WM_ERASEBKGND).size(), 0u);  // no erase asked
    EXPECT_EQ(paintRect.left, 10);
    EXPECT_EQ(paintRect.top, 10);
    EXPECT_EQ(paintRect.right, 60);
    EXPECT_EQ(paintRect.bottom, 40);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    // With nothing left to update, a second round must not add a paint, so the count stays 1.
    Pump();
    EXPECT_EQ(Log().Of(hwnd, WM_PAINT).size(), 1u);
}

TEST_F(Painting, EraseIsSentInsideBeginPaintWhenAsked) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    Pump();
    Log().Clear();
    // TRUE marks the area for erasing, which the next BeginPaint carries out.
    InvalidateRect(hwnd, nullptr, TRUE);
    Pump();
    // The erase is logged second because it is sent while WM_PAINT is already being handled.
    EXPECT_EQ(Log().Messages(hwnd, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(Painting, ValidateRectRemovesWhatItCovers) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    struct Case {
        RECT invalid;
        RECT valid;
        bool pending;
        // The box expected to remain, compared only when pending is true.
        RECT left;
    };
    // GetUpdateRect reports the bounding box, which shrinks only when a whole edge strip is
    // validated. In the second case the top 40 of 100 rows go, leaving 0, 40, 100, 100.
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 0, 100, 100}, false, {}},
        {{0, 0, 100, 100}, {0, 0, 100, 40}, true, {0, 40, 100, 100}},
        {{0, 0, 100, 100}, {30, 0, 100, 100}, true, {0, 0, 30, 100}},
        {{0, 0, 100, 100}, {40, 40, 50, 50}, true, {0, 0, 100, 100}},  // a hole: the box stays
    };
    for (const Case& c : cases) {
        // Starts each case from an empty region, since invalid areas add up.
        ValidateRect(hwnd, nullptr);
        InvalidateRect(hwnd, &c.invalid, FALSE);
        ValidateRect(hwnd, &c.valid);
        RECT r{};
        EXPECT_EQ(GetUpdateRect(hwnd, &r, FALSE) != FALSE, c.pending);
        if (c.pending) {
            EXPECT_EQ(r.left, c.left.left);
            EXPECT_EQ(r.top, c.left.top);
            EXPECT_EQ(r.right, c.left.right);
            EXPECT_EQ(r.bottom, c.left.bottom);
        }
    }
    ValidateRect(hwnd, nullptr);
}

LRESULT PaintRedSquare(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // Right and bottom are exclusive, so the red pixels run from 10 to 29 both ways.
        RECT square{10, 10, 30, 30};
        FillRect(dc, &square, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Other messages get default handling, including WM_ERASEBKGND, which fills with the class
    // brush.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(Painting, PixelsPaintedThroughBeginPaintAreWhatTheDriverReads) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PaintRedSquare;
    // A class may give a system colour index plus one in place of a brush handle. The cast to
    // intptr_t widens the number to pointer size first.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = L"CorvTestRedSquare";
    ASSERT_TRUE(RegisterClassW(&wc));
    // On another thread with its own loop, as the engine's windows are.
    CGuiThread gui;
    HWND hwnd = gui.Call<HWND>([] {
        return CreateWindowExW(0, L"CorvTestRedSquare", L"red", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100,
                               100, nullptr, nullptr, nullptr, nullptr);
    });
    // The window paints on the GUI thread, so its pixels can be read only once that work has
    // finished.
    ASSERT_TRUE(CTestDriver::WaitIdle());
    // The first two points are opposite corners inside the square; the next two lie just outside
    // it.
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 29, 29), RGB(255, 0, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 30, 30), RGB(171, 171, 171));  // the class brush erased the rest
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 9, 20), RGB(171, 171, 171));
    gui.Run([&] { DestroyWindow(hwnd); });
}

TEST_F(Painting, ChildrenAreComposedOverTheirParent) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 20, 20, 10, 10, parent);
    Fill(parent, RGB(0, 0, 255));
    Fill(child, RGB(0, 255, 0));
    // The child covers 20 to 29 of its parent both ways, so 19 and 30 still show the parent's
    // blue.
    EXPECT_EQ(CTestDriver::WindowPixel(parent, 19, 19), RGB(0, 0, 255));
    EXPECT_EQ(CTestDriver::WindowPixel(parent, 20, 20), RGB(0, 255, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(parent, 29, 29), RGB(0, 255, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(parent, 30, 30), RGB(0, 0, 255));
    // Here the coordinates are the child's own, so 0, 0 is the parent's 20, 20.
    EXPECT_EQ(CTestDriver::WindowPixel(child, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(child, 10, 0), 0xFFFFFFFFu);  // outside its client area
}

// An update region a hidden window was given waits for the window to be shown: whether it is
// shown itself without a redraw of its own, or its parent, which clips its children, is shown.
TEST_F(Painting, AWindowInvalidatedWhileHiddenIsPaintedOnceShown) {
    HWND alone = Make(WS_POPUP, 0, 0, 50, 50);
    HWND parent = Make(WS_POPUP | WS_CLIPCHILDREN, 100, 0, 60, 60);
    // The child has WS_VISIBLE itself and is hidden only because its parent is.
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent);
    Pump();
    Log().Clear();
    for (HWND h : {alone, child}) InvalidateRect(h, nullptr, FALSE);
    Pump();
    EXPECT_TRUE(Log().Of(alone, WM_PAINT).empty());
    EXPECT_TRUE(Log().Of(child, WM_PAINT).empty());
    // SWP_NOREDRAW keeps the showing from invalidating anything, so the one paint expected must
    // come from the region given while hidden.
    SetWindowPos(alone, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW);
    ShowWindow(parent, SW_SHOWNA);
    Pump();
    EXPECT_EQ(Log().Of(alone, WM_PAINT).size(), 1u);
    EXPECT_EQ(Log().Of(child, WM_PAINT).size(), 1u);
}

// The size of a window's pixel surface (0 x 0 while it keeps none).
SIZE SurfaceSize(HWND hwnd) {
    auto surface = Corv::Platform::GetWindowSurface(hwnd);
    // A size of -1 x -1 stands for no surface at all, unlike 0 x 0 for a surface without pixels.
    if (!surface) return SIZE{-1, -1};
    // Held over both reads, so that width and height belong to the same state.
    std::lock_guard guard(surface->Lock());
    return SIZE{surface->Width(), surface->Height()};
}

// Whether a window's surface holds pixels (and the Cairo surface over them) now, making none.
bool HoldsPixels(HWND hwnd) {
    auto surface = Corv::Platform::GetWindowSurface(hwnd);
    if (!surface) return false;
    std::lock_guard guard(surface->Lock());
    return surface->HasPixels();
}

TEST_F(Painting, AClosedWindowKeepsNoPixelsUntilItIsShownAgain) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 20, 20, 50, 40, parent);
    Pump();
    Fill(parent, RGB(255, 0, 0));
    // What is on screen keeps its pixels.
    EXPECT_TRUE(Corv::Platform::ReleaseWindowPixels(parent));
    // The call above returned true although nothing was dropped, so its result alone does not tell
    // that pixels are gone.
    EXPECT_EQ(SurfaceSize(parent).cx, 200);
    EXPECT_EQ(CTestDriver::WindowPixel(parent, 5, 5), RGB(255, 0, 0));

    // Hiding the parent takes the child off the screen too, and the single release below empties
    // both surfaces.
    ShowWindow(parent, SW_HIDE);
    EXPECT_TRUE(Corv::Platform::ReleaseWindowPixels(parent));
    for (HWND h : {parent, child}) {
        EXPECT_FALSE(HoldsPixels(h));  // not even the one pixel a later use makes
        EXPECT_EQ(SurfaceSize(h).cx, 0);
        EXPECT_EQ(SurfaceSize(h).cy, 0);
    }
    // Drawing into it draws nothing; resizing it gives it no pixels.
    Fill(parent, RGB(0, 255, 0));
    HDC dc = GetDC(parent);
    // With no pixels behind the DC there is no colour to read, so GetPixel reports CLR_INVALID.
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);
    ReleaseDC(parent, dc);
    SetWindowPos(parent, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The new size is not lost: the surface takes it up as 300 x 150 when the window is shown.
    EXPECT_EQ(SurfaceSize(parent).cx, 0);

    // Shown again: pixels for the client areas, white, and a paint for each to draw them anew.
    Pump();
    Log().Clear();
    ShowWindow(parent, SW_SHOW);
    // Checked before the next Pump(), so it is the showing itself that must make the surfaces, not
    // the paint.
    EXPECT_EQ(SurfaceSize(parent).cx, 300);
    EXPECT_EQ(SurfaceSize(parent).cy, 150);
    EXPECT_EQ(SurfaceSize(child).cx, 50);
    EXPECT_EQ(SurfaceSize(child).cy, 40);
    dc = GetDC(parent);
    // White rather than red or green: neither the old pixels nor the fill made while hidden come
    // back.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    ReleaseDC(parent, dc);
    Pump();
    EXPECT_EQ(Log().Of(parent, WM_PAINT).size(), 1u);
    EXPECT_EQ(Log().Of(child, WM_PAINT).size(), 1u);
    // A null window has nothing to release, and the result says so.
    EXPECT_FALSE(Corv::Platform::ReleaseWindowPixels(nullptr));
}

}  // namespace
