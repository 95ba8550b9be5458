// The point-list, line and arc workers on a bare DC: each shape against the same geometry drawn by
// Cairo directly, splines through their points, the even-odd fill, rotation of point lists, the
// filled hand-overs, gradient placement along arcs, the quadratic-to-cubic raise and bad input.
#include <cmath>
#include <functional>
#include <vector>

#include "../DrawTestSupport.h"
#include "draw/ArcShapes.h"
#include "draw/PointBuffer.h"
#include "draw/PointShapes.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using Corv::ArcShape;
using Corv::CfPointf;
using Corv::PointBuffer;
using Corv::PointShape;
using Corv::RgbColor2;
namespace kw = Corv::kw;

constexpr double kPi = 3.141592653589793;

RgbColor2 Colour(int r, int g, int b) {
    return RgbColor2::Init(r, g, b);
}

// The points come by value, so the cases can pass braced lists, and the vector outlives both the
// buffer built on its data and the worker call.
bool DrawPoints(const Corv::DrawTarget& t, PointShape shape, std::vector<CfPointf> points, const RgbColor2& c,
                const Corv::ckw& options = {}) {
    PointBuffer buffer(points.data(), static_cast<int>(points.size()));
    return Corv::DrawPointShapeOn(t, shape, buffer, c, options);
}

// The close flag decides how a stroke ends: an open path gets a cap at both ends, a closed one a
// join at its first point.
void Path(cairo_t* cr, std::initializer_list<CfPointf> points, bool close) {
    bool first = true;
    for (const CfPointf& p : points) {
        first ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    if (close) cairo_close_path(cr);
}

// A cardinal spline as Bézier segments: control points a third of the tension along the chord of
// each point's neighbours (the end points stand in for missing neighbours of an open curve).
void Cardinal(cairo_t* cr, const std::vector<CfPointf>& p, double tension, bool closed) {
    const int n = static_cast<int>(p.size());
    // A closed curve wraps its index and an open one repeats its end points. With five points, -1
    // becomes 4 when closed and 0 when open. The second n is needed because % keeps the sign of a
    // negative left operand in C++.
    auto at = [&](int i) { return closed ? p[(i % n + n) % n] : p[std::clamp(i, 0, n - 1)]; };
    // The default tension of 0.5 gives k = 1/6; a tension of 0 puts the control points onto the
    // end points, which makes the segments straight.
    const double k = tension / 3;
    cairo_move_to(cr, p[0].x, p[0].y);
    // A closed curve has one segment more than an open one, the one from the last point back to
    // the first.
    for (int i = 0; i < (closed ? n : n - 1); ++i) {
        const CfPointf a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        // The segment runs from b to c; a and d only shape its ends. For the first segment of the
        // open kWave at tension 0.5, a and b are both (15, 80), c is (45, 20) and d is (80, 95),
        // so the control points are (20, 70) and about (34.2, 17.5).
        cairo_curve_to(cr, b.x + k * (c.x - a.x), b.y + k * (c.y - a.y), c.x - k * (d.x - b.x),
                       c.y - k * (d.y - b.y), c.x, c.y);
    }
    if (closed) cairo_close_path(cr);
}

// The defaults are flat ends and mitered joins, which the polygon, polyline and pie cases rely on;
// curves, lines and arcs pass round ones explicitly.
void Stroke(cairo_t* cr, double width, cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT,
            cairo_line_join_t join = CAIRO_LINE_JOIN_MITER) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, join);
    cairo_stroke(cr);
}

