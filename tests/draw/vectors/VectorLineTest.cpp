// Line and arrow objects: the option words (cap names, justification, caps text, cap sizes and
// colours, rotation, recentring, label font), the label's place along the line, and what a vector
// looks like on a window: caps pointing the right way at both ends, caps drawn apart in their own
// colours, the label beside the line, nothing for a width of 0.
#include <cmath>
#include <string>

#include "draw/VectorLine.h"
#include "options/KeywordConstructors.h"
#include "platform/gdiplus/GdiPlus.h"
#include "window/GraphicsHolder.h"
#include "window/WindowTestSupport.h"

namespace CorvTest {
namespace {

using namespace Corv;

TEST(VectorCapNames, LongestNameEndingTheWordWins) {
    const struct {
        const char* text;
        int32_t type;
    } cases[] = {{"AnchorArrow", 6},
                 {"anchor_square", 8},
                 {"Arrow", 2},
                 {"ArrowAnchor", 6},
                 {" round-anchor", 7},
                 {"\x01\x02"
                  "Circle",
                  3},
                 {"diamond", 5},
                 {"Flat", 1}};
    for (const auto& c : cases) {
        int32_t type = -1;
        EXPECT_TRUE(MatchCapName(c.text, type)) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
    }
    int32_t type = 42;
    EXPECT_FALSE(MatchCapName("arrowhead", type));
    EXPECT_FALSE(MatchCapName(nullptr, type));
    EXPECT_EQ(type, 42);
}

TEST(VectorLabelWords, JustificationCodes) {
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {{"left center bottom", 7}, {"middle", 10}, {"Right", 3},  {"right,middle", 13},
                 {"center-bottom", 5},      {"top", 0},     {"bottom", 5}, {"left", 1}};
    for (const auto& c : cases) {
        int32_t code = -1;
        EXPECT_TRUE(ReadLabelJustification(c.text, code)) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    int32_t code = 4;
    EXPECT_FALSE(ReadLabelJustification("sideways", code));
    EXPECT_EQ(code, 4);
}

// The option reading needs GDI+ (the object makes its cap paths) but no window.
class VectorOptions : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

    static void Read(CVectorLine& line, const vkw::ckw& options) {
        vkwTable table;
        vkwTable::Fill(options, table);
        line.SetOptions(table);
    }
    ULONG_PTR m_token = 0;
};

TEST_F(VectorOptions, DefaultsAreARoundBeginAndAnArrowEnd) {
    CVectorLine line(nullptr);
    EXPECT_EQ(line.Begin().type, kCapRound);
    EXPECT_EQ(line.End().type, kCapArrowAnchor);
    EXPECT_EQ(line.Begin().size, 2.0);
    EXPECT_EQ(line.End().size, 2.0);
}

TEST_F(VectorOptions, LineCapsTextAndCapNames) {
    // Two nodes per case, chained in the loop (a chain links to the nodes after its head).
    const struct {
        vkw::ckw first, second;
        int32_t begin, end;
    } cases[] = {
        {vkw::LineCaps("round"), {}, kCapRound, kCapRound},
        {vkw::LineCaps("arrow,flat"), {}, kCapArrow, kCapFlat},
        {vkw::LineCaps("nonsense,round"), {}, kCapRound, kCapRound},  // begin keeps its default
        {vkw::LineCaps("flat,default"), {}, kCapFlat, kCapArrowAnchor},
        {vkw::LineCaps("square"), vkw::BegCap("AnchorArrow"), kCapArrowAnchor, kCapSquare},
        {vkw::BegCap("bogus"), {}, kCapRound, kCapArrowAnchor},
        {vkw::EndCap("anchor_diamond"), {}, kCapRound, kCapDiamondAnchor},
    };
    for (const auto& c : cases) {
        CVectorLine line(nullptr);
        vkw::ckw first = c.first, second = c.second;
        Read(line, first + second);
        EXPECT_EQ(line.Begin().type, c.begin);
        EXPECT_EQ(line.End().type, c.end);
    }
}

TEST_F(VectorOptions, CapSizes) {
    CVectorLine based(nullptr);
    Read(based, vkw::CapSize(3.0));
    EXPECT_EQ(based.Begin().size, 4.0);
    EXPECT_EQ(based.End().size, 4.0);
    CVectorLine small(nullptr);
    Read(small, vkw::BegCapSize(0.5) + vkw::EndCapSize(7.0));
    EXPECT_EQ(small.Begin().size, 2.0);
    EXPECT_EQ(small.End().size, 7.0);
}

TEST_F(VectorOptions, ColoursOfLineAndCaps) {
    CVectorLine line(nullptr);
    line.SetColor(RgbColor2::Init(10, 20, 30));
    Read(line, vkw::EndCapColor("Red, Blue") + vkw::BegCapColor(RgbColor{300, 0, 0}));
    EXPECT_EQ(line.Begin().colour.colour1, (RgbColor{10, 20, 30}));  // an invalid colour is ignored
    EXPECT_EQ(line.End().colour.colour1, (RgbColor{255, 0, 0}));
    EXPECT_EQ(line.End().given.colour1, (RgbColor{255, 0, 0}));
    CVectorLine coloured(nullptr);
    Read(coloured, vkw::Color(RgbColor{0, 128, 0}));
    EXPECT_EQ(coloured.LineColor().colour1, (RgbColor{0, 128, 0}));
    EXPECT_EQ(coloured.End().colour.colour1, (RgbColor{0, 128, 0}));
    EXPECT_FALSE(coloured.SetColor(RgbColor2::Init(-1, -1, -1)));
}

TEST_F(VectorOptions, RotationTurnsAboutTheMidpoint) {
    CVectorLine line(nullptr);
    line.SetPoints(10, 50, 110, 50);
    Read(line, vkw::Angle(90));
    double x1, y1, x2, y2;
    line.Points(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 60, 1e-4);
    EXPECT_NEAR(y1, 0, 1e-4);
    EXPECT_NEAR(x2, 60, 1e-4);
    EXPECT_NEAR(y2, 100, 1e-4);
}

TEST_F(VectorOptions, LabelFontFromWidthAndSize) {
    const struct {
        double width;
        vkw::ckw options;
        const char* font;
    } cases[] = {{10, vkw::TextSize("large"), "Arial,26"},
                 {1, vkw::ckw(), "Arial,15"},
                 {4, vkw::LabelFont(20), "20"},
                 {4, vkw::LabelFont("Courier New,12"), "Courier New,12"}};
    for (const auto& c : cases) {
        CVectorLine line(nullptr);
        line.SetWidth(c.width);
        Read(line, c.options);
        EXPECT_EQ(line.LabelFont(), c.font);
    }
}

LabelLayout Horizontal(int32_t justification) {
    return LabelLayout{20, 100,   220,   100, 4, kCapFlat, kCapFlat, 1, 1, justification,
                       0,  false, false, 0,   0, 40,       10};
}

TEST(VectorLabelPlace, AboveBelowAndAlongTheLine) {
    // Centred above (code 0), centred below (5), at the start above (1), at the end above (3).
    LabelPlace p = PlaceLabel(Horizontal(0));
    EXPECT_NEAR(p.x, 100, 1);
    EXPECT_NEAR(p.y, 100 - 2 - 10, 1);
    EXPECT_NEAR(p.angle, 0, 1e-9);
    p = PlaceLabel(Horizontal(5));
    EXPECT_NEAR(p.y, 102, 1);
    p = PlaceLabel(Horizontal(1));
    EXPECT_LT(p.x, 20);  // flat ends give room
    p = PlaceLabel(Horizontal(3));
    EXPECT_GT(p.x + 40, 215);

    // Down the screen: the text turns with the line and sits beside it (to its right on screen,
    // the line's "above").
    LabelLayout down = Horizontal(0);
    down.x1 = 100, down.y1 = 20, down.x2 = 100, down.y2 = 220;
    p = PlaceLabel(down);
    EXPECT_NEAR(p.angle, 3.1415927 / 2, 1e-6);
    EXPECT_NEAR(p.x + 20, 100 + 2 + 5, 1.5);
    EXPECT_NEAR(p.y + 5, 120, 1.5);
    // Kept upright, a label on a leftward line turns the other way round.
    LabelLayout left = Horizontal(0);
    std::swap(left.x1, left.x2);
    left.upright = true;
    EXPECT_NEAR(std::remainder(PlaceLabel(left).angle, 2 * 3.1415927), 0, 1e-6);
}

// ---- On a window -----------------------------------------------------------------------------------

class VectorsOnWindows : public WindowTest {
protected:
    // How many rows of the column hold ink of the colour.
    static int InkHeight(const Corv::Platform::CPixelImage& image, int x, COLORREF colour,
                         int tolerance = 90) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) n += Near(At(image, x, y), colour, tolerance);
        return n;
    }
};

