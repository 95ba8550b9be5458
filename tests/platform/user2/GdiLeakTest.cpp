// Windows leave no GDI objects behind: making, showing, painting and destroying many of them ends
// with the process's count of live GDI objects where it started.
#include <gtest/gtest.h>

#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// Counts the WM_PAINT messages PaintingProc has handled, over all windows of the class together.
int g_paints = 0;

LRESULT PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(200, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 20, 20);
        // The old pen goes back first: a pen still selected into a device context is in use, and
        // deleting it there could leave it alive and counted.
        SelectObject(dc, old);
        DeleteObject(pen);
        TextOutW(dc, 2, 2, L"leak", 4);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR PaintingClass() {
    // The static's initialiser runs once, so later calls skip RegisterClassW, which fails for a
    // name already registered.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PaintingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"CorvLeakPainting";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"CorvLeakPainting";
}

TEST(GdiLeaks, TwoThousandWindowsMadePaintedAndDestroyedLeaveNoGdiObjects) {
    // Registering before the baseline is taken keeps whatever the class itself holds out of the
    // difference.
    PaintingClass();
    ASSERT_TRUE(CTestDriver::WaitIdle());
    const size_t before = CTestDriver::LiveGdiObjects();
    g_paints = 0;
    for (int batch = 0; batch < 20; ++batch) {
        std::vector<HWND> windows;
        for (int i = 0; i < 100; ++i) {
            HWND top = CreateWindowExW(0, PaintingClass(), L"leak", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10 + i,
                                       10, 120, 80, nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(top, nullptr);
            HWND child = CreateWindowExW(0, PaintingClass(), L"", WS_CHILD | WS_VISIBLE, 5, 5, 40, 30, top,
                                         nullptr, nullptr, nullptr);
            ASSERT_NE(child, nullptr);
            HMENU bar = CreateMenu();
            AppendMenuW(bar, MF_STRING, 1, L"&File");
            SetMenu(top, bar);
            HDC dc = GetDC(top);
            ReleaseDC(top, dc);
            windows.push_back(top);
        }
        // Painting has to happen before the windows go; destroyed earlier, they would leave
        // g_paints short of its target.
        ASSERT_TRUE(CTestDriver::WaitIdle());
        // Destroying a top-level window takes its child and its menu bar along, so neither is
        // destroyed here.
        for (HWND hwnd : windows) DestroyWindow(hwnd);
        ASSERT_TRUE(CTestDriver::WaitIdle());
    }
    // 20 batches of 100 top-level windows with one child each make 4000 windows.
    EXPECT_GE(g_paints, 4000);  // every window and child painted at least once
    EXPECT_EQ(CTestDriver::LiveGdiObjects(), before);
}

}  // namespace