// An elliptical arc the way the screen measures it: clockwise degrees from the x axis, each angle
// the direction of the point seen from the centre.
void Arc(cairo_t* cr, double cx, double cy, double rx, double ry, double startDeg, double sweepDeg) {
    // Turns a direction seen from the centre into the parameter of the scaled unit circle; the two
    // differ unless the radii are equal. With radii 50 and 30, 45 degrees becomes about 59, and
    // that parameter gives the point (25.7, 25.7), which does lie at 45 degrees.
    auto param = [&](double deg) {
        const double a = deg * kPi / 180;
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    const double t0 = param(startDeg);
    double t1 = param(startDeg + sweepDeg);
    // atan2 answers between -180 and 180 degrees, so the end can come out below the start. On a
    // circle, a start of 90 with a sweep of 120 gives -150, and the added turn makes it 210. The
    // helper expects a positive sweep of less than a full turn.
    if (sweepDeg > 0 && t1 < t0) t1 += 2 * kPi;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // If the path already has a current point, cairo_arc first draws a line from it to the start
    // of the arc. The pie cases use this: they move to the centre beforehand and get their first
    // radius that way.
    cairo_arc(cr, 0, 0, 1, t0, t1);
    cairo_restore(cr);
}

// The unnamed namespace keeps this type apart from the ShapeCase in ShapeDrawingTest.cpp; two
// different types of one name at namespace scope would break the one-definition rule once linked
// together.
struct ShapeCase {
    const char* name;
    std::function<bool(const Corv::DrawTarget&)> draw;
    std::function<void(cairo_t*)> reference;
};

// This suite has no name generator, so its tests are numbered, and the name printed here is what
// tells a reader which shape failed.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PointShapeMatchesCairo : public CDrawTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PointShapeMatchesCairo, WithinAPixel) {
    const ShapeCase& c = GetParam();
    CDibCanvas drawn;
    CCairoCanvas expected;
    // Stops before the comparison if the worker refused the shape, so a failure here means a false
    // answer and not a wrong picture.
    ASSERT_TRUE(c.draw(drawn.Target()));
    expected.Draw(c.reference);
    ExpectWithinAPixel(drawn, expected);
    EXPECT_EQ(drawn.Holder()->LastStatus(), 0);
}