TEST_F(VectorsOnWindows, ArrowPointsToTheEndBothWays) {
    for (bool reversed : {false, true}) {
        CWindow* w = Open(240, 120);
        const CWindow::DoublePoint a{40, 60}, b{200, 60};
        ASSERT_TRUE(w->DrawVector(reversed ? b : a, reversed ? a : b, 3, RgbColor2::Init(200, 0, 0)));
        const auto image = Shown(w);
        const COLORREF red = RGB(200, 0, 0);
        // The arrow anchor of a 3-pixel line is 2 x 5 / 3 pen widths (10 pixels) long, its tip at the end.
        const int tip = reversed ? 41 : 199, base = reversed ? 49 : 191, tail = reversed ? 195 : 45;
        EXPECT_GT(InkHeight(image, base, red), InkHeight(image, tip, red) + 4) << reversed;
        EXPECT_LE(InkHeight(image, tail, red), 4) << reversed;
        EXPECT_TRUE(Near(At(image, 120, 60), red, 40));
    }
}

TEST_F(VectorsOnWindows, CapsDrawnApartInTheirColours) {
    CWindow* w = Open(240, 120);
    const COLORREF blue = RGB(0, 0, 255), green = RGB(0, 160, 0);
    ASSERT_TRUE(w->DrawVector({40, 60}, {200, 60}, 12, RgbColor2::Init(0, 0, 0),
                              vkw::LineCaps("arrow,square") + vkw::BegCapColor(RgbColor{0, 0, 255}) +
                                  vkw::EndCapColor(RgbColor{0, 160, 0})));
    const auto image = Shown(w);
    // The begin arrow points outward: its tip at the start, its base toward the line.
    EXPECT_GT(InkHeight(image, 50, blue, 60), InkHeight(image, 41, blue, 60) + 4);
    EXPECT_TRUE(Near(At(image, 48, 60), blue, 60));
    // The square end: a 12-pixel square of green about the end point, with the line under it.
    EXPECT_TRUE(Near(At(image, 200, 60), green, 60));
    EXPECT_GE(InkHeight(image, 204, green, 60), 10);
    EXPECT_TRUE(Near(At(image, 120, 60), kBlack, 40));
}

