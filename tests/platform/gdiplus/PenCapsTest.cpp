// Pens: caps at either end (standard, anchor, arrow and path caps), joins, thin pens, pens from
// brushes and translucent pens whose caps overlap the line.
#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

using PenCaps = CGdiPlusTest;

// A 10-wide horizontal line from (30, 60) to (90, 60), probed around its ends.
TEST_F(PenCaps, StandardCapsAtEitherEnd) {
    struct Probe {
        int x, y;
        bool inked;
    };
    struct Case {
        LineCap start, end;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {LineCapFlat, LineCapFlat, {{88, 60, true}, {93, 60, false}, {27, 60, false}}},
        // Square: half the width beyond the end, full width across.
        {LineCapSquare, LineCapSquare, {{93, 60, true}, {93, 64, true}, {27, 64, true}, {97, 60, false}}},
        // Round: a half disk of radius 5 around the end point.
        {LineCapRound, LineCapRound, {{94, 60, true}, {93, 64, false}, {26, 60, true}}},
        // Triangle: a point half the width beyond the end.
        {LineCapTriangle, LineCapTriangle, {{93, 60, true}, {93, 63, false}, {27, 60, true}}},
        // Different caps at the two ends.
        {LineCapRound, LineCapFlat, {{26, 60, true}, {93, 60, false}}},
        {LineCapFlat, LineCapSquare, {{27, 60, false}, {93, 64, true}}},
    };
    for (const Case& c : cases) {
        CCanvas canvas;
        GpPen* pen = Pen(kBlack, 10);
        ASSERT_EQ(GdipSetPenLineCap197819(pen, c.start, c.end, DashCapFlat), Ok);
        ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 30, 60, 90, 60), Ok);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(canvas.At(p.x, p.y).r < 60, p.inked)
                << "caps " << c.start << "/" << c.end << " at " << p.x << "," << p.y << " = "
                << canvas.At(p.x, p.y);
        }
    }
}

// Anchor caps are centred on the end point and twice as wide as the pen (4 wide here): they reach
// beyond the line's sides where a plain line would not.
TEST_F(PenCaps, AnchorCapsScaleWithThePen) {
    struct Probe {
        int x, y;
        bool inked;
    };
    struct Case {
        LineCap cap;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {LineCapSquareAnchor, {{93, 63, true}, {87, 57, true}, {95, 60, false}}},
        {LineCapRoundAnchor, {{90, 63, true}, {93, 60, true}, {93, 63, false}}},
        {LineCapDiamondAnchor, {{90, 63, true}, {93, 60, true}, {93, 62, false}}},
        // Tip on the end point, base 8 behind it and 8 across.
        {LineCapArrowAnchor, {{88, 60, true}, {84, 62, true}, {91, 60, false}, {88, 63, false}}},
    };
    for (const Case& c : cases) {
        CCanvas canvas;
        GpPen* pen = Pen(kBlack, 4);
        ASSERT_EQ(GdipSetPenLineCap197819(pen, LineCapFlat, c.cap, DashCapFlat), Ok);
        ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 30, 60, 90, 60), Ok);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(canvas.At(p.x, p.y).r < 100, p.inked)
                << "cap " << c.cap << " at " << p.x << "," << p.y << " = " << canvas.At(p.x, p.y);
        }
        EXPECT_EQ(canvas.At(60, 60), (Rgb{0, 0, 0}));
        EXPECT_TRUE(canvas.IsWhite(60, 64)) << "the line itself stays 4 wide";
    }
}

TEST_F(PenCaps, CapsFollowTheLineDirection) {
    // A vertical line upwards: the arrow points up, its base lies below the tip.
    CCanvas canvas;
    GpPen* pen = Pen(kBlack, 4);
    ASSERT_EQ(GdipSetPenLineCap197819(pen, LineCapFlat, LineCapArrowAnchor, DashCapFlat), Ok);
    ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 60, 100, 60, 20), Ok);
    EXPECT_LT(canvas.At(62, 26).r, 100);
    EXPECT_TRUE(canvas.IsWhite(60, 18));
    EXPECT_TRUE(canvas.IsWhite(63, 34));
}

TEST_F(PenCaps, AdjustableArrowCapInPenWidths) {
    GpAdjustableArrowCap* arrow = nullptr;
    ASSERT_EQ(GdipCreateAdjustableArrowCap(5, 6, TRUE, &arrow), Ok);
    GpPen* pen = Pen(kBlack, 2);
    ASSERT_EQ(GdipSetPenCustomEndCap(pen, arrow), Ok);
    ASSERT_EQ(GdipDeleteCustomLineCap(arrow), Ok);  // the pen keeps its own copy
    CCanvas canvas;
    ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 20, 60, 100, 60), Ok);
    // Two pen widths: 10 long, 12 across at the base (x = 90).
    EXPECT_LT(canvas.At(97, 60).r, 100);
    EXPECT_LT(canvas.At(91, 65).r, 100);
    EXPECT_TRUE(canvas.IsWhite(91, 68));
    EXPECT_TRUE(canvas.IsWhite(102, 60));
    EXPECT_TRUE(canvas.IsWhite(89, 64));
}

