// The Fast shapes on an engine window: GDI's pixel rules (right and bottom edges exclusive), the
// colours standing in for "none", and the pen width lent to the engine window for one call.
#include <gtest/gtest.h>

#include "draw/FastShapes.h"
#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

using Platform::CTestDriver;

// Red, green and blue are equal here, so the value reads the same as a COLORREF (0x00BBGGRR) and
// as RGB. The pixel helpers below treat it as paper: a shape drawn in white would go uncounted.
constexpr COLORREF kWhite = 0xFFFFFF;
const RgbColor kRed{255, 0, 0};
const RgbColor kBlue{0, 0, 255};
const RgbColor kNone{-1, -1, -1};

// Create runs before Current is read, so whichever fixture step asks first gets an engine.
CEngineCore* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

class FastShapes : public ::testing::Test {
protected:
    void SetUp() override {
        number = Engine()->Windows().CreateWindowFromOptions(0, 40, 40, 240, 180, "fast", "noautoupdate");
        ASSERT_GT(number, 0);
        // The window number is one above the record index, so window 1 is looked up as 0. The
        // check for a number above 0 keeps -1 from being asked for.
        CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        w = record->win.engineWindow;
        hwnd = record->handle;
        ASSERT_NE(w, nullptr);
        CTestDriver::WaitIdle();
        w->ClearClient(kWhite, -1);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, when the handle may still
        // be null.
        if (hwnd != nullptr)
            SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(hwnd));
        CTestDriver::WaitIdle();
    }
    // Reads the window's memory DC, so the answer does not depend on what is visible on the
    // screen. GetPixel gives CLR_INVALID outside the bitmap, which is not white and would count as
    // ink.
    COLORREF Back(int x, int y) const { return GetPixel(w->Surface().MemoryDc(), x, y); }
    // The inclusive box of the pixels that are not white.
    RECT InkBox() const {
        // Starts inside out so that the first inked pixel sets all four sides. Without ink it
        // stays that way, left greater than right.
        RECT box{INT32_MAX, INT32_MAX, -1, -1};
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 240; ++x) {
                if (Back(x, y) == kWhite) continue;
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
            }
        return box;
    }
    // Pixels along a row from x0 to x1 (inclusive) that are not white, or that have the colour.
    int InkAlongRow(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += Back(x, y) != kWhite;
        return n;
    }
    int ColourAlongRow(int y, int x0, int x1, COLORREF colour) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += Back(x, y) == colour;
        return n;
    }

    int32_t number = 0;
    CEngineWindow* w = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(FastShapes, CircleFillsTheBoxFromCentreMinusRadiusPlusOne) {
    ASSERT_TRUE(FastEllipseOutline(*w, 100, 100, 10, 10, kRed, 0));
    // Centre 100 and radius 10 give 100 - 10 + 1 = 91 for the first pixel and 100 + 10 = 110 for
    // the last: 20 pixels, twice the radius.
    const RECT box = InkBox();
    EXPECT_EQ(box.left, 91);
    EXPECT_EQ(box.top, 91);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.bottom, 110);
    EXPECT_EQ(Back(91, 100), RGB(255, 0, 0));
    EXPECT_EQ(Back(100, 100), kWhite) << "an outline: hollow";
}

TEST_F(FastShapes, PenWidthIsLentForTheCallOnly) {
    CEngineWindow::SetPenSize(w, 2);
    ASSERT_TRUE(FastEllipseOutline(*w, 60, 60, 30, 30, kBlue, 0));
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 2) << "width 0 uses and keeps the window's";
    // The row runs from the window's edge to the centre and so crosses the outline once; the count
    // is the pen width.
    EXPECT_EQ(InkAlongRow(60, 0, 60), 2);

    ASSERT_TRUE(FastEllipseOutline(*w, 160, 60, 30, 30, kBlue, 5));
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 2);
    EXPECT_EQ(InkAlongRow(60, 100, 160), 5);

    // A filled circle puts back a window width of 0 only when it was not 0.
    CEngineWindow::SetPenSize(w, 0);
    ASSERT_TRUE(FastEllipseFilled(*w, 60, 140, 20, 20, kRed, kBlue, 3));
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 3);
    // The filled circle has left 3 behind, so the width goes back to 0 to give the outline the
    // same start.
    CEngineWindow::SetPenSize(w, 0);
    ASSERT_TRUE(FastEllipseOutline(*w, 160, 140, 20, 20, kRed, 3));
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 1) << "an outline puts back at least 1";
}