TEST_F(VectorsOnWindows, LabelSitsAlongTheLine) {
    CWindow* w = Open(300, 300);
    const COLORREF blue = RGB(0, 0, 255);
    ASSERT_TRUE(
        w->DrawVector({50, 250}, {250, 50}, 2, RgbColor2::Init(0, 0, 0),
                      vkw::Title("Label") + vkw::LabelColor(RgbColor{0, 0, 255}) + vkw::LabelFont(24)));
    const auto image = Shown(w);
    double sumX = 0, sumY = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Near(At(image, x, y), blue, 100) && !Near(At(image, x, y), kBlack, 100)) {
                sumX += x, sumY += y, ++n;
            }
    ASSERT_GT(n, 30);
    // The label's middle lies near the line's middle (150, 150), on the side above the line.
    const double cx = sumX / n, cy = sumY / n;
    const double along = ((cx - 150) - (cy - 150)) / std::sqrt(2.0);
    const double across = ((cx - 150) + (cy - 150)) / std::sqrt(2.0);
    EXPECT_LT(std::fabs(along), 12);
    EXPECT_LT(across, -5);
    EXPECT_GT(across, -40);
}

// The label is the window's anti-aliased text: the same pixels WriteAA draws at the place the
// label layout gives for the text's measured size, turned along the line.
TEST_F(VectorsOnWindows, LabelIsTheTextWriteAADrawsAtItsPlace) {
    const CWindow::DoublePoint a{60, 220}, b{260, 120};
    const RgbColor blue{0, 0, 255};
    CWindow* labelled = Open(320, 280);
    ASSERT_TRUE(labelled->DrawVector(a, b, 4, RgbColor2::Init(0, 0, 0),
                                     vkw::LineCaps("flat") + vkw::Title("velocity") + vkw::LabelColor(blue)));
    CWindow* written = Open(320, 280);
    ASSERT_TRUE(written->DrawVector(a, b, 4, RgbColor2::Init(0, 0, 0), vkw::LineCaps("flat")));
    CVectorLine sizing(nullptr);
    sizing.SetWidth(4);
    const std::string font = sizing.LabelFont();
    const PackedPair size = written->GetTextSizeGdiPlus("velocity", kw::Font(font.c_str()));
    ASSERT_GT(PackedLow(size), 20);
    const LabelLayout layout{a.x, a.y,   b.x,   b.y, 4, kCapFlat,        kCapFlat,        1, 1, 0,
                             0,   false, false, 0,   0, PackedLow(size), PackedHigh(size)};
    const LabelPlace place = PlaceLabel(layout);
    ASSERT_TRUE(written->WriteAA(
        place.x, place.y, "velocity",
        kw::Font(font.c_str()) + kw::AngleRad(place.angle) + kw::Opacity(255) + kw::fgColor(blue)));

    const auto expected = Shown(written), actual = Shown(labelled);
    int blueInk = 0, differing = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            blueInk += Near(At(expected, x, y), RGB(0, 0, 255), 100);
            differing += At(expected, x, y) != At(actual, x, y);
        }
    EXPECT_GT(blueInk, 40);
    EXPECT_EQ(differing, 0);
}

