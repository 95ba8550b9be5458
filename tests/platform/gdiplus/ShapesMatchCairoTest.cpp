// Each shape drawn through the flat functions against the same geometry drawn with Cairo directly.
// Both are anti-aliased, so only edge pixels may differ, and only slightly.
#include <cmath>
#include <vector>

#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

constexpr double kPi = 3.14159265358979323846;

// Pairs two ways of drawing the same picture, one through the flat functions and one with Cairo.
// `gdiplus` takes the base fixture because `ShapesMatchCairo` is declared later, with this struct
// as its parameter type. `name` becomes part of the test's name, so it must be unique in the table
// and hold only letters, digits or underscores.
struct ShapeCase {
    const char* name;
    std::function<void(CGdiPlusTest&, GpGraphics*)> gdiplus;
    std::function<void(cairo_t*)> cairo;
    // Drawn by the coverage rasteriser, whose edges are exact where Cairo's are within about 1/30 of
    // a pixel (raster/RasterAccuracyTest.cpp holds it to the exact area): edge pixels may differ
    // by more than 8 here, never by more than 24.
    bool rasterised = false;
};

// Runs once for each row of the table at the end of the file. The public members forward to the
// base fixture's helpers, so that the lambdas, which are not members, can make pens and brushes
// through a reference to the running test.
class ShapesMatchCairo : public CGdiPlusTest, public ::testing::WithParamInterface<ShapeCase> {
public:
    // Lets the table use the fixture's object helpers.
    GpPen* MakePen(ARGB color, float width) { return Pen(color, width); }
    GpBrush* MakeSolid(ARGB color) { return Solid(color); }
    // For brushes a row creates itself with a flat call, such as the two gradients: the row hands
    // the brush over here and does not delete it.
    GpBrush* Adopt(GpBrush* brush) { return Keep(brush); }
};

// Draws the row on two canvases, once each way, and compares them pixel by pixel. The row's lambda
// gets `*this`, which is what makes its cast back to `ShapesMatchCairo` valid.
TEST_P(ShapesMatchCairo, SameGeometryAsCairo) {
    const ShapeCase& c = GetParam();
    CCanvas drawn, expected;
    c.gdiplus(*this, GraphicsOn(drawn));
    expected.DrawReference(c.cairo);

    // Without this, two blank canvases would match and a row that draws nothing would pass.
    EXPECT_GT(expected.CountNonWhite(), 200) << "the reference draws something";
    // The hard limit for both kinds of row: no pixel may be more than 24 off.
    EXPECT_EQ(CountDifferent(drawn, expected, 24), 0);
    if (!c.rasterised) {
        // Shapes not drawn by the coverage rasteriser are held closer: at most 12 pixels may be
        // more than 8 off, and those still stay within the 24 above.
        EXPECT_LE(CountDifferent(drawn, expected, 8), 12);
    }
}

