// The anti-aliased shape workers on a bare DC: each shape against the same geometry drawn with
// Cairo directly (every pixel within one pixel of a matching one), interior colours, outline
// widths, joins, rotation, gradient directions, the filled hand-overs and bad input.
#include <cmath>
#include <functional>

#include "DrawTestSupport.h"
#include "draw/ShapeWorkers.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using Corv::CfPointf;
using Corv::RgbColor2;
namespace kw = Corv::kw;

constexpr double kPi = 3.141592653589793;

RgbColor2 Colour(int r, int g, int b) {
    return RgbColor2::Init(r, g, b);
}
// Init supplies the first colour and colour2 is overwritten afterwards, so a is the colour where a
// gradient starts and b the colour where it ends. Swapping the arguments turns every gradient
// expectation below upside down.
RgbColor2 TwoColours(Rgb a, Rgb b) {
    RgbColor2 c = RgbColor2::Init(a.r, a.g, a.b);
    c.colour2 = {b.r, b.g, b.b};
    return c;
}

// The arc is a unit circle laid down under a scaled matrix. Both radii must be non-zero, because a
// zero scale makes the matrix singular and puts the Cairo context into an error state.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Path points are stored already transformed and are not part of the saved state, so the
    // ellipse survives the restore. Restoring before the caller strokes keeps the pen unscaled: a
    // width of 4 stroked under a scale of 35 would come out 140 pixels wide.
    cairo_restore(cr);
}

// Takes the corners in outline order. The first one starts the sub-path and the others extend it,
// so the caller does not repeat the first corner at the end.
void Polygon(cairo_t* cr, std::initializer_list<CfPointf> points) {
    bool first = true;
    for (const CfPointf& p : points) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    // Closing the path, instead of drawing a line back to the start, gives the first corner a join
    // like the others; otherwise a stroke would show two line ends there.
    cairo_close_path(cr);
}