TEST_F(PenCaps, CustomCapsStrokeOrFillTheirPaths) {
    // A square of 4 pen widths around the end point, as outline and as area.
    GpPath* square = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &square), Ok);
    ASSERT_EQ(GdipAddPathRectangle(square, -2, -2, 4, 4), Ok);
    GpCustomLineCap* outline = nullptr;
    GpCustomLineCap* area = nullptr;
    ASSERT_EQ(GdipCreateCustomLineCap(nullptr, square, LineCapFlat, 0, &outline), Ok);
    ASSERT_EQ(GdipCreateCustomLineCap(square, nullptr, LineCapFlat, 0, &area), Ok);
    for (GpCustomLineCap* cap : {outline, area}) {
        GpPen* pen = Pen(kBlack, 2);
        ASSERT_EQ(GdipSetPenCustomStartCap(pen, cap), Ok);
        CCanvas canvas;
        ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 30, 60, 100, 60), Ok);
        // The square spans 26..34 x 56..64; its outline is a 2-wide band on that border.
        EXPECT_LT(canvas.At(30, cap == outline ? 56 : 57).r, 100);
        EXPECT_LT(canvas.At(cap == outline ? 26 : 27, 60).r, 100);
        // Between the outline and the line: empty for the outline, filled for the area.
        EXPECT_EQ(canvas.IsWhite(28, 58), cap == outline);
        EXPECT_TRUE(canvas.IsWhite(24, 60));
        GdipDeleteCustomLineCap(cap);
    }
    GdipDeletePath(square);
}

TEST_F(PenCaps, TranslucentPenBlendsOnceWhereCapAndLineOverlap) {
    CCanvas canvas;
    GpPen* pen = Pen(0x80000000, 4);
    ASSERT_EQ(GdipSetPenLineCap197819(pen, LineCapRoundAnchor, LineCapArrowAnchor, DashCapFlat), Ok);
    ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 30, 60, 90, 60), Ok);
    Rgb line = canvas.At(60, 60);
    EXPECT_NEAR(line.r, 127, 2);
    EXPECT_EQ(canvas.At(30, 60), line);  // under the round anchor
    EXPECT_EQ(canvas.At(86, 60), line);  // under the arrow
    EXPECT_EQ(canvas.At(30, 63), line);  // the anchor alone
}

TEST_F(PenCaps, JoinsAtASharpCorner) {
    // A 10-wide polyline turning sharply at (90, 60): the miter tip reaches far right of the
    // corner, a bevel or round join does not; a miter limit of 1 bevels.
    GpPointF corner[] = {{20, 40}, {90, 60}, {20, 80}};
    struct Case {
        LineJoin join;
        float limit;
        bool tipInked;
    };
    for (Case c : {Case{LineJoinMiter, 10, true}, Case{LineJoinMiter, 1, false},
                   Case{LineJoinBevel, 10, false}, Case{LineJoinRound, 10, false}}) {
        CCanvas canvas;
        GpPen* pen = Pen(kBlack, 10);
        ASSERT_EQ(GdipSetPenLineJoin(pen, c.join), Ok);
        ASSERT_EQ(GdipSetPenMiterLimit(pen, c.limit), Ok);
        ASSERT_EQ(GdipDrawLines(GraphicsOn(canvas), pen, corner, 3), Ok);
        EXPECT_EQ(canvas.At(105, 60).r < 100, c.tipInked) << "join " << c.join << " limit " << c.limit;
        EXPECT_LT(canvas.At(89, 60).r, 100);
    }
}

TEST_F(PenCaps, ThinPensDrawOnePixelWide) {
    for (float width : {0.0f, 0.3f}) {
        CCanvas canvas;
        ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), Pen(kBlack, width), 10, 30, 110, 30), Ok);
        EXPECT_EQ(canvas.At(50, 30), (Rgb{0, 0, 0})) << width;
        EXPECT_TRUE(canvas.IsWhite(50, 29));
    }
}

TEST_F(PenCaps, PenFromABrushKeepsTheBrushAsItWas) {
    GpLineGradient* brush = nullptr;
    GpPen* pen = GradientPen({0, 0}, {10, 0}, 6, &brush);
    ASSERT_EQ(GdipSetLineWrapMode(brush, WrapModeTileFlipXY), Ok);
    CCanvas canvas;
    ASSERT_EQ(GdipDrawLine(GraphicsOn(canvas), pen, 0, 50, 120, 50), Ok);
    // Tile repeats red to blue every 10 pixels: x = 12 is near red (a mirrored repeat would be
    // near blue).
    Rgb c = canvas.At(12, 50);
    EXPECT_GT(c.r, 170);
    EXPECT_LT(c.b, 85);
}

}  // namespace
}  // namespace Corv::Platform::Testing
