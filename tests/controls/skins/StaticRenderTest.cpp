// Static button styles and icons rendered over the window's pixels: pictures copied or blended
// through the style's masks, graphic plates laid on top (moved when pressed, left out when they do
// not fit), missing states filled from others.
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
using StyleTest::Solid;

constexpr int kW = 30, kH = 16;
constexpr RgbColor kRed{200, 50, 50}, kGreen{50, 200, 50}, kBlue{50, 50, 200};
constexpr RgbColor kYellow{255, 255, 0}, kCyan{0, 255, 255}, kBlack{0, 0, 0};

// "Plain": a button set of three pictures (no disabled one) and three plates from (4, 3): "dot"
// (6 x 6, pressed picture of its own, press move 2), "big" (never fits) and "tall" (10 x 10, press
// move 4: fits only unpressed). With `masked`, the left half of the pictures is masked out and the
// shadow mask darkens column 0 fully.
StyleTest::Bytes PlainStyle(bool masked) {
    StyleTest::Container c;
    const std::string s = "StaticButtonStyle:";
    c.Text(s + "Name", "Plain");
    c.Item(s + "Bitmaps:Button:Normal", Solid(kW, kH, kRed));
    c.Item(s + "Bitmaps:Button:Highlighted", Solid(kW, kH, kGreen));
    c.Item(s + "Bitmaps:Button:Pressed", Solid(kW, kH, kBlue));
    if (masked) {
        c.Item(s + "Bitmaps:Button:Mask",
               StyleTest::Mask(kW, kH, [](int x, int) { return x < kW / 2 ? 0 : 255; }));
        c.Item(s + "Bitmaps:Button:ShadowMask",
               StyleTest::Mask(kW, kH, [](int x, int) { return x == 0 ? 255 : 0; }));
    }
    c.Text(s + "GraphicPlates:StartX", "4").Text(s + "GraphicPlates:StartY", "3");
    c.Text(s + "GraphicPlates:1:Name", "dot").Text(s + "GraphicPlates:1:PressMove", "2");
    c.Item(s + "GraphicPlates:1:Normal", Solid(6, 6, kYellow));
    c.Item(s + "GraphicPlates:1:Pressed", Solid(6, 6, kCyan));
    c.Text(s + "GraphicPlates:2:Name", "big");
    c.Item(s + "GraphicPlates:2:Normal", Solid(40, 40, kYellow));
    c.Text(s + "GraphicPlates:3:Name", "tall").Text(s + "GraphicPlates:3:PressMove", "4");
    c.Item(s + "GraphicPlates:3:Normal", Solid(10, 10, kYellow));
    return c.Build();
}

// "Box": a check-box set (normal, checked, checked-highlighted) with a plate that keeps its press
// in the checked-highlighted state.
StyleTest::Bytes BoxStyle() {
    StyleTest::Container c;
    const std::string s = "StaticButtonStyle:";
    c.Text(s + "Name", "Box");
    c.Item(s + "Bitmaps:Checkbox:Normal", Solid(kW, kH, kRed));
    c.Item(s + "Bitmaps:Checkbox:Checked", Solid(kW, kH, kBlue));
    c.Item(s + "Bitmaps:Checkbox:CheckedHigh", Solid(kW, kH, kGreen));
    c.Text(s + "GraphicPlates:1:Name", "dot").Text(s + "GraphicPlates:1:PressMove", "3");
    c.Text(s + "GraphicPlates:1:StaticPress", "TRUE");
    c.Item(s + "GraphicPlates:1:Normal", Solid(4, 4, kYellow));
    return c.Build();
}

class StaticRender : public SkinTest::SkinWindow {
protected:
    void Read(const StyleTest::Bytes& image, CStaticButtonSkin& style) {
        PgrHandle handle;
        ASSERT_TRUE(StyleTest::Open(handle, image));
        ASSERT_TRUE(ReadStaticButtonStyle(handle, "", style));
    }
    bool Render(const CStaticButtonSkin& style, CStaticButtonSkin& out, CBitmapSet& set, int32_t plate,
                bool noCapture = false) {
        SkinComposer composer(Engine());
        return composer.RenderStaticButton(window, style, out, set, kGiven, noCapture, plate, 10, 10);
    }
};