// One comparison: the worker call under test and the Cairo drawing it has to match. The two
// lambdas hold the same geometry separately, so a change to one needs the same change in the
// other.
struct ShapeCase {
    const char* name;
    // Returns the worker's own answer, which the test asserts before it looks at a pixel.
    std::function<bool(const Corv::DrawTarget&)> draw;
    // May leave transforms, line settings and sources changed on the context, since the test
    // creates a new Cairo canvas for every case.
    std::function<void(cairo_t*)> reference;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ShapeCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// CDrawTest already brings the GoogleTest base class, so just the parameter interface is mixed in;
// TestWithParam would add a second test base.
class ShapeMatchesCairo : public CDrawTest, public ::testing::WithParamInterface<ShapeCase> {};

// Both canvases are local, so no case inherits ink or graphics state from another. The assertion
// on the worker's answer ends the test early, as comparing a shape that was refused would only add
// noise.
TEST_P(ShapeMatchesCairo, WithinAPixel) {
    const ShapeCase& c = GetParam();
    CDibCanvas drawn;
    CCairoCanvas expected;
    ASSERT_TRUE(c.draw(drawn.Target()));
    expected.Draw(c.reference);
    ExpectWithinAPixel(drawn, expected);
    // Zero is the Ok status of GDI+. This catches a failed graphics call that happened to leave a
    // matching picture.
    EXPECT_EQ(drawn.Holder()->LastStatus(), 0);
}

// The generator at the end of the list puts each case's name into the test name, as in
// Shapes/ShapeMatchesCairo.WithinAPixel/FilledCircle. Names must therefore be unique and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMatchesCairo,
    ::testing::Values(
        ShapeCase{"FilledCircle",
                  [](const Corv::DrawTarget& t) {
                      return Corv::FillEllipseOn(t, 60, 50, 30, 30, Colour(200, 0, 0), {});
                  },
                  [](cairo_t* cr) {
                      Ellipse(cr, 60, 50, 30, 30);
                      SetRgb(cr, 200, 0, 0);
                      cairo_fill(cr);
                  }},
        ShapeCase{"TranslucentEllipse",
                  [](const Corv::DrawTarget& t) {
                      // The opacity goes to Cairo as the same number, the fourth argument of
                      // SetRgb, so the two blends over the background can be compared directly.
                      return Corv::FillEllipseOn(t, 70, 60, 50, 25, Colour(0, 0, 255), kw::Opacity(100));
                  },
                  [](cairo_t* cr) {
                      Ellipse(cr, 70, 60, 50, 25);
                      SetRgb(cr, 0, 0, 255, 100);
                      cairo_fill(cr);
                  }},
        ShapeCase{"ThickCircleOutline",
                  [](const Corv::DrawTarget& t) {
                      // The stroke is centred on the ellipse: a width of 4 on a radius of 35 inks
                      // the ring between radii 33 and 37, half of it outside the nominal circle.
                      return Corv::DrawEllipseOn(t, 60, 55, 35, 35, Colour(0, 120, 0), kw::PenSize(4));
                  },
                  [](cairo_t* cr) {
                      Ellipse(cr, 60, 55, 35, 35);
                      SetRgb(cr, 0, 120, 0);
                      cairo_set_line_width(cr, 4);
                      cairo_stroke(cr);
                  }},
        ShapeCase{"RotatedEllipseAboutItsCentre",
                  [](const Corv::DrawTarget& t) {
                      // With no centre given, the ellipse turns about its own centre (80, 60).
                      // Cairo reaches the same picture by moving its origin there and drawing
                      // around (0, 0). With y pointing down, a positive angle turns clockwise on
                      // the screen in both.
                      return Corv::FillEllipseOn(t, 80, 60, 50, 20, Colour(90, 0, 160), kw::AngleDeg(30));
                  },
                  [](cairo_t* cr) {
                      cairo_translate(cr, 80, 60);
                      cairo_rotate(cr, 30 * kPi / 180);
                      Ellipse(cr, 0, 0, 50, 20);
                      SetRgb(cr, 90, 0, 160);
                      cairo_fill(cr);
                  }},
        ShapeCase{"EllipseTurnedAboutAGivenCentre",
                  [](const Corv::DrawTarget& t) {
                      // The Keyword12 pair is the centre of rotation, so the ellipse travels as
                      // well as turns. Its centre lies 30 to the right of (60, 60), and at -40
                      // degrees it lands near (83, 40.7).
                      return Corv::DrawEllipseOn(t, 90, 60, 40, 15, Colour(0, 0, 0),
                                                 kw::Angle(-40.0) + kw::Keyword12(60, 60) + kw::PenSize(2));
                  },
                  [](cairo_t* cr) {
                      // Cairo applies the latest transform to a point first: the point is shifted
                      // so that (60, 60) becomes the origin, then turned, then shifted back.
                      // Reversing the two translations would turn it about another point.
                      cairo_translate(cr, 60, 60);
                      cairo_rotate(cr, -40 * kPi / 180);
                      cairo_translate(cr, -60, -60);
                      Ellipse(cr, 90, 60, 40, 15);
                      SetRgb(cr, 0, 0, 0);
                      cairo_set_line_width(cr, 2);
                      cairo_stroke(cr);
                  }},
        ShapeCase{"FilledEllipseWithTopToBottomGradient",
                  [](const Corv::DrawTarget& t) {
                      // The gradient line runs from y = 60 - 40 = 20 to y = 60 + 40 = 100, so the
                      // top of the ellipse is red, the bottom blue and the centre row an even mix.
                      return Corv::FillEllipseOn(t, 80, 60, 60, 40, TwoColours({255, 0, 0}, {0, 0, 255}), {});
                  },
                  [](cairo_t* cr) {
                      // From (x - a, y - b) to (x - a, y + b), a and b the ceiling half sizes.
                      cairo_pattern_t* p = cairo_pattern_create_linear(20, 20, 20, 100);
                      cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
                      cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
                      Ellipse(cr, 80, 60, 60, 40);
                      cairo_set_source(cr, p);
                      cairo_fill(cr);
                      // The context took its own reference in cairo_set_source, so this gives up
                      // the creator's one and the pattern is not leaked.
                      cairo_pattern_destroy(p);
                  }},
        ShapeCase{"EllipseUnderAWindowGradient",
                  [](const Corv::DrawTarget& t) {
                      // The ramp belongs to the 160 x 120 rectangle and not to the ellipse. The
                      // ellipse covers y from 20 to 100, so it shows the stretch from 1/6 to 5/6
                      // of the ramp and reaches neither pure end colour.
                      return Corv::FillEllipseOn(t, 80, 60, 50, 40, TwoColours({255, 255, 0}, {0, 0, 128}),
                                                 kw::WinGradient({0, 0, 160, 120}, 0.0));
                  },
                  [](cairo_t* cr) {
                      // Laid over the window rectangle, top to bottom, whatever the shape.
                      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 120);
                      cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0);
                      // Cairo channels run from 0 to 1. The divisor has to be a floating-point
                      // number, as 128 / 255 in integers would be 0 and the lower end would turn
                      // black.
                      cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 128 / 255.0);
                      Ellipse(cr, 80, 60, 50, 40);
                      cairo_set_source(cr, p);
                      cairo_fill(cr);
                      cairo_pattern_destroy(p);
                  }},
        ShapeCase{"TranslucentTurnedTriangleOutline",
                  [](const Corv::DrawTarget& t) {
                      const CfPointf corners[3] = {{30, 100}, {130, 100}, {80, 20}};
                      // Pen width, opacity and angle are combined in one chain. The outline has to
                      // blend as a single shape: sides drawn one after the other would be darker
                      // where they overlap at the corners.
                      return Corv::DrawTriangleOn(t, corners, Colour(0, 0, 0),
                                                  kw::PenSize(5) + kw::Opacity(90) + kw::AngleDeg(-20));
                  },
                  [](cairo_t* cr) {
                      // The turn is about the mean of the corners: x is (30 + 130 + 80) / 3 = 80
                      // and y is (100 + 100 + 20) / 3, about 73.3. Writing 220.0 keeps the
                      // division from being cut to 73.
                      cairo_translate(cr, 80, 220.0 / 3);
                      cairo_rotate(cr, -20 * kPi / 180);
                      cairo_translate(cr, -80, -220.0 / 3);
                      Polygon(cr, {{30, 100}, {130, 100}, {80, 20}});
                      cairo_set_line_width(cr, 5);
                      // The limit is the ratio of miter length to line width at which a corner is
                      // cut off. The corners here need about 1.9 at the apex and 2.1 at the base,
                      // far below 10, so all three stay pointed.
                      cairo_set_miter_limit(cr, 10);
                      SetRgb(cr, 0, 0, 0, 90);
                      cairo_stroke(cr);
                  }},
        ShapeCase{"FilledRectangle",
                  [](const Corv::DrawTarget& t) {
                      // The position is passed as whole numbers here, while
                      // RectangleWithGradientFill passes floats, so both kinds of argument are
                      // compared with Cairo.
                      return Corv::FillRectangleOn(t, int32_t{20}, 30, 80, 40, Colour(0, 140, 60), {});
                  },
                  [](cairo_t* cr) {
                      cairo_rectangle(cr, 20, 30, 80, 40);
                      SetRgb(cr, 0, 140, 60);
                      cairo_fill(cr);
                  }},
        ShapeCase{"RectangleOutlineWithRoundJoins",
                  [](const Corv::DrawTarget& t) {
                      // Half coordinates suit an odd pen: a width of 7 centred on 30.5 runs from
                      // 27 to 34, so Cairo's straight sides fall on whole pixel edges.
                      return Corv::DrawRectangleOn(t, 30.5f, 25.5f, 90.0f, 60.0f, Colour(40, 40, 40),
                                                   kw::PenSize(7) + kw::JoinType("round"));
                  },
                  [](cairo_t* cr) {
                      cairo_rectangle(cr, 30.5, 25.5, 90, 60);
                      // Cairo's own default join is the miter, so the round one has to be set for
                      // the reference too.
                      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                      cairo_set_line_width(cr, 7);
                      SetRgb(cr, 40, 40, 40);
                      cairo_stroke(cr);
                  }},
        ShapeCase{"RectangleTurnedAsAQuadrangle",
                  [](const Corv::DrawTarget& t) {
                      // The rectangle turns about its middle, (40 + 80 / 2, 30 + 50 / 2) = (80,
                      // 55). The reference draws it from (-40, -25) around an origin moved to that
                      // point.
                      return Corv::FillRectangleOn(t, int32_t{40}, 30, 80, 50, Colour(220, 120, 0),
                                                   kw::AngleDeg(30));
                  },
                  [](cairo_t* cr) {
                      cairo_translate(cr, 80, 55);
                      cairo_rotate(cr, 30 * kPi / 180);
                      cairo_rectangle(cr, -40, -25, 80, 50);
                      SetRgb(cr, 220, 120, 0);
                      cairo_fill(cr);
                  }},
        ShapeCase{"RectangleWithGradientFill",
                  [](const Corv::DrawTarget& t) {
                      return Corv::FillRectangleOn(t, 20.0f, 20.0f, 120.0f, 80.0f,
                                                   TwoColours({0, 0, 0}, {0, 255, 0}), {});
                  },
                  [](cairo_t* cr) {
                      // The gradient line reaches 2 pixels past the rectangle at both ends, from
                      // 20 - 2 = 18 to 100 + 2 = 102. The top edge is therefore already 2/84 into
                      // the ramp, about 6 of 255 in green, not pure black.
                      cairo_pattern_t* p = cairo_pattern_create_linear(18, 18, 18, 102);
                      cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 0);
                      cairo_pattern_add_color_stop_rgb(p, 1, 0, 1, 0);
                      cairo_rectangle(cr, 20, 20, 120, 80);
                      cairo_set_source(cr, p);
                      cairo_fill(cr);
                      cairo_pattern_destroy(p);
                  }},
        ShapeCase{"TriangleTurnedAboutItsMean",
                  [](const Corv::DrawTarget& t) {
                      // The mean of these corners is (80, 70). A quarter turn carries the apex
                      // from (80, 30), 40 above the mean, to (120, 70), 40 to its right.
                      const CfPointf corners[3] = {{30, 90}, {130, 90}, {80, 30}};
                      return Corv::FillTriangleOn(t, corners, Colour(120, 0, 0), kw::AngleDeg(90));
                  },
                  [](cairo_t* cr) {
                      cairo_translate(cr, 80, 70);
                      cairo_rotate(cr, kPi / 2);
                      cairo_translate(cr, -80, -70);
                      Polygon(cr, {{30, 90}, {130, 90}, {80, 30}});
                      SetRgb(cr, 120, 0, 0);
                      cairo_fill(cr);
                  }},
        ShapeCase{"QuadrangleOutline",
                  [](const Corv::DrawTarget& t) {
                      const CfPointf corners[4] = {{20, 20}, {140, 35}, {120, 100}, {35, 80}};
                      return Corv::DrawQuadrangleOn(t, corners, Colour(0, 0, 90), kw::PenSize(3));
                  },
                  [](cairo_t* cr) {
                      Polygon(cr, {{20, 20}, {140, 35}, {120, 100}, {35, 80}});
                      cairo_set_line_width(cr, 3);
                      cairo_set_miter_limit(cr, 10);
                      SetRgb(cr, 0, 0, 90);
                      cairo_stroke(cr);
                  }},
        ShapeCase{"FilledQuadrangleAtTruncatedCorners",
                  [](const Corv::DrawTarget& t) {
                      // With kw::Filled the quadrangle is expected at corners cut to whole
                      // numbers, not rounded: 20.9 becomes 20, 35.5 becomes 35 and 80.99 becomes
                      // 80, which are the corners the reference uses.
                      const CfPointf corners[4] = {
                          {20.9f, 20.7f}, {140.6f, 35.5f}, {120.8f, 100.9f}, {35.5f, 80.99f}};
                      return Corv::DrawQuadrangleOn(t, corners, Colour(0, 90, 90), kw::Filled(true));
                  },
                  [](cairo_t* cr) {
                      Polygon(cr, {{20, 20}, {140, 35}, {120, 100}, {35, 80}});
                      SetRgb(cr, 0, 90, 90);
                      cairo_fill(cr);
                  }},
        ShapeCase{"FilledTriangleKeepsFractionalCorners",
                  [](const Corv::DrawTarget& t) {
                      // Unlike the filled quadrangle, the triangle keeps its fractions, so the
                      // reference repeats the half coordinates unchanged.
                      const CfPointf corners[3] = {{20.5f, 100.5f}, {140.5f, 90.5f}, {70.5f, 10.5f}};
                      return Corv::DrawTriangleOn(t, corners, Colour(60, 60, 0), kw::Filled(true));
                  },
                  [](cairo_t* cr) {
                      Polygon(cr, {{20.5f, 100.5f}, {140.5f, 90.5f}, {70.5f, 10.5f}});
                      SetRgb(cr, 60, 60, 0);
                      cairo_fill(cr);
                  }}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