// The points go up and down in turn while x keeps growing, so the open spline bends at each inner
// point. The pass-through test also samples these coordinates, so they must stay inside the
// canvas.
const std::vector<CfPointf> kWave = {{15, 80}, {45, 20}, {80, 95}, {115, 30}, {145, 70}};
// Joined in this order, the five points form a star whose sides cross. The pentagon in the middle
// is enclosed twice, an even number, which is why the even-odd rule leaves it empty.
const std::vector<CfPointf> kStar = {{80, 10}, {105, 100}, {30, 45}, {130, 45}, {55, 100}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, PointShapeMatchesCairo,
    ::testing::Values(
        ShapeCase{"PolygonOutlineWithMiterJoins",
                  [](const Corv::DrawTarget& t) {
                      // The worker is given three points and has to close the outline itself; the
                      // reference does so through the close flag of Path.
                      return DrawPoints(t, PointShape::Polygon, {{20, 20}, {140, 30}, {90, 100}},
                                        Colour(0, 0, 200), kw::PenSize(4));
                  },
                  [](cairo_t* cr) {
                      Path(cr, {{20, 20}, {140, 30}, {90, 100}}, true);
                      SetRgb(cr, 0, 0, 200);
                      Stroke(cr, 4);
                  }},
        ShapeCase{"StarFilledEvenOdd",
                  [](const Corv::DrawTarget& t) {
                      return DrawPoints(t, PointShape::FilledPolygon, kStar, Colour(200, 0, 0));
                  },
                  [](cairo_t* cr) {
                      Path(cr, {kStar[0], kStar[1], kStar[2], kStar[3], kStar[4]}, true);
                      SetRgb(cr, 200, 0, 0);
                      cairo_fill(cr);
                  }},
        ShapeCase{"BezierChainWithRoundCaps",
                  [](const Corv::DrawTarget& t) {
                      // A chain takes one starting point and three more per curve, so 7 points
                      // make 2 curves that share (90, 60).
                      return DrawPoints(
                          t, PointShape::Beziers,
                          {{10, 60}, {40, 0}, {70, 120}, {90, 60}, {110, 0}, {130, 110}, {150, 60}},
                          Colour(0, 120, 0), kw::PenSize(5));
                  },
                  [](cairo_t* cr) {
                      cairo_move_to(cr, 10, 60);
                      cairo_curve_to(cr, 40, 0, 70, 120, 90, 60);
                      cairo_curve_to(cr, 110, 0, 130, 110, 150, 60);
                      SetRgb(cr, 0, 120, 0);
                      // No cap or join option was passed, so round is what the worker has to
                      // choose by itself for a Bézier chain.
                      Stroke(cr, 5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND);
                  }},
        ShapeCase{"FilledBezier",
                  [](const Corv::DrawTarget& t) {
                      return DrawPoints(t, PointShape::FilledBeziers,
                                        {{20, 100}, {40, 0}, {120, 0}, {140, 100}}, Colour(120, 0, 120));
                  },
                  [](cairo_t* cr) {
                      cairo_move_to(cr, 20, 100);
                      cairo_curve_to(cr, 40, 0, 120, 0, 140, 100);
                      // The fill is closed by a straight line along the bottom, from (140, 100)
                      // back to (20, 100).
                      cairo_close_path(cr);
                      SetRgb(cr, 120, 0, 120);
                      cairo_fill(cr);
                  }},
        ShapeCase{"OpenCurveDefaultTension",
                  [](const Corv::DrawTarget& t) {
                      return DrawPoints(t, PointShape::Curve, kWave, Colour(0, 0, 0), kw::PenSize(3));
                  },
                  [](cairo_t* cr) {
                      Cardinal(cr, kWave, 0.5, false);
                      SetRgb(cr, 0, 0, 0);
                      Stroke(cr, 3, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND);
                  }},
        ShapeCase{"ClosedCurveWithTension",
                  [](const Corv::DrawTarget& t) {
                      return DrawPoints(t, PointShape::ClosedCurve, kWave, Colour(0, 0, 0),
                                        kw::PenSize(2) + kw::Tension(0.9));
                  },
                  [](cairo_t* cr) {
                      Cardinal(cr, kWave, 0.9, true);
                      SetRgb(cr, 0, 0, 0);
                      // The path is closed and has no ends, so the cap has no effect here; the
                      // join does matter.
                      Stroke(cr, 2, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_ROUND);
                  }},
        ShapeCase{"ZeroTensionIsStraight",
                  [](const Corv::DrawTarget& t) {
                      return DrawPoints(t, PointShape::Curve, kWave, Colour(0, 0, 0),
                                        kw::PenSize(2) + kw::Tension(0));
                  },
                  [](cairo_t* cr) {
                      // At zero tension the spline falls together with its chords, so the
                      // reference is a plain line path through the same points, still with a
                      // curve's round ends and joins.
                      Path(cr, {kWave[0], kWave[1], kWave[2], kWave[3], kWave[4]}, false);
                      SetRgb(cr, 0, 0, 0);
                      Stroke(cr, 2, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND);
                  }},
        ShapeCase{"FilledCurveIgnoresTensionAndClosesStraight",
                  [](const Corv::DrawTarget& t) {
                      // The tension of 0 passed here must have no effect. Had it been used, the
                      // outline would be straight lines and would differ from the reference, which
                      // is curved at 0.5.
                      return DrawPoints(t, PointShape::FilledCurve, kWave, Colour(0, 90, 160),
                                        kw::Tension(0));
                  },
                  [](cairo_t* cr) {
                      Cardinal(cr, kWave, 0.5, false);
                      // The spline itself stays open, and a straight line joins its last point to
                      // its first. FilledClosedCurve differs in that its closing side is curved
                      // too.
                      cairo_close_path(cr);
                      SetRgb(cr, 0, 90, 160);
                      cairo_fill(cr);
                  }},
        ShapeCase{"PolylineFlatEnds",
                  [](const Corv::DrawTarget& t) {
                      return DrawPoints(t, PointShape::Polyline, {{20, 100}, {60, 20}, {140, 90}},
                                        Colour(160, 0, 0), kw::PenSize(6));
                  },
                  [](cairo_t* cr) {
                      Path(cr, {{20, 100}, {60, 20}, {140, 90}}, false);
                      SetRgb(cr, 160, 0, 0);
                      // A polyline ends flat at its first and last points, while a single line, in
                      // the next case, gets round caps unless told otherwise.
                      Stroke(cr, 6);
                  }},
        ShapeCase{"LineRoundCapsByDefault",
                  [](const Corv::DrawTarget& t) {
                      return Corv::DrawLineOn(t, {30, 60}, {130, 40}, false, Colour(0, 0, 0), kw::PenSize(9));
                  },
                  [](cairo_t* cr) {
                      Path(cr, {{30, 60}, {130, 40}}, false);
                      SetRgb(cr, 0, 0, 0);
                      // Round caps carry the stroke half the pen width, 4.5, past both end points.
                      Stroke(cr, 9, CAIRO_LINE_CAP_ROUND);
                  }},
        ShapeCase{"LineFlatCapsAsked",
                  [](const Corv::DrawTarget& t) {
                      return Corv::DrawLineOn(t, {30, 60}, {130, 60}, true, Colour(0, 0, 0),
                                              kw::PenSize(9) + kw::LineCaps("flat"));
                  },
                  [](cairo_t* cr) {
                      Path(cr, {{30, 60}, {130, 60}}, false);
                      SetRgb(cr, 0, 0, 0);
                      // Flat caps stop the ink at x = 30 and x = 130 exactly, in contrast to the
                      // case before.
                      Stroke(cr, 9);
                  }},
        ShapeCase{"ArcQuarterClockwise",
                  [](const Corv::DrawTarget& t) {
                      // The two angles are the start and the sweep in degrees. From 0, sweeping 90
                      // clockwise, the arc runs from (110, 40) on the right to (60, 70) at the
                      // bottom.
                      return Corv::DrawArcShapeOn(t, ArcShape::Arc, 60, 40, 50, 30, 0, 90, Colour(0, 0, 180),
                                                  kw::PenSize(3));
                  },
                  [](cairo_t* cr) {
                      Arc(cr, 60, 40, 50, 30, 0, 90);
                      SetRgb(cr, 0, 0, 180);
                      Stroke(cr, 3, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND);
                  }},
        ShapeCase{"FilledArcClosedByChord",
                  [](const Corv::DrawTarget& t) {
                      return Corv::DrawArcShapeOn(t, ArcShape::FilledArc, 80, 60, 60, 50, 200, 140,
                                                  Colour(0, 140, 0), {});
                  },
                  [](cairo_t* cr) {
                      Arc(cr, 80, 60, 60, 50, 200, 140);
                      // Nothing was put on the path before the arc, so closing it draws the chord
                      // between the arc's ends; a pie would go through the centre.
                      cairo_close_path(cr);
                      SetRgb(cr, 0, 140, 0);
                      cairo_fill(cr);
                  }},
        ShapeCase{"PieOutline",
                  [](const Corv::DrawTarget& t) {
                      return Corv::DrawArcShapeOn(t, ArcShape::Pie, 80, 60, 50, 50, -30, 120, Colour(0, 0, 0),
                                                  kw::PenSize(2));
                  },
                  [](cairo_t* cr) {
                      // Starting at the centre makes Cairo add the first radius ahead of the arc;
                      // closing the path adds the second.
                      cairo_move_to(cr, 80, 60);
                      Arc(cr, 80, 60, 50, 50, -30, 120);
                      cairo_close_path(cr);
                      SetRgb(cr, 0, 0, 0);
                      Stroke(cr, 2);
                  }},
        ShapeCase{"FilledPieNegativeSweep",
                  [](const Corv::DrawTarget& t) {
                      // A negative sweep runs counter-clockwise: from 90 by -120 it ends at -30.
                      // The reference covers the same sector in the other direction, from -30 by
                      // 120, because cairo_arc goes towards growing angles.
                      return Corv::DrawArcShapeOn(t, ArcShape::FilledPie, 80, 60, 50, 40, 90, -120,
                                                  Colour(200, 100, 0), {});
                  },
                  [](cairo_t* cr) {
                      cairo_move_to(cr, 80, 60);
                      Arc(cr, 80, 60, 50, 40, -30, 120);
                      cairo_close_path(cr);
                      SetRgb(cr, 200, 100, 0);
                      cairo_fill(cr);
                  }}));