// Adds a smooth curve through all the points as one Bezier per pair of neighbours. Each control
// point lies a sixth of the way along the chord between the points on either side, which is a
// cardinal spline of tension 0.5 (0.5 / 3 = 1/6). For the piece from (40, 20) to (80, 70), with
// (10, 80) before and (110, 30) after, the control points are (51.67, 18.33) and (68.33, 68.33).
// `p` must not be empty, since its first point is read at once.
void CatmullRom(cairo_t* cr, const std::vector<std::pair<double, double>>& p) {
    // An end point stands in for its missing neighbour: with four points, at(-1) is p[0] and at(4)
    // is p[3]. The index is signed so that -1 clamps to 0 instead of wrapping round.
    auto at = [&](int i) { return p[std::clamp<int>(i, 0, int(p.size()) - 1)]; };
    cairo_move_to(cr, p[0].first, p[0].second);
    for (int i = 0; i + 1 < int(p.size()); ++i) {
        auto a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        cairo_curve_to(cr, b.first + (c.first - a.first) / 6, b.second + (c.second - a.second) / 6,
                       c.first - (d.first - b.first) / 6, c.second - (d.second - b.second) / 6, c.first,
                       c.second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapesMatchCairo,
    ::testing::Values(
        ShapeCase{"FilledEllipse",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      // The box from (20, 30), 80 wide and 50 high, is the ellipse about (60, 55)
                      // with radii 40 and 25 that the reference scales a unit circle to.
                      EXPECT_EQ(GdipFillEllipse(g, f.MakeSolid(kRed), 20, 30, 80, 50), Ok);
                  },
                  [](cairo_t* cr) {
                      cairo_save(cr);
                      cairo_translate(cr, 60, 55);
                      cairo_scale(cr, 40, 25);
                      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                      // Restoring brings back the matrix but keeps the path, whose points were
                      // already transformed when they were added.
                      cairo_restore(cr);
                      cairo_set_source_rgb(cr, 1, 0, 0);
                      cairo_fill(cr);
                  },
                  true},
        ShapeCase{"RotatedRectangle",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      // With prepended transforms the later call acts on the points first: the
                      // rectangle, centred on the origin, turns about its own centre and is then
                      // moved to (60, 55). Swapping the two calls would swing it round the canvas
                      // origin instead. The Cairo calls below compose in the same order.
                      EXPECT_EQ(GdipTranslateWorldTransform(g, 60, 55, MatrixOrderPrepend), Ok);
                      EXPECT_EQ(GdipRotateWorldTransform(g, 30, MatrixOrderPrepend), Ok);
                      EXPECT_EQ(GdipFillRectangle(g, f.MakeSolid(kBlue), -35, -15, 70, 30), Ok);
                  },
                  [](cairo_t* cr) {
                      cairo_translate(cr, 60, 55);
                      // Cairo takes radians where the flat function takes degrees; with y running
                      // down, a positive angle turns clockwise in both.
                      cairo_rotate(cr, 30 * kPi / 180);
                      cairo_rectangle(cr, -35, -15, 70, 30);
                      cairo_set_source_rgb(cr, 0, 0, 1);
                      cairo_fill(cr);
                  }},
        ShapeCase{"ThickLineRoundCaps",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      GpPen* pen = f.MakePen(kBlack, 9);
                      EXPECT_EQ(GdipSetPenLineCap197819(pen, LineCapRound, LineCapRound, DashCapFlat), Ok);
                      EXPECT_EQ(GdipDrawLine(g, pen, 15, 20, 100, 90), Ok);
                  },
                  [](cairo_t* cr) {
                      cairo_set_line_width(cr, 9);
                      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                      cairo_move_to(cr, 15, 20);
                      cairo_line_to(cr, 100, 90);
                      cairo_set_source_rgb(cr, 0, 0, 0);
                      cairo_stroke(cr);
                  },
                  true},
        // The arrow anchor of a 6-wide pen: tip on the end point, 12 long and 12 wide (twice the
        // pen); the line runs on under it.
        ShapeCase{"ThickLineArrowAnchor",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      GpPen* pen = f.MakePen(kBlack, 6);
                      EXPECT_EQ(GdipSetPenLineCap197819(pen, LineCapFlat, LineCapArrowAnchor, DashCapFlat),
                                Ok);
                      EXPECT_EQ(GdipDrawLine(g, pen, 15, 50, 100, 50), Ok);
                  },
                  [](cairo_t* cr) {
                      cairo_set_source_rgb(cr, 0, 0, 0);
                      cairo_set_line_width(cr, 6);
                      cairo_move_to(cr, 15, 50);
                      // The line ends at 89, one pixel inside the arrow, whose base is at 100 - 12
                      // = 88, so no seam shows between the two fills. It must not run on to the
                      // tip: the arrow is only 100 - x wide at x, so past x = 94 the 6-wide line
                      // would stick out at its sides.
                      cairo_line_to(cr, 89, 50);
                      cairo_stroke(cr);
                      cairo_move_to(cr, 100, 50);
                      cairo_line_to(cr, 88, 44);
                      cairo_line_to(cr, 88, 56);
                      cairo_close_path(cr);
                      cairo_fill(cr);
                  }},
        ShapeCase{"CardinalCurveTensionHalf",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      GpPointF points[] = {{10, 80}, {40, 20}, {80, 70}, {110, 30}};
                      EXPECT_EQ(GdipDrawCurve2(g, f.MakePen(kBlack, 3), points, 4, 0.5f), Ok);
                  },
                  [](cairo_t* cr) {
                      // The same four points and the same tension of 0.5 as in the flat call,
                      // which the helper has built into its division by 6.
                      CatmullRom(cr, {{10, 80}, {40, 20}, {80, 70}, {110, 30}});
                      cairo_set_line_width(cr, 3);
                      cairo_set_source_rgb(cr, 0, 0, 0);
                      cairo_stroke(cr);
                  }},
        ShapeCase{"Pie",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      EXPECT_EQ(GdipFillPie(g, f.MakeSolid(kRed), 20, 20, 80, 80, 30, 120), Ok);
                  },
                  [](cairo_t* cr) {
                      // Starting at the centre makes cairo_arc draw the first radius itself, as a
                      // line to the start of the arc; closing the path adds the second.
                      cairo_move_to(cr, 60, 60);
                      // The flat call takes a start and a sweep, Cairo a start and an end: 30 +
                      // 120 = 150 degrees.
                      cairo_arc(cr, 60, 60, 40, 30 * kPi / 180, 150 * kPi / 180);
                      cairo_close_path(cr);
                      cairo_set_source_rgb(cr, 1, 0, 0);
                      cairo_fill(cr);
                  }},
        // Beyond the box the gradient repeats mirrored.
        ShapeCase{"LinearGradient45Degrees",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      GpRectF box{30, 30, 50, 50};
                      GpLineGradient* brush = nullptr;
                      EXPECT_EQ(GdipCreateLineBrushFromRectWithAngle(&box, kRed, kBlue, 45, FALSE,
                                                                     WrapModeTileFlipXY, &brush),
                                Ok);
                      // The filled square reaches 25 pixels past the box on the left and top and
                      // 35 on the right and bottom, so the repeat outside the box is compared too.
                      EXPECT_EQ(GdipFillRectangle(g, f.Adopt(brush), 5, 5, 110, 110), Ok);
                  },
                  [](cairo_t* cr) {
                      // In a square box a gradient at 45 degrees runs from corner to corner, here
                      // (30, 30) to (80, 80). The offset at a point is (x - 30 + y - 30) / 100.
                      cairo_pattern_t* p = cairo_pattern_create_linear(30, 30, 80, 80);
                      cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
                      cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
                      // Offsets outside 0 to 1 are folded back: the pixel corner (5, 5) has offset
                      // -0.5 and gets the colour at 0.5, and (115, 115) has 1.7 and gets the
                      // colour at 0.3.
                      cairo_pattern_set_extend(p, CAIRO_EXTEND_REFLECT);
                      cairo_set_source(cr, p);
                      cairo_rectangle(cr, 5, 5, 110, 110);
                      cairo_fill(cr);
                      cairo_pattern_destroy(p);
                  }},
        // Colours run along rays from the centre point to the circle (the filled square lies inside it).
        ShapeCase{"PathGradientOffCentre",
                  [](CGdiPlusTest& t, GpGraphics* g) {
                      auto& f = static_cast<ShapesMatchCairo&>(t);
                      GpPath* path = nullptr;
                      EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
                      EXPECT_EQ(GdipAddPathEllipse(path, 10, 10, 100, 100), Ok);
                      GpPathGradient* brush = nullptr;
                      EXPECT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
                      EXPECT_EQ(GdipSetPathGradientCenterColor(brush, kRed), Ok);
                      // One surround colour serves the whole outline. The count is passed by
                      // address, so it needs a variable.
                      INT count = 1;
                      ARGB surround = kBlue;
                      EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), Ok);
                      GpPointF centre{40, 50};
                      EXPECT_EQ(GdipSetPathGradientCenterPoint(brush, &centre), Ok);
                      // The corner farthest from the circle's centre (60, 60) is (25, 25), 35 *
                      // sqrt(2) = 49.5 away and so just inside the radius of 50. A larger square
                      // would also test what the brush does outside its path.
                      EXPECT_EQ(GdipFillRectangle(g, f.Adopt(brush), 25, 25, 70, 70), Ok);
                      GdipDeletePath(path);
                  },
                  [](cairo_t* cr) {
                      // The inner circle has radius 0 and sits on the brush's centre point, the
                      // outer one is the path's ellipse, so the offset is 0 at (40, 50) and 1 on
                      // the outline in every direction.
                      cairo_pattern_t* p = cairo_pattern_create_radial(40, 50, 0, 60, 60, 50);
                      cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
                      cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
                      cairo_set_source(cr, p);
                      cairo_rectangle(cr, 25, 25, 70, 70);
                      cairo_fill(cr);
                      cairo_pattern_destroy(p);
                  }}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Corv::Platform::Testing