using ShapeColours = CDrawTest;

TEST_F(ShapeColours, FilledShapeWithOpacityGetsAnOpaqueOutlineInTheDrawingColour) {
    CDibCanvas canvas;
    Corv::DrawTarget target = canvas.Target();
    // Set on a copy of the target before the draw call. The fill passes its own red, so green in
    // the picture can only come from this colour.
    target.drawColor = 0x00FF00;  // green as a COLORREF
    ASSERT_TRUE(Corv::FillRectangleOn(target, int32_t{30}, 30, 100, 60, Colour(255, 0, 0),
                                      kw::Opacity(100) + kw::PenSize(3)));
    // (80, 60) is the middle of the box, far from the outline. Two levels of difference are
    // allowed for rounding in the blend.
    EXPECT_LE(Diff(canvas.At(80, 60), OverWhite({255, 0, 0}, 100)), 2);
    // A pen of 3 on y = 30 covers 28.5 to 31.5, so this pixel is fully inked and can be compared
    // exactly. An outline that took the opacity of 100 would show a mix here.
    EXPECT_EQ(canvas.At(80, 30), (Rgb{0, 255, 0})) << "the outline centre line";
    // Row 26 lies beyond the pen's upper edge at 28.5 with room for the smoothed border, so ink
    // here means the outline is too wide.
    EXPECT_TRUE(canvas.IsWhite(80, 26));
    // kw::PenSize of 0 removes an outline that a pen colour asked for.
    CDibCanvas bare;
    ASSERT_TRUE(Corv::FillEllipseOn(bare.Target(), 80, 60, 30, 30, Colour(0, 0, 255),
                                    kw::PenColor(Colour(0, 0, 0), -1) + kw::PenSize(0)));
    // Row 30 is the top of the circle, 60 - 30. Blue over white keeps the blue channel at 255
    // however little of the pixel is covered, so a low value can only come from black ink.
    EXPECT_GT(bare.At(80, 30).b, 200) << "the edge is the fill's, no black outline";
}

