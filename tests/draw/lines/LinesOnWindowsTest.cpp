// Lines, point lists, arcs and decorations through CWindow: the pen position lines move and start
// from, the counts each method refuses, GDI lines and their pen widths, arcs on the screen's
// clockwise angles, grids, group boxes, radial gradients and the GDI gradient box.
#include <cmath>
#include <functional>
#include <vector>

#include "options/KeywordConstructors.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "window/GraphicsHolder.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {
namespace {

using namespace Corv;

const RgbColor2 kInk = RgbColor2::Init(0, 0, 0);

class LinesOnWindows : public WindowTest {
protected:
    // Gives the whole-number position; the float overload of DrawLine is checked through PosXf and
    // PosYf instead.
    static POINT PenPosition(CWindow* w) {
        const auto& s = w->GetWindowData()->Surface();
        return {s.PosX(), s.PosY()};
    }
    // The tolerance of 60 keeps pale anti-aliased fringes from counting as ink, so a sampled point
    // must be clearly darker than the paper.
    static bool Inked(const Platform::CPixelImage& image, int x, int y) {
        return !Near(At(image, x, y), kWhite, 60);
    }
};

TEST_F(LinesOnWindows, LinesMoveThePenPosition) {
    CWindow* w = Open(240, 160);
    // A turned integer line continues from its end as given; the float one from where it ended.
    ASSERT_TRUE(w->DrawLine(100, 80, 140, 80, kInk, kw::Angle(90.0)));
    // The turn by 90 degrees does not show in the stored position: it is the end passed in, (140,
    // 80).
    EXPECT_EQ(PenPosition(w).x, 140);
    EXPECT_EQ(PenPosition(w).y, 80);
    ASSERT_TRUE(w->DrawLine(100.0f, 80.0f, 140.0f, 80.0f, kInk, kw::Angle(90.0)));
    const auto& s = w->GetWindowData()->Surface();
    // The line turns about its midpoint (120, 80). Its end lies 20 to the right of that, and a
    // clockwise quarter turn puts it 20 below, at (120, 100).
    EXPECT_NEAR(s.PosXf(), 120, 1e-3);
    EXPECT_NEAR(s.PosYf(), 100, 1e-3);

    // Moving only draws nothing; the next line starts there.
    CWindow* v = Open(240, 160);
    // The first argument asks for the move alone. It leaves the position at (20, 20), which the
    // DrawLineTo below relies on as its start.
    ASSERT_TRUE(v->DrawLineToEx(true, 20, 20, kInk));
    EXPECT_TRUE(Empty(InkBox(Shown(v), kWhite)));
    ASSERT_TRUE(v->DrawLineTo(200, 20, kInk, kw::PenSize(3)));
    const auto image = Shown(v);
    EXPECT_TRUE(Inked(image, 22, 20));
    EXPECT_TRUE(Inked(image, 198, 20));
    EXPECT_EQ(PenPosition(v).x, 200);

    // The second point is an offset from the first, not an end: (5, 100) plus (10, 0) ends at (15,
    // 100).
    ASSERT_TRUE(v->DrawLine2(POINT{5, 100}, POINT{10, 0}, kInk));
    EXPECT_EQ(PenPosition(v).x, 15);
    EXPECT_EQ(PenPosition(v).y, 100);
    EXPECT_TRUE(Inked(Shown(v), 10, 100));
}

TEST_F(LinesOnWindows, CapsOfLinesAndPolylines) {
    CWindow* w = Open(240, 160);
    // Round by default: ink past the end point; flat when asked; a thin pen keeps round caps.
    ASSERT_TRUE(w->DrawLine(40, 30, 200, 30, kInk, kw::PenSize(10)));
    ASSERT_TRUE(w->DrawLine(40, 70, 200, 70, kInk, kw::PenSize(10) + kw::LineCaps("flat")));
    const CfPointf polyline[3] = {{40, 110}, {120, 110}, {200, 110}};
    ASSERT_TRUE(w->DrawLines(polyline, 3, kInk, kw::PenSize(10)));
    const auto image = Shown(w);
    // A pen of 10 has a round cap that reaches 5 past the start at x = 40, so 37 is inked; with a
    // flat cap the line stops at 40.
    EXPECT_TRUE(Inked(image, 37, 30));
    EXPECT_FALSE(Inked(image, 37, 70));
    // No cap was asked for here, yet the polyline's end is flat, unlike that of the single line.
    // The check at x = 41 shows that the line itself does start there.
    EXPECT_FALSE(Inked(image, 37, 110));
    EXPECT_TRUE(Inked(image, 41, 110));
}

TEST_F(LinesOnWindows, PolylinesAreOpenAndTheirFillsClosed) {
    CWindow* w = Open(240, 160);
    // The side left open would be the diagonal from (120, 120) back to (20, 20), which passes
    // through (70, 70). The filled shape lies to the upper right of it, where (100, 40) is
    // sampled.
    const CfPointf corner[3] = {{20, 20}, {120, 20}, {120, 120}};
    ASSERT_TRUE(w->DrawLines(corner, 3, kInk, kw::PenSize(2)));
    auto image = Shown(w);
    EXPECT_TRUE(Inked(image, 70, 20));
    EXPECT_TRUE(Inked(image, 120, 70));
    EXPECT_FALSE(Inked(image, 70, 70));  // no closing segment
    CWindow* f = Open(240, 160);
    ASSERT_TRUE(f->FillLines(corner, 3, RgbColor2::Init(0, 0, 255)));
    EXPECT_EQ(At(Shown(f), 100, 40), RGB(0, 0, 255));
}

// The counts each method refuses return false and draw nothing; the ones it takes draw.
TEST_F(LinesOnWindows, PointCountsAcceptedAndRefused) {
    CWindow* w = Open(240, 160);
    // One point more than the longest list taken below, so the same array serves both sides of the
    // limit of 10000. The remainders keep the points within 200 by 150, inside the window, so that
    // the accepted polygon leaves ink.
    std::vector<CfPointf> many(10001);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {static_cast<float>(i % 200), static_cast<float>(i % 150)};
    const CfPointf p[5] = {{20, 20}, {60, 100}, {100, 30}, {140, 110}, {180, 40}};
    // A quadratic chain is a start point plus two points for each curve: 5 points make two curves,
    // while 2 and 4 do not fit. A cubic chain takes three more for each curve, so 4 or 7 would fit
    // and 5 does not.
    const struct {
        const char* name;
        std::function<bool()> call;
        // The expected return value; whether ink must appear is held separately in the next field.
        bool drawn;
        // Follows the return value unless a case sets it. The cubic list of 5 does, because that
        // call returns true and draws nothing.
        bool inked = drawn;
    } cases[] = {
        {"polygon of 2", [&] { return w->DrawPolygon(p, 2, kInk); }, false},
        {"polygon of 10001", [&] { return w->FillPolygon(many.data(), 10001, kInk); }, false},
        {"polygon, no points", [&] { return w->DrawPolygon(static_cast<const CfPointf*>(nullptr), 5, kInk); },
         false},
        {"lines of 2", [&] { return w->DrawLines(p, 2, kInk); }, false},
        {"curve of 2", [&] { return w->DrawCurve(p, 2, kInk); }, false},
        {"closed curve of 1", [&] { return w->DrawClosedCurve(p, 1, kInk); }, false},
        {"filled curve of 0", [&] { return w->FillCurve(p, 0, kInk); }, false},
        {"Béziers of 0", [&] { return w->FillBeziers(p, 0, kInk); }, false},
        {"quadratic chain of 4", [&] { return w->DrawQuadBeziers(p, 4, kInk); }, false},
        {"quadratic chain of 2", [&] { return w->FillQuadBeziers(p, 2, kInk); }, false},
        {"quadratic chain, no points", [&] { return w->DrawQuadBeziers(nullptr, 5, kInk); }, false},
        {"quadratic chain too long", [&] { return w->DrawQuadBeziers(many.data(), 10001, kInk); }, false},
        {"curve of 3", [&] { return w->DrawCurve(p, 3, kInk); }, true},
        // Not a chain: handed on as it is; nothing to draw, and still true.
        {"Béziers of 5 (not a chain)", [&] { return w->DrawBeziers(p, 5, kInk); }, true, false},
        {"quadratic chain of 5", [&] { return w->DrawQuadBeziers(p, 5, kInk); }, true},
        {"polygon of 10000", [&] { return w->DrawPolygon(many.data(), 10000, kInk); }, true},
    };
    for (const auto& c : cases) {
        // Each case starts on white again; otherwise ink from an earlier one would hide a call
        // that drew nothing.
        w->Cls(RgbColor{255, 255, 255});
        EXPECT_EQ(c.call(), c.drawn) << c.name;
        EXPECT_EQ(!Empty(InkBox(Shown(w), kWhite)), c.inked) << c.name;
    }
}

TEST_F(LinesOnWindows, GdiLinePenWidths) {
    CWindow* w = Open(240, 160);
    w->SetPenSize(2);
    ASSERT_TRUE(w->DrawLineFast(POINT{20, 40}, POINT{200, 40}, kInk, 5));
    EXPECT_EQ(CEngineWindow::GetPenSize(w->GetWindowData()), 2);
    auto image = Shown(w);
    int rows = 0;
    // Walks down one column across the horizontal line at y = 40, so the number of inked rows is
    // the line's thickness.
    for (int y = 30; y < 50; ++y) rows += Inked(image, 100, y);
    EXPECT_EQ(rows, 5);
    CEngineWindow::SetPenSize(w->GetWindowData(), 0);  // the window call keeps widths of 1 and more
    ASSERT_TRUE(w->DrawLineFast(POINT{20, 100}, POINT{200, 100}, kInk, 5));
    image = Shown(w);
    rows = 0;
    for (int y = 90; y < 110; ++y) rows += Inked(image, 100, y);
    // With a window width of 0 the 5 passed in is not used, and the line is at most one pixel
    // thick.
    EXPECT_LE(rows, 1);
    // The GDI line moves the pen position to its end as well.
    EXPECT_EQ(PenPosition(w).x, 200);
    ASSERT_TRUE(w->DrawPixel(5, 150, RgbColor{255, 0, 0}));
    EXPECT_EQ(At(Shown(w), 5, 150), RGB(255, 0, 0));
}

TEST_F(LinesOnWindows, ArcsRunClockwiseFromTheXAxis) {
    CWindow* w = Open(240, 200);
    ASSERT_TRUE(w->DrawArc(POINT{100, 100}, POINT{50, 30}, 0, 90, kInk, kw::PenSize(3)));
    const auto image = Shown(w);
    // Centre (100, 100) with radii 50 and 30 starts at (150, 100) for 0 degrees and ends at (100,
    // 130) for 90, because y grows downward. Both samples lie one pixel inside, within the pen of
    // 3.
    EXPECT_TRUE(Inked(image, 149, 100));
    EXPECT_TRUE(Inked(image, 100, 129));
    EXPECT_FALSE(Inked(image, 100, 71));  // the upper half is not part of it
    const RECT ink = InkBox(image, kWhite);
    EXPECT_NEAR(ink.left, 99, 2);
    // The lowest point of the curve is y = 130, and half the pen of 3 adds about one more pixel.
    EXPECT_NEAR(ink.bottom, 131, 2);

    // kw::Filled on the arc outline draws exactly the filled arc.
    CWindow* a = Open(240, 200);
    CWindow* b = Open(240, 200);
    ASSERT_TRUE(a->DrawArc(100.0f, 100.0f, 60.0f, 40.0f, 30.0f, 200.0f, kInk, kw::Filled(true)));
    ASSERT_TRUE(b->FillArc(100.0f, 100.0f, 60.0f, 40.0f, 30.0f, 200.0f, kInk));
    const auto ia = Shown(a), ib = Shown(b);
    int different = 0;
    for (int y = 0; y < ia.height; ++y)
        for (int x = 0; x < ia.width; ++x) different += ia.At(x, y) != ib.At(x, y);
    EXPECT_EQ(different, 0);
    // Two blank windows would also match pixel for pixel, so one of them must hold ink.
    EXPECT_FALSE(Empty(InkBox(ia, kWhite)));
}

TEST_F(LinesOnWindows, GridCentredOnTheWindow) {
    CWindow* w = Open(400, 300);
    // The line positions below are worked out from a width of 400, so any other size ends the test
    // here.
    ASSERT_EQ(PackedLow(w->GetWindowSize()), 400);
    ASSERT_TRUE(w->DrawGrid(0));
    auto image = Shown(w);
    // The lines lie at multiples of 25 from the centre (200, 150): 200 - 8 * 25 = 0 across and 150
    // - 6 * 25 = 0 down. Column 212 falls between two of them.
    for (int x : {200, 225, 175, 375, 0}) EXPECT_EQ(At(image, x, 10), RGB(42, 42, 42)) << x;
    for (int y : {150, 175, 125, 0}) EXPECT_EQ(At(image, 10, y), RGB(42, 42, 42)) << y;
    EXPECT_EQ(At(image, 212, 10), kWhite);

    // A translucent grid is drawn anti-aliased in the grid colour at that alpha.
    CWindow* t = Open(400, 300);
    ASSERT_TRUE(t->DrawGrid(50, kw::Opacity(128)));
    image = Shown(t);
    // The last 127 rounds the division to the nearest whole number: (5376 + 32385 + 127) / 255 =
    // 148.
    const int mixed = (42 * 128 + 255 * 127 + 127) / 255;  // (42, 42, 42) at alpha 128 over white
    // x = 250 is one spacing of 50 right of the centre. Row 13 lies between the horizontal lines
    // at 0 and 50, so no crossing darkens the sample.
    EXPECT_TRUE(Near(At(image, 250, 13), RGB(mixed, mixed, mixed), 6));
    // Spacings below a pixel still end.
    EXPECT_TRUE(t->DrawGrid(1e-6f));
}

TEST_F(LinesOnWindows, GroupBoxFrameAndTitle) {
    CWindow* w = Open(300, 200);
    // A recognisable write position, read back at the end of this block: drawing the title must
    // not leave it changed.
    w->SetWritePos(7, 9);
    ASSERT_TRUE(w->DrawGroupBox(POINT{20, 40}, SIZE{200, 100}, "Group", false, 1, 0));
    auto image = Shown(w);
    // On white the light colour is white and the dark one (89, 89, 89).
    EXPECT_EQ(At(image, 20, 90), RGB(89, 89, 89));
    // The last column is 20 + 200 - 1 = 219 and the last row 40 + 100 - 1 = 139, so the frame
    // stays within the size given.
    EXPECT_EQ(At(image, 219, 90), RGB(89, 89, 89));
    EXPECT_EQ(At(image, 100, 139), RGB(89, 89, 89));
    EXPECT_EQ(At(image, 21, 90), kWhite);
    EXPECT_FALSE(Empty(InkBoxIn(image, kWhite, RECT{26, 28, 90, 40})));  // the title on the edge
    EXPECT_EQ(w->GetWritePos(), PackPair(7, 9));

    CWindow* t = Open(300, 200);
    ASSERT_TRUE(t->DrawGroupBox(POINT{20, 40}, SIZE{200, 100}, "Only", false, 2, 1,
                                kw::BorderColor(RgbColor2::Init(255, 0, 0))));
    image = Shown(t);
    // Nothing is drawn from the box's top edge down, although a red border colour was passed; the
    // ink is confined to the title above y = 40.
    EXPECT_TRUE(Empty(InkBoxIn(image, kWhite, RECT{0, 40, 300, 200})));
    EXPECT_FALSE(Empty(InkBoxIn(image, kWhite, RECT{0, 0, 300, 40})));
}

TEST_F(LinesOnWindows, RadialGradients) {
    CWindow* w = Open(240, 160);
    RgbColor2 colours = RgbColor2::Init(255, 0, 0);
    // Sets the far colour of the gradient; the first one, red, belongs at the centre.
    colours.colour2 = {0, 0, 255};
    ASSERT_TRUE(w->FillRadialGradient(0, 0, 120, 80, colours, kw::Pos({10, 10})));
    auto image = Shown(w);
    EXPECT_TRUE(Near(At(image, 10, 10), RGB(255, 0, 0), 12));
    // Blue is the high byte of a COLORREF, and the shift binds tighter than the mask.
    EXPECT_GT(At(image, 110, 70) >> 16 & 0xFF, 60);  // toward the second colour (blue)
    // The box is 120 wide from x = 10, so column 130 is the first one outside it.
    EXPECT_EQ(At(image, 130, 10), kWhite);
    EXPECT_EQ(w->GetExtras()->clsTo.x, 10);

    ASSERT_TRUE(w->FillWindowRadialGradient(colours));
    image = Shown(w);
    int white = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) white += At(image, x, y) == kWhite;
    // A mix of red and blue has no green and can never be white, so a white pixel would be one the
    // gradient missed.
    EXPECT_EQ(white, 0);
    // The box gradient above recorded its position in clsTo; filling the whole window clears it
    // again.
    EXPECT_FALSE(w->GetExtras()->clsTo.IsSet());
}

