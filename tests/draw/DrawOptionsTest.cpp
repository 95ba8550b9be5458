// DrawOptions::Read: pen width, outline, colours, caps and joins, rotation, gradient directions and
// window gradients from a keyword chain and the colour argument.
#include <gtest/gtest.h>

#include <memory>

#include "draw/DrawOptions.h"
#include "draw/DrawTarget.h"
#include "options/KeywordConstructors.h"

namespace Corv {
namespace {

constexpr float kPiF = 3.1415927f;

// A usable window with pen width 2, drawing colour blue-ish (r 10, g 20, b 200), no opacity.
DrawTarget Window() {
    DrawTarget target;
    target.usable = true;
    target.penWidth = 2;
    // Red sits in the low byte here, as in a COLORREF, while the colours read back are 0xAARRGGBB:
    // this value returns as 0xFF0A14C8 in the pen checks below.
    target.drawColor = 10 | 20 << 8 | 200 << 16;
    target.clientWidth = 300;
    target.clientHeight = 200;
    return target;
}

// Runs one full read: the chain is spread into a table, then the table and the colour argument are
// read into options for a fixed 100 by 50 box at (10, 20). The options are given the target's
// address, so keep the target alive for as long as the result is in use.
std::unique_ptr<DrawOptions> Read(const DrawTarget& target, ShapeMode mode, const RgbColor2& colour,
                                  const ckw& options = kwNone) {
    auto o = std::make_unique<DrawOptions>(&target, 10.0f, 20.0f, 100.0f, 50.0f, mode);
    kwTable table;
    kwTable::Fill(options, table);
    o->Read(table, colour);
    return o;
}

const RgbColor2 kRed = RgbColor2::Init(255, 0, 0);

TEST(DrawOptionsRead, CapsAndJoinsFromTheirTexts) {
    const DrawTarget w = Window();
    struct Case {
        const char* caps;
        int32_t start, end;
    };
    // A single name sets both ends, while a comma separates start from end. Letter case and the
    // blanks around the comma make no difference: "Round_Anchor , Arrow" gives 7 and 2. An unknown
    // or empty text gives 0 for both.
    for (const Case& c : {Case{"Round_Anchor , Arrow", 7, 2}, Case{"arrow", 2, 2}, Case{"flat,arrow", 1, 2},
                          Case{"nosuchcap", 0, 0}, Case{"", 0, 0}}) {
        auto o = Read(w, ShapeMode::Outline, kRed, kw::LineCaps(c.caps));
        EXPECT_EQ(o->startCap, c.start) << c.caps;
        EXPECT_EQ(o->endCap, c.end) << c.caps;
    }
    struct JoinCase {
        const char* join;
        int32_t code;
    };
    // Unknown and empty texts share the fallback code 4, unlike the caps, where the fallback is 0.
    for (const JoinCase& c : {JoinCase{"Bevelled", 3}, JoinCase{"Miter_Clipped", 1}, JoinCase{"round", 2},
                              JoinCase{"", 4}, JoinCase{"wobbly", 4}}) {
        EXPECT_EQ(Read(w, ShapeMode::Outline, kRed, kw::JoinType(c.join))->join, c.code) << c.join;
    }
    // Starts from a cap that is neither flat nor the one expected next, so that an untouched value
    // can be told from a written one.
    GpLineCap cap = Gdiplus::LineCapTriangle;
    LineCapToGdiPlus(0, &cap);
    EXPECT_EQ(cap, Gdiplus::LineCapTriangle) << "code 0 keeps the shape's default";
    LineCapToGdiPlus(7, &cap);
    EXPECT_EQ(cap, Gdiplus::LineCapRoundAnchor);
    // Code 12 has no cap and leaves the variable alone, so the value expected is still the one
    // written by code 7 just before; these calls depend on their order.
    LineCapToGdiPlus(12, &cap);
    EXPECT_EQ(cap, Gdiplus::LineCapRoundAnchor);
    EXPECT_EQ(LineJoinToGdiPlus(3), Gdiplus::LineJoinBevel);
    EXPECT_EQ(LineJoinToGdiPlus(1), Gdiplus::LineJoinMiterClipped);
    EXPECT_EQ(LineJoinToGdiPlus(7), Gdiplus::LineJoinMiter);
}

TEST(DrawOptionsRead, PenWidthAndWhetherAFilledShapeIsOutlined) {
    const DrawTarget w = Window();
    // Static, so the lambdas below can name it without a capture; a lambda with a capture would
    // not convert to the plain function pointer in ReadFn.
    static const RgbColor2 green = RgbColor2::Init(0, 160, 0);
    // Each case reads its chain in one expression: the chain's nodes are temporaries of it.
    using ReadFn = std::unique_ptr<DrawOptions> (*)(const DrawTarget&, ShapeMode);
    struct Case {
        const char* name;
        ShapeMode mode;
        ReadFn read;
        float width;
        bool outline;
    };
    // A width of -1 in PenColor leaves the window's width of 2 in force but still asks for the
    // outline. The rows around 1.5 show that only this size is nudged, to 1.5001, while 1.4 and
    // 1.6 come through as given.
    const Case cases[] = {
        {"filled, nothing", ShapeMode::Filled,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed); }, 2, false},
        {"filled, pen colour", ShapeMode::Filled,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenColor(green, -1)); }, 2, true},
        {"filled, pen colour with width", ShapeMode::Filled,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenColor(green, 5)); }, 5, true},
        {"filled, pen size 0 beats the pen colour", ShapeMode::Filled,
         [](const DrawTarget& t, ShapeMode m) {
             // The zero does two things: it cancels the outline that the pen colour would have
             // asked for, and it drops that colour's width of 5 in favour of the window's 2.
             return Read(t, m, kRed, kw::PenColor(green, 5) + kw::PenSize(0));
         },
         2, false},
        {"filled, pen size", ShapeMode::Filled,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(3)); }, 3, true},
        {"outline, pen size 0 is the window's", ShapeMode::Outline,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(0)); }, 2, false},
        {"outline, float size wins", ShapeMode::Outline,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(4) + kw::PenSize(2.5)); },
         2.5f, true},
        {"1.5 becomes 1.5001", ShapeMode::Outline,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(1.5)); }, 1.5001f, true},
        {"1.4 stays", ShapeMode::Outline,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(1.4)); }, 1.4f, true},
        {"1.6 stays", ShapeMode::Outline,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(1.6)); }, 1.6f, true},
        {"negative is the window's", ShapeMode::Outline,
         [](const DrawTarget& t, ShapeMode m) { return Read(t, m, kRed, kw::PenSize(-3)); }, 2, false},
    };
    for (const Case& c : cases) {
        auto o = c.read(w, c.mode);
        EXPECT_FLOAT_EQ(o->penWidth, c.width) << c.name;
        // The flag is compared for filled shapes only, so the outline values in the Outline rows
        // have no effect on the result.
        if (c.mode == ShapeMode::Filled) {
            EXPECT_EQ(o->outlineOnFill, c.outline) << c.name;
        }
    }
}