// The outline is the pen width wide: count the ink across the right side of a circle.
TEST_F(ShapeColours, OutlineWidthFollowsThePen) {
    for (int width : {1, 3, 6}) {
        CDibCanvas canvas;
        ASSERT_TRUE(
            Corv::DrawEllipseOn(canvas.Target(), 80, 60, 40, 40, Colour(0, 0, 0), kw::PenSize(width)));
        double ink = 0;
        // Starting at the centre leaves out the left crossing at x = 40. Partly covered pixels
        // count by their share, so the sum is the stroke's width wherever its edges fall between
        // pixels; a pen of 3 adds up to about 3.
        for (int x = 80; x < 160; ++x) ink += (255 - canvas.At(x, 60).r) / 255.0;
        EXPECT_NEAR(ink, width, 0.35) << width;
    }
}

// A gradient at angle g runs along (-sin g, cos g) whatever the shape's own rotation: colour 1
// at one end of the shape, colour 2 at the other, their mix in the middle.
TEST_F(ShapeColours, GradientDirectionIsKeptUnderRotation) {
    // Both angles are in degrees; shape selects which worker is called below.
    struct Case {
        const char* shape;
        double gradient, rotation;
    };
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    for (const Case& c : {Case{"ellipse", 0, 0}, Case{"ellipse", 90, 0}, Case{"ellipse", 45, 30},
                          Case{"quadrangle", 0, 0}, Case{"quadrangle", -60, 25}, Case{"rectangle", 90, 40}}) {
        CDibCanvas canvas;
        const Corv::DrawTarget t = canvas.Target();
        const std::string shape = c.shape;
        const RgbColor2 colours = TwoColours(red, blue);
        if (shape == "ellipse") {
            // The circle of radius 45 here and the 90 x 90 boxes below share the centre (80, 60),
            // so one set of sample points serves the three shapes at any rotation.
            ASSERT_TRUE(Corv::FillEllipseOn(t, 80, 60, 45, 45, colours,
                                            kw::GradientAngle(c.gradient) + kw::Angle(c.rotation)));
        } else if (shape == "rectangle") {
            ASSERT_TRUE(Corv::FillRectangleOn(t, 35.0f, 15.0f, 90.0f, 90.0f, colours,
                                              kw::GradientAngle(c.gradient) + kw::Angle(c.rotation)));
        } else {
            const CfPointf corners[4] = {{35, 15}, {125, 15}, {125, 105}, {35, 105}};
            ASSERT_TRUE(Corv::FillQuadrangleOn(t, corners, colours,
                                               kw::GradientAngle(c.gradient) + kw::Angle(c.rotation)));
        }
        // At 90 degrees this gives (-1, 0): the gradient runs from right to left, so the red
        // sample is taken at x = 116 and the blue one at x = 44. The shape's rotation is
        // deliberately absent from the formula.
        const double g = c.gradient * kPi / 180, dx = -std::sin(g), dy = std::cos(g);
        // The samples lie 36 from the centre, inside both the circle and the turned square, whose
        // sides stay 45 away. On a ramp 90 long that is a tenth of the way in, red about 230 and
        // blue about 25; the limits of 180 and 75 leave room for a longer gradient line.
        const Rgb start = canvas.At(int(std::lround(80 - 36 * dx)), int(std::lround(60 - 36 * dy)));
        const Rgb end = canvas.At(int(std::lround(80 + 36 * dx)), int(std::lround(60 + 36 * dy)));
        const Rgb middle = canvas.At(80, 60);
        EXPECT_GT(start.r, 180) << c.shape << " " << c.gradient << " " << c.rotation << " start " << start;
        EXPECT_LT(start.b, 75) << c.shape << " " << c.gradient << " " << c.rotation << " start " << start;
        EXPECT_GT(end.b, 180) << c.shape << " " << c.gradient << " " << c.rotation << " end " << end;
        EXPECT_LT(end.r, 75) << c.shape << " " << c.gradient << " " << c.rotation << " end " << end;
        // The middle is an even mix whatever the length of the gradient line, as long as the line
        // is centred on the shape.
        EXPECT_NEAR(middle.r, middle.b, 40) << c.shape << " " << c.gradient << " " << c.rotation;
    }
}

