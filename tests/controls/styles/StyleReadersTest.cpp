// Reading styles from containers: the static button style's picture sets, values and plates, the
// composite style's zones, layers and colour styles, the icon style, and the failures that refuse a
// style as a whole; registering them with their options.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/styles/StyleReaders.h"
#include "controls/styles/StyleRegistry.h"
#include "core/NamedColors.h"
#include "engine/records/NamedItemList.h"
#include "tests/controls/styles/StyleTestSupport.h"

namespace Corv {
namespace {

using StyleTest::Bytes;
using StyleTest::Container;
using StyleTest::PixelAt;
using StyleTest::Solid;

// The tests write a small container in memory, open it through a PgrHandle and let a reader fill a
// record, then compare the record's fields and single pixels with what was written. Later tests
// pass whole containers to the registry and build a style straight from bitmaps. Keys are section
// paths joined by colons, so this prefix ends in one and a key is made by appending to it.
// Pictures are filled with telling colours, which shows where each one ended up. A record that was
// filled with pictures is freed before it is used again.
const std::string kStatic = "StaticButtonStyle:";
const Bytes kGarbage(80, 0x5A);  // long enough to be read, but no BMP

class StyleReaders : public ::testing::Test {
protected:
    // Colours given by name, such as "Red", and the default text colours are looked up in this
    // table, so it is built before the first test of the suite.
    static void SetUpTestSuite() { NamedColors::Build(); }
};

// A container that does not open and a style that is refused both give false. The handle ends with
// this call while callers go on reading pixels, so the record has to hold its own pictures. An
// empty name keeps the one written in the container.
bool ReadStatic(const Bytes& image, CStaticButtonSkin& record, const char* name = "") {
    PgrHandle handle;
    return StyleTest::Open(handle, image) && ReadStaticButtonStyle(handle, name, record);
}

bool ReadComposite(const Bytes& image, CSkinGraphics& record, const char* name = "") {
    PgrHandle handle;
    return StyleTest::Open(handle, image) && ReadCompositeStyle(handle, name, record);
}

// The record keeps text colours as Windows COLORREF values, with red in the lowest byte:
// "10,20,30" is stored as 0x001E140A. Converting them lets a test compare plain red, green and
// blue.
RgbColor Colour(uint32_t windowsColour) {
    return RgbColor::FromColorRef(windowsColour);
}

// Each case edits an empty container and states whether the style loads. A missing picture is
// accepted, but one that is present and cannot be decoded refuses the whole style.
TEST_F(StyleReaders, AStaticButtonStyleFailsWithoutAUsableNameOrWithAnUndecodablePicture) {
    struct Case {
        const char* what;
        std::function<void(Container&)> edit;
        bool loads;
    };
    // The inner lambda captures the name by value, because it runs in the loop below, long after
    // this call has returned.
    const auto named = [](std::string name) {
        return [name](Container& c) { c.Text(kStatic + "Name", name); };
    };
    const Case cases[] = {
        {"100 characters", named(std::string(100, 'n')), true},
        {"101 characters", named(std::string(101, 'n')), false},
        {"empty name", named(""), false},
        {"no name", [](Container&) {}, false},
        {"no pictures at all", named("Bare"), true},
        {"undecodable pressed picture",
         [](Container& c) {
             // The normal picture is good here, so the refusal can only come from the pressed one.
             c.Text(kStatic + "Name", "Bad").Item(kStatic + "Bitmaps:Button:Normal", Solid(4, 4, {1, 2, 3}));
             c.Item(kStatic + "Bitmaps:Button:Pressed", kGarbage);
         },
         false},
        {"undecodable mask",
         [](Container& c) {
             c.Text(kStatic + "Name", "Bad").Item(kStatic + "Bitmaps:Button:Normal", Solid(4, 4, {1, 2, 3}));
             c.Item(kStatic + "Bitmaps:Button:Mask", kGarbage);
         },
         false},
        {"plate without normal picture",
         [](Container& c) { c.Text(kStatic + "Name", "Plated").Text(kStatic + "GraphicPlates:1:Name", "p"); },
         false},
        {"plate with undecodable pressed picture",
         [](Container& c) {
             // The plate has its name and normal picture, which leaves the pressed picture as the
             // one reason to refuse the style.
             c.Text(kStatic + "Name", "Plated").Text(kStatic + "GraphicPlates:1:Name", "p");
             c.Item(kStatic + "GraphicPlates:1:Normal", Solid(2, 2, {}));
             c.Item(kStatic + "GraphicPlates:1:Pressed", kGarbage);
         },
         false},
    };
    for (const Case& c : cases) {
        Container container;
        c.edit(container);
        CStaticButtonSkin record;
        EXPECT_EQ(ReadStatic(container.Build(), record), c.loads) << c.what;
        // A refusal must not leave a half-filled record: the name, plates and pictures read before
        // the failure have to be gone again.
        if (!c.loads) {
            EXPECT_TRUE(record.name.empty() && record.plates.empty() && !record.pictures[0].pixels) << c.what;
        }
        // This also runs after a refusal, so Free must accept a record that holds nothing.
        record.Free();
    }
}

// The container gives some values and leaves others out, so the test covers both the reading and
// the defaults. It then reads a second container that has only the check-box set.
TEST_F(StyleReaders, AStaticButtonStyleReadsItsPicturesValuesAndPlates) {
    Container c;
    c.Text(kStatic + "Name", "Full");
    c.Item(kStatic + "Bitmaps:Button:Normal", Solid(12, 8, {10, 0, 0}));
    c.Item(kStatic + "Bitmaps:Button:Disabled", Solid(12, 8, {20, 0, 0}));
    c.Item(kStatic + "Bitmaps:Checkbox:Normal", Solid(12, 8, {30, 0, 0}));  // the button set wins
    c.Text(kStatic + "MouseZone:StartX", "1").Text(kStatic + "MouseZone:Height", "7");
    c.Text(kStatic + "TextZone:AllowText", "TRUE").Text(kStatic + "TextZone:Default_font", "Arial,13");
    c.Text(kStatic + "TextZone:Colors:Normal", "10,20,30").Text(kStatic + "TextZone:Colors:Pressed", "Red");
    c.Text(kStatic + "TextZone:TextRegion:Width", "9").Text(kStatic + "TextZone:PressMove", "2");
    c.Text(kStatic + "GraphicPlates:StartX", "3").Text(kStatic + "GraphicPlates:StartY", "4");
    for (int n : {1, 2, 4}) {  // 3 is missing: two plates
        const std::string p = kStatic + "GraphicPlates:" + std::to_string(n) + ":";
        // The number goes into the name, the press move and the colour, so a plate read from the
        // wrong place would show in each of them.
        c.Text(p + "Name", "plate" + std::to_string(n)).Text(p + "PressMove", std::to_string(n));
        c.Item(p + "Normal", Solid(2, 2, {n, n, n}));
    }
    c.Text(kStatic + "GraphicPlates:2:StaticPress", "TRUE");
    CStaticButtonSkin record;
    ASSERT_TRUE(ReadStatic(c.Build(), record, "Registered"));
    // The name passed in is the one the style goes by; the container's own name is kept beside it
    // in sourceName.
    EXPECT_EQ(record.name, "Registered");
    EXPECT_EQ(record.sourceName, "Full");
    EXPECT_EQ(record.checkbox, 0);
    EXPECT_EQ(PixelAt(record.pictures[CStaticButtonSkin::kNormal], 0, 0), (RgbColor{10, 0, 0}));
    EXPECT_EQ(PixelAt(record.pictures[CStaticButtonSkin::kDisabled], 0, 0), (RgbColor{20, 0, 0}));
    // The reader leaves a missing picture empty. Only MakeStaticButtonStyle, tested at the end,
    // fills the gaps from the normal one.
    EXPECT_FALSE(record.pictures[CStaticButtonSkin::kHighlighted].pixels);
    // The size comes from the pictures, which are 12 x 8; the container has no key for it.
    EXPECT_EQ(record.width, 12);
    EXPECT_EQ(record.height, 8);
    EXPECT_EQ(record.mouseZone.x, 1);
    EXPECT_EQ(record.mouseZone.height, 7);
    EXPECT_EQ(record.allowText, 1);
    EXPECT_STREQ(record.font, "Arial,13");
    EXPECT_EQ(Colour(record.textColors[0]), (RgbColor{10, 20, 30}));
    EXPECT_EQ(Colour(record.textColors[2]), (RgbColor{255, 0, 0}));
    // Checking this flag as well makes sure the default colour exists in the table; otherwise two
    // equal results of a failed lookup would pass.
    bool found = false;
    EXPECT_EQ(record.textColors[1], NamedColors::GetRgb("ButtonTextColor_Highlighted", &found));  // missing
    EXPECT_TRUE(found);
    // The fourth colour has no value in the container either, yet it becomes 0 and not a named
    // default.
    EXPECT_EQ(record.textColors[3], 0u);
    EXPECT_EQ(record.textRegion.width, 9);
    EXPECT_EQ(record.textPressMove, 2);
    EXPECT_EQ(record.platesStartX, 3);
    EXPECT_EQ(record.platesStartY, 4);
    // Plates are numbered from 1 in the container and from 0 in the record, so plates[1] is
    // "plate2". Reading ends at the gap, and plate 4 is not taken up.
    ASSERT_EQ(record.plates.size(), 2u);
    EXPECT_STREQ(record.plates[1].name, "plate2");
    EXPECT_EQ(record.plates[1].pressMove, 2);
    EXPECT_EQ(record.plates[1].staticPress, 1);
    EXPECT_EQ(record.plates[0].staticPress, 0);
    EXPECT_EQ(PixelAt(record.plates[1].pictures[0], 0, 0), (RgbColor{2, 2, 2}));
    // The record is filled again below, so its pictures are released first.
    record.Free();

    // Without a button set, the check-box set in its six places.
    Container box;
    box.Text(kStatic + "Name", "Box");
    const char* keys[] = {"Normal", "Highlighted", "Checked", "CheckedHigh", "Disabled", "DisabledChecked"};
    // The red channel carries the index: "CheckedHigh" is written with red 3 and must come back
    // from pictures[3]. This pins the order of the six keys to the order of the picture slots.
    for (int i = 0; i < 6; ++i) box.Item(kStatic + "Bitmaps:Checkbox:" + keys[i], Solid(5, 5, {i, 0, 0}));
    ASSERT_TRUE(ReadStatic(box.Build(), record));
    EXPECT_EQ(record.checkbox, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(record.pictures[i], 0, 0).r, i) << keys[i];
    record.Free();
}

// A composite style: a 20 x 12 Normal face in the section, with what `edit` adds.
Bytes CompositeStyle(const std::string& section,
                     const std::function<void(Container&, const std::string&)>& edit) {
    Container c;
    const std::string s = section + ":";
    c.Text(s + "Name", "Comp");
    c.Text(s + "TextZone:TopLeft", "2,1").Text(s + "TextZone:Size", "16,10");
    c.Text(s + "MiddleZone:TopLeft", "6,0").Text(s + "MiddleZone:Size", "8,12");
    c.Item(s + "Normal:Bitmaps:Button", StyleTest::Mask(20, 12, [](int, int) { return 255; }));
    // The edit receives the section prefix with its colon already attached and runs last, so it
    // only adds keys to a style that would load without it.
    edit(c, s);
    return c.Build();
}

// First the smallest button that loads, then containers that each lack one thing. The record must
// be empty after every refusal, since it is used again for the next read.
TEST_F(StyleReaders, ACompositeStyleNeedsItsZonesAndANormalFace) {
    CSkinGraphics record;
    ASSERT_TRUE(ReadComposite(CompositeStyle("CompButton", [](Container&, const std::string&) {}), record));
    EXPECT_EQ(record.kind, CSkinGraphics::kButton);
    EXPECT_EQ(record.width, 20);
    EXPECT_EQ(record.height, 12);
    EXPECT_EQ(record.leftWidth, 5);   // middle left - 1
    EXPECT_EQ(record.rightWidth, 6);  // width - middle width - middle left
    // 5 + 6 = 11, which leaves 9 of the 20 columns between the slices: one more than the middle
    // zone's 8, because the left slice stops one column before the zone begins.
    EXPECT_EQ(record.fixedWidth, 11);
    EXPECT_EQ(record.textZoneSize.x, 16);
    record.Free();

    // Zones of two numbers are required of a button, not of a check box (whose slices are 1 and
    // its width).
    Container noZone;
    noZone.Text("CompButton:Name", "NoZone").Text("CompButton:TextZone:TopLeft", "1,1");
    // The text zone's size has one number where two are needed. The other zone values and the face
    // are complete, so this alone refuses the button.
    noZone.Text("CompButton:TextZone:Size", "5").Text("CompButton:MiddleZone:TopLeft", "1,1");
    noZone.Text("CompButton:MiddleZone:Size", "1,1");
    noZone.Item("CompButton:Normal:Bitmaps:Button", Solid(4, 4, {}));
    EXPECT_FALSE(ReadComposite(noZone.Build(), record));
    Container box;
    // No zone keys at all: the check box still loads and gets fixed slices in their place.
    box.Text("CompCheckbox:Name", "Box").Item("CompCheckbox:Normal:Bitmaps:Button", Solid(14, 9, {}));
    ASSERT_TRUE(ReadComposite(box.Build(), record, "Registered"));
    EXPECT_EQ(record.kind, CSkinGraphics::kCheckbox);
    EXPECT_EQ(record.name, "Registered");
    EXPECT_EQ(record.sourceName, "Box");
    EXPECT_EQ(record.leftWidth, 1);
    EXPECT_EQ(record.rightWidth, 14);
    record.Free();

    // No Normal face, or no name in either section: refused.
    Container faceless;
    // A face for another state does not stand in for the Normal one.
    faceless.Text("CompCheckbox:Name", "Faceless").Item("CompCheckbox:High:Bitmaps:Button", Solid(4, 4, {}));
    EXPECT_FALSE(ReadComposite(faceless.Build(), record));
    EXPECT_FALSE(ReadComposite(Container().Text("Other:Name", "x").Build(), record));
    EXPECT_TRUE(record.colorStyles.empty());
}

// One container holds good values, incomplete ones and too many colour styles, to show which of
// them fall back to a default. Unlike the static style, a composite style is not refused for one
// bad layer.
TEST_F(StyleReaders, ACompositeStyleReadsItsLayersAndAtMostFiftyColourStyles) {
    const Bytes image = CompositeStyle("CompButton", [](Container& c, const std::string& s) {
        c.Text(s + "DefaultPad", "4").Text(s + "DefaultFont", "Arial,15").Text(s + "Style", "Flat");
        // The stroke colour has two numbers only; the missing blue becomes 0, giving 1,2,0.
        c.Text(s + "Pressed:StrokeColor", "1,2").Text(s + "Pressed:TextOffset", "1,2");
        c.Item(s + "Pressed:Bitmaps:Button", Solid(20, 12, {}));
        c.Item(s + "Pressed:Bitmaps:Glow", Solid(20, 12, {9, 9, 9}));
        c.Item(s + "Pressed:Bitmaps:Gloss", kGarbage);  // left empty
        // Sixty are written and fifty must be read. The red of ButtonColor equals the style's
        // number, which later shows which style is selected.
        for (int n = 1; n <= 60; ++n) {
            const std::string p = s + "ColorStyles:" + std::to_string(n) + ":";
            c.Text(p + "Name", "Style" + std::to_string(n));
            c.Text(p + "ButtonColor", std::to_string(n) + ",0,0");
        }
        const std::string first = s + "ColorStyles:1:";
        c.Text(first + "TextNormal", "7,8,9");  // high and pressed follow it
        c.Text(s + "ColorStyles:2:TextHigh", "1,1,1").Text(s + "ColorStyles:2:OutlineColor", "none");
        // The default is written in lower case although the style is called "Style2", so it is
        // found only if case is ignored.
        c.Text(s + "DefaultColorStyle", "style2").Text(s + "DefaultStyle", "TRUE");
    });
    CSkinGraphics record;
    ASSERT_TRUE(ReadComposite(image, record));
    EXPECT_EQ(record.defaultPad, 4);
    EXPECT_STREQ(record.defaultFont, "Arial,15");
    EXPECT_STREQ(record.style, "Flat");
    EXPECT_EQ(record.defaultStyle, 1);
    const SkinLayerSet& pressed = record.layerSets[CBitmapSet::kPressed];
    EXPECT_EQ(pressed.strokeColor, (RgbColor{1, 2, 0}));
    EXPECT_EQ(pressed.textOffsetX, 1);
    EXPECT_EQ(pressed.textOffsetY, 2);
    EXPECT_TRUE(pressed.HasButton());
    EXPECT_TRUE(pressed.layers[SkinLayerSet::kGlow].pixels);
    EXPECT_FALSE(pressed.layers[SkinLayerSet::kGloss].pixels);
    // Nothing was written for this state, and the reader does not borrow the Normal face for it.
    EXPECT_FALSE(record.layerSets[CBitmapSet::kHighlighted].HasButton());

    // The lines below index up to 49, so the test has to stop here if fewer were read.
    ASSERT_EQ(record.colorStyles.size(), 50u);
    EXPECT_STREQ(record.colorStyles[49].name, "Style50");
    const SkinColorStyle& one = record.colorStyles[0];
    EXPECT_EQ(one.textNormal, (RgbColor{7, 8, 9}));
    EXPECT_EQ(one.textHigh, one.textNormal);
    EXPECT_EQ(one.textPressed, one.textNormal);
    // The disabled colour does not follow TextNormal as the other two do; without a value of its
    // own it is a fixed grey.
    EXPECT_EQ(one.textDisabled, (RgbColor{128, 128, 128}));
    EXPECT_EQ(one.outlineColor, (RgbColor{220, 220, 220}));
    const SkinColorStyle& two = record.colorStyles[1];
    EXPECT_EQ(two.textNormal, (RgbColor{220, 220, 220}));
    EXPECT_EQ(two.textHigh, (RgbColor{1, 1, 1}));
    // Pressed follows the high colour before the normal one: with only TextHigh given, normal
    // keeps its default of 220 while pressed becomes 1,1,1.
    EXPECT_EQ(two.textPressed, (RgbColor{1, 1, 1}));
    EXPECT_EQ(two.outlineColor, (RgbColor{220, 220, 220}));  // no number: the default

    // The default colour style is selected as read; selection ignores case and refuses unknown names.
    EXPECT_EQ(record.colors.buttonColor, (RgbColor{2, 0, 0}));
    EXPECT_TRUE(record.SelectColorStyle("STYLE7"));
    EXPECT_EQ(record.colors.buttonColor, (RgbColor{7, 0, 0}));
    // "Style51" is in the container but beyond the fifty that were read, so it is as unknown as a
    // name never written.
    EXPECT_FALSE(record.SelectColorStyle("Style51"));
    EXPECT_FALSE(record.SelectColorStyle(""));
    // A refused selection leaves the colours of the last good one, "STYLE7", in place.
    EXPECT_EQ(record.colors.buttonColor, (RgbColor{7, 0, 0}));
    record.Free();
}

// An icon style may lack its name and even its graphic. What refuses it is a graphic that is
// present but cannot be decoded; a mask in that state is just left empty.
TEST_F(StyleReaders, AnIconStyleNeedsOnlyADecodableGraphic) {
    const auto read = [](Container& c, CStaticBitmapSkin& record) {
        PgrHandle handle;
        const Bytes image = c.Build();
        return StyleTest::Open(handle, image) && ReadStaticBitmapStyle(handle, "", record);
    };
    CStaticBitmapSkin record;
    Container unnamed;
    unnamed.Text("StaticBitmap:Center", "5,6").Item("StaticBitmap:Bitmaps:Mask", kGarbage);
    ASSERT_TRUE(read(unnamed, record));
    // A missing name is replaced by this fixed text, whereas the button readers refuse a style
    // without one.
    EXPECT_EQ(record.name, "Error_No_Name_Specified");
    EXPECT_EQ(record.centerX, 5);
    EXPECT_EQ(record.centerY, 6);
    EXPECT_FALSE(record.graphic.pixels);
    EXPECT_FALSE(record.mask.pixels);
    Container bad;
    bad.Text("StaticBitmap:Name", "Bad").Item("StaticBitmap:Bitmaps:Graphic", kGarbage);
    EXPECT_FALSE(read(bad, record));
    // The record still held the replacement name from the first read, so the refused read must
    // have cleared it.
    EXPECT_TRUE(record.name.empty());
}

// A container may hold a static and a composite style at once, and both are registered under the
// same kind. Plates become the options of the static style and colour styles those of the
// composite one.
TEST_F(StyleReaders, AddingAContainerRegistersEachOfItsStylesWithTheirOptions) {
    Container both;
    both.Text(kStatic + "Name", "PlainOne").Item(kStatic + "Bitmaps:Button:Normal", Solid(6, 6, {}));
    both.Text(kStatic + "GraphicPlates:1:Name", "dot")
        .Item(kStatic + "GraphicPlates:1:Normal", Solid(2, 2, {}));
    both.Text("CompButton:Name", "CompOne").Text("CompButton:TextZone:TopLeft", "0,0");
    both.Text("CompButton:TextZone:Size", "8,8").Text("CompButton:MiddleZone:TopLeft", "3,0");
    both.Text("CompButton:MiddleZone:Size", "2,8").Item("CompButton:Normal:Bitmaps:Button", Solid(8, 8, {}));
    both.Text("CompButton:ColorStyles:1:Name", "red").Text("CompButton:ColorStyles:2:Name", "blue");
    const Bytes image = both.Build();

    NamedItemList registry;
    // With two styles in the container, the name returned is that of the one registered last, here
    // the composite style. The empty last argument keeps the names from the container.
    const char* last =
        AddButtonStyleFromMemory(registry, image.data(), static_cast<uint32_t>(image.size()), "");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last, "CompOne");
    EXPECT_EQ(registry.Count(), 2);
    // A lookup may add an option after a colon, and case is ignored in both parts. "dot" is the
    // only plate, so its index is 0; "Blue" below is the second colour style, index 1.
    const NamedGroup* plain = registry.Find(kButtonStyleKind, "plainone:dot");
    ASSERT_NE(StaticButtonStyleOf(plain), nullptr);
    EXPECT_EQ(plain->subKind, kStaticButtonSubKind);
    EXPECT_EQ(SelectedOption(plain), 0);
    const NamedGroup* comp = registry.Find(kButtonStyleKind, "CompOne:Blue");
    ASSERT_NE(CompositeStyleOf(comp), nullptr);
    EXPECT_EQ(comp->subKind, kCompositeButtonSubKind);
    EXPECT_EQ(SelectedOption(comp), 1);
    // Without a colon no option is selected, which is reported as -1 so that it differs from
    // option 0.
    EXPECT_EQ(SelectedOption(registry.Find(kButtonStyleKind, "CompOne")), -1);
    EXPECT_EQ(StaticButtonStyleOf(comp), nullptr);  // each entry is of its own kind