class PointShapes : public CDrawTest {};

TEST_F(PointShapes, CurvesPassThroughTheirPoints) {
    for (PointShape shape : {PointShape::Curve, PointShape::ClosedCurve}) {
        CDibCanvas canvas;
        // A pen of 3 covers more than a pixel to either side of the curve, so the pixel at each
        // given point is dark if the spline really passes through it.
        ASSERT_TRUE(DrawPoints(canvas.Target(), shape, kWave, Colour(0, 0, 0), kw::PenSize(3)));
        for (const CfPointf& p : kWave)
            EXPECT_LT(canvas.At(int(p.x), int(p.y)).r, 60) << "(" << p.x << ", " << p.y << ")";
    }
}

TEST_F(PointShapes, StarCentreStaysEmpty) {
    CDibCanvas canvas;
    ASSERT_TRUE(DrawPoints(canvas.Target(), PointShape::FilledPolygon, kStar, Colour(200, 0, 0)));
    // (80, 58) lies in the pentagon in the middle of the star.
    EXPECT_TRUE(canvas.IsWhite(80, 58));
    // (80, 25) is inside the upper arm, about 4 pixels from either side, so the fill colour can be
    // compared exactly.
    EXPECT_EQ(canvas.At(80, 25), (Rgb{200, 0, 0}));
}