TEST_F(VectorsOnWindows, WidthZeroOrBadPointsDrawNothing) {
    CWindow* w = Open(200, 100);
    EXPECT_TRUE(w->DrawVector({20, 50}, {180, 50}, 0, RgbColor2::Init(0, 0, 0), vkw::Title("x")));
    EXPECT_TRUE(w->DrawVector({20, 50}, {180, 50}, -3, RgbColor2::Init(0, 0, 0)));
    EXPECT_TRUE(w->DrawVector({NAN, 50}, {180, 50}, 3, RgbColor2::Init(0, 0, 0)));
    EXPECT_TRUE(Empty(InkBox(Shown(w), kWhite)));
    // A line of no length still gets its label.
    EXPECT_TRUE(w->DrawVector({100, 50}, {100, 50}, 3, RgbColor2::Init(0, 0, 0),
                              vkw::Title("dot") + vkw::LabelColor(RgbColor{0, 0, 0})));
    EXPECT_FALSE(Empty(InkBox(Shown(w), kWhite)));
}

TEST_F(VectorsOnWindows, CentreMarkAndRecentring) {
    CWindow* w = Open(240, 160);
    const COLORREF green = RGB(0, 200, 0);
    ASSERT_TRUE(w->DrawVector(
        {20, 20}, {60, 20}, 2, RgbColor2::Init(0, 0, 0),
        vkw::SetCenter(vkwValue::CenterPoint{150, 100}) + vkw::ShowCenter(RgbColor{0, 200, 0})));
    const auto image = Shown(w);
    EXPECT_TRUE(Near(At(image, 150, 96), green, 40));
    EXPECT_TRUE(Near(At(image, 135, 100), kBlack, 60));
    EXPECT_TRUE(Empty(InkBoxIn(image, kWhite, RECT{0, 0, 100, 60})));
}

}  // namespace
}  // namespace CorvTest
