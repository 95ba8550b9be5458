// The colour wheel on a real window, driven by injected mouse input: what a new wheel shows, the
// colour set by the program and when it stops standing, clicks and drags on the ring and in the
// triangle, the notification to the parent, and what the wheel keeps of its pictures while its
// window is closed.
#include "tools/colour/ColorWheel.h"

#include <cmath>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "ColourTestSupport.h"
#include "core/ColorSpaces.h"

namespace Corv::ColourTests {
namespace {

class ColorWheelTest : public ParentWindowTest {
protected:
    void SetUp() override {
        ParentWindowTest::SetUp();
        ASSERT_TRUE(geometry.Load());
        wheel = new CColorWheelWidget(parent, 40, 30);  // freed with its window
        ASSERT_TRUE(wheel->IsCreated());
        CTestDriver::WaitIdle();
        hwnd = wheel->GetWindowHandle();
        cx = int(geometry.Centre().x), cy = int(geometry.Centre().y), r = int(geometry.Radius());
    }

    // The colour the wheel reads from where its triangle marker was last drawn, for a hue.
    RgbColor ReadingAt(WheelPoint drawn, double hueAngle) const {
        double s = 0, l = 0;
        geometry.ReadMarker(drawn, s, l);
        RgbColor c;
        HslToRgb(hueAngle / (2 * M_PI), s, l, c.r, c.g, c.b);
        return c;
    }
    bool Bright(const RgbColor& c) const { return c.r > 180 && c.g > 180 && c.b > 180; }
    // What the wheel's window shows.
    std::vector<uint32_t> Shown() const {
        Platform::CPixelImage image;
        EXPECT_TRUE(CTestDriver::ReadWindow(hwnd, &image));
        EXPECT_EQ(image.width, geometry.Width());
        return image.pixels;
    }