// With kw::Filled the outline kinds draw their filled twins; the closed curve fills the closed
// spline (with its tension), not the open one.
TEST_F(PointShapes, FilledHandOverDrawsTheFilledTwin) {
    const struct {
        PointShape outline, filled;
    } pairs[] = {{PointShape::Polygon, PointShape::FilledPolygon},
                 {PointShape::Beziers, PointShape::FilledBeziers},
                 {PointShape::Curve, PointShape::FilledCurve},
                 {PointShape::ClosedCurve, PointShape::FilledClosedCurve},
                 {PointShape::Polyline, PointShape::FilledLines}};
    // Four points suit every kind in the list; a Bézier chain needs one more than a multiple of
    // three.
    const std::vector<CfPointf> points = {{20, 100}, {40, 10}, {120, 20}, {140, 100}};
    for (const auto& pair : pairs) {
        CDibCanvas handed, direct;
        ASSERT_TRUE(DrawPoints(handed.Target(), pair.outline, points, Colour(0, 0, 200),
                               kw::Filled(true) + kw::Tension(0.8)));
        // The tension goes to both calls, since the closed curve has to hand it on to its filled
        // twin for the pictures to agree.
        ASSERT_TRUE(DrawPoints(direct.Target(), pair.filled, points, Colour(0, 0, 200), kw::Tension(0.8)));
        EXPECT_EQ(CountUnmatched(handed, direct, 0), 0) << static_cast<int>(pair.outline);
        // Two blank canvases would also match each other, so this makes sure that something was
        // filled.
        EXPECT_GT(handed.CountNonWhite(), 3000);
    }
}

TEST_F(PointShapes, RotationTurnsAboutTheMeanOrTheGivenCentre) {
    const std::vector<CfPointf> square = {{60, 40}, {100, 40}, {100, 60}, {60, 60}};
    struct Case {
        bool givenCentre;
        RECT box;  // where the turned 40 x 20 rectangle lies
    };
    // A quarter turn about the mean (80, 50) swaps width and height in place. About (60, 40), the
    // corner (100, 40) goes to (60, 80) and (60, 60) goes to (40, 40), which gives the second box.
    const Case cases[] = {{false, {70, 30, 90, 70}}, {true, {40, 40, 60, 80}}};
    for (const Case& c : cases) {
        CDibCanvas canvas;
        // Chains are built in the call: a node links to the temporaries after it.
        ASSERT_TRUE(DrawPoints(canvas.Target(), PointShape::FilledPolygon, square, Colour(0, 0, 0),
                               c.givenCentre ? kw::Angle(90.0) + kw::Keyword12(60, 40) : kw::Angle(90.0)));
        const RECT ink = canvas.InkBox();
        EXPECT_NEAR(ink.left, c.box.left, 1);
        EXPECT_NEAR(ink.top, c.box.top, 1);
        // A box from 70 to 90 covers pixels 70 to 89, and the ink box names the last inked pixel,
        // hence the 1 taken off the right and bottom sides.
        EXPECT_NEAR(ink.right, c.box.right - 1, 1);
        EXPECT_NEAR(ink.bottom, c.box.bottom - 1, 1);
    }
}

TEST_F(PointShapes, FillGradientSpansTheControlPoints) {
    // A Bézier whose control points reach far above its curve: the gradient runs over the control
    // points' box, so the top of the filled curve is already well into the second colour.
    CDibCanvas canvas;
    RgbColor2 colours = Colour(255, 0, 0);
    colours.colour2 = {0, 0, 255};
    ASSERT_TRUE(DrawPoints(canvas.Target(), PointShape::FilledBeziers,
                           {{20, 110}, {40, 0}, {120, 0}, {140, 110}}, colours));
    // The control points span y from 0 to 110, so row 36 is a third of the way down: blue about 83
    // and red about 172. Over the curve's own box, which begins at 27.5, it would be a tenth, blue
    // about 26 and red about 229, and both checks on top would fail.
    const Rgb top = canvas.At(80, 36), bottom = canvas.At(80, 108);
    EXPECT_GT(top.b, 50);
    EXPECT_LT(top.r, 210);
    EXPECT_GT(bottom.b, 200);
}

