// The zoom model and the opening geometry of image windows, zoom boxes and before/after views,
// without windows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/QuickZoomer.h"
#include "tools/imageview/ZoomBox.h"
#include "tools/imageview/ZoomModel.h"

using namespace Corv;

namespace {

// Builds a state as an open window would hold it. The zoom is written straight into the field,
// past the checks in SetZoomAt, so a test can start from a value such as 0.05 that SetZoomAt would
// raise to 0.1. Rescale comes last, because the scaled size depends on both the bitmap size and
// the zoom.
ZoomState Model(double bitmapWidth, double bitmapHeight, int width, int height, double zoom) {
    ZoomState s;
    s.bitmapWidth = bitmapWidth, s.bitmapHeight = bitmapHeight;
    s.SetWindowSize(width, height);
    s.zoom = zoom;
    s.Rescale();
    return s;
}

// The bitmap column and row under a window point.
double ColumnAt(const ZoomState& s, int x) {
    // Inverts the drawing transform, window x = Left + column * zoom: with Left at -100 and zoom
    // 2, window x 100 is column 100. The result may be negative or past the bitmap when the point
    // lies on the grey.
    return (x - s.Left()) / s.zoom;
}
double RowAt(const ZoomState& s, int y) {
    return (y - s.Top()) / s.zoom;
}

}  // namespace

// In the last case the point is off the bitmap: at zoom 0.5 the 400 x 300 image starts at (200,
// 150), so (10, 590) is column -380, row 880. It must still stay fixed, since panOnlyOnBitmap is
// not set here.
TEST(ZoomModel, ZoomingAboutAPointKeepsTheBitmapPixelUnderIt) {
    struct Case {
        double from, to;
        int x, y;
    } cases[] = {{1.0, 2.0, 100, 50}, {1.0, 3.5, 700, 500}, {2.0, 1.1, 400, 300}, {0.5, 0.8, 10, 590}};
    for (const Case& c : cases) {
        ZoomState s = Model(800, 600, 800, 600, c.from);
        // SetZoomAt holds a whole pixel under the point, so the expected position is truncated
        // before the zoom changes.
        const double column = std::trunc(ColumnAt(s, c.x)), row = std::trunc(RowAt(s, c.y));
        s.SetZoomAt(c.to, c.x, c.y);
        EXPECT_DOUBLE_EQ(s.zoom, c.to);
        EXPECT_NEAR(ColumnAt(s, c.x), column, 1e-9) << c.from << " -> " << c.to;
        EXPECT_NEAR(RowAt(s, c.y), row, 1e-9) << c.from << " -> " << c.to;
    }
}

TEST(ZoomModel, ZoomStopsAtTheMinimumAndIgnoresNonFiniteValues) {
    ZoomState s = Model(800, 600, 800, 600, 1.0);
    s.SetZoomAt(0.02, 400, 300);
    EXPECT_DOUBLE_EQ(s.zoom, 0.1);
    // NaN compares false with everything and infinity is above any minimum, so a plain lower limit
    // would let both through. They have to leave the zoom as it was, and the pan finite.
    s.SetZoomAt(std::numeric_limits<double>::quiet_NaN(), 400, 300);
    s.SetZoomAt(std::numeric_limits<double>::infinity(), 400, 300);
    EXPECT_DOUBLE_EQ(s.zoom, 0.1);
    EXPECT_TRUE(std::isfinite(s.panX) && std::isfinite(s.panY));
}

TEST(ZoomModel, APaneKeepsItsPanWhenTheZoomPointIsOffTheBitmap) {
    ZoomState s = Model(100, 100, 400, 400, 1.0);  // the image in the middle, grey around it
    s.panOnlyOnBitmap = true;
    s.SetZoomAt(2.0, 5, 5);
    EXPECT_DOUBLE_EQ(s.zoom, 2.0);
    EXPECT_EQ(s.panX, 0);
    EXPECT_EQ(s.panY, 0);
    // At zoom 2 the image starts at 100, so x 210 is column 55. At zoom 3 a centred image would
    // start at 50, but column 55 needs a start of 45, hence a pan in x. Row 50 is the middle row
    // and needs no shift, so only panX is checked.
    s.SetZoomAt(3.0, 210, 200);  // on the bitmap: the pan follows the point
    EXPECT_NE(s.panX, 0);
}