TEST(DrawOptionsRead, OpacityReachesTheFillButNotTheDefaultPen) {
    const DrawTarget w = Window();
    // Values outside the 0 to 255 range, on either side, give an opaque fill (alpha FF); -5 does
    // not become fully transparent.
    for (int given : {300, -5}) {
        auto o = Read(w, ShapeMode::Filled, kRed, kw::Opacity(given));
        EXPECT_EQ(o->fillColor1, 0xFFFF0000u) << given;
    }
    auto o = Read(w, ShapeMode::Filled, kRed, kw::Opacity(100) + kw::PenSize(3));
    // 100 is 0x64, which lands in the alpha byte of the fill. The pen, whose colour comes from the
    // window, stays at FF.
    EXPECT_EQ(o->fillColor1, 0x64FF0000u);
    EXPECT_TRUE(o->outlineOnFill);
    EXPECT_EQ(o->penColor1, 0xFF0A14C8u) << "opaque, in the window's drawing colour";
    EXPECT_FALSE(o->penGradient);

    // An outline takes the opacity on its pen; the window's opacity stands in for a missing option.
    DrawTarget faded = Window();
    // 60 is 0x3C, used while no option is given. The option of 200 (0xC8) then wins over it, and
    // with neither present the alpha of the colour itself, 90 or 0x5A, is used.
    faded.drawOpacity = 60;
    EXPECT_EQ(Read(faded, ShapeMode::Outline, kRed)->penColor1, 0x3CFF0000u);
    EXPECT_EQ(Read(faded, ShapeMode::Outline, kRed, kw::Opacity(200))->penColor1, 0xC8FF0000u);
    EXPECT_EQ(Read(Window(), ShapeMode::Outline, RgbColor2::FromRgba(255, 0, 0, 90))->penColor1, 0x5AFF0000u);
}