TEST_F(ShapeColours, PenGradientRunsOverTheOutline) {
    CDibCanvas canvas;
    ASSERT_TRUE(Corv::DrawRectangleOn(canvas.Target(), int32_t{30}, 20, 100, 80,
                                      TwoColours({255, 0, 0}, {0, 0, 255}), kw::PenSize(6)));
    // Rows 20 and 100 are the centre lines of the upper and lower sides, where a pen of 6 covers 3
    // pixels to either side, so neither sample touches a smoothed edge.
    const Rgb top = canvas.At(80, 20), bottom = canvas.At(80, 100);
    EXPECT_GT(top.r, 200) << top;
    EXPECT_GT(bottom.b, 200) << bottom;
    EXPECT_TRUE(canvas.IsWhite(80, 60)) << "an outline only";
}

// The unset join is the pen's miter on boxes and round on ellipses; a given join replaces it.
TEST_F(ShapeColours, JoinsAtTheCorners) {
    // An empty join string stands for the option left unset.
    struct Case {
        const char* join;
        bool cornerInked;
    };
    for (const Case& c : {Case{"", true}, Case{"miter", true}, Case{"round", false}, Case{"bevel", false}}) {
        CDibCanvas canvas;
        // The stroke reaches 6 out from the corner (40, 30), so its square corner is at (34, 24).
        // The point (35, 25) is about 7.1 from (40, 30), beyond the round join's radius of 6, and
        // it also lies outside the bevel's cut from (34, 30) to (40, 24).
        ASSERT_TRUE(Corv::DrawRectangleOn(canvas.Target(), int32_t{40}, 30, 80, 60, Colour(0, 0, 0),
                                          kw::PenSize(12) + kw::JoinType(c.join)));
        // Just inside the outer corner of the stroke: the miter's square corner, cut by the others.
        EXPECT_EQ(!canvas.IsWhite(35, 25), c.cornerInked) << c.join;
        // This point is 5 straight above the corner, within the half width of 6, so it is inked
        // under any join. It shows that a white outer corner comes from the join and not from a
        // missing stroke.
        EXPECT_FALSE(canvas.IsWhite(40, 25)) << c.join;
    }
}