TEST_F(FastShapes, NoColourFallsBackToTheFillAndTheWindowColour) {
    CEngineWindow::SetPenSize(w, 2);
    ASSERT_TRUE(FastEllipseFilled(*w, 60, 60, 25, 25, kBlue, kNone, 0));
    // The circle's leftmost pixel, 60 - 25 + 1 = 36, belongs to the outline.
    EXPECT_EQ(Back(36, 60), RGB(0, 0, 255)) << "no outline colour: outlined in the fill colour";
    EXPECT_EQ(Back(60, 60), RGB(0, 0, 255));
    ASSERT_TRUE(FastEllipseFilled(*w, 160, 60, 25, 25, RgbColor{300, 0, 0}, kRed, 0));
    EXPECT_EQ(Back(160, 60), w->Surface().PenColor()) << "an invalid fill is none: the window colour";
    EXPECT_EQ(Back(136, 60), RGB(255, 0, 0));

    w->Surface().SetPenColor(RGB(0, 128, 0));
    // The array behind std::data lives until the end of the full expression: long enough for this
    // call, but not for a pointer kept in a variable.
    ASSERT_TRUE(FastPolygon(*w, std::data({POINT{20, 120}, POINT{80, 120}, POINT{50, 170}}), 3, kNone, kNone,
                            0, true));
    EXPECT_EQ(Back(50, 135), RGB(0, 128, 0));
}

TEST_F(FastShapes, RectanglesKeepGdiEdgesAndTheirPenThreshold) {
    ASSERT_TRUE(FastRectangle(*w, number, 10, 10, 50, 30, kRed, kNone, 0, false));
    RECT box = InkBox();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    // The size counts pixels, edges included: 10 + 50 - 1 = 59 across and 10 + 30 - 1 = 39 down.
    EXPECT_EQ(box.right, 59);
    EXPECT_EQ(box.bottom, 39);
    EXPECT_EQ(Back(30, 25), kWhite);

    // Width 1 is below the rectangle's threshold: the window's width (3) draws.
    CEngineWindow::SetPenSize(w, 3);
    ASSERT_TRUE(FastRectangle(*w, number, 100, 10, 60, 40, kBlue, kRed, 1, true));
    // The scan crosses the left edge at x = 100 and stops well before the right one, so the red
    // pixels counted are the pen width: 3, not 1.
    EXPECT_EQ(ColourAlongRow(30, 94, 110, RGB(255, 0, 0)), 3);
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 3);
    EXPECT_EQ(Back(130, 30), RGB(0, 0, 255));
    // A triangle's threshold is 1: width 1 applies for the call.
    ASSERT_TRUE(FastPolygon(*w, std::data({POINT{20, 100}, POINT{120, 100}, POINT{70, 170}}), 3, kBlue, kRed,
                            1, true));
    // The top edge lies on y = 100, and x from 60 to 80 inclusive is 21 pixels. At the window's
    // width of 3 the row below would be red too.
    EXPECT_EQ(ColourAlongRow(100, 60, 80, RGB(255, 0, 0)), 21) << "one row of outline";
    EXPECT_EQ(ColourAlongRow(101, 60, 80, RGB(255, 0, 0)), 0);
    EXPECT_EQ(Back(70, 102), RGB(0, 0, 255));
    EXPECT_EQ(CEngineWindow::GetPenSize(w), 3);

    // The outline rectangle takes a colour outside 0..255 as none: the window colour.
    ASSERT_TRUE(FastRectangle(*w, number, 170, 110, 40, 40, RgbColor{0, 512, 0}, kNone, 0, false));
    EXPECT_EQ(Back(170, 130), w->Surface().PenColor());
}

TEST_F(FastShapes, HugeAndNegativeGeometryIsAnsweredWithoutHarm) {
    // Centre plus radius does not fit in 32 bits here, and the call must still return true.
    EXPECT_TRUE(FastEllipseOutline(*w, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, kRed, 0));
    EXPECT_TRUE(FastEllipseFilled(*w, 100, 100, -20, -20, kRed, kBlue, 2));
    EXPECT_TRUE(FastRectangle(*w, number, -1000000, -1000000, 3000000, 3000000, kRed, kBlue, 4, true));
    EXPECT_FALSE(FastPolygon(*w, nullptr, 3, kRed, kBlue, 1, true));
    // An ordinary circle after the extreme calls shows that the window can still be drawn on.
    EXPECT_TRUE(FastEllipseOutline(*w, 100, 100, 10, 10, kRed, 0));
}

}  // namespace
}  // namespace Corv