TEST(ZoomModel, RedrawSnapsNearHundredPercentAndStopsMovingAtTheMinimum) {
    // Both ends of the range 0.95 to 1.05 belong to the snap. The scaled size must be computed
    // again after it, or the image would be drawn at the old zoom while the state says 1.0.
    for (double zoom : {0.95, 0.96, 1.04, 1.05}) {
        ZoomState s = Model(800, 600, 400, 300, zoom);
        bool moving = true;
        PlaceImage(s, moving, true);
        EXPECT_EQ(s.zoom, 1.0) << zoom;
        EXPECT_DOUBLE_EQ(s.scaledWidth, 800) << "drawn at 100% too";
        EXPECT_TRUE(moving);
    }
    // PlaceImage raises 0.05 to the minimum and clears the moving flag, whereas a snap to 100%
    // leaves the flag set.
    ZoomState s = Model(800, 600, 400, 300, 0.05);
    bool moving = true;
    PlaceImage(s, moving, true);
    EXPECT_EQ(s.zoom, 0.1);
    EXPECT_FALSE(moving);
}

// Centring gives (400 - 100) / 2 = 150 and (300 - 80) / 2 = 110. The drag is dropped and not
// turned into a pan, so it cannot reappear at a later redraw.
TEST(ZoomModel, AnImageSmallerThanTheWindowStaysCentredAndCannotBeDragged) {
    ZoomState s = Model(100, 80, 400, 300, 1.0);
    s.dragX = 50, s.dragY = -40;
    bool moving = true;
    const ZoomPlacement p = PlaceImage(s, moving, true);
    EXPECT_DOUBLE_EQ(p.left, 150);
    EXPECT_DOUBLE_EQ(p.top, 110);
    EXPECT_TRUE(p.dragEnded);
    EXPECT_EQ(s.panX, 0);
    EXPECT_EQ(s.panY, 0);
}

// An 800-pixel image in a 400-pixel window may have its left edge from 400 - 800 = -400 to 0.
// Beyond either end the edge stops at the window's edge, and the state is corrected along with the
// returned placement.
TEST(ZoomModel, AnEdgeDraggedIntoTheWindowSnapsBackAndEndsTheDrag) {
    ZoomState s = Model(800, 600, 400, 300, 1.0);  // the image covers the window
    s.dragX = 500;                                 // its left edge dragged far into the window
    bool moving = true;
    ZoomPlacement p = PlaceImage(s, moving, true);
    EXPECT_DOUBLE_EQ(p.left, 0);
    EXPECT_DOUBLE_EQ(s.Left(), 0);
    EXPECT_TRUE(p.dragEnded);

    s = Model(800, 600, 400, 300, 1.0);
    s.dragX = -900;  // the right edge dragged past the window's right edge
    p = PlaceImage(s, moving, true);
    EXPECT_DOUBLE_EQ(p.left, -400);
    EXPECT_DOUBLE_EQ(s.Left() + s.scaledWidth, 400);

    s = Model(800, 600, 400, 300, 1.0);
    s.dragX = -30, s.dragY = 20;  // inside the limits: the drag stays
    p = PlaceImage(s, moving, true);
    EXPECT_FALSE(p.dragEnded);
    EXPECT_DOUBLE_EQ(p.left, s.originX - 30);
}