TEST_F(ShapeColours, FilledAskedOfAnOutlineDrawsTheFilledShape) {
    CDibCanvas canvas;
    const Corv::DrawTarget t = canvas.Target();
    ASSERT_TRUE(Corv::DrawEllipseOn(t, 40, 60, 20, 20, Colour(0, 0, 200), kw::Filled(true)));
    ASSERT_TRUE(Corv::DrawRectangleOn(t, int32_t{90}, 40, 40, 40, Colour(0, 150, 0), kw::Filled(true)));
    // Both samples are the centres of their shapes, where an outline would leave the canvas white.
    EXPECT_EQ(canvas.At(40, 60), (Rgb{0, 0, 200}));
    EXPECT_EQ(canvas.At(110, 60), (Rgb{0, 150, 0}));
    // Filled off: outlines only.
    CDibCanvas outline;
    ASSERT_TRUE(Corv::DrawEllipseOn(outline.Target(), 40, 60, 20, 20, Colour(0, 0, 200), kw::Filled(false)));
    EXPECT_TRUE(outline.IsWhite(40, 60));
}

TEST_F(ShapeColours, AnUnusableTargetDrawsNothingAndAnswersFalse) {
    CDibCanvas canvas;
    Corv::DrawTarget t = canvas.Target();
    // Only the flag is changed: the copy still refers to the live canvas, so a worker that
    // overlooked the flag would leave ink for the count at the end.
    t.usable = false;
    const CfPointf corners[3] = {{0, 0}, {50, 0}, {0, 50}};
    EXPECT_FALSE(Corv::FillEllipseOn(t, 40, 40, 20, 20, Colour(0, 0, 0), {}));
    EXPECT_FALSE(Corv::DrawRectangleOn(t, int32_t{1}, 1, 30, 30, Colour(0, 0, 0), {}));
    EXPECT_FALSE(Corv::FillTriangleOn(t, corners, Colour(0, 0, 0), {}));
    Corv::DrawTarget noGraphics = canvas.Target();
    // The second reason to refuse: the target is otherwise as the canvas made it, but its graphics
    // holder is empty.
    noGraphics.graphics = Corv::EmptyGraphicsHolder();
    EXPECT_FALSE(Corv::DrawEllipseOn(noGraphics, 40, 40, 20, 20, Colour(0, 0, 0), {}));
    EXPECT_EQ(canvas.CountNonWhite(), 0);
}