TEST(DrawOptionsRead, GradientsFromTheColourArgumentAndTheOptions) {
    const DrawTarget w = Window();
    RgbColor2 two = kRed;
    // Setting the second colour is enough to ask for a gradient, with no keyword needed.
    two.colour2 = {0, 0, 255};
    auto o = Read(w, ShapeMode::Filled, two);
    EXPECT_TRUE(o->fillGradient);
    EXPECT_EQ(o->fillColor2, 0xFF0000FFu);

    RgbColor2 same = kRed;
    same.colour2 = {255, 0, 0};
    EXPECT_FALSE(Read(w, ShapeMode::Filled, same)->fillGradient) << "equal ends draw solid";
    EXPECT_FALSE(Read(w, ShapeMode::Outline, same)->penGradient);

    const RgbColor2 green = RgbColor2::Init(0, 255, 0);
    // The gradient colour carries no opacity of its own here, so its end gets the 50 (0x32) of the
    // option.
    auto g = Read(w, ShapeMode::Filled, kRed, kw::GradientColor(green) + kw::Opacity(50));
    EXPECT_TRUE(g->fillGradient);
    EXPECT_EQ(g->fillColor2, 0x3200FF00u) << "the second end takes the first end's opacity";

    // Only the far end is given, so the near end falls back to the window's drawing colour.
    auto p = Read(w, ShapeMode::Filled, kRed, kw::PenGradientColor(green));
    EXPECT_TRUE(p->penGradient);
    EXPECT_EQ(p->penColor1, 0xFF0A14C8u);
    EXPECT_EQ(p->penColor2, 0xFF00FF00u);
    EXPECT_FALSE(p->outlineOnFill) << "a pen gradient alone asks for no outline";

    // A border colour with two ends supplies both pen colours and, unlike the pen gradient keyword
    // above, also turns the outline on.
    RgbColor2 border = RgbColor2::Init(1, 2, 3);
    border.colour2 = {4, 5, 6};
    auto b = Read(w, ShapeMode::Filled, kRed, kw::BorderColor(border));
    EXPECT_TRUE(b->outlineOnFill);
    EXPECT_TRUE(b->penGradient);
    EXPECT_EQ(b->penColor1, 0xFF010203u);
    EXPECT_EQ(b->penColor2, 0xFF040506u);
}

TEST(DrawOptionsRead, HighlightTurnsAPlainColourIntoTwoShades) {
    const DrawTarget w = Window();
    const RgbColor2 mid = RgbColor2::Init(100, 60, 20);
    auto o = Read(w, ShapeMode::Filled, mid, kw::Keyword250(true));
    ASSERT_TRUE(o->fillGradient);
    // Shifting by 16 picks the red byte of 0xAARRGGBB. Red 100 is expected to become about 135 at
    // the first end and about 74 at the second, with one step of leeway for rounding.
    const int bright = o->fillColor1 >> 16 & 0xFF, dark = o->fillColor2 >> 16 & 0xFF;
    EXPECT_NEAR(bright, 135, 1);
    EXPECT_NEAR(dark, 74, 1);
    // Hue kept: the channels keep their order.
    EXPECT_GT(o->fillColor1 >> 16 & 0xFF, o->fillColor1 >> 8 & 0xFF);
    EXPECT_GT(o->fillColor2 >> 8 & 0xFF, o->fillColor2 & 0xFF);

    RgbColor2 two = mid;
    // Black counts as a real second colour, so the highlight leaves both ends as given: 100, 60,
    // 20 stays 0x643C14.
    two.colour2 = {0, 0, 0};
    auto kept = Read(w, ShapeMode::Filled, two, kw::Keyword250(true));
    EXPECT_EQ(kept->fillColor1, 0xFF643C14u);
    EXPECT_EQ(kept->fillColor2, 0xFF000000u);
}