    // One style failing: null, though the other stays registered.
    Container halfBad;
    // A name of 101 characters is one too long and refuses the static style. Null therefore does
    // not mean that nothing was registered: the check box of the same container is there
    // afterwards.
    halfBad.Text(kStatic + "Name", std::string(101, 'x'));
    halfBad.Text("CompCheckbox:Name", "BoxTwo").Item("CompCheckbox:Normal:Bitmaps:Button", Solid(8, 8, {}));
    const Bytes halfBadImage = halfBad.Build();
    EXPECT_EQ(AddButtonStyleFromMemory(registry, halfBadImage.data(),
                                       static_cast<uint32_t>(halfBadImage.size()), ""),
              nullptr);
    const NamedGroup* box = registry.Find(kButtonStyleKind, "BoxTwo");
    ASSERT_NE(CompositeStyleOf(box), nullptr);
    EXPECT_EQ(box->subKind, kCompositeCheckboxSubKind);

    // Containers that do not open, or hold no style of the kind: null, nothing registered.
    const int count = registry.Count();
    EXPECT_EQ(AddButtonStyleFromMemory(registry, kGarbage.data(), static_cast<uint32_t>(kGarbage.size()), ""),
              nullptr);
    // This container opens, but it has an icon style only, so the button loader finds nothing to
    // register. The bitmap loader accepts the same bytes below.
    const Bytes icon = Container().Text("StaticBitmap:Name", "Icon").Build();
    EXPECT_EQ(AddButtonStyleFromMemory(registry, icon.data(), static_cast<uint32_t>(icon.size()), ""),
              nullptr);
    EXPECT_EQ(AddButtonStyleFromFile(registry, "/nonexistent/style.pgr", "x"), nullptr);
    EXPECT_EQ(registry.Count(), count);
    // The name passed in replaces "Icon" from the container, and the entry is then found under the
    // bitmap kind.
    EXPECT_STREQ(AddBitmapStyleFromMemory(registry, icon.data(), static_cast<uint32_t>(icon.size()), "Named"),
                 "Named");
    EXPECT_NE(StaticBitmapStyleOf(registry.Find(kBitmapStyleKind, "named")), nullptr);

