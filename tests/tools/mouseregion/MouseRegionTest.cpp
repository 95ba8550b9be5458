// Mouse regions on a real window, moved by injected mouse input: hits, highlights, presses,
// promotion, drags with their limits, drawing and the window's own mouse flags.
#include "tools/MouseRegion.h"

#include <gtest/gtest.h>

#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "options/KeywordConstructors.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

constexpr int kWidth = 300, kHeight = 200;

class MouseRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCorvane::Create();
        window = NewWindow(GetEngineGlobals().host.load(), 80, 80, kWidth, kHeight, "regions", kwNone);
        ASSERT_TRUE(window->isValid());
        window->Show(true);
        window->SetAutoUpdate(0);
        CTestDriver::WaitIdle();
        hwnd = window->GetWindowHandle();
        SetWorkingDefaultStyle(MouseRegionStyle::BuiltIn());
    }
    void TearDown() override {
        CTestDriver::MouseUp();
        window->CloseWindow();
        CTestDriver::WaitIdle();
        SetWorkingDefaultStyle(MouseRegionStyle::BuiltIn());
    }

    CMouseRegion& Region(const ckw& options = kwNone) {
        CMouseRegion* region = GetMouseRegion(*window, options);
        EXPECT_NE(region, nullptr);
        return *region;
    }
    // The user's mouse, then the region's step (as GetEvent would run it).
    void MoveTo(int x, int y) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        Step();
    }
    void Press(int x, int y) {
        CTestDriver::MoveMouseTo(hwnd, x, y);
        CTestDriver::MouseDown();
        Step();
    }
    void Release() {
        CTestDriver::MouseUp();
        Step();
    }
    void Step() {
        CTestDriver::WaitIdle();
        FindMouseRegion(*window)->Update();
    }
    CfPointf PositionOf(int32_t index) { return Region().Entry(index)->position; }

    CWindow* window = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(MouseRegionTest, EntriesKeepTheirGeometryUpToTheCap) {
    CMouseRegion& region = Region();
    EXPECT_EQ(FindMouseRegion(*window), &region);
    EXPECT_EQ(GetMouseRegion(*window), &region);  // one region per window
    ASSERT_EQ(region.AddPoint(100, 100, 10, 10), 0);
    MouseRegionEntry point = *region.Entry(0);
    EXPECT_TRUE(point.centred);
    EXPECT_EQ(point.position.x, 90);
    EXPECT_EQ(point.position.y, 90);
    EXPECT_EQ(point.width, 20);
    EXPECT_EQ(point.height, 20);
    ASSERT_TRUE(region.SetPos(0, 50, 50));
    EXPECT_EQ(PositionOf(0).x, 40);  // its centre is at (50, 50)
    EXPECT_EQ(PositionOf(0).y, 40);
    ASSERT_EQ(region.AddRegion(5, 6, 30, 40, kw::ID(77)), 1);
    ASSERT_TRUE(region.SetPos(1, 8, 9));
    EXPECT_EQ(PositionOf(1).x, 8);  // a rectangle's top-left
    EXPECT_EQ(region.GetUserValue(1), 77);
    EXPECT_EQ(region.FindUserValue(77), 1);
    EXPECT_EQ(region.GetUserValue(5), -1);
    EXPECT_FALSE(region.SetPos(2, 0, 0));
    EXPECT_FALSE(region.SetEntryOptions(-1, "red"));

    for (int i = 2; i < CMouseRegion::kMaxEntries; ++i) ASSERT_EQ(region.AddRegion(i, 0, 1, 1), i);
    EXPECT_EQ(region.AddRegion(0, 0, 1, 1), -1);
    EXPECT_EQ(region.AddPoint(0, 0, 1, 1), -1);
    EXPECT_EQ(region.Count(), CMouseRegion::kMaxEntries);
    ASSERT_TRUE(region.ResetPoints());
    EXPECT_EQ(region.Count(), 0);
    EXPECT_EQ(region.AddRegion(0, 0, 1, 1), 0);
}

