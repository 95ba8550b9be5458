// The coordinate, angle, spline and fill conventions callers rely on, checked by where ink lands.
#include <cmath>

#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

using DrawingConventions = CGdiPlusTest;

TEST_F(DrawingConventions, PixelCentresLieOnIntegerCoordinates) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    // A one-pixel line on y = 10 covers exactly row 10.
    ASSERT_EQ(GdipDrawLine(g, Pen(kBlack, 1), 10, 10, 110, 10), Ok);
    EXPECT_EQ(canvas.At(50, 10), (Rgb{0, 0, 0}));
    EXPECT_TRUE(canvas.IsWhite(50, 9));
    EXPECT_TRUE(canvas.IsWhite(50, 11));

    // A filled rectangle's edges run through pixel centres: its border pixels are half covered.
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlack), 20, 20, 40, 40), Ok);
    EXPECT_NEAR(canvas.At(20, 40).r, 128, 2);
    EXPECT_EQ(canvas.At(21, 40), (Rgb{0, 0, 0}));
    EXPECT_EQ(canvas.At(59, 40), (Rgb{0, 0, 0}));
    EXPECT_NEAR(canvas.At(60, 40).r, 128, 2);
    EXPECT_TRUE(canvas.IsWhite(61, 40));
}

// The point of the ellipse centred at (100, 100) with radii (50, 30) on the ray at `degrees`
// (clockwise on the screen), rounded to a pixel.
std::pair<int, int> OnEllipse(double degrees) {
    double t = degrees * 3.14159265358979 / 180, a = 50, b = 30;
    double r = a * b / std::hypot(b * std::cos(t), a * std::sin(t));
    return {int(std::lround(100 + r * std::cos(t))), int(std::lround(100 + r * std::sin(t)))};
}

// Arc angles give the direction of the ray from the centre (not the ellipse parameter), and
// positive angles turn clockwise on the screen. Ink is checked inside the arc, away from its ends.
TEST_F(DrawingConventions, ArcAnglesArePolarAndClockwise) {
    struct Case {
        float start, sweep;
        std::vector<double> inked, clear;
    };
    // Parametric angles would end the first arc at the ray of 31 degrees.
    const Case cases[] = {
        {0, 45, {10, 40}, {50, 90, 270}},  {0, -90, {-10, -80}, {10, 90}},
        {180, 90, {190, 260}, {170, 280}}, {90, -45, {80, 50}, {100, 40}},
        {0, 400, {45, 135, 225, 315}, {}},
    };
    for (const Case& c : cases) {
        CCanvas canvas(200, 200);
        ASSERT_EQ(GdipDrawArc(GraphicsOn(canvas), Pen(kBlack, 3), 50, 70, 100, 60, c.start, c.sweep), Ok);
        for (double angle : c.inked) {
            auto [x, y] = OnEllipse(angle);
            EXPECT_LT(canvas.At(x, y).r, 60) << c.start << "+" << c.sweep << " at " << angle;
        }
        for (double angle : c.clear) {
            auto [x, y] = OnEllipse(angle);
            EXPECT_TRUE(canvas.IsWhite(x, y)) << c.start << "+" << c.sweep << " at " << angle;
        }
    }
}

TEST_F(DrawingConventions, PieOutlineHasBothRadiiArcHasNone) {
    CCanvas pie(200, 200), arc(200, 200);
    ASSERT_EQ(GdipDrawPie(GraphicsOn(pie), Pen(kBlack, 2), 50, 50, 100, 100, 0, 90), Ok);
    ASSERT_EQ(GdipDrawArc(GraphicsOn(arc), Pen(kBlack, 2), 50, 50, 100, 100, 0, 90), Ok);
    // Midpoints of the radii to (150, 100) and to (100, 150).
    EXPECT_LT(pie.At(125, 100).r, 100);
    EXPECT_LT(pie.At(100, 125).r, 100);
    EXPECT_TRUE(arc.IsWhite(125, 100));
    EXPECT_TRUE(arc.IsWhite(100, 125));
    EXPECT_LT(arc.At(135, 135).r, 100);
}

TEST_F(DrawingConventions, CurveTensionZeroIsStraightAndDefaultIsHalf) {
    GpPointF points[] = {{10, 10}, {60, 60}, {110, 10}};
    CCanvas straight, curved, byDefault;
    ASSERT_EQ(GdipDrawCurve2(GraphicsOn(straight), Pen(kBlack, 2), points, 3, 0), Ok);
    ASSERT_EQ(GdipDrawCurve2(GraphicsOn(curved), Pen(kBlack, 2), points, 3, 0.5f), Ok);
    ASSERT_EQ(GdipDrawCurve(GraphicsOn(byDefault), Pen(kBlack, 2), points, 3), Ok);
    // Tension 0: the chord from (10, 10) to (60, 60). Tension 0.5: the Bezier with controls
    // (18.3, 18.3) and (43.3, 60) passes (31.9, 38.1) at its middle.
    EXPECT_LT(straight.At(35, 35).r, 100);
    EXPECT_TRUE(curved.IsWhite(35, 35));
    EXPECT_LT(curved.At(32, 38).r, 100);
    EXPECT_EQ(CountDifferent(curved, byDefault, 0), 0);
    // The curve passes through every point.
    for (CCanvas* c : {&straight, &curved}) EXPECT_EQ(c->At(60, 60), (Rgb{0, 0, 0}));
}

