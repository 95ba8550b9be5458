// Composite styles rendered into state bitmaps: the built-in button stretched to its caption in
// three slices, tinted with a colour style, with the caption blended in per state; the built-in
// check box with the caption beside its box; missing states filled from others; refusals.
#include <gtest/gtest.h>

#include <string>

#include "controls/skins/SkinComposer.h"
#include "controls/styles/StyleReaders.h"
#include "tests/controls/skins/SkinFixture.h"
#include "tests/controls/styles/StyleTestSupport.h"

namespace Corv {
namespace {

using SkinTest::Engine;
using SkinTest::kBackdrop;
using SkinTest::kGiven;
using StyleTest::PixelAt;
using StyleTest::SamePixels;

constexpr RgbColor kGrey{128, 128, 128};

// One render's output, freed at the end of the test.
struct Rendered {
    CSkinGraphics out;
    CBitmapSet set;
    Rendered() { out.Init(); }
    ~Rendered() {
        set.Free();
        out.Free();
    }
};

// The box of the pixels of `b` inside (x0, y0, x1, y1) (exclusive) that hold exactly `colour`;
// left > right when none does.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};
Box FindColour(const CBitmap& b, const RgbColor& colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    Box box;
    if (x1 < 0) x1 = b.width;
    if (y1 < 0) y1 = b.height;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (PixelAt(b, x, y) == colour) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

// The coverage byte of a mask layer at (x, y from the top).
int MaskAt(const CBitmap& layer, int x, int y) {
    return layer.pixels == nullptr ? 0 : PixelAt(layer, x, y).b;
}

class CompositeRender : public SkinTest::SkinWindow {
protected:
    bool RenderButton(Rendered& r, const CSkinGraphics& style, const wchar_t* caption, int32_t pad = -1,
                      int32_t width = 0, const SkinColorStyle* colours = nullptr, bool noCapture = false,
                      int32_t height = 0) {
        SkinComposer composer(Engine());
        const bool made = composer.RenderCompButton(window, style, r.out, r.set, kGiven, noCapture, caption,
                                                    nullptr, false, colours, pad, 10, 10, width, height);
        captionWidth = composer.CaptionWidth();
        zone = composer.Caption();
        return made;
    }
    bool RenderCheckbox(Rendered& r, const CSkinGraphics& style, const wchar_t* caption, int32_t width = 0,
                        int32_t height = 0) {
        SkinComposer composer(Engine());
        const bool made = composer.RenderCompCheckbox(window, style, r.out, r.set, kGiven, false, caption,
                                                      nullptr, false, nullptr, -1, -1, 10, 10, width, height);
        captionWidth = composer.CaptionWidth();
        zone = composer.Caption();
        return made;
    }

    int32_t captionWidth = 0;
    CaptionZone zone;
};

TEST_F(CompositeRender, AButtonIsItsFixedPartsPlusTheCaptionAndPadsWithTheMiddleRepeated) {
    const CSkinGraphics& style = Composite("CorvDefaultButtonMed");
    Rendered r;
    ASSERT_TRUE(RenderButton(r, style, L"Button", 3));
    ASSERT_GT(captionWidth, 20);
    const int width = style.fixedWidth + captionWidth + 2 * (3 + style.defaultPad);
    EXPECT_EQ(r.out.width, width);
    EXPECT_EQ(r.out.height, style.height);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(r.set[s].width, width) << s;
        EXPECT_EQ(r.set[s].height, style.height) << s;
    }
    EXPECT_FALSE(r.set[CBitmapSet::kCheckedHighlighted].pixels);
    EXPECT_FALSE(r.set[CBitmapSet::kCheckedDisabled].pixels);
    // The text zone widens by what the button grew.
    EXPECT_EQ(zone.width, style.textZoneSize.x + width - style.width);
    EXPECT_EQ(zone.x, style.textZoneTopLeft.x);

    // Three slices of every layer: the left and right parts as they are, each middle column a copy of
    // the style's column at the left width.
    const int left = style.leftWidth, right = style.rightWidth;
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < SkinLayerSet::kLayerCount; ++i) {
            const CBitmap& from = style.layerSets[s].layers[i];
            const CBitmap& to = r.out.layerSets[s].layers[i];
            if (from.pixels == nullptr) continue;
            ASSERT_EQ(to.width, width);
            for (int y = 0; y < from.height; ++y) {
                for (int x : {0, left - 1}) ASSERT_EQ(PixelAt(to, x, y), PixelAt(from, x, y)) << s << i;
                for (int x : {left, left + 1, width / 2, width - right - 1})
                    ASSERT_EQ(PixelAt(to, x, y), PixelAt(from, left, y)) << s << i << " " << x;
                for (int k = 1; k <= right; ++k)
                    ASSERT_EQ(PixelAt(to, width - k, y), PixelAt(from, style.width - k, y)) << s << i;
            }
        }
    StyleTest::Preview("button-med-blue", {&r.set[0], &r.set[1], &r.set[2], &r.set[3]});
}

// A height asked for: the rows above and below the style's middle row keep their places at the top
// and the bottom, the middle row fills between them (taller) or middle rows go (lower); the caption
// zone follows.
TEST_F(CompositeRender, AButtonOfARequestedHeightRepeatsOrDropsTheMiddleRow) {
    const CSkinGraphics& style = Composite("CorvDefaultButtonMed");
    const int sh = style.height, middle = sh / 2;
    for (int height : {sh + 19, sh - 6}) {
        SCOPED_TRACE(height);
        Rendered r;
        ASSERT_TRUE(RenderButton(r, style, L"Tall", -1, 0, nullptr, false, height));
        EXPECT_EQ(r.out.height, height);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(r.set[s].height, height) << s;
        EXPECT_EQ(zone.height, style.textZoneSize.y + height - sh);
        const CBitmap& from = style.layerSets[0].layers[SkinLayerSet::kButton];
        const CBitmap& to = r.out.layerSets[0].layers[SkinLayerSet::kButton];
        const int top = height > sh ? middle : height / 2;
        const int x = style.leftWidth / 2;
        for (int y = 0; y < top; ++y) ASSERT_EQ(PixelAt(to, x, y), PixelAt(from, x, y)) << y;
        for (int k = 1; k <= (height > sh ? sh - middle - 1 : height - top); ++k)
            ASSERT_EQ(PixelAt(to, x, height - k), PixelAt(from, x, sh - k)) << k;
        if (height > sh) {
            for (int y = middle; y < height - (sh - middle - 1); ++y)
                ASSERT_EQ(PixelAt(to, x, y), PixelAt(from, x, middle)) << y;
        }
    }
}

TEST_F(CompositeRender, TheFaceIsTintedAndTheCaptionCentredInEachStatesColour) {
    const CSkinGraphics& style = Composite("CorvDefaultButtonMed");
    Rendered r;
    ASSERT_TRUE(RenderButton(r, style, L"Button"));
    const SkinColors colours = SkinComposer::ColorsFor(style, nullptr);
    const SkinLayerSet& normal = r.out.layerSets[CBitmapSet::kNormal];
    // Where no layer covers the state, the captured window shows (not the given colour).
    bool uncovered = true;
    for (const CBitmap& layer : normal.layers) uncovered = uncovered && MaskAt(layer, 0, 0) == 0;
    ASSERT_TRUE(uncovered);
    EXPECT_EQ(PixelAt(r.set[0], 0, 0), kBackdrop);
    // Inside the face, above the caption, the button colour as it is (full coverage, no outline).
    const int faceY = 4;
    ASSERT_EQ(MaskAt(normal.layers[SkinLayerSet::kButton], r.out.width / 2, faceY), 255);
    ASSERT_EQ(MaskAt(normal.layers[SkinLayerSet::kOutline], r.out.width / 2, faceY), 0);
    EXPECT_EQ(PixelAt(r.set[0], r.out.width / 2, faceY), colours.buttonColor);
    // Hover lightens the face, pressing darkens it, disabled washes it out.
    const auto sum = [&](int s) {
        const RgbColor c = PixelAt(r.set[s], r.out.width / 2, faceY);
        return c.r + c.g + c.b;
    };
    EXPECT_GT(sum(1), sum(0));
    EXPECT_LT(sum(2), sum(0));
    EXPECT_GT(sum(3), sum(1));

    // The caption is what differs from the same button without one: centred in the text zone, one
    // row lower when pressed (the state's text offset). Its fully covered pixels take each state's
    // text colour exactly: normal, high, pressed, and grey when disabled.
    Rendered bare;
    ASSERT_TRUE(RenderButton(bare, style, L"", -1, r.out.width));
    const RgbColor inks[4] = {colours.textNormal, colours.textHigh, colours.textPressed, kGrey};
    Box text[4];
    for (int s = 0; s < 4; ++s) {
        for (int y = 0; y < r.out.height; ++y)
            for (int x = 0; x < r.out.width; ++x)
                if (!(PixelAt(r.set[s], x, y) == PixelAt(bare.set[s], x, y))) {
                    text[s].left = std::min(text[s].left, x), text[s].right = std::max(text[s].right, x);
                    text[s].top = std::min(text[s].top, y), text[s].bottom = std::max(text[s].bottom, y);
                }
        EXPECT_GT(
            FindColour(r.set[s], inks[s], text[s].left, text[s].top, text[s].right + 1, text[s].bottom + 1)
                .count,
            3)
            << s;
    }
    EXPECT_NEAR((text[0].left + text[0].right + 1) / 2.0, r.out.width / 2.0, 1.5);
    EXPECT_NEAR((text[0].top + text[0].bottom + 1) / 2.0, zone.y + zone.height / 2.0, 2.5);
    const SkinLayerSet& pressed = style.layerSets[CBitmapSet::kPressed];
    EXPECT_EQ(text[2].top, text[0].top + pressed.textOffsetY);
    EXPECT_EQ(text[2].left, text[0].left + pressed.textOffsetX);
    EXPECT_EQ(text[1].top, text[0].top);
    EXPECT_EQ(FindColour(r.set[0], kGrey).count, 0);
}

TEST_F(CompositeRender, RequestedWidthPadsAndColourStyles) {
    const CSkinGraphics& style = Composite("CorvDefaultButtonMed");
    struct Case {
        int32_t pad, width;
        int expected;  // -1: sized to the caption with a pad of 0
    };
    const Case cases[] = {
        {-5, 0, -1},                    // a negative pad counts as 0
        {0, 0, -1},                     //
        {0, 5, style.fixedWidth + 10},  // never below the fixed parts + 10
        {0, style.fixedWidth + 10, style.fixedWidth + 10},
        {7, 180, 180},  // a requested width replaces the caption's
    };
    for (const Case& c : cases) {
        Rendered r;
        ASSERT_TRUE(RenderButton(r, style, L"Wide caption", c.pad, c.width));
        const int expected =
            c.expected >= 0 ? c.expected : style.fixedWidth + captionWidth + 2 * style.defaultPad;
        EXPECT_EQ(r.out.width, expected) << c.pad << " " << c.width;
        EXPECT_EQ(r.set[CBitmapSet::kDisabled].width, expected);
    }

    // The group "DefaultLight"'s option: the colour style "gray", named in any case.
    const SkinColorStyle* gray = style.FindColorStyle("GRAY");
    ASSERT_NE(gray, nullptr);
    Rendered r;
    ASSERT_TRUE(RenderButton(r, style, L"Gray", -1, 0, gray));
    EXPECT_EQ(PixelAt(r.set[0], r.out.width / 2, 4), gray->buttonColor);
    EXPECT_GT(FindColour(r.set[0], gray->textNormal).count, 5);
    EXPECT_GT(FindColour(r.set[3], kGrey).count, 5);  // disabled captions stay grey
    StyleTest::Preview("button-med-gray", {&r.set[0], &r.set[1], &r.set[2], &r.set[3]});
}

TEST_F(CompositeRender, WithoutCaptureTheGivenColourIsTheBackground) {
    const CSkinGraphics& style = Composite("CorvDefaultButtonSmall");
    Rendered r;
    ASSERT_TRUE(RenderButton(r, style, L"Small", -1, 0, nullptr, true));
    EXPECT_EQ(PixelAt(r.set[0], 0, 0), kGiven);
    EXPECT_EQ(r.out.height, style.height);
    StyleTest::Preview("button-small", {&r.set[0], &r.set[1], &r.set[2], &r.set[3]});
}

TEST_F(CompositeRender, ACheckBoxHasSixStatesWithTheCaptionBesideTheBox) {
    const CSkinGraphics& style = Composite("CorvDefaultCheckboxMed");
    Rendered r;
    ASSERT_TRUE(RenderCheckbox(r, style, L"Option"));
    EXPECT_EQ(r.out.width, style.width + style.defaultPad + captionWidth);
    EXPECT_EQ(zone.x, style.width);
    const SkinColors colours = SkinComposer::ColorsFor(style, nullptr);
    const RgbColor inks[6] = {
        colours.textNormal, colours.textHigh, colours.textPressed, kGrey, colours.textHigh, kGrey};
    // The caption leaves the box alone: its columns are those of the same box without a caption.
    Rendered bare;
    ASSERT_TRUE(RenderCheckbox(bare, style, L"", r.out.width));
    for (int s = 0; s < CBitmapSet::kCount; ++s) {
        ASSERT_EQ(r.set[s].width, r.out.width) << s;
        EXPECT_GT(FindColour(r.set[s], inks[s], style.width, 0).count, 5) << s;
        for (int y = 0; y < r.out.height; ++y)
            for (int x = 0; x < style.width; ++x)
                ASSERT_EQ(PixelAt(r.set[s], x, y), PixelAt(bare.set[s], x, y));
    }
    StyleTest::Preview("checkbox-med", {&r.set[0], &r.set[1], &r.set[2], &r.set[3], &r.set[4], &r.set[5]});

    // A requested height below the box's gives the box's height; above it the box is centred.
    Rendered low, tall;
    ASSERT_TRUE(RenderCheckbox(low, style, L"Option", 0, 3));
    EXPECT_EQ(low.out.height, style.height);
    ASSERT_TRUE(RenderCheckbox(tall, style, L"Option", 0, style.height + 10));
    EXPECT_EQ(tall.out.height, style.height + 10);
    const CBitmap& box = style.layerSets[CBitmapSet::kNormal].layers[SkinLayerSet::kButton];
    const CBitmap& placed = tall.out.layerSets[CBitmapSet::kNormal].layers[SkinLayerSet::kButton];
    for (int y = 0; y < box.height; ++y) ASSERT_EQ(PixelAt(placed, 9, y + 5), PixelAt(box, 9, y));
    EXPECT_EQ(PixelAt(placed, 9, 2), (RgbColor{0, 0, 0}));
}

// A composite style of its own: a 20 x 12 face, and the layers of only the states given.
StyleTest::Bytes OwnStyle(const char* section, std::initializer_list<const char*> states) {
    StyleTest::Container c;
    const std::string s = section;
    c.Text(s + ":Name", "Own").Text(s + ":TextZone:TopLeft", "0,0").Text(s + ":TextZone:Size", "20,12");
    c.Text(s + ":MiddleZone:TopLeft", "6,0").Text(s + ":MiddleZone:Size", "8,12");
    c.Text(s + ":ColorStyles:1:Name", "one").Text(s + ":ColorStyles:1:ButtonColor", "10,200,30");
    c.Text(s + ":DefaultColorStyle", "one");
    int shade = 0;
    for (const char* state : states) {
        c.Item(s + ":" + state + ":Bitmaps:Button",
               StyleTest::Mask(20, 12, [](int x, int) { return x * 12; }));
        const int v = 40 * ++shade;
        c.Item(s + ":" + state + ":Bitmaps:Gloss", StyleTest::Mask(20, 12, [v](int, int) { return v; }));
    }
    return c.Build();
}

TEST_F(CompositeRender, MissingStatesAreCopiesOfOthers) {
    const StyleTest::Bytes buttonImage = OwnStyle("CompButton", {"Normal"});
    const StyleTest::Bytes checkboxImage = OwnStyle("CompCheckbox", {"Normal", "Pressed"});
    PgrHandle handle;
    CSkinGraphics button, checkbox;
    ASSERT_TRUE(StyleTest::Open(handle, buttonImage));
    ASSERT_TRUE(ReadCompositeStyle(handle, "", button));
    ASSERT_TRUE(StyleTest::Open(handle, checkboxImage));
    ASSERT_TRUE(ReadCompositeStyle(handle, "", checkbox));

    Rendered b, c;
    ASSERT_TRUE(RenderButton(b, button, L""));
    for (int s = 1; s < 4; ++s) EXPECT_TRUE(SamePixels(b.set[s], b.set[0])) << s;

    ASSERT_TRUE(RenderCheckbox(c, checkbox, L""));
    EXPECT_FALSE(SamePixels(c.set[CBitmapSet::kPressed], c.set[CBitmapSet::kNormal]));
    EXPECT_TRUE(SamePixels(c.set[CBitmapSet::kHighlighted], c.set[CBitmapSet::kNormal]));
    EXPECT_TRUE(SamePixels(c.set[CBitmapSet::kDisabled], c.set[CBitmapSet::kNormal]));
    EXPECT_TRUE(SamePixels(c.set[CBitmapSet::kCheckedHighlighted], c.set[CBitmapSet::kPressed]));
    EXPECT_TRUE(SamePixels(c.set[CBitmapSet::kCheckedDisabled], c.set[CBitmapSet::kPressed]));
    button.Free();
    checkbox.Free();
}

TEST_F(CompositeRender, RefusalsLeaveTheOutputAlone) {
    const CSkinGraphics& button = Composite("CorvDefaultButtonMed");
    const CSkinGraphics& checkbox = Composite("CorvDefaultCheckboxMed");
    Rendered done;
    ASSERT_TRUE(RenderButton(done, button, L"Once"));
    const int width = done.out.width;
    // An output that already holds states: refused, nothing changes.
    EXPECT_FALSE(RenderButton(done, button, L"Twice, and wider"));
    EXPECT_EQ(done.out.width, width);
    EXPECT_EQ(done.set[0].width, width);

    Rendered wrongKind, noCaption, noWindow;
    EXPECT_FALSE(RenderButton(wrongKind, checkbox, L"Box"));
    EXPECT_FALSE(RenderCheckbox(wrongKind, button, L"Button"));
    EXPECT_FALSE(RenderButton(noCaption, button, nullptr));
    SkinComposer composer(Engine());
    EXPECT_FALSE(composer.RenderCompButton(nullptr, button, noWindow.out, noWindow.set, kGiven, false, L"x",
                                           nullptr, false, nullptr, 0, 0, 0, 0, 0));
    for (const Rendered* r : {&wrongKind, &noCaption, &noWindow}) EXPECT_FALSE(r->set.HasNormal());
}

}  // namespace
}  // namespace Corv