TEST_F(LinesOnWindows, GradientBoxFast) {
    CWindow* w = Open(240, 160);
    EXPECT_FALSE(
        w->FillBoxFast(50, 10, 50, 100, RgbColor2::Init(255, 0, 0), RgbColor2::Init(0, 0, 255), true));
    // Left and right are both 50, so the box has no width: the call returns false and leaves the
    // window untouched.
    EXPECT_TRUE(Empty(InkBox(Shown(w), kWhite)));
    ASSERT_TRUE(
        w->FillBoxFast(20, 20, 220, 60, RgbColor2::Init(255, 0, 0), RgbColor2::Init(0, 0, 255), true));
    const auto image = Shown(w);
    // Across 200 pixels the colour changes by little more than 1 per pixel, so samples this close
    // to the edges stay within the tolerance of 8.
    EXPECT_TRUE(Near(At(image, 21, 40), RGB(255, 0, 0), 8));
    EXPECT_TRUE(Near(At(image, 218, 40), RGB(0, 0, 255), 8));
    EXPECT_EQ(At(image, 120, 70), kWhite);
}

// A window's shapes share one solid pen and brush: each shape sets them afresh, so after shapes
// with other colours, widths, caps and joins it draws the pixels it draws on a window that drew
// nothing yet.
TEST_F(LinesOnWindows, ShapesDrawAlikeWhateverPenTheShapesBeforeThemUsed) {
    using Shape = std::function<void(CWindow*)>;
    const RgbColor2 red = RgbColor2::Init(200, 30, 30);
    // These shapes all stay left of x = 100 and the ones under test start at 120, so the
    // comparison can skip the earlier ink by looking from column 100 on.
    const Shape before[] = {
        [&](CWindow* w) {
            w->DrawLine(10, 10, 60, 40, red, kw::PenSize(9) + kw::LineCaps("flat") + kw::JoinType("round"));
        },
        [&](CWindow* w) { w->DrawArc(30.0f, 90.0f, 20.0f, 10.0f, 0.0f, 120.0f, red, kw::PenSize(7)); },
        [&](CWindow* w) { w->FillCircle(40, 130, 15, red); },
    };
    const Shape after[] = {
        [](CWindow* w) { w->DrawRectangle(120, 40, 80, 50, kInk, kw::PenSize(6)); },  // mitred corners
        [](CWindow* w) { w->DrawLine(120, 120, 220, 130, kInk); },                    // thin, round caps
        [](CWindow* w) {
            const CfPointf p[3] = {{120, 20}, {160, 60}, {200, 20}};
            w->DrawLines(p, 3, kInk, kw::PenSize(5));
        },
        [](CWindow* w) { w->FillCircle(170, 80, 25, kInk); },
    };
    for (const Shape& shape : after) {
        CWindow* used = Open(240, 160);
        for (const Shape& earlier : before) earlier(used);
        shape(used);
        // The reference: the same shape on a window whose pen and brush no earlier shape has set.
        CWindow* fresh = Open(240, 160);
        shape(fresh);
        const auto a = Shown(used), b = Shown(fresh);
        int differing = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 100; x < 240; ++x) differing += At(a, x, y) != At(b, x, y);
        EXPECT_EQ(differing, 0);
        // Guards against a match between two empty areas.
        EXPECT_FALSE(Empty(InkBoxIn(a, kWhite, RECT{100, 0, 240, 160})));
    }
}

