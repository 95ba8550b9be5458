// The precision of the far cut and the shapes given in double precision: an edge between two far
// points is cut on its exact line however far they lie (past the float range too), fills keep the
// winding number of every point in the box, the point of a miter join whose vertex is cut away
// still shows, and precise shapes draw as their near twins.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "FarClipTestSupport.h"
#include "GdiPlusTestSupport.h"
#include "platform/gdiplus/PrecisePath.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

CPrecisePath Polyline(const std::vector<CPointD>& points, bool closed) {
    CPrecisePath path;
    path.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
    if (closed) path.Close();
    return path;
}

bool ExactFloat(double v) {
    return std::fabs(v) <= std::numeric_limits<float>::max() &&
           static_cast<double>(static_cast<float>(v)) == v;
}

TEST(PreciseClip, EdgesBetweenFarPointsAreCutOnTheirExactLine) {
    const double k = 0x1p60, big = 0x1p1023;
    struct Case {
        const char* what;
        CPointD a, b;
        CPointD move;      // the transform's translation
        CPointD from, to;  // the visible part on the surface
    };
    const Case cases[] = {
        // y = 13/32 x through both ends exactly, moved by a translation no float end keeps.
        {"ends at 2^60 in a moved world",
         {-k, -13 * 0x1p55},
         {k, 13 * 0x1p55},
         {-37.25, 62.5},
         {0, 77.6328125},
         {55.0576923076923077, 100}},
        // y = 13/32 x + 384 (the ends hold the intercept exactly), moved to y = 13/32 x + 50.
        {"ends at 2^60 off the origin",
         {-k, -13 * 0x1p55 + 384},
         {k, 13 * 0x1p55 + 384},
         {0, -334},
         {0, 50},
         {100, 90.625}},
        {"level, ends past 1e308", {-1.5 * big, 25}, {1.5 * big, 25}, {0, 0}, {0, 25}, {100, 25}},
        {"slanted, ends at the largest doubles",
         {-big, -big / 2},
         {big, big / 2},
         {30, 40},
         {0, 25},
         {100, 75}},
        {"from a near end past the float range", {10, 140}, {110, -4.8e43}, {0, 0}, {10, 100}, {10, 0}},
    };
    for (const Case& c : cases) {
        const cairo_matrix_t total = Moved(c.move.x, c.move.y);
        std::vector<CClippedPath> clipped(1);
        ASSERT_TRUE(ClipFarPath(Polyline({c.a, c.b}, false), total, kBox, FarClipUse::Stroke, &clipped[0]))
            << c.what;
        // Ends that floats hold exactly go through the float path's cut as well.
        if (ExactFloat(c.a.x) && ExactFloat(c.a.y) && ExactFloat(c.b.x) && ExactFloat(c.b.y)) {
            CPathData path;
            const GpPointF points[2] = {{float(c.a.x), float(c.a.y)}, {float(c.b.x), float(c.b.y)}};
            path.AddLines(points, 2);
            clipped.emplace_back();
            ASSERT_TRUE(ClipFarPath(path, total, kBox, FarClipUse::Stroke, &clipped.back())) << c.what;
        }
        for (const CClippedPath& each : clipped) {
            const std::vector<SurfaceFigure> figures = OnSurface(each, total);
            ASSERT_EQ(figures.size(), 1u) << c.what;
            ASSERT_EQ(figures[0].points.size(), 2u) << c.what;
            EXPECT_LT(Distance(figures[0].points[0], c.from), 1e-4) << c.what;
            EXPECT_LT(Distance(figures[0].points[1], c.to), 1e-4) << c.what;
        }
    }
}

TEST(PreciseClip, FillsPastTheFloatRangeKeepTheWindingNumberOfEveryPointInTheBox) {
    struct Case {
        const char* what;
        std::vector<CPointD> points;
        cairo_matrix_t total;
    };
    cairo_matrix_t turned;
    cairo_matrix_init_translate(&turned, 50, 50);
    cairo_matrix_rotate(&turned, 0.5);
    const double huge = 1e300, largest = std::numeric_limits<double>::max();
    const std::vector<Case> cases = {
        {"triangle with a corner at 1e300", {{10, 10}, {90, 10}, {50, huge}}, Moved(0, 0)},
        {"square around the box at the largest doubles",
         {{-largest, -largest}, {largest, -largest}, {largest, largest}, {-largest, largest}},
         Moved(0, 0)},
        // Its edges cross at (50.5, 30.25) on the surface, where regions of winding numbers 0, 1
        // and -1 meet.
        {"bow tie crossing itself in the box",
         {{-1e150, -1e150}, {1e150, 1e150}, {1e150, -1e150}, {-1e150, 1e150}},
         Moved(50.5, 30.25)},
        {"triangle in a turned world", {{-30, -20}, {30, -20}, {0, 1e200}}, turned},
    };
    for (const Case& c : cases) {
        CClippedPath clipped;
        ASSERT_TRUE(ClipFarPath(Polyline(c.points, true), c.total, kBox, FarClipUse::Fill, &clipped))
            << c.what;
        ExpectWindingKept(OnSurface(clipped, c.total), c.points, c.total, c.what);
    }
}

using PreciseShapes = CGdiPlusTest;