TEST_F(StaticRender, PicturesAndThePlateMakeTheStates) {
    const StyleTest::Bytes image = PlainStyle(false);
    CStaticButtonSkin style, out;
    Read(image, style);
    CBitmapSet set;
    ASSERT_TRUE(Render(style, out, set, 0));
    StyleTest::Preview("static-plain", {&set[0], &set[1], &set[2], &set[3]}, 6);
    // The record is a copy of the style's values without pictures or plates.
    EXPECT_EQ(out.width, kW);
    EXPECT_EQ(out.platesStartX, 4);
    EXPECT_TRUE(out.plates.empty());
    EXPECT_TRUE(out.name.empty());
    EXPECT_FALSE(out.pictures[CStaticButtonSkin::kNormal].pixels);

    struct Probe {
        int state, x, y;
        RgbColor colour;
    };
    const Probe probes[] = {
        {CBitmapSet::kNormal, 0, 0, kRed},
        {CBitmapSet::kNormal, 4, 3, kYellow},
        {CBitmapSet::kNormal, 9, 8, kYellow},
        {CBitmapSet::kNormal, 10, 8, kRed},
        {CBitmapSet::kHighlighted, 4, 3, kYellow},  // no highlighted plate: the normal one
        {CBitmapSet::kHighlighted, 12, 3, kGreen},
        {CBitmapSet::kPressed, 4, 3, kBlue},  // the pressed plate, moved by 2 both ways
        {CBitmapSet::kPressed, 6, 5, kCyan},
        {CBitmapSet::kPressed, 11, 10, kCyan},
        {CBitmapSet::kPressed, 12, 11, kBlue},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(PixelAt(set[p.state], p.x, p.y), p.colour) << p.state << " " << p.x;
    // No disabled picture: a copy of the normal state.
    EXPECT_TRUE(SamePixels(set[CBitmapSet::kDisabled], set[CBitmapSet::kNormal]));
    EXPECT_FALSE(set[CBitmapSet::kCheckedHighlighted].pixels);
    set.Free();
    out.Free();

    // A plate that does not fit is left out; "tall" fits unpressed only.
    ASSERT_TRUE(Render(style, out, set, 1));
    EXPECT_EQ(PixelAt(set[CBitmapSet::kNormal], 4, 3), kRed);
    set.Free();
    out.Free();
    ASSERT_TRUE(Render(style, out, set, 2));
    EXPECT_EQ(PixelAt(set[CBitmapSet::kNormal], 13, 12), kYellow);
    EXPECT_EQ(PixelAt(set[CBitmapSet::kPressed], 8, 7), kBlue);
    set.Free();
    out.Free();
    // An index naming no plate: the pictures alone.
    ASSERT_TRUE(Render(style, out, set, 7));
    EXPECT_EQ(PixelAt(set[CBitmapSet::kNormal], 4, 3), kRed);
    set.Free();
    out.Free();
    style.Free();
}

TEST_F(StaticRender, MasksBlendThePicturesOverTheWindow) {
    const StyleTest::Bytes image = PlainStyle(true);
    CStaticButtonSkin style, out;
    Read(image, style);
    CBitmapSet set;
    ASSERT_TRUE(Render(style, out, set, -1));
    EXPECT_EQ(PixelAt(set[0], 0, 5), kBlack);     // shadow mask: fully darkened, picture masked out
    EXPECT_EQ(PixelAt(set[0], 1, 5), kBackdrop);  // masked out: the window behind
    EXPECT_EQ(PixelAt(set[0], kW - 1, 5), kRed);
    set.Free();
    out.Free();
    ASSERT_TRUE(Render(style, out, set, -1, true));
    EXPECT_EQ(PixelAt(set[0], 1, 5), kGiven);  // nothing captured: the given colour
    set.Free();
    out.Free();
    style.Free();
}

TEST_F(StaticRender, ACheckBoxSetFillsSixStatesAndAStaticPressMovesTheCheckedHighlightedPlate) {
    const StyleTest::Bytes image = BoxStyle();
    CStaticButtonSkin style, out;
    Read(image, style);
    ASSERT_EQ(style.checkbox, 1);
    CBitmapSet set;
    ASSERT_TRUE(Render(style, out, set, 0));
    for (int s = 0; s < CBitmapSet::kCount; ++s) ASSERT_EQ(set[s].width, kW) << s;
    EXPECT_TRUE(SamePixels(set[CBitmapSet::kHighlighted], set[CBitmapSet::kNormal]));
    EXPECT_TRUE(SamePixels(set[CBitmapSet::kDisabled], set[CBitmapSet::kNormal]));
    EXPECT_TRUE(SamePixels(set[CBitmapSet::kCheckedDisabled], set[CBitmapSet::kPressed]));
    EXPECT_EQ(PixelAt(set[CBitmapSet::kNormal], 0, 0), kYellow);  // plates start at (0, 0)
    EXPECT_EQ(PixelAt(set[CBitmapSet::kPressed], 3, 3), kYellow);
    EXPECT_EQ(PixelAt(set[CBitmapSet::kPressed], 0, 0), kBlue);
    EXPECT_EQ(PixelAt(set[CBitmapSet::kCheckedHighlighted], 3, 3), kYellow);
    EXPECT_EQ(PixelAt(set[CBitmapSet::kCheckedHighlighted], 0, 0), kGreen);
    set.Free();
    out.Free();
    style.Free();
}

TEST_F(StaticRender, RefusalsAndIcons) {
    const StyleTest::Bytes image = PlainStyle(false);
    CStaticButtonSkin style, out;
    Read(image, style);
    CBitmapSet set;
    // An output record that already holds a picture, or no window: refused.
    ASSERT_TRUE(CBitmap::Alloc(2, 2, out.pictures[CStaticButtonSkin::kNormal]));
    EXPECT_FALSE(Render(style, out, set, 0));
    EXPECT_FALSE(set.HasNormal());
    out.Free();
    SkinComposer composer(Engine());
    EXPECT_FALSE(composer.RenderStaticButton(nullptr, style, out, set, kGiven, false, 0, 0, 0));
    style.Free();

    // An icon: its Graphic through its Mask over the window's pixels at (x, y).
    StyleTest::Container c;
    c.Text("StaticBitmap:Name", "Half");
    c.Item("StaticBitmap:Bitmaps:Graphic", Solid(8, 8, kRed));
    c.Item("StaticBitmap:Bitmaps:Mask", StyleTest::Mask(8, 8, [](int x, int) { return x < 4 ? 0 : 255; }));
    const StyleTest::Bytes iconImage = c.Build();
    PgrHandle handle;
    ASSERT_TRUE(StyleTest::Open(handle, iconImage));
    CStaticBitmapSkin icon;
    ASSERT_TRUE(ReadStaticBitmapStyle(handle, "", icon));
    CBitmap picture;
    EXPECT_FALSE(composer.RenderStaticBitmap(nullptr, icon, picture, 0, 0));
    ASSERT_TRUE(composer.RenderStaticBitmap(window, icon, picture, 30, 30));
    EXPECT_EQ(picture.width, 8);
    EXPECT_EQ(PixelAt(picture, 0, 0), kBackdrop);
    EXPECT_EQ(PixelAt(picture, 7, 7), kRed);
    icon.Free();

    // The built-in icons draw over the window, their corners left as the window is.
    const CStaticBitmapSkin* info =
        StaticBitmapStyleOf(Engine()->StyleRegistry().Find(kBitmapStyleKind, "IconInfoSmall"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(composer.RenderStaticBitmap(window, *info, picture, 30, 30));
    EXPECT_EQ(picture.width, info->graphic.width);
    EXPECT_EQ(PixelAt(picture, 0, 0), kBackdrop);
    EXPECT_FALSE(PixelAt(picture, picture.width / 2, picture.height / 2) == kBackdrop);
    StyleTest::Preview("icon-info", {&picture}, 4);
    picture.Free();
}

}  // namespace
}  // namespace Corv
