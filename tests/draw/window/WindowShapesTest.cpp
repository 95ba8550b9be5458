// The shape methods of CWindow on real windows: what the window shows after drawing, the window's
// drawing defaults reaching the shapes (pen width, drawing colour, opacity, gradient areas), the
// update tick, the Fast forms, unusable windows and two threads drawing turned shapes at once.
#include <atomic>
#include <cmath>
#include <thread>

#include "options/KeywordConstructors.h"
#include "window/GraphicsHolder.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {
namespace {

using namespace Corv;

const RgbColor2 kRed = RgbColor2::Init(255, 0, 0);
const RgbColor2 kBlue = RgbColor2::Init(0, 0, 255);

class WindowShapes : public WindowTest {};

TEST_F(WindowShapes, ShapesShowInTheWindow) {
    CWindow* w = Open(240, 160);
    ASSERT_TRUE(w->FillCircle(60, 60, 30, kRed));
    ASSERT_TRUE(w->DrawRectangle(130, 40, 80, 60, kBlue, kw::Filled(true)));
    ASSERT_TRUE(w->FillTriangle(POINT{20, 150}, POINT{100, 150}, POINT{60, 110}, RgbColor2::Init(0, 128, 0)));
    const auto image = Shown(w);
    EXPECT_EQ(At(image, 60, 60), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 170, 70), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 60, 140), RGB(0, 128, 0));
    const RECT circle = InkBoxIn(image, kWhite, RECT{0, 0, 100, 100}, 128);
    EXPECT_NEAR(circle.left, 30, 1);
    EXPECT_NEAR(circle.right, 90, 1);
    EXPECT_NEAR(circle.top, 30, 1);
    EXPECT_NEAR(circle.bottom, 90, 1);
}

TEST_F(WindowShapes, IntegerAndFloatOverloadsDrawTheSameEllipse) {
    CWindow* a = Open(200, 140);
    CWindow* b = Open(200, 140);
    ASSERT_TRUE(a->DrawEllipse(100, 70, 60, 30, kBlue, kw::PenSize(3)));
    ASSERT_TRUE(b->DrawEllipse(100.0f, 70.0f, 60.0f, 30.0f, kBlue, kw::PenSize(3)));
    const auto ia = Shown(a), ib = Shown(b);
    int different = 0;
    for (int y = 0; y < ia.height; ++y)
        for (int x = 0; x < ia.width; ++x) different += ia.At(x, y) != ib.At(x, y);
    EXPECT_EQ(different, 0);
    EXPECT_NE(InkBox(ia, kWhite).right, -1);
}

TEST_F(WindowShapes, WindowDefaultsReachTheShapes) {
    CWindow* w = Open(240, 160);
    // The pen width of the window draws outlines without kw::PenSize.
    w->SetPenSize(5);
    ASSERT_TRUE(w->DrawCircle(60, 80, 40, RgbColor2::Init(0, 0, 0)));
    auto image = Shown(w);
    int ink = 0;
    for (int x = 60; x < 120; ++x) ink += !Near(At(image, x, 80), kWhite, 128);
    EXPECT_EQ(ink, 5);

    // The window's opacity fades shapes without kw::Opacity; the drawing colour outlines filled ones.
    w->GetWindowData()->Surface().SetPenColor(RGB(0, 128, 0));
    w->SetDrawOpacity(100);
    ASSERT_TRUE(w->FillRectangle(130, 30, 90, 90, kRed, kw::PenSize(3)));
    image = Shown(w);
    EXPECT_TRUE(Near(At(image, 175, 75), RGB(255, 155, 155), 3));
    EXPECT_EQ(At(image, 175, 30), RGB(0, 128, 0));
}

TEST_F(WindowShapes, WindowGradientAreaSpansTheWindowNotTheShape) {
    CWindow* w = Open(240, 160);
    RgbColor2 two = kRed;
    two.colour2 = {0, 0, 255};
    const PackedPair client = w->GetWindowSize();
    ASSERT_TRUE(w->SetWinGradient(0, 0, PackedLow(client), PackedHigh(client), 0));
    // Two small squares at the top and bottom of the window take the colours of those places.
    ASSERT_TRUE(w->FillRectangle(100, 2, 20, 20, two));
    ASSERT_TRUE(w->FillRectangle(100, PackedHigh(client) - 22, 20, 20, two));
    const auto image = Shown(w);
    const COLORREF top = At(image, 110, 4), bottom = At(image, 110, PackedHigh(client) - 4);
    EXPECT_GT(GetRValue(top), 220);
    EXPECT_GT(GetBValue(bottom), 220);
}

// The window's graphics is made by its first shape; a larger back buffer afterwards is drawn into
// all the same.
TEST_F(WindowShapes, ShapesReachAGrownBackBuffer) {
    CWindow* w = Open(200, 120);
    ASSERT_TRUE(w->FillCircle(50, 50, 10, kRed));
    ASSERT_TRUE(w->SetCanvasSize(420, 320, true));
    ASSERT_TRUE(w->SetWindowSize(400, 300, true));
    ASSERT_TRUE(w->FillCircle(330, 250, 20, kBlue));
    const auto image = Shown(w);
    EXPECT_EQ(At(image, 330, 250), RGB(0, 0, 255));
}