// Two overlapping entries: the later wins the hit test until the earlier one is pressed, which
// brings it to the front (unless promotion is off for the region or the entry).
TEST_F(MouseRegionTest, PressBringsAnEntryToTheFront) {
    struct Case {
        const char* name;
        bool regionPromotes;
        bool entryStaysBack;
        int32_t frontAfterPress;
    } cases[] = {
        {"promotes", true, false, 0},
        {"region does not promote", false, false, 1},
        {"entry does not promote", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ckw promote;
        ckw::Init(promote, static_cast<int>(kwId::Keyword28),
                  [&](ckw& node) { node.Store(c.regionPromotes); });
        CMouseRegion& region = Region(promote);
        region.ResetPoints();
        region.AddRegion(10, 10, 60, 60, kw::DontPromote(c.entryStaysBack));
        region.AddRegion(40, 40, 60, 60);
        MoveTo(50, 50);
        EXPECT_EQ(region.Highlight(), 1);
        Press(20, 20);  // only the first entry is here
        Release();
        MoveTo(50, 50);
        EXPECT_EQ(region.Highlight(), c.frontAfterPress);
        // The walk visits each entry once, back to front: the front one last.
        int32_t index = -1, visited = 0, last = -1;
        while (region.GetDisplayIndex(index)) last = index, ++visited;
        EXPECT_EQ(visited, 2);
        EXPECT_EQ(last, c.frontAfterPress);
        MoveTo(250, 150);
    }
}

TEST_F(MouseRegionTest, PressSelectsReleaseEndsTheDragAndLastSelectionStays) {
    CMouseRegion& region = Region();
    region.AddRegion(20, 20, 50, 50);
    MoveTo(30, 30);
    EXPECT_EQ(region.HighlightChanged().value_or(-2), 0);
    EXPECT_FALSE(region.HighlightChanged().has_value());  // read and cleared
    Press(30, 30);
    EXPECT_EQ(region.Selection(), 0);
    EXPECT_EQ(region.LastSelection(), 0);
    EXPECT_EQ(region.Highlight(), -1);
    EXPECT_EQ(region.SelectionChanged(true).value_or(-2), 0);
    EXPECT_TRUE(region.SelectionChanged().has_value());
    EXPECT_TRUE(region.MouseDragEvent().valid);
    EXPECT_TRUE(region.EventReady());
    Release();
    EXPECT_TRUE(region.MouseDragEnded(true).valid);
    EXPECT_TRUE(region.MouseDragEnded().valid);
    EXPECT_FALSE(region.MouseDragEnded().valid);
    EXPECT_EQ(region.Selection(), -1);
    EXPECT_EQ(region.LastSelection(), 0);
    region.ResetSelected();
    EXPECT_EQ(region.LastSelection(), -1);

    MoveTo(30, 30);
    EXPECT_EQ(region.Highlight(), 0);
    MoveTo(200, 150);  // outside every entry
    EXPECT_EQ(region.Highlight(), -1);
    EXPECT_EQ(region.Selection(), -1);
    EXPECT_TRUE(region.HighlightChanged().has_value());
}

// A point entry of 20 x 20 kept in the box (0, 0, 100, 100): its centre stops at 0 and at 99, and
// the drag queries report centres.
TEST_F(MouseRegionTest, DragOfAPointStaysInsideItsBoundBox) {
    CMouseRegion& region = Region();
    region.AddPoint(50, 50, 10, 10, kw::BoundBox({0, 0, 100, 100}));
    Press(50, 50);
    MoveTo(20, 50);
    MouseDragInfo drag = region.MouseDragEvent();
    ASSERT_TRUE(drag.valid);
    EXPECT_EQ(drag.points[0].x, 20);          // the centre follows the mouse
    EXPECT_EQ(drag.points[3].x, 60);          // the press (50, 50), moved by half the size as every point
    CTestDriver::MoveMouseTo(hwnd, -60, 50);  // captured: the window still hears the mouse
    Step();
    drag = region.MouseDragEvent();
    EXPECT_EQ(drag.points[0].x, 0);
    EXPECT_EQ(drag.points[1].x, -60);  // where the step would have put it
    EXPECT_TRUE(region.Entry(0)->clamped);
    MoveTo(180, 130);
    drag = region.MouseDragEvent();
    EXPECT_EQ(drag.points[0].x, 99);
    EXPECT_EQ(drag.points[0].y, 99);
    Release();
    EXPECT_EQ(PositionOf(0).x, 89);  // the clamped place is kept
    EXPECT_EQ(PositionOf(0).y, 89);

    // Bound to the window instead: kept inside the client area.
    region.ResetPoints();
    region.AddRegion(10, 10, 40, 40, kw::BindToWindow(true));
    Press(20, 20);
    CTestDriver::MoveMouseTo(hwnd, kWidth + 100, 20);
    Step();
    Release();
    EXPECT_EQ(PositionOf(0).x, kWidth - 40 - 1);
}

TEST_F(MouseRegionTest, EntryOutsideTheWindowIsDrawnAndHitAtItsEdge) {
    CMouseRegion& region = Region();
    region.AddRegion(10, 10, 40, 40);
    region.SetPos(0, kWidth + 50, 10);
    ASSERT_TRUE(region.Draw());
    const MouseRegionEntry drawn = *region.Entry(0);
    EXPECT_TRUE(drawn.drawnClipped);
    EXPECT_EQ(drawn.drawnPosition.x, kWidth - 5);
    MoveTo(kWidth - 3, 20);
    EXPECT_EQ(region.Highlight(), 0);
    Press(kWidth - 3, 20);
    EXPECT_EQ(PositionOf(0).x, kWidth - 5);  // the press takes it where it was drawn
    Release();
}

TEST_F(MouseRegionTest, RegionTakesTheClicksItHandlesUnlessTold) {
    CMouseRegion& region = Region();
    region.AddRegion(20, 20, 50, 50);
    window->MouseClicked(0);
    Press(30, 30);
    Release();
    EXPECT_FALSE(window->MouseClicked(0));
    region.KillPassedEvents(false);
    MoveTo(35, 35);
    Press(35, 35);
    Release();
    EXPECT_TRUE(window->MouseClicked(0));
}

TEST_F(MouseRegionTest, DrawsEachStateInItsStyle) {
    CMouseRegion& region = Region(kw::AutoDraw("circle;color=red,lime;pencolor=white;pensize=2"));
    window->Cls(RgbColor{0, 0, 0});
    region.AddPoint(100, 100, 40, 40);
    region.AddRegion(200, 20, 40, 40, kw::AutoDraw("rectangle;color=blue"));
    region.Draw();
    window->Update(0);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 100, 100), RGB(255, 0, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 63, 63), RGB(0, 0, 0));  // outside the circle
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 143, 100), RGB(0, 0, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 140, 100), RGB(255, 255, 255));  // the 2-pixel outline
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 210, 30), RGB(0, 0, 255));       // inside the square
    MoveTo(100, 100);
    window->Cls(RgbColor{0, 0, 0});
    region.Draw();
    window->Update(0);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 100, 100), RGB(0, 255, 0));  // highlighted
    region.SetEntryOptions(0, "hide");
    window->Cls(RgbColor{0, 0, 0});
    region.Draw();
    window->Update(0);
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 100, 100), RGB(0, 0, 0));
    EXPECT_EQ(region.Highlight(), 0);  // hidden, still hit
}

TEST_F(MouseRegionTest, ResetDuringADragEndsIt) {
    CMouseRegion& region = Region();
    region.AddRegion(20, 20, 50, 50);
    Press(30, 30);
    region.ResetPoints();
    MoveTo(60, 60);
    EXPECT_FALSE(region.MouseDragEvent().valid);
    EXPECT_EQ(region.Selection(), -1);
    Release();
    EXPECT_EQ(region.AddRegion(0, 0, 10, 10), 0);
}

}  // namespace
