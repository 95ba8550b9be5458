/*
 * Tests the test driver itself: its snapshot of the window list, its taking of capture and focus
 * from a window, and its injected GDI failures. The snapshot test arranges windows through the
 * ordinary API and compares the driver's records with that arrangement. The others act through the
 * driver and look at the outcome in the message log or in API results. After a simulated key
 * press, WaitIdle has to come before the log is read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;
using Corv::Platform::CWindowInfo;

namespace {

class Driver : public WindowTest {
protected:
    // Returns a pointer into the caller's list, or null if the window isn't in it. The list must
    // outlive the pointer and stay unmodified, so don't pass a temporary.
    const CWindowInfo* Find(const std::vector<CWindowInfo>& list, HWND hwnd) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const CWindowInfo& w) { return w.hwnd == hwnd; });
        return it == list.end() ? nullptr : &*it;
    }
};

TEST_F(Driver, TheWindowListShowsWhatTheWindowManagerKnows) {
    HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    SetWindowTextW(main, L"Main");
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, main);
    HWND owned = Make(WS_POPUP, 0, 0, 30, 30, main, WS_EX_LAYERED);
    SetLayeredWindowAttributes(owned, RGB(0, 0, 0), 200, LWA_ALPHA | LWA_COLORKEY);
    HMENU bar = CreateMenu();
    InsertMenuW(bar, 0, MF_BYCOMMAND, 1, L"File");
    SetMenu(main, bar);
    HMENU sys = GetSystemMenu(main, FALSE);
    // The focus goes to the child, so that the active window and the focus window differ and their
    // flags can be told apart.
    SetFocus(child);
    SetCapture(child);

    // Taken once the whole arrangement stands. The three pointers below point into this vector.
    auto list = CTestDriver::ListWindows();
    const CWindowInfo* m = Find(list, main);
    const CWindowInfo* c = Find(list, child);
    const CWindowInfo* o = Find(list, owned);
    ASSERT_TRUE(m && c && o);
    EXPECT_EQ(m->className, L"CorvTestRecorder");
    EXPECT_EQ(m->title, L"Main");
    EXPECT_EQ(m->style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(m->window.left, 100);
    EXPECT_EQ(m->window.bottom, 300);
    // Window top 100, sizing border 8, caption 23 and menu bar 20 put the client area at 151.
    EXPECT_EQ(m->client.top, 100 + 8 + 23 + 20);
    EXPECT_TRUE(m->visible && m->enabled && m->active && m->foreground);
    EXPECT_EQ(m->menu, bar);
    EXPECT_EQ(m->systemMenu, sys);
    EXPECT_EQ(m->depth, 0);
    EXPECT_EQ(m->threadId, GetCurrentThreadId());
    EXPECT_EQ(c->parent, main);
    EXPECT_EQ(c->depth, 1);
    // The child was placed at x 10 in the client area of its parent, while the list gives screen
    // coordinates.
    EXPECT_EQ(c->window.left, m->client.left + 10);
    EXPECT_TRUE(c->focus && c->capture);
    EXPECT_FALSE(m->focus || m->capture);
    // Both pointers are into the same vector, so their difference is a distance in list entries.
    EXPECT_EQ(c - m, 1);  // children follow their parent
    EXPECT_EQ(o->owner, main);
    EXPECT_FALSE(o->visible);
    // A smaller zOrder means nearer to the top.
    EXPECT_LT(o->zOrder, m->zOrder);  // owned windows stay above their owner
    EXPECT_TRUE(o->layeredAttributes);
    EXPECT_EQ(o->layeredAlpha, 200);
    EXPECT_EQ(o->layeredFlags, LWA_ALPHA | LWA_COLORKEY);
    EXPECT_FALSE(o->layeredPicture);
}

TEST_F(Driver, StealingTheCaptureTellsTheLoserWhoTookIt) {
    HWND hwnd = Make();
    SetCapture(hwnd);
    CTestDriver::StealCapture();
    auto changed = Log().Of(hwnd, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    // WM_CAPTURECHANGED carries the window that gains the capture in lParam.
    HWND thief = reinterpret_cast<HWND>(changed[0].lParam);
    EXPECT_NE(thief, nullptr);
    EXPECT_NE(thief, hwnd);
    EXPECT_TRUE(IsWindow(thief));
    // GetCapture reports only windows of the calling thread, so null here doesn't mean that nobody
    // holds the capture.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Driver, StealingTheFocusDeactivatesTheWindowAndKeysGoElsewhere) {
    HWND hwnd = Make();
    HWND edit = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, hwnd);
    SetForegroundWindow(hwnd);
    SetFocus(edit);
    // Drops the activation and focus messages of the setup, so the counts below belong to the
    // theft alone.
    Log().Clear();
    CTestDriver::StealFocus();
    EXPECT_NE(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetFocus(), nullptr);
    auto activations = Log().Of(hwnd, WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(Log().Of(edit, WM_KILLFOCUS).size(), 1u);
    CTestDriver::PressKey('A');
    CTestDriver::WaitIdle();
    // A null handle searches the log for every window, so the key must not have reached the parent
    // either.
    EXPECT_TRUE(Log().Messages(nullptr, {WM_KEYDOWN}).empty());
    // Coming back to the window brings the keys back.
    SetForegroundWindow(hwnd);
    SetFocus(edit);
    CTestDriver::PressKey('A');
    CTestDriver::WaitIdle();
    EXPECT_EQ(Log().Messages(edit, {WM_KEYDOWN}).size(), 1u);
}

TEST_F(Driver, InjectedGdiFailuresHitTheNextCreationsOnly) {
    CTestDriver::FailCompatibleDcCreation(1);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // Two failures are armed, so the third attempt is the first to give a bitmap. The DC had to be
    // made beforehand, after its own injected failure was used up.
    CTestDriver::FailCompatibleBitmapCreation(2);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 10, 10), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 10, 10), nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