    ColorWheelGeometry geometry;
    CColorWheelWidget* wheel = nullptr;
    HWND hwnd = nullptr;
    int cx = 0, cy = 0, r = 0;
};

TEST_F(ColorWheelTest, NewWheelShowsRedWithItsMarkersAtThreeOClockAndTheApex) {
    EXPECT_EQ(wheel->GetRGBValue(), (RgbColor{255, 0, 0}));
    EXPECT_FALSE(wheel->ValueChanged());
    EXPECT_EQ(wheel->HueAngle(), 0);
    EXPECT_EQ(wheel->DrawnMarker().x, geometry.CornerC().x);
    EXPECT_EQ(wheel->DrawnMarker().y, geometry.CornerC().y);
    EXPECT_EQ(PackedLow(wheel->GetSize()), geometry.Width());

    // The ring marker's white line crosses the red ring at 3 o'clock, not at 9 o'clock.
    EXPECT_TRUE(Bright(Pixel(hwnd, cx + r, cy - 7)));
    EXPECT_FALSE(Bright(Pixel(hwnd, cx - r, cy - 7)));
    const RgbColor ring = Pixel(hwnd, cx - r, cy);  // hue 0.5: cyan
    EXPECT_LT(ring.r, 30);
    EXPECT_GT(ring.g, 220);
    EXPECT_GT(ring.b, 220);
    // Outside the ring the parent's background shows through.
    EXPECT_EQ(Pixel(hwnd, 2, 2), kParentBackground);
}

TEST_F(ColorWheelTest, ProgramColourIsClampedAndStandsUntilTheMouseComesOver) {
    RgbColor colour{300, -5, 128};
    EXPECT_TRUE(wheel->SetRGBValue(colour));
    EXPECT_EQ(colour, (RgbColor{255, 0, 128}));
    CTestDriver::WaitIdle();
    EXPECT_EQ(wheel->GetRGBValue(), (RgbColor{255, 0, 128}));
    EXPECT_FALSE(wheel->ValueChanged(true));

    MoveTo(hwnd, cx, cy);  // over the triangle, no button
    EXPECT_EQ(wheel->HoverMode(), CColorWheelWidget::kTriangle);
    EXPECT_EQ(wheel->GetRGBValue(), ReadingAt(wheel->DrawnMarker(), wheel->HueAngle()));
}

TEST_F(ColorWheelTest, ClickOnTheRingPicksTheHueUnderTheMouse) {
    Press(hwnd, cx, cy + r);  // 6 o'clock: hue 0.25
    Release();
    EXPECT_NEAR(wheel->HueAngle(), M_PI / 2, 0.02);
    const RgbColor picked = wheel->GetRGBValue();
    EXPECT_NEAR(picked.r, 127, 3);
    EXPECT_EQ(picked.g, 255);
    EXPECT_EQ(picked.b, 0);
    EXPECT_TRUE(wheel->ValueChanged());
    EXPECT_FALSE(wheel->ValueChanged());
    EXPECT_GE(counter.count.load(), 1);
    EXPECT_EQ(counter.lastSender.load(), wheel);
    // The ring marker moved to 6 o'clock.
    EXPECT_TRUE(Bright(Pixel(hwnd, cx + 7, cy + r)));
    EXPECT_EQ(wheel->DragMode(), CColorWheelWidget::kNone);
}

TEST_F(ColorWheelTest, RingDragKeepsTurningTheHueOutsideTheBandAndTheWidget) {
    Press(hwnd, cx + r, cy);
    EXPECT_EQ(wheel->DragMode(), CColorWheelWidget::kRing);
    MoveTo(hwnd, cx - 30, cy);  // inside the triangle: still the hue
    EXPECT_NEAR(wheel->HueAngle(), M_PI, 0.02);
    MoveTo(hwnd, cx, geometry.Height() + 60);  // below the widget
    EXPECT_NEAR(wheel->HueAngle(), M_PI / 2, 0.02);
    Release();
    EXPECT_EQ(wheel->DragMode(), CColorWheelWidget::kNone);
    MoveTo(hwnd, cx + r, cy);  // no button: hovering does not turn it
    EXPECT_NEAR(wheel->HueAngle(), M_PI / 2, 0.02);
    EXPECT_EQ(wheel->HoverMode(), CColorWheelWidget::kRing);
}

TEST_F(ColorWheelTest, TriangleDragOutsideIsDrawnOnTheFacingEdgeAndReadFromThere) {
    const POINT start{cx, cy};
    Press(hwnd, start.x, start.y);
    EXPECT_EQ(wheel->DragMode(), CColorWheelWidget::kTriangle);
    const RgbColor atStart = ReadingAt({double(start.x), double(start.y)}, 0);

    MoveTo(hwnd, cx + 70, cy - 20);  // right of the triangle, on the ring band
    // The reading of a move comes from the marker as last drawn: still the press point.
    EXPECT_EQ(wheel->GetRGBValue(), atStart);
    const WheelPoint drawn = wheel->DrawnMarker();
    const WheelPoint c = geometry.CornerC(), b = geometry.CornerB();
    const double cross = (b.x - c.x) * (drawn.y - c.y) - (b.y - c.y) * (drawn.x - c.x);
    EXPECT_NEAR(cross / std::hypot(b.x - c.x, b.y - c.y), 0, 1e-6);
    EXPECT_EQ(wheel->HueAngle(), 0);  // a triangle drag leaves the hue alone

    Release();
    EXPECT_EQ(wheel->GetRGBValue(), ReadingAt(drawn, 0));
    EXPECT_TRUE(wheel->ValueChanged());
}

// The parent closed by its close box, hidden to be shown again, or by the program for good.
struct Closing {
    const char* name;
    std::function<void(CWindow&)> close;
};

const Closing kClosings[] = {
    {"close box",
     [](CWindow& parent) {
         parent.SetAutoHide(true);
         SendMessageW(parent.GetWindowHandle(), WM_CLOSE, 0, 0);
     }},
    {"program", [](CWindow& parent) { parent.CloseWindow(); }},
};

TEST(ColorWheelOfAClosedWindow, KeepsNoPicturesAndCallsMadeWhileClosedMakeNone) {
    for (const Closing& closing : kClosings) {
        SCOPED_TRACE(closing.name);
        CCorvane::Create();
        CWindow* parent = NewWindow(GetEngineGlobals().host.load(), 60, 60, 400, 300, "closing");
        ASSERT_TRUE(parent->isValid());
        parent->Show(true);
        auto* wheel = new CColorWheelWidget(parent, 10, 10);  // freed with its window
        ASSERT_TRUE(wheel->IsCreated());
        CTestDriver::WaitIdle();
        EXPECT_TRUE(wheel->HoldsPictures());

        closing.close(*parent);
        CTestDriver::WaitIdle();
        EXPECT_FALSE(wheel->HoldsPictures());
        RgbColor colour{0, 128, 255};
        wheel->SetRGBValue(colour);
        wheel->UpdateBg(true);
        wheel->SetLocation(20, 20);
        CTestDriver::WaitIdle();
        EXPECT_FALSE(wheel->HoldsPictures());
        parent->CloseWindow();
        CTestDriver::WaitIdle();
    }
}

TEST_F(ColorWheelTest, ShownAgainItLooksAsBeforeAndItsMarkersStillDrag) {
    RgbColor colour{0, 128, 255};
    wheel->SetRGBValue(colour);
    CTestDriver::WaitIdle();
    const std::vector<uint32_t> before = Shown();
    kClosings[0].close(*parent);
    CTestDriver::WaitIdle();
    parent->Show(true);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(wheel->HoldsPictures());
    EXPECT_TRUE(Shown() == before) << "the wheel is not shown as it was";

    Press(hwnd, cx + r, cy);  // the ring, dragged to 6 o'clock
    MoveTo(hwnd, cx, cy + r);
    Release();
    EXPECT_NEAR(wheel->HueAngle(), M_PI / 2, 0.02);
    EXPECT_TRUE(Bright(Pixel(hwnd, cx + 7, cy + r)));
    Press(hwnd, cx, cy);  // the triangle marker, dragged within the triangle
    MoveTo(hwnd, cx + 4, cy + 12);
    Release();
    EXPECT_EQ(wheel->DrawnMarker().x, cx + 4);
    EXPECT_EQ(wheel->DrawnMarker().y, cy + 12);
    EXPECT_TRUE(wheel->ValueChanged());
    EXPECT_TRUE(Shown() != before);
}

// The program sets colours and captures the background again on its own thread while the window
// closes and shows again on the GUI thread: no set of pictures is used after it went, the last
// close or show decides whether the wheel holds one, and shown it looks as before.
TEST_F(ColorWheelTest, ClosingAndShowingWhileTheProgramSetsColoursLeaveTheLastWordToTheWindow) {
    RgbColor colour{0, 128, 255};
    wheel->SetRGBValue(colour);
    CTestDriver::WaitIdle();
    const std::vector<uint32_t> before = Shown();
    parent->SetAutoHide(true);
    std::atomic<bool> stop{false};
    std::thread program([&] {
        for (int i = 0; !stop; ++i) {
            RgbColor other{i % 256, 40, 200};
            wheel->SetRGBValue(other);
            wheel->UpdateBg(i % 2 == 0);
        }
    });
    for (int i = 0; i < 20; ++i) {
        SendMessageW(parent->GetWindowHandle(), WM_CLOSE, 0, 0);
        parent->Show(true);
    }
    stop = true;
    program.join();
    CTestDriver::WaitIdle();
    EXPECT_TRUE(wheel->HoldsPictures());
    SendMessageW(parent->GetWindowHandle(), WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(wheel->HoldsPictures());

    parent->Show(true);
    wheel->SetRGBValue(colour);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(Shown() == before) << "the wheel is not shown as it was";
}

TEST(ColorWheelWithoutParent, StaysInert) {
    CColorWheelWidget wheel(nullptr, 10, 10);
    RgbColor colour{1, 2, 3};
    EXPECT_FALSE(wheel.IsCreated());
    EXPECT_EQ(wheel.GetRGBValue(), RgbColor{});
    EXPECT_FALSE(wheel.ValueChanged(true));
    EXPECT_FALSE(wheel.SetRGBValue(colour));
    EXPECT_FALSE(wheel.SetLocation(5, 5));
    EXPECT_EQ(wheel.GetSize(), PackPair(0, 0));
    EXPECT_FALSE(wheel.GetWidget()->isValid());
}

}  // namespace
}  // namespace Corv::ColourTests