TEST_F(PointShapes, ArcGradientLineSpansTheSampledBox) {
    const float quarter = static_cast<float>(kPi / 2);
    // Radii 50 sample the ellipse of half axes 52: the quarter from 0 to 90 degrees spans (0, 0) to
    // (52, 52); the pen pad of a 1-pixel pen is 5.5.
    Corv::GradientLine line = Corv::ArcGradientLine(false, 50, 50, 0, quarter, 5.5f, 0);
    // Coordinates are relative to the arc's centre. The line is vertical, along the left side of
    // the padded box: x is 0 - 5.5 at both ends, and y runs from 0 - 5.5 to 52 + 5.5.
    EXPECT_NEAR(line.x1, -5.5, 0.01);
    EXPECT_NEAR(line.y1, -5.5, 0.01);
    EXPECT_NEAR(line.x2, -5.5, 0.01);
    EXPECT_NEAR(line.y2, 57.5, 0.01);
    // A pie keeps its apex: the same quarter's box already holds it; the third quarter's box runs
    // from (-52, -52) to (0, 0).
    line = Corv::ArcGradientLine(true, 50, 50, 0, quarter, 5.5f, 0);
    EXPECT_NEAR(line.y2, 57.5, 0.01);
    // The start of two quarters is 180 degrees, so the sector lies left of and above the centre.
    // The pad is 0 here, so the box limits appear unchanged in the line.
    line = Corv::ArcGradientLine(true, 50, 50, 2 * quarter, quarter, 0, 0);
    EXPECT_NEAR(line.x1, -52, 0.01);
    EXPECT_NEAR(line.y1, -52, 0.01);
    EXPECT_NEAR(line.y2, 0, 0.01);
}

