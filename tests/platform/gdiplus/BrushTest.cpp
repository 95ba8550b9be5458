// Brushes: translucent colours, line gradients and their wrap modes, path gradients.
#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

using Brushes = CGdiPlusTest;

void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance, const char* where) {
    EXPECT_LE(MaxChannelDiff(actual, expected), tolerance) << where << ": " << actual << " vs " << expected;
}

TEST_F(Brushes, OpacityBlendsWithWhatIsUnderneath) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    ASSERT_EQ(GdipFillRectangle(g, Solid(0x80FF0000), 10, 10, 60, 60), Ok);
    ExpectNear(canvas.At(30, 30), {255, 127, 127}, 1, "half red over white");
    // A quarter-opaque blue over that: c = blue * 64/255 + below * (1 - 64/255).
    ASSERT_EQ(GdipFillEllipse(g, Solid(0x400000FF), 20, 20, 30, 30), Ok);
    ExpectNear(canvas.At(35, 35), {191, 95, 159}, 1, "quarter blue over it");
    ExpectNear(canvas.At(100, 100), {255, 255, 255}, 0, "outside both");
}

TEST_F(Brushes, LineGradientWrapModes) {
    // Red at x = 10, blue at x = 20; x = 22 lies 0.2 into the next repeat.
    struct Case {
        WrapMode mode;
        bool mirrored;
    };
    for (Case c : {Case{WrapModeTile, false}, Case{WrapModeTileFlipX, true}, Case{WrapModeTileFlipY, false},
                   Case{WrapModeTileFlipXY, true}}) {
        GpPoint from{10, 0}, to{20, 0};
        GpLineGradient* brush = nullptr;
        ASSERT_EQ(GdipCreateLineBrushI(&from, &to, kRed, kBlue, c.mode, &brush), Ok);
        CCanvas canvas;
        ASSERT_EQ(GdipFillRectangle(GraphicsOn(canvas), Keep(brush), 0, 0, 120, 120), Ok);
        ExpectNear(canvas.At(15, 50), {128, 0, 128}, 2, "middle");
        ExpectNear(canvas.At(15, 90), canvas.At(15, 50), 0, "constant across the line");
        Rgb beyond = canvas.At(22, 50);
        ExpectNear(beyond, c.mirrored ? Rgb{51, 0, 204} : Rgb{204, 0, 51}, 2, "beyond the end");
    }
}

TEST_F(Brushes, LineGradientFromABoxAndAnAngle) {
    struct Case {
        float angle;
        BOOL scalable;
        // Colour positions (0 = first colour, 1 = second) expected at the box's corners:
        // top-left, top-right, bottom-left, bottom-right of (10, 40, 100, 20).
        double tl, tr, bl, br;
    };
    const Case cases[] = {
        {0, FALSE, 0, 1, 0, 1},
        {90, FALSE, 0, 0, 1, 1},
        {180, FALSE, 1, 0, 1, 0},
        // Across a 100 x 20 box at 45 degrees the bands are perpendicular to the direction...
        {45, FALSE, 0, 70.7 / 84.85, 14.1 / 84.85, 1},
        // ...unless the angle scales with the box: then they run along its diagonal.
        {45, TRUE, 0, 0.5, 0.5, 1},
    };
    for (const Case& c : cases) {
        GpRectF box{10, 40, 100, 20};
        GpLineGradient* brush = nullptr;
        ASSERT_EQ(GdipCreateLineBrushFromRectWithAngle(&box, kRed, kBlue, c.angle, c.scalable, WrapModeTile,
                                                       &brush),
                  Ok);
        CCanvas canvas;
        ASSERT_EQ(GdipFillRectangle(GraphicsOn(canvas), Keep(brush), 10, 40, 100, 20), Ok);
        auto expected = [](double t) { return Rgb{int(255 * (1 - t) + 0.5), 0, int(255 * t + 0.5)}; };
        // Probe one pixel inside each corner; allow for the pixel's distance from the corner.
        ExpectNear(canvas.At(11, 41), expected(c.tl), 16, "top left");
        ExpectNear(canvas.At(109, 41), expected(c.tr), 16, "top right");
        ExpectNear(canvas.At(11, 59), expected(c.bl), 16, "bottom left");
        ExpectNear(canvas.At(109, 59), expected(c.br), 16, "bottom right");
    }
}

GpPathGradient* PathGradient(GpPath* path, const GpPointF* centre) {
    GpPathGradient* brush = nullptr;
    EXPECT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
    EXPECT_EQ(GdipSetPathGradientCenterColor(brush, kRed), Ok);
    ARGB surround = kBlue;
    INT count = 1;
    EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), Ok);
    if (centre) {
        EXPECT_EQ(GdipSetPathGradientCenterPoint(brush, centre), Ok);
    }
    return brush;
}

TEST_F(Brushes, PathGradientRunsAlongRaysFromTheCentrePoint) {
    GpPath* circle = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &circle), Ok);
    ASSERT_EQ(GdipAddPathEllipse(circle, 10, 10, 100, 100), Ok);
    GpPointF centre{40, 60};
    CCanvas canvas;
    ASSERT_EQ(GdipFillRectangle(GraphicsOn(canvas), Keep(PathGradient(circle, &centre)), 0, 0, 120, 120), Ok);
    ExpectNear(canvas.At(40, 60), {255, 0, 0}, 6, "centre point");
    // Halfway to the circle on the rays to the right (edge at x = 110) and to the left (x = 10).
    ExpectNear(canvas.At(75, 60), {128, 0, 128}, 4, "halfway right");
    ExpectNear(canvas.At(25, 60), {128, 0, 128}, 4, "halfway left");
    EXPECT_TRUE(canvas.IsWhite(5, 5)) << "nothing outside the path";
    GdipDeletePath(circle);
}

TEST_F(Brushes, PathGradientOverAPolygonUsesItsCentreByDefault) {
    GpPath* square = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &square), Ok);
    ASSERT_EQ(GdipAddPathRectangle(square, 20, 20, 80, 80), Ok);
    CCanvas canvas;
    ASSERT_EQ(GdipFillRectangle(GraphicsOn(canvas), Keep(PathGradient(square, nullptr)), 0, 0, 120, 120), Ok);
    ExpectNear(canvas.At(60, 60), {255, 0, 0}, 8, "centre of the box");
    ExpectNear(canvas.At(80, 60), {128, 0, 128}, 6, "halfway to an edge");
    ExpectNear(canvas.At(80, 80), {128, 0, 128}, 6, "halfway to a corner");
    EXPECT_TRUE(canvas.IsWhite(10, 10));
    GdipDeletePath(square);
}

}  // namespace
}  // namespace Corv::Platform::Testing
