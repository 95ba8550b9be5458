// The colour wheel's arithmetic on its real masks: the triangle measured from its mask, the hue
// ring's colours, the triangle's picture, the projection of a marker outside the triangle, the
// readings at the corners and the placement of a colour.
#include "tools/colour/ColorWheelGeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tools/colour/ColorWheel.h"

namespace Corv {
namespace {

class ColorWheelGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(g.Load()); }

    // The pixel of a picture at a client point (rows stored bottom-up).
    static RgbColor PixelAt(const CBitmap& image, int x, int y) {
        const uint8_t* p = image.pixels + int64_t{image.height - 1 - y} * image.stride + x * 3;
        return RgbColor{p[2], p[1], p[0]};
    }

    ColorWheelGeometry g;
};

TEST_F(ColorWheelGeometryTest, TriangleHasItsApexOnTopAndAHorizontalBase) {
    const WheelPoint a = g.CornerA(), b = g.CornerB(), c = g.CornerC();
    EXPECT_EQ(a.y, b.y);
    EXPECT_LT(c.y, a.y);
    EXPECT_NEAR(c.x, (a.x + b.x) / 2, 1.0);
    EXPECT_TRUE(g.TriangleSetAt(int(c.x), int(c.y) + 3));
    EXPECT_TRUE(g.TriangleSetAt(int(g.Centre().x), int(g.Centre().y)));
    EXPECT_FALSE(g.TriangleSetAt(-1, 5));  // outside the mask: not set
    EXPECT_FALSE(g.TriangleSetAt(5, 100000));
}

TEST_F(ColorWheelGeometryTest, HueRingIsRedAtThreeOClockAndTurnsClockwise) {
    CBitmap ring = CBitmap::Create(g.Width(), g.Height());
    g.PaintHueRing(ring);
    const int cx = int(g.Centre().x), cy = int(g.Centre().y), r = int(g.Radius());
    EXPECT_EQ(PixelAt(ring, cx + r, cy), (RgbColor{255, 0, 0}));
    // A quarter turn clockwise (6 o'clock on screen) is hue 0.25: yellow-green.
    const RgbColor six = PixelAt(ring, cx, cy + r);
    EXPECT_NEAR(six.r, 127, 2);
    EXPECT_EQ(six.g, 255);
    EXPECT_EQ(six.b, 0);
    // Hue readings of mouse points agree with the picture.
    EXPECT_NEAR(g.HueAngleAt(cx + r, cy), 0, 0.02);
    EXPECT_NEAR(g.HueAngleAt(cx, cy + r), M_PI / 2, 0.02);
    EXPECT_NEAR(g.HueAngleAt(cx - r, cy), M_PI, 0.02);
}

TEST_F(ColorWheelGeometryTest, RingBandIsHalfTheRingWidthEitherSide) {
    const int cx = int(g.Centre().x), cy = int(g.Centre().y), r = int(g.Radius());
    EXPECT_TRUE(g.OnRing(cx + r, cy, false));
    EXPECT_TRUE(g.OnRing(cx + r + g.HalfRingWidth(), cy, true));
    EXPECT_FALSE(g.OnRing(cx + r + g.HalfRingWidth(), cy, false));
    EXPECT_FALSE(g.OnRing(cx, cy, true));
}

TEST_F(ColorWheelGeometryTest, MarkerOutsideIsDrawnOnTheFacingEdge) {
    const WheelPoint a = g.CornerA(), b = g.CornerB(), c = g.CornerC();
    const int cx = int(g.Centre().x), cy = int(g.Centre().y);
    struct Case {
        const char* where;
        int x, y;
        WheelPoint e1, e2;
    } cases[] = {
        {"right of the triangle", cx + 80, cy - 10, c, b},
        {"left of the triangle", cx - 80, cy - 10, a, c},
        {"below the base", cx + 5, cy + 90, a, b},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        WheelPoint drawn;
        ASSERT_TRUE(g.DrawnMarker(k.x, k.y, drawn));
        // On the edge's line...
        const double cross = (k.e2.x - k.e1.x) * (drawn.y - k.e1.y) - (k.e2.y - k.e1.y) * (drawn.x - k.e1.x);
        EXPECT_NEAR(cross / std::hypot(k.e2.x - k.e1.x, k.e2.y - k.e1.y), 0, 1e-6);
        // ...and on the line from the centre through the point.
        const double side = (k.x - cx) * (drawn.y - cy) - (k.y - cy) * (drawn.x - cx);
        EXPECT_NEAR(side / std::hypot(k.x - cx, k.y - cy), 0, 1e-6);
    }
    WheelPoint inside;
    ASSERT_TRUE(g.DrawnMarker(cx, cy, inside));
    EXPECT_EQ(inside.x, cx);
    EXPECT_EQ(inside.y, cy);
}