// Each cubic control point lies two thirds of the way from an end point to the quadratic's one
// control point: from (0, 0) towards (3, 3) gives (2, 2), and from (6, 0) gives (4, 2).
TEST(QuadraticBeziers, RaiseToCubic) {
    CfPointf cubic[4];
    Corv::QuadToCubic({0, 0}, {3, 3}, {6, 0}, cubic);
    EXPECT_FLOAT_EQ(cubic[1].x, 2);
    EXPECT_FLOAT_EQ(cubic[1].y, 2);
    EXPECT_FLOAT_EQ(cubic[2].x, 4);
    EXPECT_FLOAT_EQ(cubic[2].y, 2);

    const CfPointf chain[5] = {{0, 0}, {3, 3}, {6, 0}, {9, -3}, {12, 0}};
    // Five points are two quadratics sharing (6, 0), and two cubics need 1 + 2 * 3 = 7 points.
    // This has to be an assertion, because out has room for exactly 7 and a larger count would be
    // written past its end.
    ASSERT_EQ(Corv::CubicChainCount(5), 7);
    CfPointf out[7];
    Corv::QuadChainToCubic(chain, 5, out);
    // The shared point (6, 0) appears once. The second curve gives (8, -2) and (10, -2), again two
    // thirds of the way towards its control point (9, -3).
    const CfPointf expected[7] = {{0, 0}, {2, 2}, {4, 2}, {6, 0}, {8, -2}, {10, -2}, {12, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(out[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(out[i].y, expected[i].y) << i;
    }
}

// Non-finite values anywhere skip the shape (true, nothing drawn, no GDI+ failure left behind);
// angles of any size draw or skip without hanging.
TEST_F(PointShapes, BadNumbersSkipTheShape) {
    const float nan = std::nanf(""), inf = INFINITY;
    // The lambdas hold nan and inf by reference, so they must not outlive this test body.
    const std::function<bool(const Corv::DrawTarget&)> skipped[] = {
        [&](auto& t) {
            return DrawPoints(t, PointShape::Polygon, {{1, 1}, {nan, 5}, {9, 9}}, Colour(0, 0, 0));
        },
        [&](auto& t) {
            return DrawPoints(t, PointShape::Curve, {{1, 1}, {inf, 5}, {9, 9}}, Colour(0, 0, 0));
        },
        [&](auto& t) {
            // The points are finite here; the infinite angle alone has to stop the shape, since
            // turning by it would make every corner NaN.
            return DrawPoints(t, PointShape::FilledPolygon, {{1, 1}, {50, 5}, {9, 90}}, Colour(0, 0, 0),
                              kw::Angle(static_cast<double>(inf)));
        },
        [&](auto& t) {
            return Corv::DrawLineOn(t, {nan, 0}, {10, 10}, false, Colour(0, 0, 0), {});
        },
        [&](auto& t) {
            return Corv::DrawArcShapeOn(t, ArcShape::Pie, 50, 50, inf, 20, 0, 90, Colour(0, 0, 0), {});
        },
        [&](auto& t) {
            return Corv::DrawArcShapeOn(t, ArcShape::Arc, 50, 50, 20, 20, nan, 90, Colour(0, 0, 0), {});
        },
    };
    for (const auto& draw : skipped) {
        // A new canvas for each call keeps one call's ink or failed status from being blamed on
        // the next.
        CDibCanvas canvas;
        EXPECT_TRUE(draw(canvas.Target()));
        EXPECT_EQ(canvas.CountNonWhite(), 0);
        // An Ok status shows that the bad numbers did not leave a GDI+ call failing behind them.
        EXPECT_EQ(canvas.Holder()->LastStatus(), 0);
    }
    // Huge and wrapped angles, with gradients that sample the arc, and huge tensions.
    RgbColor2 two = Colour(255, 0, 0);
    two.colour2 = {0, 0, 255};
    // The sweeps are a huge one, twenty backward turns and half a degree, one exact turn, and
    // none. The start of 1e20 is so large that neighbouring floats lie far more than a turn apart,
    // so code that reduced it by subtracting 360 in a loop would make no progress.
    for (float sweep : {1e30f, -7200.5f, 360.0f, 0.0f}) {
        for (ArcShape shape : {ArcShape::Arc, ArcShape::FilledArc, ArcShape::Pie, ArcShape::FilledPie}) {
            CDibCanvas canvas;
            // The pen colour has two colours as well, so fill and outline options both bring a
            // gradient along. The answer is checked and the picture is not.
            EXPECT_TRUE(Corv::DrawArcShapeOn(canvas.Target(), shape, 80, 60, 40, 30, 1e20f, sweep, two,
                                             kw::PenSize(3) + kw::PenColor(two, 3)));
        }
    }
    // A NaN tension must answer true like the finite ones; what is drawn for these values is left
    // open.
    for (double tension : {1e30, -1.0, static_cast<double>(nan)}) {
        CDibCanvas canvas;
        EXPECT_TRUE(DrawPoints(canvas.Target(), PointShape::ClosedCurve, kWave, Colour(0, 0, 0),
                               kw::Tension(tension)));
    }
}

TEST_F(PointShapes, UnusableBufferOrTargetDrawsNothing) {
    CDibCanvas canvas;
    // Two points are too few for this shape. The answer is false, as for an unusable target, and
    // not true as for bad numbers.
    const CfPointf two[2] = {{1, 1}, {50, 50}};
    PointBuffer small(two, 2);
    EXPECT_FALSE(Corv::DrawPointShapeOn(canvas.Target(), PointShape::Polyline, small, Colour(0, 0, 0), {}));
    // A default-constructed target is not usable, so the two calls below must refuse it although
    // their shapes are fine.
    Corv::DrawTarget unusable;
    // The count is written out and has to stay equal to the number of points in kWave.
    PointBuffer fine(kWave.data(), 5);
    EXPECT_FALSE(Corv::DrawPointShapeOn(unusable, PointShape::Curve, fine, Colour(0, 0, 0), {}));
    EXPECT_FALSE(Corv::DrawArcShapeOn(unusable, ArcShape::Arc, 1, 1, 5, 5, 0, 90, Colour(0, 0, 0), {}));
    // This speaks for the polyline call, the one made on this canvas; the other two had no canvas
    // behind their target.
    EXPECT_EQ(canvas.CountNonWhite(), 0);
}

}  // namespace
}  // namespace CorvTest