TEST(DrawOptionsRead, RotationAndGradientAngles) {
    const DrawTarget w = Window();
    auto deg = Read(w, ShapeMode::Outline, kRed, kw::AngleDeg(30));
    EXPECT_TRUE(deg->rotated);
    EXPECT_NEAR(deg->angleRad, 30 * kPiF / 180, 1e-6);
    EXPECT_FLOAT_EQ(deg->angleDeg, 30);
    // With both present, the 45 wins over the whole-number 30. In the next chain the radians win
    // over the 45, and the degrees are derived from them: 1 radian is 57.29578.
    EXPECT_FLOAT_EQ(Read(w, ShapeMode::Outline, kRed, kw::AngleDeg(30) + kw::Angle(45.0))->angleDeg, 45);
    auto rad = Read(w, ShapeMode::Outline, kRed, kw::Angle(45.0) + kw::AngleRad(1.0));
    EXPECT_FLOAT_EQ(rad->angleRad, 1);
    EXPECT_NEAR(rad->angleDeg, 57.29578, 1e-4);
    // An angle of zero counts as no rotation, even though the keyword was given.
    EXPECT_FALSE(Read(w, ShapeMode::Outline, kRed, kw::AngleDeg(0))->rotated);

    // The pair of doubles wins over Pos when both are in the chain; Pos alone also sets the
    // centre, as the last check here shows.
    auto centre = Read(w, ShapeMode::Outline, kRed, kw::Pos({5, 6}) + kw::Keyword12(7.5, 8.5));
    EXPECT_TRUE(centre->hasSetCentre);
    EXPECT_FLOAT_EQ(centre->setCentre.x, 7.5f);
    EXPECT_FLOAT_EQ(Read(w, ShapeMode::Outline, kRed, kw::Pos({5, 6}))->setCentre.y, 6);

    // Gradient angles are given in degrees but kept in radians. The fallback runs one way: the pen
    // takes the fill's angle when it has none, while an angle for the pen leaves the fill at 0.
    auto fillOnly = Read(w, ShapeMode::Outline, kRed, kw::GradientAngle(90.0));
    EXPECT_FLOAT_EQ(fillOnly->fillGradientAngle, 90 * kPiF / 180);
    EXPECT_FLOAT_EQ(fillOnly->penGradientAngle, fillOnly->fillGradientAngle) << "the pen follows the fill";
    auto penOnly = Read(w, ShapeMode::Outline, kRed, kw::PenGradientAngleRad(0.25));
    EXPECT_FLOAT_EQ(penOnly->penGradientAngle, 0.25f);
    EXPECT_FLOAT_EQ(penOnly->fillGradientAngle, 0);
    EXPECT_FLOAT_EQ(Read(w, ShapeMode::Outline, kRed, kw::GradientAngle(10.0) + kw::GradientAngleRad(2.0))
                        ->fillGradientAngle,
                    2);
}

TEST(DrawOptionsRead, WindowGradientsReplaceTheShapeLine) {
    RgbColor2 two = kRed;
    two.colour2 = {0, 0, 255};
    DrawTarget w = Window();
    // The option names no rectangle, so the area is the client size of 300 by 200. A quarter turn
    // is added to the angle: 30 degrees is stored as 120 degrees in radians.
    auto whole = Read(w, ShapeMode::Filled, two, kw::WinGradient(30.0));
    ASSERT_TRUE(whole->fillWindowGradient);
    EXPECT_EQ(whole->fillWindowRect[2], 300);
    EXPECT_EQ(whole->fillWindowRect[3], 200);
    EXPECT_NEAR(whole->fillWindowGradientAngle, 120 * kPiF / 180, 1e-6);
    EXPECT_FALSE(whole->NeedsFillLine());

    EXPECT_FALSE(Read(w, ShapeMode::Filled, kRed, kw::WinGradient(30.0))->fillWindowGradient)
        << "no gradient, no window gradient";

    // From here on the window carries a gradient area of its own, which applies without any
    // keyword. The negative height is kept as it is, and the angle of 0 comes out as a quarter
    // turn.
    w.fillGradient.x = 5;
    w.fillGradient.y = 6;
    w.fillGradient.width = 70;
    w.fillGradient.height = -40;
    w.fillGradient.angleDeg = 0;
    auto stored = Read(w, ShapeMode::Outline, two);
    ASSERT_TRUE(stored->fillWindowGradient);
    EXPECT_EQ(stored->fillWindowRect[0], 5);
    EXPECT_EQ(stored->fillWindowRect[3], -40);
    EXPECT_TRUE(stored->penWindowGradient) << "an outline's pen takes the fill's area";
    EXPECT_EQ(stored->penWindowRect[2], 70);
    EXPECT_NEAR(stored->penWindowGradientAngle, kPiF / 2, 1e-6);

    // A rectangle given for the pen replaces the one it would have taken from the fill, so its
    // left edge is 1 and not 5.
    auto own = Read(w, ShapeMode::Outline, two, kw::WinPenGradient({1, 2, 3, 4}, 0.0));
    EXPECT_EQ(own->penWindowRect[0], 1);
}

}  // namespace
}  // namespace Corv