TEST(ZoomerGeometry, OpeningSizesFollowTheSizeRules) {
    const PackedPair desktop = PackPair(1920, 1080);
    // Worked rows: 90% of 1080 is 972, and 972 / 3000 = 0.324 gives 1296 x 972. Percent 10 is
    // raised to 25, so the height is 270 and the fit 0.09. The 20 x 20 request is raised to 25 x
    // 25 with a fit of 25 / 200 = 0.125. In the 6000 x 100 request the one bad side voids both.
    struct Case {
        const char* what;
        double bw, bh;
        ZoomerSizeRequest request;
        int width, height;
        double fit;
        bool maximize;
    } cases[] = {
        {"small bitmap, not enlarged", 100, 80, {}, 100, 80, 1.0, false},
        {"border adds 100 each way", 100, 80, {0, 0, 0, true}, 200, 180, 1.0, false},
        {"large bitmap fitted into 90%", 4000, 3000, {}, 1296, 972, 0.324, false},
        {"percent 10 gives a quarter", 4000, 3000, {0, 0, 10, false}, 360, 270, 0.09, false},
        {"percent 150 maximises", 4000, 3000, {0, 0, 150, false}, 1296, 972, 0.324, true},
        {"a lone width of 20 is no size", 400, 200, {20, 0, 0, false}, 400, 200, 1.0, false},
        {"20 x 20 is a size", 400, 200, {20, 20, 0, false}, 25, 25, 0.125, false},
        {"a lone width gives the height", 400, 200, {300, 0, 0, false}, 300, 150, 0.75, false},
        {"a side above 5000 is no size", 400, 200, {6000, 100, 0, false}, 400, 200, 1.0, false},
    };
    for (const Case& c : cases) {
        const ZoomerGeometry g = ZoomerOpeningGeometry(c.bw, c.bh, desktop, c.request);
        EXPECT_EQ(g.width, c.width) << c.what;
        EXPECT_EQ(g.height, c.height) << c.what;
        EXPECT_NEAR(g.fitZoom, c.fit, 1e-9) << c.what;
        EXPECT_EQ(g.maximize, c.maximize) << c.what;
    }
}

TEST(ZoomBoxGeometry, ThumbnailsFitIntoTheBox) {
    // The limits are 150 wide and 200 high, and the tighter one sets the scale. 4000 x 3000 gives
    // a height of 112.5, cut to 112; 70000 x 4 would give a height of 0, so a side is never less
    // than 1.
    struct Case {
        int w, h, tw, th;
    } cases[] = {{3000, 2000, 150, 100}, {100, 400, 50, 200}, {4000, 3000, 150, 112}, {70000, 4, 150, 1}};
    for (const Case& c : cases) {
        int tw = 0, th = 0;
        ThumbnailSize(c.w, c.h, tw, th);
        EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
        // Pins the padding at 50 pixels beside the thumbnail.
        EXPECT_EQ(tw + CZoomBox::kPadWidth, c.tw + 50);
    }
}

TEST(BeforeAfterGeometry, WindowAndPaneSizes) {
    // Percent 0 means the default of 85%: 1920 * 0.85 = 1632 and 1080 * 0.85 = 918.
    const BeforeAfterSize size = BeforeAfterWindowSize(PackPair(1920, 1080), 0);
    EXPECT_EQ(size.width, 1632);
    EXPECT_EQ(size.height, 918);
    // The two panes share what is left after 120 pixels of margins: (1632 - 120) / 2 = 756. A
    // heading moves the top from 20 to 60 and takes the same 40 from the height, so 50 pixels stay
    // free below.
    const PaneLayout panes = BeforeAfterPanes(PackPair(1632, 918), 0);
    EXPECT_EQ(panes.width, 756);
    EXPECT_EQ(panes.height, 848);
    EXPECT_EQ(panes.y, 20);
    EXPECT_EQ(panes.afterX, 826);
    const PaneLayout headed = BeforeAfterPanes(PackPair(1632, 918), 25);
    EXPECT_EQ(headed.y, 60);
    EXPECT_EQ(headed.height, 918 - 130 + 20);
    // A window too small for its margins gives panes of at least 100 x 50, not negative sizes.
    const PaneLayout tiny = BeforeAfterPanes(PackPair(10, 10), 0);
    EXPECT_EQ(tiny.width, 100);
    EXPECT_EQ(tiny.height, 50);

    // 20 is raised to 35%, which is 672; a negative percent counts as the default; 99% of 1920 is
    // 1900.8, cut to 1900. 100 maximises but still returns the default size.
    struct Case {
        int percent, width;
        bool maximize;
    } cases[] = {{20, 672, false}, {-5, 1632, false}, {99, 1900, false}, {100, 1632, true}};
    for (const Case& c : cases) {
        const BeforeAfterSize s = BeforeAfterWindowSize(PackPair(1920, 1080), c.percent);
        EXPECT_EQ(s.width, c.width) << c.percent;
        EXPECT_EQ(s.maximize, c.maximize) << c.percent;
    }
    EXPECT_EQ(BeforeAfterWindowSize(PackPair(0, 0), 0).width, 1632) << "no desktop: 1920 x 1080";
}