TEST_F(ColorWheelGeometryTest, ParallelLinesHaveNoCrossingAndTheMarkerStays) {
    const WheelPoint a = g.CornerA(), b = g.CornerB();
    // A point level with the centre: the centre line is as flat as the base.
    const WheelPoint none = g.EdgeIntersection(g.Centre().x + 120, g.Centre().y, a, b);
    EXPECT_EQ(none.x, DBL_MAX);
    EXPECT_EQ(none.y, DBL_MAX);
}

TEST_F(ColorWheelGeometryTest, CornersReadAsPureHueBlackAndWhite) {
    struct Case {
        WheelPoint at;
        double s, l;
    } cases[] = {
        {g.CornerC(), 1, 0.5},
        {g.CornerA(), 0, 0},
        {{g.CornerB().x - 1, g.CornerB().y}, 0, 1},
    };
    for (const Case& k : cases) {
        double s = -1, l = -1;
        g.ReadMarker(k.at, s, l);
        EXPECT_EQ(s, k.s) << k.at.x << "," << k.at.y;
        EXPECT_EQ(l, k.l) << k.at.x << "," << k.at.y;
    }
}

TEST_F(ColorWheelGeometryTest, ColoursArePlacedOnTheTriangle) {
    double hue = -1;
    int x = -1, y = -1;
    ASSERT_TRUE(g.PlaceColor(RgbColor{255, 0, 0}, hue, x, y));
    EXPECT_EQ(hue, 0);
    EXPECT_EQ(x, int(g.CornerC().x));
    EXPECT_EQ(y, int(g.CornerC().y));
    ASSERT_TRUE(g.PlaceColor(RgbColor{0, 0, 255}, hue, x, y));
    EXPECT_NEAR(hue, 2 * M_PI * 2 / 3, 1e-9);
    // Black lands near the bottom-left corner, white near the bottom-right one.
    ASSERT_TRUE(g.PlaceColor(RgbColor{0, 0, 0}, hue, x, y));
    EXPECT_NEAR(x, g.CornerA().x, 3);
    EXPECT_NEAR(y, g.CornerA().y, 1);
    ASSERT_TRUE(g.PlaceColor(RgbColor{255, 255, 255}, hue, x, y));
    EXPECT_NEAR(x, g.CornerB().x, 3);
}

TEST_F(ColorWheelGeometryTest, TrianglePictureRunsFromBlackToWhiteUnderThePureHue) {
    CBitmap tri = CBitmap::Create(g.Width(), g.Height());
    CColorWheelWidget::BuildTriangleImage(g, tri, 2.0 / 3);  // blue
    const WheelPoint a = g.CornerA(), b = g.CornerB(), c = g.CornerC();
    EXPECT_EQ(PixelAt(tri, int(a.x), int(a.y)), (RgbColor{0, 0, 0}));
    const RgbColor right = PixelAt(tri, int(b.x) - 1, int(b.y));
    EXPECT_GT(right.r, 240);
    EXPECT_GT(right.g, 240);
    const RgbColor apex = PixelAt(tri, int(c.x), int(c.y));
    EXPECT_LT(apex.r, 20);
    EXPECT_LT(apex.g, 20);
    EXPECT_GT(apex.b, 230);
}

}  // namespace
}  // namespace Corv
