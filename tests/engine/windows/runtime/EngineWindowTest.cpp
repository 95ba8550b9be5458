// Engine windows: the drawing position, lines and gradients in the back buffer, immediate updates,
// showing, and the sizing frame.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <thread>

#include "engine/EngineTestSupport.h"
#include "engine/windows/EngineWindows.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

struct DrawWindow {
    int32_t number;
    HWND hwnd;
    CEngineWindow* w;
    DrawWindow() : number(NewWindow("noautoupdate", 120, 90)), hwnd(HandleOf(number)), w(WindowOf(number)) {
        CTestDriver::WaitIdle();  // the first paint is done before anything is drawn
    }
    ~DrawWindow() { DestroyEngineWindow(number); }
    POINT GdiPosition() const {
        POINT p{};
        GetCurrentPositionEx(w->Surface().MemoryDc(), &p);
        return p;
    }
};

}  // namespace

TEST(EngineWindow, MovesKeepTheirPositionRules) {
    DrawWindow d;
    d.w->MoveTo(7, 9, -1);
    EXPECT_EQ(d.GdiPosition().x, 7);
    d.w->MoveTo(INT_MIN, 5, 255);  // the pen colour changes, the position does not
    EXPECT_EQ(d.w->Surface().PenColor(), 255u);
    EXPECT_EQ(d.w->Surface().PosX(), 7);
    EXPECT_EQ(d.GdiPosition().y, 9);

    d.w->MoveToF(10.75f, 3.5f, -1);
    EXPECT_EQ(d.GdiPosition().x, 10);
    EXPECT_EQ(d.GdiPosition().y, 3);
    EXPECT_FLOAT_EQ(d.w->Surface().PosXf(), 10.75f);
    EXPECT_FLOAT_EQ(d.w->Surface().PosYf(), 3.5f);
    // Outside the int32 range, or no number: the pen is there, the int and DC positions stay.
    d.w->MoveToF(1e20, 2.0, -1);
    EXPECT_EQ(d.GdiPosition().x, 10);
    EXPECT_EQ(d.w->Surface().PosX(), 10);
    EXPECT_EQ(d.w->Surface().PosXd(), 1e20);
    EXPECT_FALSE(d.w->Surface().PosWhole());
    d.w->MoveToF(std::nan(""), 2.0, -1);
    EXPECT_TRUE(std::isnan(d.w->Surface().PosXd()));
    EXPECT_FALSE(d.w->Surface().PosWhole());
    d.w->MoveToF(-2147483648.0, 2.0, -1);  // the int form's "no move"
    EXPECT_TRUE(std::isnan(d.w->Surface().PosXd()));
    d.w->MoveToF(12.5, 4.0, -1);
    EXPECT_TRUE(d.w->Surface().PosWhole());
    EXPECT_EQ(d.w->Surface().PosX(), 12);
}

// A move of the pen reaches the DC it was made on: a later line starts there, and a switch of
// the current DC carries it to the DC that was current, not to the new one.
TEST(EngineWindow, AMoveReachesTheDcItWasMadeOnBeforeAnyLineOrSwitch) {
    DrawWindow d;
    CDrawingSurface& s = d.w->Surface();
    d.w->MoveTo(5, 6, 0x0000FF);
    ASSERT_TRUE(d.w->LineTo(40, 6, -1));
    EXPECT_EQ(GetPixel(s.MemoryDc(), 5, 6), 0x0000FFu);
    EXPECT_EQ(GetPixel(s.MemoryDc(), 39, 6), 0x0000FFu);
    EXPECT_EQ(d.GdiPosition().x, 40);

    POINT windowBefore{};
    GetCurrentPositionEx(s.WindowDc(), &windowBefore);
    d.w->MoveTo(11, 12, -1);
    s.UseWindowDc();
    POINT window{};
    GetCurrentPositionEx(s.WindowDc(), &window);
    s.UseMemoryDc();
    EXPECT_EQ(window.x, windowBefore.x);
    EXPECT_EQ(window.y, windowBefore.y);
    EXPECT_EQ(d.GdiPosition().x, 11);
    EXPECT_EQ(d.GdiPosition().y, 12);
}