// Non-finite coordinates skip the shape (true, nothing drawn); absurd sizes draw nothing outside
// the canvas; none of it stops the next shape from drawing.
TEST_F(ShapeColours, BadGeometryIsSkippedAndLeavesTheGraphicsWorking) {
    // One canvas serves the whole test, so a graphics object damaged by an early call would show
    // up in the later ones.
    CDibCanvas canvas;
    const Corv::DrawTarget t = canvas.Target();
    const float nan = std::nanf(""), inf = HUGE_VALF;
    const CfPointf badCorners[3] = {{0, 0}, {nan, 10}, {10, 10}};
    // A skipped shape answers true, unlike an unusable target, which answers false. Callers can
    // thus tell bad numbers from a surface that cannot be drawn on.
    EXPECT_TRUE(Corv::FillEllipseOn(t, nan, 40, 20, 20, Colour(0, 0, 0), {}));
    EXPECT_TRUE(Corv::DrawEllipseOn(t, 40, 40, inf, 20, Colour(0, 0, 0), {}));
    EXPECT_TRUE(Corv::FillRectangleOn(t, 10.0f, 10.0f, nan, 30.0f, Colour(0, 0, 0), {}));
    EXPECT_TRUE(Corv::FillTriangleOn(t, badCorners, Colour(0, 0, 0), {}));
    // The geometry is finite here and in the next call; the angle alone makes the shape be
    // skipped.
    EXPECT_TRUE(Corv::FillRectangleOn(t, 10.0f, 10.0f, 30.0f, 30.0f, Colour(0, 0, 0), kw::AngleRad(nan)));
    EXPECT_TRUE(Corv::FillEllipseOn(t, 40, 40, 20, 20, Colour(0, 0, 0), kw::AngleRad(inf)));
    // The count has to come before the oversized shapes, because those may cover the canvas with
    // ink.
    EXPECT_EQ(canvas.CountNonWhite(), 0);

    // Sizes in the millions and negative sizes: answered, no crash.
    EXPECT_TRUE(Corv::FillEllipseOn(t, 80, 60, 4e6f, 4e6f, Colour(10, 10, 10), {}));
    // The far edges are at -2000000000 + 2100000000 = 100000000, which still fits 32 bits. The
    // canvas lies deep inside the box, with its sides far out of view.
    EXPECT_TRUE(Corv::DrawRectangleOn(t, int32_t{-2000000000}, -2000000000, 2100000000, 2100000000,
                                      Colour(10, 10, 10), kw::PenSize(3)));
    EXPECT_TRUE(Corv::FillRectangleOn(t, 5e6f, 5e6f, 1e7f, 1e7f, Colour(10, 10, 10), kw::AngleDeg(10)));
    EXPECT_TRUE(Corv::FillEllipseOn(t, 40, 40, -10, -10, Colour(10, 10, 10), {}));
    EXPECT_TRUE(Corv::FillRectangleOn(t, int32_t{120}, 100, -30, -20, Colour(10, 10, 10), {}));

    CDibCanvas clean;
    ASSERT_TRUE(Corv::FillEllipseOn(clean.Target(), 30, 30, 10, 10, Colour(0, 0, 255), {}));
    // The same circle goes onto a fresh canvas and onto the used one. Its opaque centre must be
    // pure blue on both, whatever the earlier shapes left underneath.
    ASSERT_TRUE(Corv::FillEllipseOn(t, 30, 30, 10, 10, Colour(0, 0, 255), {}));
    // The graphics of the abused canvas still draws a circle where the clean one does.
    EXPECT_EQ(canvas.At(30, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(clean.At(30, 30), (Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace CorvTest
