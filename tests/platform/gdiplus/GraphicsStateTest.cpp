// World transforms, clip rectangles and containers of a graphics.
#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

using GraphicsState = CGdiPlusTest;

TEST_F(GraphicsState, PrependAppliesToPointsFirst) {
    // The bar (0, 0, 20, 5) turned by 90 degrees about the origin lies on x in [-5, 0], y in
    // [0, 20]; then moved by (50, 0). Appending turns the moved bar instead: x in [-5, 0], y in
    // [50, 70], of which only the half-covered column 0 shows.
    CCanvas prepended, appended;
    GpGraphics* p = GraphicsOn(prepended);
    ASSERT_EQ(GdipTranslateWorldTransform(p, 50, 0, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(p, 90, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipFillRectangle(p, Solid(kBlack), 0, 0, 20, 5), Ok);
    EXPECT_EQ(prepended.At(47, 10), (Rgb{0, 0, 0}));
    EXPECT_TRUE(prepended.IsWhite(44, 10));
    EXPECT_TRUE(prepended.IsWhite(52, 10));
    EXPECT_TRUE(prepended.IsWhite(47, 22));

    GpGraphics* a = GraphicsOn(appended);
    ASSERT_EQ(GdipTranslateWorldTransform(a, 50, 0, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(a, 90, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipFillRectangle(a, Solid(kBlack), 0, 0, 20, 5), Ok);
    EXPECT_TRUE(appended.IsWhite(47, 10));
    EXPECT_FALSE(appended.IsWhite(0, 60));
    EXPECT_EQ(appended.CountNonWhite(), 21);

    ASSERT_EQ(GdipResetWorldTransform(p), Ok);
    ASSERT_EQ(GdipFillRectangle(p, Solid(kBlack), 100, 100, 10, 10), Ok);
    EXPECT_EQ(prepended.At(105, 105), (Rgb{0, 0, 0}));
}

TEST_F(GraphicsState, ClipRectLimitsDrawingToWholePixels) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    ASSERT_EQ(GdipSetClipRect(g, 10, 20, 30, 40, CombineModeReplace), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlack), 0, 0, 120, 120), Ok);
    // Pixels whose centres lie in [10, 40) x [20, 60), fully painted.
    EXPECT_EQ(canvas.At(10, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(canvas.At(39, 59), (Rgb{0, 0, 0}));
    EXPECT_TRUE(canvas.IsWhite(9, 30));
    EXPECT_TRUE(canvas.IsWhite(40, 30));
    EXPECT_TRUE(canvas.IsWhite(20, 60));
    EXPECT_EQ(canvas.CountNonWhite(), 30 * 40);

    ASSERT_EQ(GdipResetClip(g), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlack), 80, 80, 10, 10), Ok);
    EXPECT_EQ(canvas.At(85, 85), (Rgb{0, 0, 0}));
}

TEST_F(GraphicsState, ClipStaysWhereItWasSetAndIntersects) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 50, 0, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipSetClipRect(g, 0, 0, 40, 100, CombineModeReplace), Ok);  // device x in [50, 90)
    ASSERT_EQ(GdipResetWorldTransform(g), Ok);
    ASSERT_EQ(GdipSetClipRect(g, 0, 50, 120, 100, CombineModeIntersect), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlack), 0, 0, 120, 120), Ok);
    EXPECT_EQ(canvas.At(60, 60), (Rgb{0, 0, 0}));
    EXPECT_TRUE(canvas.IsWhite(20, 60));
    EXPECT_TRUE(canvas.IsWhite(60, 40));
    EXPECT_EQ(canvas.CountNonWhite(), 40 * 50);
}

TEST_F(GraphicsState, RotatedClipKeepsItsShape) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 60, 60, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g, 45, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipSetClipRect(g, -20, -20, 40, 40, CombineModeReplace), Ok);
    ASSERT_EQ(GdipResetWorldTransform(g), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlack), 0, 0, 120, 120), Ok);
    // A diamond around (60, 60) reaching 28 pixels out along the axes.
    EXPECT_EQ(canvas.At(60, 35), (Rgb{0, 0, 0}));
    EXPECT_TRUE(canvas.IsWhite(45, 45));
    EXPECT_TRUE(canvas.IsWhite(60, 30));
}

TEST_F(GraphicsState, ClipReachingFarBeyondAnySurfaceKeepsWhatItCovers) {
    // Corners far outside Cairo's coordinate range, straight and turned: the canvas part they
    // cover is still drawn (a wrapped corner would clip it all away).
    struct Case {
        const char* name;
        float angle, x, y, width, height;
        int drawn;
    } cases[] = {
        {"everything", 0, -1e9f, -1e9f, 2e9f, 2e9f, 120 * 120},
        {"from (10, 20) on", 0, 10, 20, 1e12f, 1e12f, 110 * 100},
        {"turned", 30, -1e9f, -1e9f, 2e9f, 2e9f, 120 * 120},
    };
    for (const Case& c : cases) {
        CCanvas canvas;
        GpGraphics* g = GraphicsOn(canvas);
        ASSERT_EQ(GdipRotateWorldTransform(g, c.angle, MatrixOrderPrepend), Ok);
        ASSERT_EQ(GdipSetClipRect(g, c.x, c.y, c.width, c.height, CombineModeReplace), Ok);
        ASSERT_EQ(GdipResetWorldTransform(g), Ok);
        // A polygon: drawn through Cairo, which applies the clip's corners.
        const GpPointF square[] = {{0, 0}, {120, 0}, {120, 120}, {0, 120}};
        ASSERT_EQ(GdipFillPolygon(g, Solid(kBlack), square, 4, FillModeAlternate), Ok);
        EXPECT_EQ(canvas.CountNonWhite(), c.drawn) << c.name;
    }
}

TEST_F(GraphicsState, ContainersSaveTransformAndClip) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    ASSERT_EQ(GdipSetClipRect(g, 0, 0, 60, 120, CombineModeReplace), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 10, 0, MatrixOrderPrepend), Ok);

    GraphicsContainer outer = 0, inner = 0;
    ASSERT_EQ(GdipBeginContainer2(g, &outer), Ok);
    // Inside: the transform builds on the enclosing one; resetting it or the clip goes back to
    // what the container started with, not further.
    ASSERT_EQ(GdipTranslateWorldTransform(g, 0, 30, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipResetWorldTransform(g), Ok);
    ASSERT_EQ(GdipResetClip(g), Ok);
    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlack), 40, 10, 30, 10), Ok);  // device x 50..80, clipped at 60
    EXPECT_EQ(canvas.At(55, 15), (Rgb{0, 0, 0}));
    EXPECT_TRUE(canvas.IsWhite(65, 15));

    ASSERT_EQ(GdipBeginContainer2(g, &inner), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 0, 80, MatrixOrderPrepend), Ok);
    // Ending the outer container ends the inner one too.
    ASSERT_EQ(GdipEndContainer(g, outer), Ok);
    EXPECT_EQ(GdipEndContainer(g, inner), InvalidParameter);

    ASSERT_EQ(GdipFillRectangle(g, Solid(kBlue), 0, 40, 100, 10), Ok);
    EXPECT_EQ(canvas.At(12, 45), (Rgb{0, 0, 255}));
    EXPECT_TRUE(canvas.IsWhite(8, 45));   // the translation by 10 is back
    EXPECT_TRUE(canvas.IsWhite(62, 45));  // and so is the clip
}

}  // namespace
}  // namespace Corv::Platform::Testing