TEST_F(LinesOnWindows, SharedPenAndBrushGoWithTheirWindow) {
    CWindow* w = NewWindow(Host(), 60, 60, 120, 80, "pen owner", kwNone);
    ASSERT_TRUE(w->DrawLine(10, 10, 100, 10, kInk, kw::PenSize(3)));
    ASSERT_TRUE(w->FillCircle(60, 50, 10, kInk));
    // Read after a line and a filled circle have been drawn, so both objects exist by now. The
    // window owns them; the test only keeps the pointers to compare and probe them.
    GpPen* pen = w->GetGdiPlusGraphics()->solidPen;
    GpSolidFill* brush = w->GetGdiPlusGraphics()->solidBrush;
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(brush, nullptr);
    ASSERT_TRUE(w->DrawLine(10, 30, 100, 30, RgbColor2::Init(0, 90, 0), kw::PenSize(1)));
    EXPECT_EQ(w->GetGdiPlusGraphics()->solidPen, pen);  // kept, not remade
    // The pen answers Ok while its window lives, so the different answer after the window is
    // destroyed comes from the destruction.
    EXPECT_EQ(GdipSetPenWidth(pen, 2), Gdiplus::Ok);
    DestroyEngineWindow(w->GetWindowHandle());
    EXPECT_EQ(GdipSetPenWidth(pen, 2), Gdiplus::InvalidParameter);
    GpPen* probe = nullptr;
    EXPECT_EQ(GdipCreatePen2(brush, 1, Gdiplus::UnitWorld, &probe), Gdiplus::InvalidParameter);
}

TEST_F(LinesOnWindows, UnusableWindowRefusesEverything) {
    CWindow& none = EmptyWindow();
    // Three points are enough for the polyline and the curve on a usable window, so the refusals
    // below come from the window and not from the arguments.
    const CfPointf p[3] = {{1, 1}, {5, 5}, {9, 1}};
    EXPECT_FALSE(none.DrawLine(1, 1, 5, 5, kInk));
    EXPECT_FALSE(none.DrawLines(p, 3, kInk));
    EXPECT_FALSE(none.DrawCurve(p, 3, kInk));
    EXPECT_FALSE(none.DrawArc(1.0f, 1.0f, 5.0f, 5.0f, 0.0f, 90.0f, kInk));
    EXPECT_FALSE(none.DrawVector({1, 1}, {5, 5}, 2, kInk));
    EXPECT_FALSE(none.DrawGrid(10));
    EXPECT_FALSE(none.FillWindowRadialGradient(kInk));
    EXPECT_FALSE(none.DrawPixel(1, 1, RgbColor{0, 0, 0}));
}

}  // namespace
}  // namespace CorvTest