    // Releases the styles of all entries and empties the registry; pointers obtained from Find
    // above must not be used after this.
    FreeRegisteredStyles(registry);
    EXPECT_EQ(registry.Count(), 0);
}

// Styles can also be made from bitmaps without a container. Only the normal picture is required.
TEST_F(StyleReaders, AStyleMadeFromPicturesFillsTheMissingOnes) {
    CBitmap normal = CBitmap::Create(6, 4), pressed = CBitmap::Create(6, 4), empty;
    normal.Fill({1, 1, 1});
    pressed.Fill({3, 3, 3});
    CStaticButtonSkin record;
    // The highlighted picture is good, but it cannot replace an empty normal one; a null normal
    // picture is refused in the same way.
    EXPECT_FALSE(MakeStaticButtonStyle("None", &empty, &normal, nullptr, nullptr, record));
    EXPECT_FALSE(MakeStaticButtonStyle("None", nullptr, nullptr, nullptr, nullptr, record));
    ASSERT_TRUE(MakeStaticButtonStyle("Made", &normal, nullptr, &pressed, nullptr, record));
    EXPECT_EQ(record.name, "Made");
    EXPECT_EQ(record.sourceName, "Made");
    // The pictures are passed as normal, highlighted, pressed and disabled. The two left null both
    // take the normal colour 1,1,1, even though a pressed picture was given.
    EXPECT_EQ(PixelAt(record.pictures[CStaticButtonSkin::kHighlighted], 0, 0), (RgbColor{1, 1, 1}));
    EXPECT_EQ(PixelAt(record.pictures[CStaticButtonSkin::kPressed], 0, 0), (RgbColor{3, 3, 3}));
    EXPECT_EQ(PixelAt(record.pictures[CStaticButtonSkin::kDisabled], 0, 0), (RgbColor{1, 1, 1}));
    EXPECT_NE(record.pictures[CStaticButtonSkin::kNormal].pixels, normal.pixels);  // copies
    // With no container to give a text region, it covers the whole 6 x 4 picture, and pressed text
    // moves by 1.
    EXPECT_EQ(record.textRegion.width, 6);
    EXPECT_EQ(record.textRegion.height, 4);
    EXPECT_EQ(record.textPressMove, 1);
    record.Free();
}

}  // namespace
}  // namespace Corv