// A pen 20 wide mitred at a 14-degree vertex 50 pixels above the canvas, its arms going up: the
// join's point reaches some 30 pixels down into the canvas, with far ends as with near ones.
TEST_F(PreciseShapes, MiterPointsOfVerticesCutAwayStillShow) {
    GpPen* pen = Pen(kBlack, 20);
    const double half = 7 * M_PI / 180;
    const auto spike = [&](GpGraphics* g, float r) {
        const GpPointF points[3] = {{float(60 - r * std::sin(half)), float(-50 - r * std::cos(half))},
                                    {60, -50},
                                    {float(60 + r * std::sin(half)), float(-50 - r * std::cos(half))}};
        return GdipDrawLines(g, pen, points, 3);
    };
    CCanvas farCanvas, nearCanvas;
    ASSERT_EQ(spike(GraphicsOn(farCanvas), 1e8f), Ok);
    ASSERT_EQ(spike(GraphicsOn(nearCanvas), 1000), Ok);
    EXPECT_EQ(nearCanvas.At(60, 20), (Rgb{0, 0, 0}));
    EXPECT_TRUE(nearCanvas.IsWhite(60, 40));
    EXPECT_EQ(CountDifferent(farCanvas, nearCanvas, 8), 0);
}

// Each precise shape draws on a 120 x 120 canvas what its near twin draws: the same edges in the
// canvas, with far points `r` out (past the float range) instead of 1000 pixels.
TEST_F(PreciseShapes, DrawAsTheirNearTwins) {
    GpPen* pen = Pen(kBlack, 5);
    GpPen* mitred = Pen(kBlack, 8);
    GpBrush* red = Solid(kRed);
    struct Case {
        const char* what;
        std::function<GpStatus(GpGraphics*, double)> draw;
        double far;
    };
    const Case cases[] = {
        {"line through the corner",
         [&](GpGraphics* g, double r) {
             return GdipDrawPrecisePath(g, pen, Polyline({{-r, -r / 2}, {r, r / 2}}, false));
         },
         1e300},
        {"line in a moved and turned world",
         [&](GpGraphics* g, double r) {
             EXPECT_EQ(GdipTranslateWorldTransform(g, 60, 60, MatrixOrderPrepend), Ok);
             EXPECT_EQ(GdipRotateWorldTransform(g, 30, MatrixOrderPrepend), Ok);
             return GdipDrawPrecisePath(g, pen, Polyline({{-r, 0}, {r, 0}}, false));
         },
         1.7e308},
        {"outline with a corner in the canvas",
         [&](GpGraphics* g, double r) {
             return GdipDrawPrecisePath(g, mitred, Polyline({{20, 30}, {r, 30}, {r, r}, {20, r}}, true));
         },
         1e300},
        {"filled strip closed past the float range",
         [&](GpGraphics* g, double r) {
             return GdipFillPrecisePath(g, red, Polyline({{20, 20}, {80, 20}, {80, r}, {20, r}}, true),
                                        FillModeAlternate);
         },
         1e300},
    };
    for (const Case& c : cases) {
        CCanvas farCanvas, nearCanvas;
        ASSERT_EQ(c.draw(GraphicsOn(farCanvas), c.far), Ok) << c.what;
        ASSERT_EQ(c.draw(GraphicsOn(nearCanvas), 1000), Ok) << c.what;
        EXPECT_GT(nearCanvas.CountNonWhite(), 100) << c.what;
        EXPECT_EQ(CountDifferent(farCanvas, nearCanvas, 8), 0) << c.what;
    }
}

// A circle of radius 1e9 whose leftmost point is at x = 60 fills the canvas from there on, as a box
// from x = 60 does (the circle's edge strays from that line by a millionth of a pixel here).
TEST_F(PreciseShapes, HugeEllipseIsPlacedByItsDoubles) {
    const double radius = 1e9;
    GpBrush* red = Solid(kRed);
    CCanvas circle, box;
    CPrecisePath path;
    path.AddEllipse(60, 40 - radius, 2 * radius, 2 * radius);
    ASSERT_EQ(GdipFillPrecisePath(GraphicsOn(circle), red, path, FillModeAlternate), Ok);
    ASSERT_EQ(GdipFillRectangle(GraphicsOn(box), red, 60, -1000, 2000, 2000), Ok);
    EXPECT_EQ(box.At(70, 60), (Rgb{255, 0, 0}));
    EXPECT_EQ(CountDifferent(circle, box, 8), 0);
}

TEST_F(PreciseShapes, RefuseCurvesPastTheirRangeAndPointsThatAreNotFinite) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    GpPen* pen = Pen(kBlack, 3);
    CPrecisePath pastCurves;
    pastCurves.AddEllipse(0, 0, 4 * kGpCurveClipRange, 50);
    EXPECT_EQ(GdipDrawPrecisePath(g, pen, pastCurves), ValueOverflow);
    EXPECT_EQ(GdipFillPrecisePath(g, Solid(kRed), pastCurves, FillModeAlternate), ValueOverflow);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(GdipDrawPrecisePath(g, pen, Polyline({{10, 10}, {bad, 50}}, false)), InvalidParameter);
    EXPECT_EQ(canvas.CountNonWhite(), 0);
}

}  // namespace
}  // namespace Corv::Platform::Testing
