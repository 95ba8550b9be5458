// The turtle: its turning and truncating arithmetic, the speed and its sleeps, and what its
// programs draw on a real window (a line, circles, a square and a star, filled, at each speed).
#include "tools/turtle/TurtleMath.h"
#include "tools/turtle/TurtleShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/host/EngineGlobals.h"
#include "options/KeywordConstructors.h"
#include "platform/base/Clock.h"
#include "platform/testing/TestDriver.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {
namespace {

using Platform::CTestDriver;

constexpr int kWidth = 400, kHeight = 320;
const RgbColor kBlack{0, 0, 0};
const RgbColor kWhite{255, 255, 255};

// Colours within a few steps of each other (anti-aliased edges may fall just inside a pixel).
::testing::AssertionResult Near(const RgbColor& seen, const RgbColor& expected, int tolerance = 6) {
    if (std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
        std::abs(seen.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "saw (" << seen.r << "," << seen.g << "," << seen.b << "), expected (" << expected.r << ","
           << expected.g << "," << expected.b << ")";
}

// A turtle on no usable window: its arithmetic without drawing.
struct BareTurtle {
    CTurtleShell turtle{&EmptyWindow()};
};

TEST(TurtleArithmetic, TurnsCorrectTheHeadingOnce) {
    struct Case {
        float start;
        bool right;
        float degrees;
        float expected;
    } cases[] = {
        {350, true, 30, 20},    {10, false, 30, 340}, {0, true, 400, 40},
        {350, false, -30, 380}, {0, false, 0, 0},
    };
    for (const Case& c : cases) {
        BareTurtle t;
        t.turtle.SetHeading(c.start);
        c.right ? t.turtle.Right(c.degrees) : t.turtle.Left(c.degrees);
        EXPECT_FLOAT_EQ(t.turtle.GetHeading(), c.expected)
            << c.start << (c.right ? " right " : " left ") << c.degrees;
    }
}

TEST(TurtleArithmetic, ForwardTruncatesEachCoordinateTowardZero) {
    struct Case {
        float heading;
        int32_t distance;
        float x, y;
    } cases[] = {{45, 10, 7, 7}, {135, 10, -7, 7}, {90, 100, 0, 100}, {180, 5, -5, 0}, {0, -3, -3, 0}};
    for (const Case& c : cases) {
        BareTurtle t;
        t.turtle.SetHeading(c.heading);
        t.turtle.Forward(c.distance);
        EXPECT_EQ(t.turtle.GetPos().x, c.x) << "heading " << c.heading;
        EXPECT_EQ(t.turtle.GetPos().y, c.y) << "heading " << c.heading;
    }
}

// A target a rounding error short of a whole pixel lands on it; any other is truncated toward zero.
TEST(TurtleArithmetic, TargetsSnapToAWholePixelOnlyWithinARoundingError) {
    const struct {
        double value;
        int32_t expected;
    } cases[] = {{99.99999, 100}, {99.9991, 100}, {99.998, 99},  {100.0009, 100}, {-99.99999, -100},
                 {-99.998, -99},  {-0.0004, 0},   {0.9995, 1},   {2.5, 2},        {-2.5, -2},
                 {std::numeric_limits<double>::quiet_NaN(), 0},  {1e12, INT32_MAX}, {-1e12, INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(TargetInt(c.value), c.expected) << c.value;
}

// Four sides and four right turns come back to the start, so the outline closes.
TEST(TurtleArithmetic, ASquareOfRightTurnsEndsWhereItStarted) {
    for (const bool right : {true, false})
        for (const int32_t side : {100, 37, 250}) {
            BareTurtle t;
            for (int i = 0; i < 4; ++i) {
                t.turtle.Forward(side);
                right ? t.turtle.Right(90) : t.turtle.Left(90);
            }
            EXPECT_EQ(t.turtle.GetPos().x, 0) << side << (right ? " right" : " left");
            EXPECT_EQ(t.turtle.GetPos().y, 0) << side << (right ? " right" : " left");
        }
}

// Whole-degree headings take their cosine and sine from a table: a step lands where the float
// arithmetic of its heading puts it, at every whole degree and between them.
TEST(TurtleArithmetic, ForwardLandsWhereTheHeadingsFloatArithmeticPutsIt) {
    for (int tenth = -3600; tenth < 7200; tenth += 5) {
        const float heading =
            tenth % 10 == 0 ? static_cast<float>(tenth / 10) : static_cast<float>(tenth) / 10;
        BareTurtle t;
        t.turtle.SetSpeed(0);
        t.turtle.SetHeading(heading);
        t.turtle.Forward(100000);
        volatile float degrees = heading;
        const float h = degrees * kTurtlePi / 180.0f;
        EXPECT_EQ(t.turtle.GetPos().x, static_cast<float>(TargetInt(100000.0f * std::cos(h)))) << heading;
        EXPECT_EQ(t.turtle.GetPos().y, static_cast<float>(TargetInt(100000.0f * std::sin(h)))) << heading;
    }
}

TEST(TurtleArithmetic, NonFiniteValuesLeaveTheTurtleAsItWas) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        BareTurtle t;
        t.turtle.SetHeading(30);
        t.turtle.SetPenSize(4);
        t.turtle.SetSpeed(0.5f);
        t.turtle.Right(v);
        t.turtle.Left(v);
        t.turtle.SetHeading(v);
        t.turtle.SetPenSize(v);
        t.turtle.SetSpeed(v);
        EXPECT_EQ(t.turtle.GetHeading(), 30);
        EXPECT_EQ(t.turtle.GetPenSize(), 4);
        EXPECT_EQ(t.turtle.StepsPerDelay(), 2);
        t.turtle.SetSpeed(0);
        t.turtle.Forward(10);
        t.turtle.Circle(20, 90, 3);
        EXPECT_TRUE(std::isfinite(t.turtle.GetPos().x) && std::isfinite(t.turtle.GetPos().y));
    }
    // Far moves are held at the ends of the int range.
    BareTurtle t;
    t.turtle.SetSpeed(0);
    t.turtle.Forward(INT32_MAX);
    t.turtle.Forward(INT32_MAX);
    EXPECT_EQ(t.turtle.GetPos().x, static_cast<float>(INT32_MAX));
    t.turtle.SetPenSize(0.2f);
    EXPECT_EQ(t.turtle.GetPenSize(), 1);
}

TEST(TurtleArithmetic, SpeedSetsTheDelayAndHowOftenItSleeps) {
    struct Case {
        float speed;
        int32_t delay, stepsPerDelay;
        int steps;
        int64_t sleeps;
    } cases[] = {
        {0, 0, 0, 30, 0},        {-2, 0, 0, 30, 0},    {0.001f, 0, 0, 30, 0}, {0.004f, 0, 0, 30, 0},
        {0.005f, 1, 200, 30, 1}, {0.1f, 1, 10, 23, 3}, {0.1f, 1, 10, 22, 2},  {0.5f, 1, 2, 9, 3},
        {1, 1, 0, 5, 5},         {10, 10, 0, 3, 3},
    };
    for (const Case& c : cases) {
        BareTurtle t;
        t.turtle.SetSpeed(c.speed);
        EXPECT_EQ(t.turtle.DelayMs(), c.delay) << "speed " << c.speed;
        EXPECT_EQ(t.turtle.StepsPerDelay(), c.stepsPerDelay) << "speed " << c.speed;
        for (int i = 0; i < c.steps; ++i) t.turtle.Forward(1);
        EXPECT_EQ(t.turtle.Sleeps(), c.sleeps) << "speed " << c.speed;
    }
    BareTurtle t;  // the default: 25 ms on every step, none with the pen up
    EXPECT_EQ(t.turtle.DelayMs(), 25);
    t.turtle.Forward(1);
    t.turtle.PenUp();
    t.turtle.Forward(1);
    EXPECT_EQ(t.turtle.Sleeps(), 1);
}

class TurtleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCorvane::Create();
        window =
            NewWindow(GetEngineGlobals().host.load(), 70, 70, kWidth, kHeight, "turtle", kw::bgColor(kBlack));
        ASSERT_TRUE(window->isValid());
        window->Cls(kBlack);
        window->Show(true);
        CTestDriver::WaitIdle();
        hwnd = window->GetWindowHandle();
        const PackedPair centre = window->GetWindowCenter();
        cx = PackedLow(centre), cy = PackedHigh(centre);
    }
    void TearDown() override {
        window->CloseWindow();
        CTestDriver::WaitIdle();
    }
    RgbColor Pixel(int x, int y) {
        window->Update();
        CTestDriver::WaitIdle();
        return RgbColor::FromColorRef(CTestDriver::WindowPixel(hwnd, x, y));
    }
    void Snapshot(const char* name) {
        if (const char* dir = std::getenv("CORV_SNAPSHOT_DIR")) {
            window->Update();
            CTestDriver::WaitIdle();
            EXPECT_TRUE(CTestDriver::SaveWindowPng(hwnd, std::string(dir) + "/" + name));
        }
    }

    CWindow* window = nullptr;
    HWND hwnd = nullptr;
    int cx = 0, cy = 0;
};

TEST_F(TurtleWindowTest, NewTurtleDrawsAWhiteLineRightFromTheCentre) {
    CTurtleShell turtle(window);
    EXPECT_EQ(turtle.Origin().x, cx);
    turtle.Forward(100);
    EXPECT_EQ(turtle.Sleeps(), 1);
    EXPECT_TRUE(Near(Pixel(cx + 50, cy), kWhite));
    EXPECT_TRUE(Near(Pixel(cx + 50, cy - 3), kBlack));  // width 2
    EXPECT_TRUE(Near(Pixel(cx - 20, cy), kBlack));
    EXPECT_TRUE(Near(Pixel(cx + 110, cy), kBlack));
}

// The turtle draws its straight steps with a pen of its own: pixel for pixel what the window's
// line call draws from the same ends, also for a translucent pen, a width the shape calls adjust
// (1.5) and a window whose drawing defaults (its opacity) leave the step to the window's call. One
// pen serves every step of a colour and width.
TEST_F(TurtleWindowTest, StepsAreTheWindowsOwnLinesWithOnePenPerColourAndWidth) {
    struct Case {
        const char* what;
        RgbColor2 colour;
        float width;
        int32_t windowOpacity;
    } cases[] = {
        {"opaque", RgbColor2::FromRgba(250, 200, 40, 255), 2, 255},
        {"translucent", RgbColor2::FromRgba(40, 200, 250, 120), 5, 255},
        {"width 1.5", RgbColor2::FromRgba(255, 255, 255, 255), 1.5f, 255},
        {"window opacity", RgbColor2::FromRgba(250, 60, 60, 255), 3, 100},
    };
    const auto path = [](auto&& step) {
        float heading = 10;
        CfPointf at{0, 0};
        for (int i = 0; i < 40; ++i, heading += 23) {
            const float h = heading * 3.14159265f / 180.0f;
            const CfPointf next{std::trunc(at.x + 9 * std::cos(h)), std::trunc(at.y + 9 * std::sin(h))};
            step(at, next);
            at = next;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->SetDrawOpacity(c.windowOpacity);
        window->Cls(kBlack);
        CTurtleShell turtle(window);
        turtle.SetSpeed(0);
        turtle.SetLineColor(c.colour);
        turtle.SetPenSize(c.width);
        turtle.SetHeading(10);
        for (int i = 0; i < 40; ++i) {
            turtle.Forward(9);
            turtle.Right(23);
        }
        const CBitmap stepped = window->GetWindowBitmap();
        window->Cls(kBlack);
        path([&](CfPointf a, CfPointf b) {
            window->DrawLine(CfPointf{a.x + cx, a.y + cy}, CfPointf{b.x + cx, b.y + cy}, c.colour,
                             kw::PenSize(static_cast<double>(c.width)));
        });
        const CBitmap drawn = window->GetWindowBitmap();
        ASSERT_FALSE(stepped.isInvalid());
        ASSERT_EQ(stepped.size, drawn.size);
        EXPECT_EQ(std::memcmp(stepped.pixels, drawn.pixels, static_cast<size_t>(drawn.size)), 0);
        EXPECT_TRUE(std::any_of(drawn.pixels, drawn.pixels + drawn.size, [](uint8_t v) { return v != 0; }))
            << "the path was drawn";
        EXPECT_EQ(turtle.Stroke().PenChanges(), c.windowOpacity == 255 ? 1 : 0);
        turtle.SetLineColor(RgbColor2::FromRgba(1, 2, 3, 255));
        turtle.Forward(5);
        EXPECT_EQ(turtle.Stroke().PenChanges(), c.windowOpacity == 255 ? 2 : 0) << "a new colour";
    }
    window->SetDrawOpacity(255);
}

TEST_F(TurtleWindowTest, FullCircleLiesBelowTheTurtleAndEndsWhereItStarted) {
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    turtle.Circle(50, 360, 1);
    EXPECT_NEAR(turtle.GetPos().x, 0, 1e-3);
    EXPECT_NEAR(turtle.GetPos().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(turtle.GetHeading(), 0);
    EXPECT_TRUE(Near(Pixel(cx, cy + 100), kWhite));  // the bottom of the circle
    EXPECT_TRUE(Near(Pixel(cx - 50, cy + 50), kWhite));
    EXPECT_TRUE(Near(Pixel(cx, cy + 50), kBlack));  // its centre
    EXPECT_TRUE(Near(Pixel(cx, cy - 10), kBlack));  // nothing above the turtle
}

TEST_F(TurtleWindowTest, SteppedQuarterCircleIsFourChordsAndTurnsTheTurtle) {
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    turtle.SetPenSize(3);
    turtle.Circle(100, 90, 4);
    EXPECT_FLOAT_EQ(turtle.GetHeading(), 90);
    EXPECT_NEAR(turtle.GetPos().x, 100, 0.01);
    EXPECT_NEAR(turtle.GetPos().y, 100, 0.01);
    // The middle of the second chord lies inside the true arc by r (1 - cos(11.25 deg)) = 1.9 px.
    const double a = -M_PI / 2 + M_PI / 4 - M_PI / 16;
    const double mid = 100 * std::cos(M_PI / 16);
    EXPECT_TRUE(
        Near(Pixel(int(std::lround(cx + mid * std::cos(a))), int(std::lround(cy + 100 + mid * std::sin(a)))),
             kWhite, 40));
}

// Steps beyond the arc's length in pixels draw the same circle without the cost of each.
TEST_F(TurtleWindowTest, AHugeStepCountDrawsTheCircleAtOnce) {
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    const int32_t start = Platform::ClockMs();
    turtle.Circle(50, 360, 100'000'000);
    EXPECT_LT(Platform::ClockMs() - start, 5000);
    EXPECT_NEAR(turtle.GetPos().x, 0, 0.01);
    EXPECT_NEAR(turtle.GetPos().y, 0, 0.01);
    // Chords between whole pixels: lighter than a smooth circle's outline in places.
    for (const auto& [x, y] : {std::pair{cx, cy + 100}, {cx - 50, cy + 50}, {cx + 50, cy + 50}})
        EXPECT_TRUE(Near(Pixel(x, y), kWhite, 80)) << x - cx << "," << y - cy;
    EXPECT_TRUE(Near(Pixel(cx, cy + 50), kBlack));
}

// Arcs of many turns or of a radius far past the window, in more chords than their pixels: drawn
// within seconds, as the arc they trace, the turtle ending on the arc's end.
TEST_F(TurtleWindowTest, HugeSweepsAndRadiiInHugeStepCountsDrawPromptly) {
    struct Case {
        int32_t radius, sweep, steps;
        float endX, endY;  // relative to the start
    } cases[] = {
        // 2147483647 degrees are 5965232 turns and 127 degrees.
        {50, INT32_MAX, INT32_MAX, 39.932f, 80.091f},
        {50, INT32_MAX, 1, 39.932f, 80.091f},
        {-50, -INT32_MAX, INT32_MAX, 39.932f, -80.091f},
        {INT32_MAX, 90, INT32_MAX, 2147483647.0f, 2147483647.0f},
    };
    for (const Case& c : cases) {
        window->Cls(kBlack);
        CTurtleShell turtle(window);
        turtle.SetSpeed(0);
        const int32_t start = Platform::ClockMs();
        turtle.Circle(c.radius, c.sweep, c.steps);
        EXPECT_LT(Platform::ClockMs() - start, 5000) << c.radius << " " << c.sweep;
        EXPECT_NEAR(turtle.GetPos().x, c.endX, std::fabs(c.endX) * 1e-6 + 0.01) << c.radius << " " << c.sweep;
        EXPECT_NEAR(turtle.GetPos().y, c.endY, std::fabs(c.endY) * 1e-6 + 0.01) << c.radius << " " << c.sweep;
    }
    // The last arc's visible part: the straight line from the turtle to the window's right edge
    // (within the pixel or two the turtle's single precision gives at that radius).
    for (int x = cx + 5; x < kWidth; x += 20) {
        bool lit = false;
        for (int y = cy - 2; y <= cy + 2; ++y) lit = lit || Near(Pixel(x, y), kWhite, 100);
        EXPECT_TRUE(lit) << x - cx;
    }
    EXPECT_TRUE(Near(Pixel(cx - 10, cy), kBlack));

    // Many turns of a small circle show the whole circle.
    window->Cls(kBlack);
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    turtle.Circle(50, INT32_MAX, INT32_MAX);
    for (const auto& [x, y] : {std::pair{cx, cy + 100}, {cx - 50, cy + 50}, {cx + 50, cy + 50}, {cx, cy}})
        EXPECT_TRUE(Near(Pixel(x, y), kWhite, 80)) << x - cx << "," << y - cy;
    EXPECT_TRUE(Near(Pixel(cx, cy + 50), kBlack));
}

// A square drawn with Forward and Right inside BeginFill and EndFill.
void Square(CTurtleShell& turtle, int side) {
    for (int i = 0; i < 4; ++i) {
        turtle.Forward(side);
        turtle.Right(90);
    }
}

TEST_F(TurtleWindowTest, FillWithoutDelayShowsNothingUntilEndFillThenFillAndOutline) {
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    turtle.BeginFill(RgbColor2::FromRgba(255, 0, 0, 128));
    Square(turtle, 100);
    EXPECT_EQ(turtle.ItemCount(), 4);
    EXPECT_TRUE(Near(Pixel(cx + 50, cy), kBlack));  // the outline waits
    EXPECT_TRUE(Near(Pixel(cx + 50, cy + 50), kBlack));
    turtle.EndFill();
    EXPECT_FALSE(turtle.IsFilling());
    const RgbColor inside = Pixel(cx + 50, cy + 50);
    EXPECT_NEAR(inside.r, 128, 2);
    EXPECT_EQ(inside.g, 0);
    EXPECT_TRUE(Near(Pixel(cx + 50, cy), kWhite));  // the outline on top
    EXPECT_TRUE(Near(Pixel(cx + 100, cy + 50), kWhite));
    EXPECT_TRUE(Near(Pixel(cx - 20, cy + 50), kBlack));
}

TEST_F(TurtleWindowTest, FillWithADelayShowsTheOutlineAsItGrows) {
    CTurtleShell turtle(window);
    turtle.SetLineColor(RgbColor2::Init(0, 255, 0));
    turtle.BeginFill(RgbColor2::FromRgba(0, 0, 255, 255));
    turtle.Forward(80);
    EXPECT_TRUE(Near(Pixel(cx + 40, cy), (RgbColor{0, 255, 0})));
    turtle.Right(90);
    turtle.Forward(80);
    turtle.Right(90);
    turtle.Forward(80);
    turtle.Right(90);
    turtle.Forward(80);
    turtle.EndFill();
    EXPECT_TRUE(Near(Pixel(cx + 40, cy + 40), (RgbColor{0, 0, 255})));
    EXPECT_TRUE(Near(Pixel(cx + 40, cy), (RgbColor{0, 255, 0})));
    EXPECT_EQ(turtle.Sleeps(), 5);  // four lines and the fill
}

TEST_F(TurtleWindowTest, TranslucentOutlineIsBlendedOnceWhereSegmentsMeet) {
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    turtle.SetPenSize(6);
    turtle.SetLineColor(RgbColor2::FromRgba(255, 255, 255, 128));
    turtle.BeginFill(RgbColor2::FromRgba(0, 0, 0, 0));
    Square(turtle, 120);
    turtle.EndFill();
    const RgbColor edge = Pixel(cx + 60, cy);
    const RgbColor corner = Pixel(cx + 120, cy);
    EXPECT_NEAR(edge.r, 128, 3);
    EXPECT_NEAR(corner.r, edge.r, 3);  // not the 192 of a second blend
}

TEST_F(TurtleWindowTest, TranslucentSteppedCircleIsOnePathWithoutDoubledJoints) {
    CTurtleShell turtle(window);
    turtle.SetSpeed(0);
    turtle.SetPenSize(6);
    turtle.SetLineColor(RgbColor2::FromRgba(255, 255, 255, 128));
    turtle.Circle(80, 360, 8);  // an octagon; its first corner is the turtle's start
    const RgbColor joint = Pixel(cx, cy);
    const double mid = 80 * std::cos(M_PI / 8);  // the middle of the first chord
    const RgbColor chord = Pixel(int(std::lround(cx + mid * std::cos(-M_PI / 2 + M_PI / 8))),
                                 int(std::lround(cy + 80 + mid * std::sin(-M_PI / 2 + M_PI / 8))));
    EXPECT_NEAR(chord.r, 128, 3);
    EXPECT_NEAR(joint.r, chord.r, 3);
}

// A five-pointed star; the fill is even-odd, so its inner pentagon stays empty.
TEST_F(TurtleWindowTest, FilledStarLooksTheSameAtEverySpeed) {
    for (float speed : {0.0f, 0.5f, 1.0f, 25.0f}) {
        SCOPED_TRACE(speed);
        window->Cls(kBlack);
        CTurtleShell turtle(window);
        turtle.SetSpeed(speed);
        turtle.PenUp();
        turtle.LineTo(-100, -30);
        turtle.PenDown();
        turtle.SetLineColor(RgbColor2::Init(255, 255, 0));
        turtle.BeginFill(RgbColor2::FromRgba(255, 0, 0, 255));
        for (int i = 0; i < 5; ++i) {
            turtle.Forward(200);
            turtle.Right(144);
        }
        turtle.EndFill();
        EXPECT_NEAR(turtle.GetPos().x, -100, 1);
        EXPECT_NEAR(turtle.GetPos().y, -30, 1);
        EXPECT_TRUE(Near(Pixel(cx - 60, cy - 26), (RgbColor{255, 0, 0})));  // in the left arm
        EXPECT_TRUE(Near(Pixel(cx, cy - 30), (RgbColor{255, 255, 0})));     // on the top edge
        EXPECT_TRUE(Near(Pixel(cx, cy + 5), kBlack));                       // the inner pentagon
        EXPECT_TRUE(Near(Pixel(cx, cy - 120), kBlack));                     // above the star
        if (speed == 25.0f) Snapshot("turtle-star.png");
    }
}

TEST_F(TurtleWindowTest, ItemBufferGrowsOnDemand) {
    CTurtleShell turtle(window);
    EXPECT_EQ(turtle.ItemRoom(), 0u);
    turtle.SetSpeed(0);
    turtle.BeginFill(RgbColor2::FromRgba(0, 0, 255, 255));
    for (int i = 0; i < 3000; ++i) {
        turtle.Forward(1);
        turtle.Right(0.12f);
    }
    EXPECT_EQ(turtle.ItemCount(), 3000);
    EXPECT_LT(turtle.ItemRoom(), 10000u);
    turtle.EndFill();
    EXPECT_EQ(turtle.ItemCount(), 3000);
}

}  // namespace
}  // namespace Corv
