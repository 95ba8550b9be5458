// The test driver's count of live GDI objects, which leak checks compare before and after.
#include <gtest/gtest.h>

#include <thread>

#include "GdiTestSupport.h"
#include "platform/testing/TestDriver.h"

using Corv::Platform::CTestDriver;

namespace {

// The count covers the whole process and need not start at zero, so each test takes a baseline
// first and checks only differences from it.
size_t Live() {
    return CTestDriver::LiveGdiObjects();
}

// Plain handles without a destructor: copying a set copies no objects, and the test that receives
// one must delete all six itself.
struct CreatedSet {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap;
    HRGN region;
    HDC dc;
};

// Adds six to the live count. The DC is made before the bitmap, which takes its format from it.
// The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
CreatedSet CreateOneOfEach() {
    CreatedSet s{};
    s.pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    s.brush = CreateSolidBrush(RGB(4, 5, 6));
    s.font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    s.dc = CreateCompatibleDC(nullptr);
    s.bitmap = CreateCompatibleBitmap(s.dc, 8, 8);
    s.region = CreateRectRgn(0, 0, 5, 5);
    EXPECT_TRUE(s.pen && s.brush && s.font && s.dc && s.bitmap && s.region);
    return s;
}

TEST(LiveGdiObjects, RiseByEachObjectMadeAndReturnWhenTheyAreDeleted) {
    size_t before = Live();
    CreatedSet s = CreateOneOfEach();
    EXPECT_EQ(Live(), before + 6);
    EXPECT_TRUE(DeleteObject(s.pen));
    EXPECT_TRUE(DeleteObject(s.brush));
    EXPECT_TRUE(DeleteObject(s.font));
    EXPECT_TRUE(DeleteObject(s.bitmap));
    EXPECT_TRUE(DeleteObject(s.region));
    // Only the DC is left of the six.
    EXPECT_EQ(Live(), before + 1);
    EXPECT_TRUE(DeleteDC(s.dc));
    EXPECT_EQ(Live(), before);
    // Deleting again fails and does not count twice.
    EXPECT_FALSE(DeleteObject(s.pen));
    EXPECT_FALSE(DeleteDC(s.dc));
    EXPECT_EQ(Live(), before);
}

TEST(LiveGdiObjects, AnObjectDeletedWhileSelectedCountsUntilTheDcLetsGo) {
    size_t before = Live();
    CreatedSet s = CreateOneOfEach();
    // The previous pen and brush are kept so they can be selected back later. Those of the font
    // and bitmap are not, so these two stay selected until the DC is deleted.
    HGDIOBJ oldPen = SelectObject(s.dc, s.pen);
    HGDIOBJ oldBrush = SelectObject(s.dc, s.brush);
    SelectObject(s.dc, s.font);
    SelectObject(s.dc, s.bitmap);
    for (HGDIOBJ object : {HGDIOBJ(s.pen), HGDIOBJ(s.brush), HGDIOBJ(s.font), HGDIOBJ(s.bitmap)})
        EXPECT_TRUE(DeleteObject(object));
    EXPECT_TRUE(DeleteObject(s.region));  // a clip region is copied, never held
    // Of the six only the region is gone; DeleteObject succeeded on the four selected objects, but
    // the DC still holds them.
    EXPECT_EQ(Live(), before + 5);
    SelectObject(s.dc, oldPen);
    SelectObject(s.dc, oldBrush);
    EXPECT_EQ(Live(), before + 3);  // pen and brush gone; font, bitmap and the DC remain
    EXPECT_TRUE(DeleteDC(s.dc));    // takes the font and bitmap with it
    EXPECT_EQ(Live(), before);
}

TEST(LiveGdiObjects, StockObjectsAndFailedCreationsAreNotCounted) {
    size_t before = Live();
    for (int index :
         {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_TRUE(DeleteObject(stock)) << index;  // ignored
    }
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(Live(), before + 1);  // the DC only, not the stock objects it starts with
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 4), nullptr);
    // One past PS_INSIDEFRAME is not a style CreatePen accepts.
    EXPECT_EQ(CreatePen(PS_INSIDEFRAME + 1, 1, 0), nullptr);
    // Makes the next CreateCompatibleDC fail, so it must come after the DC used above has been
    // created.
    CTestDriver::FailCompatibleDcCreation(1);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    EXPECT_EQ(Live(), before + 1);
    DeleteDC(dc);
    EXPECT_EQ(Live(), before);
}

TEST(LiveGdiObjects, WindowAndPaintDcsCountUntilReleased) {
    // A static initialiser runs once per process, so repeating the test does not register the
    // class twice, which would fail.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CorvGdiCountWindow";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND hwnd = CreateWindowExW(0, L"CorvGdiCountWindow", L"count", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Taken after the window exists, so that anything creating it adds is already in the baseline.
    size_t before = Live();
    HDC window = GetDC(hwnd);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(Live(), before + 2);
    EXPECT_EQ(ReleaseDC(hwnd, window), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(Live(), before);
    // Gives the window an area to repaint before BeginPaint; the paint DC then counts until
    // EndPaint.
    InvalidateRect(hwnd, nullptr, FALSE);
    PAINTSTRUCT paint{};
    ASSERT_NE(BeginPaint(hwnd, &paint), nullptr);
    EXPECT_EQ(Live(), before + 1);
    EndPaint(hwnd, &paint);
    EXPECT_EQ(Live(), before);
    DestroyWindow(hwnd);
}

// Objects made on one thread and deleted on another are counted once each way.
TEST(LiveGdiObjects, CountsObjectsOfEveryThread) {
    size_t before = Live();
    constexpr int kThreads = 4, kEach = 500;
    // Sized up front and never resized while threads run. Each thread touches only its own inner
    // vector, so no lock is needed.
    std::vector<std::vector<CreatedSet>> made(kThreads);
    std::vector<std::thread> makers;
    for (int t = 0; t < kThreads; ++t)
        makers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) made[t].push_back(CreateOneOfEach());
        });
    for (auto& m : makers) m.join();
    // 6 objects x 4 threads x 500 sets = 12000 more, read only after every maker has been joined.
    EXPECT_EQ(Live(), before + 6u * kThreads * kEach);
    std::vector<std::thread> deleters;
    for (int t = 0; t < kThreads; ++t)
        deleters.emplace_back([&, t] {
            for (const CreatedSet& s : made[t]) {
                // With the bitmap selected, its DeleteObject takes effect only at DeleteDC, so the
                // delayed path is also run from several threads at once.
                SelectObject(s.dc, s.bitmap);
                for (HGDIOBJ o : {HGDIOBJ(s.pen), HGDIOBJ(s.brush), HGDIOBJ(s.font), HGDIOBJ(s.bitmap),
                                  HGDIOBJ(s.region)})
                    DeleteObject(o);
                DeleteDC(s.dc);
            }
        });
    for (auto& d : deleters) d.join();
    EXPECT_EQ(Live(), before);
}

}  // namespace