TEST_F(DrawingConventions, ClosedCurveReturnsToItsStart) {
    GpPointF points[] = {{20, 20}, {100, 20}, {60, 100}};
    CCanvas open, closed;
    ASSERT_EQ(GdipDrawCurve2(GraphicsOn(open), Pen(kBlack, 2), points, 3, 0), Ok);
    ASSERT_EQ(GdipDrawClosedCurve2(GraphicsOn(closed), Pen(kBlack, 2), points, 3, 0), Ok);
    EXPECT_TRUE(open.IsWhite(40, 60));  // the edge from (60, 100) back to (20, 20)
    EXPECT_LT(closed.At(40, 60).r, 100);
}

TEST_F(DrawingConventions, AlternateFillLeavesTheMiddleOfAStarEmpty) {
    // A five-pointed star drawn in one stroke.
    GpPointF star[5];
    for (int i = 0; i < 5; ++i) {
        double a = (-90 + i * 144) * 3.14159265358979 / 180;
        star[i] = {float(60 + 50 * std::cos(a)), float(60 + 50 * std::sin(a))};
    }
    CCanvas alternate, winding;
    ASSERT_EQ(GdipFillPolygon(GraphicsOn(alternate), Solid(kBlack), star, 5, FillModeAlternate), Ok);
    ASSERT_EQ(GdipFillPolygon(GraphicsOn(winding), Solid(kBlack), star, 5, FillModeWinding), Ok);
    EXPECT_TRUE(alternate.IsWhite(60, 62));
    EXPECT_EQ(winding.At(60, 62), (Rgb{0, 0, 0}));
    EXPECT_EQ(alternate.At(60, 20), (Rgb{0, 0, 0}));  // a point of the star
}

TEST_F(DrawingConventions, BezierChainRunsThroughEveryThirdPoint) {
    GpPointF chain[] = {{10, 60}, {10, 10}, {50, 10}, {50, 60}, {50, 110}, {90, 110}, {90, 60}};
    CCanvas canvas;
    ASSERT_EQ(GdipDrawBeziers(GraphicsOn(canvas), Pen(kBlack, 2), chain, 7), Ok);
    EXPECT_LT(canvas.At(50, 60).r, 100);
    EXPECT_LT(canvas.At(30, 22).r, 100);  // top of the first segment: (30, 22.5)
    EXPECT_LT(canvas.At(70, 97).r, 100);  // bottom of the second: (70, 97.5)
    EXPECT_TRUE(canvas.IsWhite(30, 10));  // control points are not on the curve
}

TEST_F(DrawingConventions, PathFiguresJoinUntilAFigureIsStarted) {
    GpPath* joined = nullptr;
    GpPath* separate = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &joined), Ok);
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &separate), Ok);
    for (GpPath* p : {joined, separate}) {
        ASSERT_EQ(GdipAddPathLine(p, 10, 20, 50, 20), Ok);
        if (p == separate) {
            ASSERT_EQ(GdipStartPathFigure(p), Ok);
        }
        ASSERT_EQ(GdipAddPathLine(p, 50, 60, 90, 60), Ok);
    }
    CCanvas a, b;
    ASSERT_EQ(GdipDrawPath(GraphicsOn(a), Pen(kBlack, 2), joined), Ok);
    ASSERT_EQ(GdipDrawPath(GraphicsOn(b), Pen(kBlack, 2), separate), Ok);
    EXPECT_LT(a.At(50, 40).r, 100);  // the connecting edge from (50, 20) to (50, 60)
    EXPECT_TRUE(b.IsWhite(50, 40));

    // Filling closes the open figure with a straight edge: the triangle (10,20) (50,20) (50,60)
    // of the joined path's first three points is inside.
    CCanvas filled;
    ASSERT_EQ(GdipFillPath(GraphicsOn(filled), Solid(kBlack), joined), Ok);
    EXPECT_EQ(filled.At(40, 30), (Rgb{0, 0, 0}));
    GdipDeletePath(joined);
    GdipDeletePath(separate);
}

TEST_F(DrawingConventions, SmoothingNoneLeavesNoPartialPixels) {
    CCanvas canvas;
    ASSERT_EQ(GdipFillEllipse(GraphicsOn(canvas, SmoothingModeNone), Solid(kBlack), 10, 10, 100, 70), Ok);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgb c = canvas.At(x, y);
            ASSERT_TRUE(c.r == 0 || c.r == 255) << x << "," << y;
        }
    EXPECT_EQ(canvas.At(60, 45), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace Corv::Platform::Testing