TEST_F(WindowShapes, ImmediateModeShowsEachShapeAtOnce) {
    CWindow* w = Open(200, 120);
    ASSERT_TRUE(w->SetAutoUpdate(3));
    ASSERT_TRUE(w->FillEllipse(100, 60, 40, 30, kBlue));
    EXPECT_EQ(CTestDriver::WindowPixel(w->GetWindowHandle(), 100, 60), RGB(0, 0, 255));
}

TEST_F(WindowShapes, FastShapesThroughTheWindow) {
    CWindow* w = Open(240, 160);
    ASSERT_TRUE(w->DrawCircleFast(100, 80, 10, kRed));
    ASSERT_TRUE(w->FillRectangleFast(150, 20, 40, 30, kBlue, kRed, 2));
    ASSERT_TRUE(
        w->FillQuadrangleFast(POINT{10, 10}, POINT{50, 10}, POINT{50, 50}, POINT{10, 50}, kBlue, kBlue));
    const auto image = Shown(w);
    const RECT circle = InkBoxIn(image, kWhite, RECT{80, 60, 130, 110});
    EXPECT_EQ(circle.left, 91);
    EXPECT_EQ(circle.top, 71);
    EXPECT_EQ(circle.right, 110);
    EXPECT_EQ(circle.bottom, 90);
    EXPECT_EQ(At(image, 170, 35), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 150, 35), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 30, 30), RGB(0, 0, 255));
}

TEST_F(WindowShapes, UnusableWindowsDrawNothing) {
    CWindow& empty = EmptyWindow();
    EXPECT_FALSE(empty.FillCircle(10, 10, 5, kRed));
    EXPECT_FALSE(empty.DrawRectangle(1, 1, 5, 5, kRed));
    EXPECT_FALSE(empty.DrawQuadrangle(CfPointf{0, 0}, CfPointf{5, 0}, CfPointf{5, 5}, CfPointf{0, 5}, kRed));
    EXPECT_FALSE(empty.DrawCircleFast(10, 10, 5, kRed));
    EXPECT_FALSE(empty.FillTriangleFast(POINT{0, 0}, POINT{5, 0}, POINT{0, 5}, kRed, kRed));
    EXPECT_EQ(empty.GetGdiPlusGraphics(), EmptyGraphicsHolder());

    CWindow* w = Open(200, 120);
    ASSERT_TRUE(w->CloseWindow());
    EXPECT_FALSE(w->FillCircle(50, 50, 20, kRed));
    EXPECT_FALSE(w->FillRectangleFast(1, 1, 20, 20, kRed, kRed));
}

TEST_F(WindowShapes, BadInputLeavesTheWindowDrawing) {
    CWindow* w = Open(200, 120);
    const float nan = std::nanf("");
    EXPECT_TRUE(w->FillCircle(nan, 10.0f, 5.0f, kRed));
    EXPECT_TRUE(w->DrawEllipse(50.0f, 50.0f, HUGE_VALF, 5.0f, kRed));
    EXPECT_TRUE(w->FillRectangle(0.0, 0.0, 5e7, 5e7, kRed, kw::Opacity(-7)));
    EXPECT_TRUE(w->FillQuadrangle(CfPointf{0, 0}, CfPointf{nan, 0}, CfPointf{5, 5}, CfPointf{0, 5}, kRed));
    EXPECT_TRUE(w->FillCircle(40, 40, -30, RgbColor2::FromText("no such colour"), kw::Opacity(100000)));
    EXPECT_TRUE(w->DrawRectangle(10, 10, 3000000, 3000000, kRed, kw::PenSize(1e9)));
    w->Cls(RgbColor{255, 255, 255});
    ASSERT_TRUE(w->FillCircle(100, 60, 20, kBlue));
    EXPECT_EQ(At(Shown(w), 100, 60), RGB(0, 0, 255));
}

// Each thread draws turned shapes in its own half: the turned world of one must never reach the
// other's shapes (the container is opened under the window's drawing lock).
TEST_F(WindowShapes, TwoThreadsDrawTurnedShapesAtOnce) {
    CWindow* w = Open(300, 150);
    std::atomic<bool> go{false};
    auto draw = [&](int left, const RgbColor2& colour) {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < 150; ++i) {
            w->FillRectangle(left + 40, 45, 60, 60, colour, kw::AngleDeg(i * 7) + kw::Opacity(255));
            w->FillEllipse(float(left + 70), 75.0f, 35.0f, 15.0f, colour, kw::Angle(i * 11.0));
        }
    };
    std::thread a(draw, 0, kRed), b(draw, 150, kBlue);
    go = true;
    a.join();
    b.join();
    const auto image = Shown(w);
    // Only red in the left half and only blue in the right one.
    int stray = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF c = At(image, x, y);
            if (x < 150 && GetBValue(c) > GetRValue(c) + 40) ++stray;
            if (x >= 150 && GetRValue(c) > GetBValue(c) + 40) ++stray;
        }
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(At(image, 70, 75), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 220, 75), RGB(0, 0, 255));
}

}  // namespace
}  // namespace CorvTest
