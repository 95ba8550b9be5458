// Shapes with points far past the drawable range: the clipper keeps what lies in its box (straight
// edges cut on their own line, fills with every winding number kept, closed outlines cut open),
// and far shapes draw in the window as their near twins do.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "FarClipTestSupport.h"
#include "GdiPlusTestSupport.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

// Runs the clipper against kBox for the tests below, which hand the result to OnSurface together
// with the same `total`: the clipped points are relative to `clipped.origin`, so both that origin
// and the transform are needed to get back to the surface. EXPECT is used because ASSERT returns
// void and cannot stand in a function that returns a value; after a refusal the caller therefore
// goes on with whatever `clipped` holds.
CClippedPath ClipOrFail(const CPathData& path, const cairo_matrix_t& total, FarClipUse use) {
    CClippedPath clipped;
    EXPECT_TRUE(ClipFarPath(path, total, kBox, use, &clipped));
    return clipped;
}

TEST(FarClip, SegmentsAreCutWhereTheyCrossTheBoxOnTheirOwnLine) {
    // The far end (f, 2f) is still a finite float, 2e38 against a largest of about 3.4e38. Being a
    // power of two, k is exact, so the ends at k lie precisely on the diagonals the cases name.
    const float f = 1e38f, k = 1073741824.0f;  // f near the largest float; k = 2^30
    struct Case {
        const char* what;
        GpPointF a, b;
        CPointD move;  // the transform's translation
        bool visible;
        // Given in the direction of drawing, since the points are compared in order: the first two
        // cases are one line drawn both ways and expect swapped ends. That line is y = 2x, so it
        // leaves the box at y = 100 with x = 50.
        CPointD from, to;  // the visible part on the surface
    };
    // The box includes its border, so a line along y = 0 is kept whole. The corner case runs at x
    // + y = 250 while the farthest corner of the box reaches 200, so nothing of it may be left.
    const Case cases[] = {
        {"from a near end to a far one", {10, 20}, {f, 2 * f}, {0, 0}, true, {10, 20}, {50, 100}},
        {"from a far end to a near one", {f, 2 * f}, {10, 20}, {0, 0}, true, {50, 100}, {10, 20}},
        // y = x + 49.75 on the surface: both ends far, the cut points exact.
        {"through the box, both ends far", {-k, -k}, {k, k}, {-37.25, 12.5}, true, {0, 49.75}, {50.25, 100}},
        {"upright, both ends very far", {25, -1e30f}, {25, 1e30f}, {0, 0}, true, {25, 0}, {25, 100}},
        {"along the box's edge", {-1e9f, 0}, {1e9f, 0}, {0, 0}, true, {0, 0}, {100, 0}},
        // y = 250 - x passes the corner (100, 100) outside.
        {"past a corner", {-k, k}, {k, -k}, {0, 250}, false, {}, {}},
        {"beside the box", {-1e9f, -5}, {1e9f, -5}, {0, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        CPathData path;
        const GpPointF points[2] = {c.a, c.b};
        path.AddLines(points, 2);
        const cairo_matrix_t total = Moved(c.move.x, c.move.y);
        const std::vector<SurfaceFigure> figures =
            OnSurface(ClipOrFail(path, total, FarClipUse::Stroke), total);
        // A segment that misses the box must give no figure at all, not an empty or one-point one.
        // The continue keeps the checks below from indexing into the empty list.
        if (!c.visible) {
            EXPECT_TRUE(figures.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(figures.size(), 1u) << c.what;
        ASSERT_EQ(figures[0].points.size(), 2u) << c.what;
        EXPECT_FALSE(figures[0].closed) << c.what;
        // At 1e38 neighbouring floats are about 1e31 apart, so a cut point can come this close
        // only if it is worked out without losing the near end's digits in a difference of far
        // ones.
        EXPECT_LT(Distance(figures[0].points[0], c.from), 1e-4) << c.what;
        EXPECT_LT(Distance(figures[0].points[1], c.to), 1e-4) << c.what;
    }
}

// Compares winding numbers rather than just inside and outside, since the two fill modes read the
// same number differently. The clipped outline may run along the box or outside it as long as the
// sum over its figures stays the same at each tested point.
TEST(FarClip, FilledFiguresKeepTheWindingNumberOfEveryPointInTheBox) {
    struct Case {
        const char* what;
        std::vector<GpPointF> points;
        cairo_matrix_t total;
        bool open = false;  // added as lines: filled as if closed
    };
    // A five-pointed star crossing itself (each edge goes two tips round), moved so that its edges
    // from tip 0 and from tip 3 cross near (50, 50), where regions of winding numbers 0, 1 and 2
    // meet.
    std::vector<GpPointF> star;
    const double r = 1e8, kPi = 3.14159265358979323846;
    // Tip 0 points straight up (negative y) and each step turns by 144 degrees, so joining the
    // tips in index order draws the star in one stroke.
    const auto tip = [&](int i) {
        return CPointD{r * std::sin(i * 4 * kPi / 5), -r * std::cos(i * 4 * kPi / 5)};
    };
    const CPointD p0 = tip(0), p1 = tip(1), p3 = tip(3), p4 = tip(4);
    // Solves p0 + t(p1 - p0) = p3 + s(p4 - p3) for t with cross products. `d` is the cross product
    // of the two edge directions and is not zero because they are not parallel. Here t is about
    // 0.618, which puts the crossing near (3.63e7, 1.18e7) before the move.
    const double d = (p1.x - p0.x) * (p4.y - p3.y) - (p1.y - p0.y) * (p4.x - p3.x);
    const double t = ((p3.x - p0.x) * (p4.y - p3.y) - (p3.y - p0.y) * (p4.x - p3.x)) / d;
    const CPointD crossing{p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)};
    // The move is done in double and rounded to float last. Floats near 1e8 are 8 apart, so the
    // crossing can land a few pixels off (50, 50); that does no harm, because the expected numbers
    // are taken from these rounded points.
    for (int i = 0; i < 5; ++i)
        star.push_back({float(tip(i).x - crossing.x + 50), float(tip(i).y - crossing.y + 50)});
    // Cairo applies the rotation before the translation already in the matrix, so the world's
    // origin lands at (50, 50), the middle of the box, with the axes turned by 0.5 radians.
    cairo_matrix_t turned;
    cairo_matrix_init_translate(&turned, 50, 50);
    cairo_matrix_rotate(&turned, 0.5);
    const cairo_matrix_t still = Moved(0, 0);
    const std::vector<GpPointF> around = {{-1e9f, -1e9f}, {1e9f, -1e9f}, {1e9f, 1e9f}, {-1e9f, 1e9f}};
    // The same loop run twice within one figure: each point of the box has winding number 2. A
    // clipper that reduced the loop to a single turn round the box would give 1, which an
    // inside-or-outside check would miss.
    std::vector<GpPointF> aroundTwice = around;
    aroundTwice.insert(aroundTwice.end(), around.begin(), around.end());
    const std::vector<Case> cases = {
        {"triangle with a far corner", {{10, 10}, {90, 10}, {50, 1e9f}}, still},
        {"star crossing itself", star, still},
        {"square around the box", around, still},
        {"square around the box, wound twice", aroundTwice, still},
        {"triangle beside the box", {{200, -1e9f}, {300, -1e9f}, {250, 1e9f}}, still},
        {"triangle in a turned world", {{-30, -20}, {30, -20}, {0, 1e9f}}, turned},
        {"open figure", {{10, 10}, {90, 10}, {50, 1e9f}}, still, true},
    };
    for (const Case& c : cases) {
        CPathData path;
        if (c.open)
            path.AddLines(c.points.data(), c.points.size());
        else
            path.AddPolygon(c.points.data(), c.points.size());
        const std::vector<SurfaceFigure> figures =
            OnSurface(ClipOrFail(path, c.total, FarClipUse::Fill), c.total);
        // Built from the floats the path was given, in world coordinates, as ExpectWindingKept
        // maps its grid back to the world itself. It also joins the last point to the first, which
        // is what a fill does with the open figure.
        std::vector<CPointD> original;
        for (const GpPointF& p : c.points) original.push_back({p.X, p.Y});
        ExpectWindingKept(figures, original, c.total, c.what);
    }
}

TEST(FarClip, FarCircleIsFilledUpToItsEdge) {
    // Top of the circle at (48, 40) (the float corner moves the centre to x = 48); inside below it.
    const double radius = 1e8;
    CPathData path;
    // The left edge 50 - 1e8 = -99999950 is no float: the spacing there is 8, so it becomes
    // -99999952, and adding the radius gives the centre x = 48.
    path.AddEllipse(50 - radius, 40, 2 * radius, 2 * radius);
    const CPointD centre{48, 40 + radius};
    const std::vector<SurfaceFigure> figures =
        OnSurface(ClipOrFail(path, Moved(0, 0), FarClipUse::Fill), Moved(0, 0));
    for (double y = 0.5; y < 100; y += 2) {
        for (double x = 0.5; x < 100; x += 2) {
            // Positive inside the circle. Across the box the edge drops less than 2e-5 below y =
            // 40, so the rows up to 38.5 must be empty and those from 40.5 on filled.
            const double fromEdge = radius - std::hypot(x - centre.x, y - centre.y);
            if (std::fabs(fromEdge) < 1e-3) continue;
            int winding = 0;
            for (const SurfaceFigure& f : figures) winding += Winding(f.points, {x, y});
            EXPECT_EQ(winding != 0, fromEdge > 0) << x << "," << y;
        }
    }
}

// A stroke paints each edge it is given, so closing a cut outline along the box, as a fill may,
// would draw a line that is not in the shape. The pieces must come back open, ending where they
// meet the box.
TEST(FarClip, ClosedOutlinesAreCutOpenWithNoEdgeAlongTheBox) {
    struct Case {
        const char* what;
        std::vector<GpPointF> points;
        std::vector<CPointD> piece;  // the one open piece left, on the surface
    };
    // The slanted sides move 30 across while rising 1e9 - 20, so from y = 20 to the box's edge at
    // y = 100 they shift by 80 * 30 / (1e9 - 20), about 2.4e-6.
    const double nearTwenty = 20 + 80.0 * 30 / (1e9 - 20), nearEighty = 80 - 80.0 * 30 / (1e9 - 20);
    // The two squares are one outline with different starting corners. Starting at (10, 10) puts
    // the visible parts at the beginning and end of the figure; they must be linked across the
    // start, or two pieces would come back and the join at that corner would be lost.
    const Case cases[] = {
        {"square from a corner inside",
         {{10, 10}, {1e9f, 10}, {1e9f, 1e9f}, {10, 1e9f}},
         {{10, 100}, {10, 10}, {100, 10}}},
        {"square from a corner outside",
         {{1e9f, 10}, {1e9f, 1e9f}, {10, 1e9f}, {10, 10}},
         {{10, 100}, {10, 10}, {100, 10}}},
        {"triangle with one far corner",
         {{20, 20}, {80, 20}, {50, 1e9f}},
         {{nearTwenty, 100}, {20, 20}, {80, 20}, {nearEighty, 100}}},
    };
    for (const Case& c : cases) {
        CPathData path;
        path.AddPolygon(c.points.data(), c.points.size());
        const std::vector<SurfaceFigure> figures =
            OnSurface(ClipOrFail(path, Moved(0, 0), FarClipUse::Stroke), Moved(0, 0));
        ASSERT_EQ(figures.size(), 1u) << c.what;
        EXPECT_FALSE(figures[0].closed) << c.what;
        ASSERT_EQ(figures[0].points.size(), c.piece.size()) << c.what;
        for (size_t i = 0; i < c.piece.size(); ++i)
            EXPECT_LT(Distance(figures[0].points[i], c.piece[i]), 1e-4) << c.what << " point " << i;
    }
}

// The line reaches as far as the refused circle and is accepted, which shows that the range limits
// curves and not straight edges. One NaN between finite points is enough to refuse a whole path.
TEST(FarClip, RefusesCurvesPastTheirRangeAndPointsThatAreNotFinite) {
    const double pastCurves = 2 * kGpCurveClipRange;
    CPathData circle;
    circle.AddEllipse(0, 0, pastCurves, 50);
    CPathData line;
    const GpPointF longLine[2] = {{10, 10}, {float(pastCurves), 10}};
    line.AddLines(longLine, 2);
    CPathData notFinite;
    const GpPointF nan[3] = {{10, 10}, {std::numeric_limits<float>::quiet_NaN(), 5e6f}, {20, 20}};
    notFinite.AddLines(nan, 3);
    CClippedPath clipped;
    for (FarClipUse use : {FarClipUse::Fill, FarClipUse::Stroke}) {
        EXPECT_FALSE(ClipFarPath(circle, Moved(0, 0), kBox, use, &clipped));
        EXPECT_FALSE(ClipFarPath(notFinite, Moved(0, 0), kBox, use, &clipped));
        EXPECT_TRUE(ClipFarPath(line, Moved(0, 0), kBox, use, &clipped));
    }
}

using FarShapes = CGdiPlusTest;

// Each far shape draws on a 120 x 120 canvas what its near twin draws: the same edges, with ends
// and far corners 1000 pixels out (past every cap) instead of 10^8. The points of both are exact
// floats, so that the twins' edges are the same lines.
TEST_F(FarShapes, DrawAsTheirNearTwins) {
    GpAdjustableArrowCap* arrowCap = nullptr;
    ASSERT_EQ(GdipCreateAdjustableArrowCap(4, 4, TRUE, &arrowCap), Ok);
    GpPen* gradientPen = GradientPen({0, 0}, {17, 9}, 7);
    // Puts the same cap on both ends. The pens differ in cap and width so that ends lying in the
    // canvas and ends far outside it are both covered.
    const auto capped = [&](ARGB colour, float width, LineCap cap) {
        GpPen* pen = Pen(colour, width);
        EXPECT_EQ(GdipSetPenLineCap197819(pen, cap, cap, DashCapFlat), Ok);
        return pen;
    };
    GpPen* round = capped(kBlack, 9, LineCapRound);
    GpPen* arrows = capped(kBlack, 6, LineCapArrowAnchor);
    // Half transparent, so a pixel painted twice, say by overlapping pieces of a cut line, would
    // come out stronger than one painted once.
    GpPen* translucent = capped(0x80FF0000, 6, LineCapRoundAnchor);
    GpPen* custom = Pen(kBlue, 3);
    ASSERT_EQ(GdipSetPenCustomEndCap(custom, arrowCap), Ok);
    // Deleted before anything is drawn: the custom cap case needs the pen to go on working without
    // this handle.
    ASSERT_EQ(GdipDeleteCustomLineCap(arrowCap), Ok);
    GpPen* mitred = Pen(kBlack, 8);
    GpBrush* red = Solid(kRed);

    struct Case {
        const char* what;
        std::function<GpStatus(GpGraphics*, float)> draw;  // with its far points `r` out
    };
    // The list's array lives until the end of the full expression that makes the call, so passing
    // its begin() straight to GdipDrawLines is valid; the pointer must not be kept beyond that.
    const auto lines = [](GpGraphics* g, GpPen* pen, std::initializer_list<GpPointF> points) {
        return GdipDrawLines(g, pen, points.begin(), INT(points.size()));
    };
    const Case cases[] = {
        {"round caps, one end far",
         [&](GpGraphics* g, float r) {
             return lines(g, round, {{60, 40}, {60, 40 + r}});
         }},
        {"arrow anchors, both ends far",
         [&](GpGraphics* g, float r) {
             return lines(g, arrows, {{-r, 60}, {r, 60}});
         }},
        {"translucent pen with anchors, slanted",
         [&](GpGraphics* g, float r) {
             return lines(g, translucent, {{-r, -r}, {r, r}});
         }},
        {"custom arrow cap at the far end",
         [&](GpGraphics* g, float r) {
             // The arrow itself is out of view in both twins. What is compared is the near end and
             // the shaft, which must run on to the canvas edge without being shortened into view.
             return lines(g, custom, {{30, 90}, {r, 90}});
         }},
        {"gradient pen",
         [&](GpGraphics* g, float r) {
             // Passes through (56, 32) with slope 1/2 for either r. The offsets keep the far ends
             // exact: 56 - 1e8 = -99999944 is a multiple of 8, the float spacing there, and 32 -
             // 5e7 is a multiple of 4. Other offsets could round and shift the line.
             return lines(g, gradientPen, {{56 - r, 32 - r / 2}, {56 + r, 32 + r / 2}});
         }},
        {"miter join between far ends",
         [&](GpGraphics* g, float r) {
             // Just the corner at (48, 48) is in view, so the clipper has to keep both edges in
             // one figure for the miter to be drawn there.
             return lines(g, mitred, {{48, -r}, {48, 48}, {48 + r, 48 + r / 2}});
         }},
        {"rectangle outline",
         [&](GpGraphics* g, float r) { return GdipDrawRectangle(g, mitred, 20, 30, r, r); }},
        {"filled quadrangle",
         [&](GpGraphics* g, float r) {
             const GpPointF points[4] = {{24, 16}, {96, 32}, {96 + r / 2, 32 + r}, {24 - r / 2, 16 + r}};
             return GdipFillPolygon(g, red, points, 4, FillModeAlternate);
         }},
        {"turned world",
         [&](GpGraphics* g, float r) {
             // With prepending, points are turned by 30 degrees first and then moved, so the
             // corner (0, 0) lands at (60, 60) and neither leg is parallel to the canvas edges.
             EXPECT_EQ(GdipTranslateWorldTransform(g, 60, 60, MatrixOrderPrepend), Ok);
             EXPECT_EQ(GdipRotateWorldTransform(g, 30, MatrixOrderPrepend), Ok);
             const GpPointF points[3] = {{-r, 0}, {0, 0}, {0, r}};
             return GdipDrawLines(g, mitred, points, 3);
         }},
    };
    for (const Case& c : cases) {
        CCanvas farCanvas, nearCanvas;
        ASSERT_EQ(c.draw(GraphicsOn(farCanvas), 1e8f), Ok) << c.what;
        ASSERT_EQ(c.draw(GraphicsOn(nearCanvas), 1000), Ok) << c.what;
        // Two blank canvases would compare as equal, so the near twin must first show that the
        // case draws something in view.
        EXPECT_GT(nearCanvas.CountNonWhite(), 100) << c.what;
        EXPECT_EQ(CountDifferent(farCanvas, nearCanvas, 8), 0) << c.what;
    }
}

// Curves whose points lie far outside the canvas, drawn in a path with a far figure besides (so
// that the whole path is clipped, curves split against the box), draw where Cairo draws them
// without that figure. They stay in the drawable range: Cairo's own curves are not exact past it.
TEST_F(FarShapes, ClippedCurvesDrawWhereCairoDrawsThemWhole) {
    // Keeps the coordinates below at whole numbers under 2^24, which a float holds exactly, so the
    // GDI+ calls and the double-precision Cairo references describe the same curves.
    const float radius = 1.5e6f;
    GpPen* pen = Pen(kBlack, 5);
    GpBrush* red = Solid(kRed);
    struct Case {
        const char* what;
        bool filled;
        std::function<GpStatus(GpPath*)> add;
        std::function<void(cairo_t*)> reference;
    };
    const Case cases[] = {
        {"filled circle", true,
         [&](GpPath* path) { return GdipAddPathEllipse(path, 60 - radius, 50, 2 * radius, 2 * radius); },
         [&](cairo_t* cr) {
             cairo_arc(cr, 60, 50 + radius, radius, 0, 2 * M_PI);
             cairo_set_source_rgb(cr, 1, 0, 0);
             cairo_fill(cr);
         }},
        {"arc", false,
         [&](GpPath* path) {
             return GdipAddPathArc(path, 60 - radius, 50, 2 * radius, 2 * radius, 180, 180);
         },
         [&](cairo_t* cr) {
             // From pi to 2 pi is the upper half, running from the left over the top at (60, 50)
             // to the right, as the start of 180 and sweep of 180 degrees do above.
             cairo_arc(cr, 60, 50 + radius, radius, M_PI, 2 * M_PI);
             cairo_set_line_width(cr, 5);
             cairo_set_source_rgb(cr, 0, 0, 0);
             cairo_stroke(cr);
         }},
        {"Bezier", false,
         [&](GpPath* path) {
             // An S through (60, 60), the middle of its symmetry.
             const GpPointF points[4] = {{60 - 3e6f, 60 + 3.5e6f},
                                         {60 - 1e6f, 60 - 1.5e6f},
                                         {60 + 1e6f, 60 + 1.5e6f},
                                         {60 + 3e6f, 60 - 3.5e6f}};
             return GdipAddPathBeziers(path, points, 4);
         },
         [&](cairo_t* cr) {
             // The middle is (P0 + 3 P1 + 3 P2 + P3) / 8 = (120 + 360) / 8 = 60 in both x and y,
             // so the stroke crosses the canvas centre although the four points lie millions of
             // pixels away.
             cairo_move_to(cr, 60 - 3e6, 60 + 3.5e6);
             cairo_curve_to(cr, 60 - 1e6, 60 - 1.5e6, 60 + 1e6, 60 + 1.5e6, 60 + 3e6, 60 - 3.5e6);
             cairo_set_line_width(cr, 5);
             cairo_set_source_rgb(cr, 0, 0, 0);
             cairo_stroke(cr);
         }},
    };
    for (const Case& c : cases) {
        GpPath* path = nullptr;
        ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
        ASSERT_EQ(c.add(path), Ok) << c.what;
        // Without a new figure the far line would be joined to the end of an arc or Bezier, adding
        // an edge that the reference does not have.
        ASSERT_EQ(GdipStartPathFigure(path), Ok);
        // Lies far outside the canvas and encloses no area, so it adds no ink to either a fill or
        // a stroke.
        ASSERT_EQ(GdipAddPathLine(path, 1e8f, 1e8f, 1e8f + 64, 1e8f), Ok);
        CCanvas drawn, reference;
        GpGraphics* g = GraphicsOn(drawn);
        // EXPECT rather than ASSERT, so that a failed draw still reaches the deletion of the path
        // below.
        EXPECT_EQ(c.filled ? GdipFillPath(g, red, path) : GdipDrawPath(g, pen, path), Ok) << c.what;
        GdipDeletePath(path);
        reference.DrawReference(c.reference);
        EXPECT_GT(reference.CountNonWhite(), 100) << c.what;
        EXPECT_EQ(CountDifferent(drawn, reference, 24), 0) << c.what;
    }
}

}  // namespace
}  // namespace Corv::Platform::Testing