TEST(EngineWindow, LinesAndGradientsDrawIntoTheBackBufferUntilAnUpdate) {
    DrawWindow d;
    d.w->MoveTo(10, 20, 0x0000FF);
    d.w->LineTo(60, 20, -1);  // pen colour: red
    d.w->DrawLine(30, 40, 30, 80, 0x00FF00);
    EXPECT_EQ(GetPixel(d.w->Surface().MemoryDc(), 35, 20), 0x0000FFu);
    EXPECT_EQ(GetPixel(d.w->Surface().MemoryDc(), 60, 20), 0x792814u);  // GDI leaves the last pixel out
    EXPECT_EQ(GetPixel(d.w->Surface().MemoryDc(), 30, 60), 0x00FF00u);
    EXPECT_TRUE(d.w->Updates().Drawn());

    CTestDriver::WaitIdle();
    EXPECT_NE(CTestDriver::WindowPixel(d.hwnd, 35, 20), 0x0000FFu);  // updates are off
    EXPECT_TRUE(d.w->Update(true, true));
    EXPECT_EQ(CTestDriver::WindowPixel(d.hwnd, 35, 20), 0x0000FFu);
    EXPECT_FALSE(d.w->Updates().Drawn());

    ASSERT_TRUE(d.w->FillVerticalGradient(0x000000, 0xFFFFFF, false));
    COLORREF top = GetPixel(d.w->Surface().MemoryDc(), 50, 0),
             bottom = GetPixel(d.w->Surface().MemoryDc(), 50, 89);
    EXPECT_LT(top & 0xFF, 8u);
    EXPECT_GT(bottom & 0xFF, 245u);
}

TEST(EngineWindow, ShowingAVisibleWindowAgainChangesNothing) {
    DrawWindow d;
    ShowWindow(d.hwnd, SW_SHOW);
    CTestDriver::WaitIdle();
    d.w->Updates().SetShowRequest(false);
    EXPECT_TRUE(CEngineWindow::ShowWindowZ(d.w, true));
    EXPECT_FALSE(d.w->Updates().ShowRequested());  // not shown again
    EXPECT_TRUE(CEngineWindow::ShowWindowZ(d.w, false));
    EXPECT_FALSE(IsWindowVisible(d.hwnd));
    EXPECT_FALSE(CEngineWindow::ShowWindowZ(nullptr, true));
}

TEST(EngineWindow, SizingFrameFollowsTheSwitch) {
    CEngineCore* engine = Engine();
    DrawWindow d;
    ASSERT_TRUE(engine->Windows().SetWindowResizable(d.number - 1, true));
    EXPECT_TRUE(GetWindowLongW(d.hwnd, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_TRUE(d.w->Size().UserResizable());
    ASSERT_TRUE(engine->Windows().SetWindowResizable(d.number - 1, false));
    EXPECT_FALSE(GetWindowLongW(d.hwnd, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_FALSE(d.w->Size().UserResizable());

    ControlRecord control{};
    control.type = kControlButton;
    int32_t controlId = engine->Windows().AddControlRecord(control, nullptr)->id;
    EXPECT_FALSE(engine->Windows().SetWindowResizable(controlId, true));  // a record without a window
    EXPECT_FALSE(engine->Windows().SetWindowResizable(-1, true));
    EXPECT_FALSE(engine->Windows().SetWindowResizable(1000000, true));
}

TEST(EngineWindow, MessageLockIsTakenOnceAndKeepsOtherThreadsOutUntilTheOuterGuardEnds) {
    DrawWindow d;
    std::atomic<bool> otherHolds{false};
    std::thread other;
    {
        CMessageLock outer(*d.w);
        EXPECT_TRUE(outer.Took());
        {
            CMessageLock nested(*d.w);  // the same thread: nothing taken, nothing released
            EXPECT_FALSE(nested.Took());
        }
        other = std::thread([&] {
            CMessageLock lock(*d.w);
            otherHolds = lock.Took();
        });
        Sleep(50);
        EXPECT_FALSE(otherHolds.load());  // the nested guard's end left the lock held
    }
    other.join();
    EXPECT_TRUE(otherHolds.load());
}
