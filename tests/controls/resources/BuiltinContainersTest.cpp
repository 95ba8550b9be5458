// The seventeen built-in containers: each opens in its form and holds every key its reader asks
// for, with the sizes and shapes the reader relies on (the composition code reads some sizes
// unchecked, and blends need operands of one size).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"

using namespace Corv;

namespace {

// Opens a built-in container as its users will: with size 0 when it has a header, else its size.
void OpenBuiltin(PgrHandle& handle, const char* name) {
    // A fatal assertion needs a void function, so the handle is passed in and not returned. A
    // failure ends only this helper, not the calling test.
    const BuiltinContainer* c = FindBuiltinContainer(name);
    ASSERT_NE(c, nullptr) << name;
    ASSERT_EQ(handle.Open(c->data, c->hasHeader ? 0 : c->size), kPgrOpen) << name;
}

// A bitmap that must be there, with the given size when one is given (0: any size above 0).
CBitmap Picture(PgrHandle& handle, const std::string& key, int width = 0, int height = 0) {
    // These checks do not stop the test, so a missing picture is reported with its key and the
    // bitmap is returned all the same.
    CBitmap b = handle.GetBitmapAlt(key.c_str());
    EXPECT_FALSE(b.isEmpty()) << key;
    EXPECT_FALSE(b.isInvalid()) << key;
    if (width) {
        EXPECT_EQ(b.width, width) << key;
    }
    if (height) {
        EXPECT_EQ(b.height, height) << key;
    }
    return b;
}

// Code 0 means that the point was read; any other code is reported under the key while the caller
// goes on.
PgrPoint Point(PgrHandle& handle, const std::string& key) {
    PgrPoint p;
    EXPECT_EQ(handle.GetPointRc(p, key.c_str()), 0) << key;
    return p;
}

int Int(PgrHandle& handle, const std::string& key) {
    // Starting at 0 gives the caller a defined number even when the read fails.
    int value = 0;
    EXPECT_EQ(handle.GetIntRc(value, key.c_str()), 0) << key;
    return value;
}

// The mask weight (first byte) at x, y counted from the top.
int MaskAt(const CBitmap& b, int x, int y) {
    // Rows are stored bottom up with three bytes to a pixel: in a mask 9 rows high, y = 0 reads
    // stored row 8. The 64-bit factor keeps the row offset from overflowing an int. Nothing is
    // range-checked, so x and y must lie inside the bitmap.
    return b.pixels[int64_t{b.height - 1 - y} * b.stride + x * 3];
}

// Touching the far edge still counts as inside: a piece 10 wide at x = 90 fits a whole that is 100
// wide, at x = 91 it does not.
bool Inside(PgrPoint at, const CBitmap& piece, const CBitmap& whole) {
    return at.x >= 0 && at.y >= 0 && at.x + piece.width <= whole.width && at.y + piece.height <= whole.height;
}

TEST(BuiltinContainers, SeventeenContainersOpenInTheirForms) {
    size_t count = 0;
    const BuiltinContainer* table = BuiltinContainers(&count);
    ASSERT_EQ(count, 17u);
    std::set<std::string> names;
    int withHeader = 0;
    for (size_t i = 0; i < count; ++i) {
        const BuiltinContainer& c = table[i];
        // insert reports false for a name already in the set, so this catches duplicate names.
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        // The search must return the table's own entry, not merely one with equal contents.
        EXPECT_EQ(FindBuiltinContainer(c.name), &c);
        // The size worked out from the data must agree with the size the table states.
        EXPECT_EQ(BuiltinImageSize(c.data), c.size) << c.name;
        EXPECT_EQ(c.hasHeader, PgrIsValidHeader(c.data)) << c.name;
        withHeader += c.hasHeader;
        PgrHandle handle;
        ASSERT_EQ(handle.Open(c.data, c.size), kPgrOpen) << c.name;
        EXPECT_EQ(handle.HeaderPresent(), c.hasHeader) << c.name;
        EXPECT_GT(handle.ItemCount(), 0) << c.name;
        if (c.hasHeader) {
            // With a header the size may be left out, since the 32-bit value at offset 8 holds the
            // size of the whole image.
            PgrHandle bySize0(c.data);
            EXPECT_TRUE(bySize0.isOpen()) << c.name;
            EXPECT_EQ(PgrLoad32(c.data + 8), c.size) << c.name;
        } else {
            EXPECT_EQ(handle.Open(c.data, 0), kPgrTooSmall) << c.name;
        }
        // Every item is a picture that decodes, whichever key names it.
        for (int t = 0; t < handle.TextCount(); ++t) {
            std::string key, value;
            ASSERT_TRUE(handle.TextAt(t, key, value)) << c.name;
            if (!handle.HasItemData(key.c_str())) continue;
            EXPECT_FALSE(handle.GetBitmapAlt(key.c_str()).isEmpty()) << c.name << " " << key;
        }
    }
    // Eight of the seventeen have a header, which leaves nine that can be opened only with their
    // size.
    EXPECT_EQ(withHeader, 8);
    EXPECT_EQ(FindBuiltinContainer("NoSuchContainer"), nullptr);
    EXPECT_EQ(FindBuiltinContainer(nullptr), nullptr);
}

void ExpectColourStyles(PgrHandle& handle, const std::string& section, const char* mustHave) {
    std::set<std::string> styles;
    // Styles are numbered from 1 without gaps: the first number without a Name ends the list, so a
    // style behind a gap would not be seen. At most 49 are read.
    for (int n = 1; n < 50; ++n) {
        const std::string prefix = section + ":ColorStyles:" + std::to_string(n);
        const char* name = handle.FindText((prefix + ":Name").c_str());
        if (!name) break;
        styles.insert(name);
        RgbColor colour;
        for (const char* key :
             {"ButtonColor", "TextNormal", "TextHigh", "TextPressed", "TextDisabled", "OutlineColor"}) {
            // The return code is checked beside the colour because one variable serves all six
            // keys, and a valid colour alone would not prove that this key was read.
            EXPECT_EQ(handle.GetTripleRc(colour, prefix.c_str(), key), 0) << prefix << key;
            EXPECT_TRUE(colour.isValid()) << prefix << key;
        }
    }
    EXPECT_EQ(styles.count(mustHave), 1u) << section;
    // The default is given by name, so it must match the Name of one of the styles collected
    // above.
    const char* defaultStyle = handle.FindText(section.c_str(), "DefaultColorStyle");
    ASSERT_NE(defaultStyle, nullptr) << section;
    EXPECT_EQ(styles.count(defaultStyle), 1u) << section << " " << defaultStyle;
}

const char* const kLayers[] = {"Stroke",      "Glow",    "Gloss",  "Graphic",
                               "GraphicMask", "Outline", "Shadow", "Button"};

// Every layer of every state has the size of the Normal Button layer.
void ExpectLayers(PgrHandle& handle, const std::string& section, std::initializer_list<const char*> states,
                  const CBitmap& face) {
    for (const char* state : states) {
        const std::string prefix = section + ":" + state;
        PgrPoint offset;
        // A text offset and a stroke colour are required in each state, whichever layers the state
        // has.
        EXPECT_EQ(handle.GetPointRc(offset, (prefix + ":TextOffset").c_str()), 0) << prefix;
        RgbColor stroke;
        EXPECT_EQ(handle.GetTripleRc(stroke, (prefix + ":StrokeColor").c_str()), 0) << prefix;
        // The Button layer is the only one that every state must have; the loop below skips other
        // layers that are absent.
        EXPECT_TRUE(handle.HasItemData((prefix + ":Bitmaps:Button").c_str())) << prefix;
        for (const char* layer : kLayers) {
            const std::string key = prefix + ":Bitmaps:" + layer;
            if (!handle.HasItemData(key.c_str())) continue;
            Picture(handle, key, face.width, face.height);
        }
    }
}

TEST(BuiltinContainers, CompositeButtonsStretchCleanlyAndCarryTheirColourStyles) {
    for (const char* name : {"CorvDefaultButtonMed", "CorvDefaultButtonSmall"}) {
        PgrHandle handle;
        OpenBuiltin(handle, name);
        EXPECT_STREQ(handle.FindText("CompButton", "Name"), name);
        // A container holds the style of one kind of control, so the check box section must be
        // missing here.
        EXPECT_EQ(handle.FindText("CompCheckbox", "Name"), nullptr) << "one style per container";
        const CBitmap face = Picture(handle, "CompButton:Normal:Bitmaps:Button");
        const PgrPoint textAt = Point(handle, "CompButton:TextZone:TopLeft");
        const PgrPoint textSize = Point(handle, "CompButton:TextZone:Size");
        const PgrPoint middleAt = Point(handle, "CompButton:MiddleZone:TopLeft");
        const PgrPoint middleSize = Point(handle, "CompButton:MiddleZone:Size");
        EXPECT_LE(textAt.x + textSize.x, face.width) << name;
        EXPECT_LE(textAt.y + textSize.y, face.height) << name;
        // The left part ends one column before the middle zone. With a face 50 wide and a middle
        // zone at x = 10 that is 20 wide, left is 9 and right is 50 - 20 - 10 = 20, so the loop
        // below compares columns 9 to 29 with column 9: the zone and the column before it.
        const int left = middleAt.x - 1;
        const int right = face.width - middleSize.x - middleAt.x;
        EXPECT_GE(left, 1) << name;
        EXPECT_GE(right, 1) << name;
        EXPECT_GT(Int(handle, "CompButton:DefaultPad"), 0) << name;
        ASSERT_NE(handle.FindText("CompButton:DefaultFont"), nullptr) << name;
        // The Normal Button layer read above sets the size for all layers of all four states.
        ExpectLayers(handle, "CompButton", {"Normal", "High", "Pressed", "Disabled"}, face);

        // The stretch repeats the column at x = left width: every column of the straight middle
        // must equal it, or a wide button shows seams.
        for (const char* state : {"Normal", "High", "Pressed", "Disabled"}) {
            for (const char* layer : kLayers) {
                const std::string key = std::string("CompButton:") + state + ":Bitmaps:" + layer;
                if (!handle.HasItemData(key.c_str())) continue;
                // ExpectLayers has already checked that the layer can be read and has the right
                // size, so it is not checked again here.
                const CBitmap b = handle.GetBitmapAlt(key.c_str());
                for (int y = 0; y < b.height; ++y) {
                    for (int x = left; x < b.width - right; ++x) {
                        // Only the first byte of each pixel is compared. The fatal form stops at
                        // the first differing pixel, where a plain expectation could report
                        // thousands.
                        ASSERT_EQ(MaskAt(b, x, y), MaskAt(b, left, y))
                            << name << " " << key << " at " << x << "," << y;
                    }
                }
            }
        }
        ExpectColourStyles(handle, "CompButton", "gray");
    }
}

TEST(BuiltinContainers, TheCheckBoxHasSixStatesOfOneSize) {
    PgrHandle handle;
    OpenBuiltin(handle, "CorvDefaultCheckboxMed");
    EXPECT_STREQ(handle.FindText("CompCheckbox:Name"), "CorvDefaultCheckboxMed");
    EXPECT_EQ(handle.FindText("CompButton:Name"), nullptr);
    const CBitmap face = Picture(handle, "CompCheckbox:Normal:Bitmaps:Button");
    // The check box has two states more than the buttons, for the checked look under the mouse and
    // when disabled.
    ExpectLayers(handle, "CompCheckbox",
                 {"Normal", "High", "Pressed", "Disabled", "CheckedHigh", "DisabledChecked"}, face);
    // ExpectLayers lets the Graphic layer be absent, so the one in the Pressed state has to be
    // asked for separately.
    EXPECT_TRUE(handle.HasItemData("CompCheckbox:Pressed:Bitmaps:Graphic")) << "the check mark";
    ExpectColourStyles(handle, "CompCheckbox", "light");
}

TEST(BuiltinContainers, MessageIconsAreSmallBadgesWithMasks) {
    for (const char* name :
         {"IconInfoSmall", "IconStopSmall", "IconEnterDataSmall", "IconQuestionSmall", "IconWarningSmall"}) {
        PgrHandle handle;
        OpenBuiltin(handle, name);
        EXPECT_STREQ(handle.FindText("StaticBitmap", "Name"), name);
        const CBitmap graphic = Picture(handle, "StaticBitmap:Bitmaps:Graphic");
        EXPECT_LE(graphic.height, 15) << name << ": the dialogs' caption strip is 15 pixels high";
        // Mask and shadow mask must cover the graphic pixel for pixel, so both are held to its
        // size.
        const CBitmap mask = Picture(handle, "StaticBitmap:Bitmaps:Mask", graphic.width, graphic.height);
        Picture(handle, "StaticBitmap:Bitmaps:ShadowMask", graphic.width, graphic.height);
        const PgrPoint centre = Point(handle, "StaticBitmap:Center");
        // Full weight at the stated centre and none in the corner show that the mask cuts out a
        // shape and is not a filled rectangle. The centre is counted from the top, as MaskAt does.
        EXPECT_EQ(MaskAt(mask, centre.x, centre.y), 255) << name;
        EXPECT_EQ(MaskAt(mask, 0, 0), 0) << name;
    }
}

TEST(BuiltinContainers, TheSliderStyleHasItsValuesAndBitmaps) {
    PgrHandle handle;
    OpenBuiltin(handle, "SliderStyle");
    const CBitmap bar = Picture(handle, "Bitmaps:BarGraphic");
    // Bar and handle must each bring a mask plane of their own along with their pixels.
    EXPECT_NE(bar.mask, nullptr);
    EXPECT_NE(Picture(handle, "Bitmaps:HandleGraphic").mask, nullptr);
    const CBitmap shadow = Picture(handle, "Bitmaps:ShadowMask");
    Picture(handle, "Bitmaps:GlowMask", shadow.width, shadow.height);
    EXPECT_GT(Int(handle, "SliderStartX"), 0);
    EXPECT_GT(Int(handle, "SliderStartY"), 0);
    const int left = Int(handle, "LeftBarWidth"), right = Int(handle, "RightBarWidth");
    // Strictly less leaves at least one column between the two ends: with a bar 100 wide, ends of
    // 40 and 59 pass, ends of 40 and 60 do not.
    EXPECT_LT(left + right, bar.width);
    EXPECT_LT(Int(handle, "MiddleLine"), bar.height);
}

TEST(BuiltinContainers, ArrowMasksShareOneSize) {
    PgrHandle handle;
    OpenBuiltin(handle, "ArrowBox");
    // Only the first mask is held to fixed numbers; the other three are compared with it, so a
    // change of size is made in one place.
    const CBitmap up = Picture(handle, "Bitmaps:UpMask", 12, 9);
    for (const char* key : {"Bitmaps:DnMask", "Bitmaps:UpPressedMask", "Bitmaps:DnPressedMask"}) {
        Picture(handle, key, up.width, up.height);
    }
}

TEST(BuiltinContainers, TheColourWheelGeometryFitsItsMasks) {
    PgrHandle handle;
    OpenBuiltin(handle, "ColorWheel");
    const CBitmap wheel = Picture(handle, "Bitmaps:WheelMask");
    const CBitmap triangle = Picture(handle, "Bitmaps:TriangleMask", wheel.width, wheel.height);
    Picture(handle, "Bitmaps:ShadowMask", wheel.width, wheel.height);
    const PgrPoint centre = Point(handle, "Center");
    EXPECT_EQ(centre.x, wheel.width / 2);
    EXPECT_EQ(centre.y, wheel.height / 2);
    // Only an odd height has a middle row: 201 rows give centre row 100, with 100 rows on either
    // side.
    EXPECT_EQ(wheel.height % 2, 1) << "the centre lies on the middle row";
    const int radius = Int(handle, "Radius"), width = Int(handle, "CircleWidth");
    // The ring reaches half its width beyond the radius. With radius 90 and width 16 it ends at
    // 98, which fits a wheel whose half width is 100.
    EXPECT_LT(radius + width / 2, wheel.width / 2);
    EXPECT_EQ(MaskAt(wheel, centre.x + radius, centre.y), 255) << "the ring's middle line is inside the ring";
    // The ring is hollow, so its mask must be empty at the centre.
    EXPECT_EQ(MaskAt(wheel, centre.x, centre.y), 0);

    // The triangle: apex at the top centre, a horizontal bottom edge, inside the ring's hole.
    int top = -1, bottom = -1;
    for (int y = 0; y < triangle.height; ++y) {
        for (int x = 0; x < triangle.width; ++x) {
            // Rows are visited from the top, so top keeps the first row with any weight while
            // bottom moves on to the last one.
            if (!MaskAt(triangle, x, y)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // An empty mask leaves top and bottom at -1, and reading a row of that number would go outside
    // the pixels, so the test stops here.
    ASSERT_GE(top, 0);
    EXPECT_GT(MaskAt(triangle, centre.x, top), 0);
    // Ten pixels beside the apex the row is already empty, so the top is a point and not an edge.
    EXPECT_EQ(MaskAt(triangle, centre.x - 10, top), 0);
    int bottomLeft = -1, bottomRight = -1;
    for (int x = 0; x < triangle.width; ++x) {
        // Only full weight counts, which leaves soft edge pixels out. The first such column is
        // kept as the left end and the last one as the right end.
        if (MaskAt(triangle, x, bottom) == 255) bottomRight = x, bottomLeft = bottomLeft < 0 ? x : bottomLeft;
    }
    EXPECT_GT(bottomRight - bottomLeft, 80) << "the bottom edge is one full row";
    // The hole begins radius - width / 2 above the centre, and the apex must lie below that line.
    // With centre 100, radius 90 and width 16 the hole starts at y = 18, so an apex at 20 gives 20
    // - 100 + 90 - 8 = 2.
    EXPECT_GT(top - centre.y + radius - width / 2, 0);

    for (const char* ring : {"BigRing", "SmallRing"}) {
        const CBitmap plain = Picture(handle, std::string("Bitmaps:") + ring + ":RingMask");
        Picture(handle, std::string("Bitmaps:") + ring + ":GlowMask", plain.width, plain.height);
        Picture(handle, std::string("Bitmaps:") + ring + ":ShadowMask", plain.width, plain.height);
        // The centre's key starts with the ring's name, while the masks are found under Bitmaps.
        const PgrPoint hot = Point(handle, std::string(ring) + ":Center");
        EXPECT_EQ(hot.x, plain.width / 2) << ring;
        EXPECT_EQ(hot.y, plain.height / 2) << ring;
    }
}

TEST(BuiltinContainers, TheProcessWindowLayoutFitsItsBackdrop) {
    PgrHandle handle;
    OpenBuiltin(handle, "ProcessWindow");
    const CBitmap backdrop = Picture(handle, "Bitmaps:Backdrop");
    for (const char* button : {"Terminate", "ShowDebugTop", "ShowDebugBottom", "ShowLinesTop",
                               "ShowLinesBottom", "HelpTop", "HelpBottom"}) {
        const std::string prefix = std::string("Buttons:") + button;
        const CBitmap normal = Picture(handle, prefix + ":Normal");
        Picture(handle, prefix + ":Pressed", normal.width, normal.height);
        // Locations are the top left corners on the backdrop, and the whole button has to fit, not
        // just its corner.
        EXPECT_TRUE(Inside(Point(handle, prefix + ":Location"), normal, backdrop)) << button;
        // The fallback is false, so a missing Show key fails in the same way as one that is
        // switched off.
        EXPECT_TRUE(handle.GetFlag(false, (prefix + ":Show").c_str())) << button;
    }
    const CBitmap frame = Picture(handle, "Bitmaps:DebugWindow:Bitmap");
    EXPECT_TRUE(Inside(Point(handle, "Bitmaps:DebugWindow:WinLoc"), frame, backdrop));
    const PgrPoint regionAt = Point(handle, "Bitmaps:DebugWindow:RegionLoc");
    const PgrPoint regionSize = Point(handle, "Bitmaps:DebugWindow:RegionSize");
    // The region is placed relative to the debug frame, not to the backdrop, so it is measured
    // against the frame.
    EXPECT_LE(regionAt.x + regionSize.x, frame.width);
    EXPECT_LE(regionAt.y + regionSize.y, frame.height);
    EXPECT_GT(regionSize.x, 12) << "wider than the scroll bar";
    const PgrPoint close = Point(handle, "CloseButtonSize");
    EXPECT_TRUE(close.x > 0 && close.x <= backdrop.width && close.y > 0);
    const int title = Int(handle, "TitleBarHeight"), normalHeight = Int(handle, "WinSizeNormal");
    EXPECT_GT(title, 0);
    // Title bar, normal window height and backdrop height must come in this order, or the window
    // would show rows that the backdrop does not have.
    EXPECT_LT(title, normalHeight);
    EXPECT_LE(normalHeight, backdrop.height);
    EXPECT_GE(close.y, 1);
    // The close button must not reach below the title bar.
    EXPECT_LE(close.y, title);
    EXPECT_GE(Int(handle, "LinePostSpace"), 0);
    for (const char* colour :
         {"Colors:DebugText", "Colors:DebugBg", "Colors:LineNumBg", "Colors:LineNumFg"}) {
        bool ok = false;
        EXPECT_TRUE(handle.GetColor(colour, &ok).isValid()) << colour;
        // ok tells whether the colour was read in full, which isValid on the returned value does
        // not say.
        EXPECT_TRUE(ok) << colour;
    }
    Picture(handle, "Bitmaps:Help");

    PgrHandle overlay;
    OpenBuiltin(overlay, "ProcessOverlay");
    const CBitmap mark = Picture(overlay, "Bitmap");
    EXPECT_NE(mark.mask, nullptr);
    // The overlay's mark may be no higher than the title bar, although the two come from different
    // containers.
    EXPECT_LE(mark.height, title);
}

TEST(BuiltinContainers, TheHoverWindowBitmapsHaveTheSizesItReads) {
    PgrHandle handle;
    OpenBuiltin(handle, "HoverWindow");
    Picture(handle, "Bitmaps:ShadowLeft", 16, 31);
    // The three shadow parts share one height, and the middle is a single column. The three window
    // parts below follow the same pattern at 27 rows.
    Picture(handle, "Bitmaps:ShadowMiddle", 1, 31);
    Picture(handle, "Bitmaps:ShadowRight", 16, 31);
    const CBitmap left = Picture(handle, "Bitmaps:Left", 13, 27);
    Picture(handle, "Bitmaps:Middle", 1, 27);
    // Equal width does not ensure equal stride: a different pixel depth on one side would show up
    // here.
    EXPECT_EQ(Picture(handle, "Bitmaps:Right", 13, 27).stride, left.stride);
    Picture(handle, "Bitmaps:Wallpaper2", 1199, 27);
}

TEST(BuiltinContainers, HelpPicturesAreThere) {
    // The keys differ in case between the containers, which makes no difference to the look-up.
    for (const auto& [name, key] : {std::pair{"ImageView", "image"}, std::pair{"BeforeAfter", "image"},
                                    std::pair{"LibraryInfo", "Image"}}) {
        const BuiltinContainer* c = FindBuiltinContainer(name);
        ASSERT_NE(c, nullptr);
        bool valid = false;
        CBitmap picture;
        // Only the data pointer is passed and no size, so these three containers must have a
        // header that states it.
        LoadContainerBitmap(picture, key, c->data, &valid);
        EXPECT_TRUE(valid) << name;
        EXPECT_FALSE(picture.isInvalid()) << name;
    }
    PgrHandle handle;
    OpenBuiltin(handle, "BeforeAfter");
    EXPECT_LE(Picture(handle, "image").height, 20) << "above the panes, which start at y 20";
    // Opening again on the same handle replaces the container it held, so the next picture comes
    // from ImageView.
    OpenBuiltin(handle, "ImageView");
    EXPECT_GE(Picture(handle, "image").width, 640) << "as wide as the instruction lines under it";
}

}  // namespace
