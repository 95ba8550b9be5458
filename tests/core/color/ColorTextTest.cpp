/*
 * Exercises the reading of colours from text: one colour parsed into a packed integer, one or two
 * read into an RgbColor2, and lookups by name. A packed colour holds red in its lowest byte, then
 * green and blue, with the opacity in bits 24 to 31 when the caller asks for it. The service hooks
 * and the engine's colour table are shared between tests, so a test that sets a hook puts it back
 * to null, while a colour added to the table stays there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/CoreServices.h"
#include "core/EngineColors.h"
#include "core/NamedColors.h"
#include "core/RgbColor.h"

using namespace Corv;

namespace {

constexpr int kNoColour = -2;  // expected "found" false
// Lies outside 0..255, so a row can still expect any real opacity, 0 included.
constexpr int kNotSupplied = -1;

// One input with its expected result. When r is kNoColour the loop stops before reading the other
// numbers, so their zeros mean nothing.
struct ParseCase {
    const char* text;
    int r, g, b;  // r == kNoColour: not a colour
    int opacity;  // kNotSupplied: no opacity given (packed opacity 255)
};

}  // namespace

// Suffixes count only where the form allows them: "{255,0,0}(128)" has opacity 128, but the same
// suffix after an unbraced triple is ignored. A blank between "(50)" and "*2" likewise ends the
// reading, so that factor is lost. The sign of an opacity is dropped, -50 giving 50, and 999 is
// limited to 255.
TEST(ColorText, ParserReadsEveryForm) {
    // A channel without a factor keeps only its low byte, so 300 becomes 300 - 256 = 44; with a
    // factor, even 1, it is limited to 255 instead. Products are truncated: 20 * 1.2345 = 24.69
    // gives 24. The same word can differ by prefix: bare "Green" is the engine's 0,255,0, while
    // "ZalColor:Green" is the table's 0,128,0.
    const ParseCase cases[] = {
        // Triples, with and without braces and blanks.
        {"255,0,0", 255, 0, 0, kNotSupplied},
        {"255 , 0 ,0", 255, 0, 0, kNotSupplied},
        {"  \t{ 1, 2 ,3 }", 1, 2, 3, kNotSupplied},
        {"255,0", kNoColour, 0, 0, 0},
        {"255,,0,0", kNoColour, 0, 0, 0},
        {"300,0,0", 44, 0, 0, kNotSupplied},
        {"255,0,0(128)", 255, 0, 0, kNotSupplied},
        {"{255,0,0}(128)", 255, 0, 0, 128},
        {"{255,0,0", 255, 0, 0, kNotSupplied},
        // Factor and opacity after a braced triple, in either order.
        {"{200,100,50}*0.5", 100, 50, 25, kNotSupplied},
        {"{200,100,50}*2", 255, 200, 100, kNotSupplied},
        {"{10,20,30}*1.2345", 12, 24, 37, kNotSupplied},
        {"{100,100,100}*.5", 50, 50, 50, kNotSupplied},
        {"{100,100,100}*-0.5", 50, 50, 50, kNotSupplied},
        {"{1,2,3}*2(50)", 2, 4, 6, 50},
        {"{1,2,3}(50)*2", 2, 4, 6, 50},
        {"{1,2,3}(50)\t*2", 1, 2, 3, 50},
        {"{300,0,0}*1", 255, 0, 0, kNotSupplied},
        {"{0,10,20}*99999999999999999999999999999999999999999", 0, 255, 255,
         kNotSupplied},  // infinite factor
        {"{9,9,9}*x", 9, 9, 9, kNotSupplied},
        // Engine names, bare, with suffixes.
        {"Red(-50)", 255, 0, 0, 50},
        {"Red(999)", 255, 0, 0, 255},
        {"Red()", 255, 0, 0, kNotSupplied},
        {"Red * 0.5", 127, 0, 0, kNotSupplied},
        {"red*0.5 (10", 127, 0, 0, 10},
        {"Green", 0, 255, 0, kNotSupplied},
        {"Bl", 0, 0, 0, kNotSupplied},
        {"Blu", kNoColour, 0, 0, 0},
        {"LG", 128, 255, 128, kNotSupplied},
        {"lb", 128, 128, 255, kNotSupplied},
        {"LightBlue", 40, 100, 255, kNotSupplied},
        {"DefaultBgColor", 20, 40, 121, kNotSupplied},
        {"MidBlue", 0, 0, 128, kNotSupplied},
        {"Orange", 255, 115, 0, kNotSupplied},
        // Table names: case and blanks ignored, prefixes, suffixes after the cut.
        {"aliceblue", 240, 248, 255, kNotSupplied},
        {"ALICEBLUE", 240, 248, 255, kNotSupplied},
        {"Alice Blue", 240, 248, 255, kNotSupplied},
        {"ZalColor:Green", 0, 128, 0, kNotSupplied},
        {"zalcolor::green", 0, 128, 0, kNotSupplied},
        {"ZalColor.Purple(20)*0.5", 64, 0, 64, 20},
        {"CorvColor::DefaultBgColor", 20, 40, 121, kNotSupplied},
        {"CorvColor:MidBlue", 0, 0, 255, kNotSupplied},
        {"Tomato*2", 255, 198, 142, kNotSupplied},
        {"Navy,Red", 0, 0, 128, kNotSupplied},
        {"ZalColor:", kNoColour, 0, 0, 0},
        {"CorvColor", kNoColour, 0, 0, 0},
        {"nonsense", kNoColour, 0, 0, 0},
        {"", kNoColour, 0, 0, 0},
        {"   ", kNoColour, 0, 0, 0},
        {"{", kNoColour, 0, 0, 0},
        {nullptr, kNoColour, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        // A std::string must not be built from a null pointer, and one row passes null on purpose.
        const std::string label = c.text ? c.text : "(null)";
        // Starts as true so that a refused text must actively clear it; both flags are made afresh
        // for each row, so no result leaks into the next.
        bool found = true;
        bool opacityGiven = false;
        const uint32_t packed = NamedColors::ParseColor(c.text, &opacityGiven, &found);
        if (c.r == kNoColour) {
            // The packed value alone can't tell failure from black, since black without an opacity
            // is 0 as well; found settles it.
            EXPECT_FALSE(found) << label;
            EXPECT_EQ(packed, 0u) << label;
            continue;
        }
        ASSERT_TRUE(found) << label;
        EXPECT_EQ(RgbColor::FromColorRef(packed), (RgbColor{c.r, c.g, c.b})) << label;
        EXPECT_EQ(opacityGiven, c.opacity != kNotSupplied) << label;
        // "Red" therefore packs to 0xFF0000FF and "Red(-50)" to 0x320000FF.
        EXPECT_EQ(packed >> 24, c.opacity == kNotSupplied ? 255u : static_cast<uint32_t>(c.opacity)) << label;
        // Without an opacity pointer bits 24..31 stay clear.
        EXPECT_EQ(NamedColors::ParseColor(c.text, nullptr, nullptr), packed & 0xFFFFFF) << label;
    }
}

TEST(ColorText, NoColourLeavesTheOpacityFlagAndTheIntUntouched) {
    // Preset to true, because a flag that began as false would look the same whether it was left
    // alone or cleared.
    bool opacityGiven = true;
    bool found = true;
    EXPECT_EQ(NamedColors::ParseColor("Blu", &opacityGiven, &found), 0u);
    EXPECT_TRUE(opacityGiven);
    EXPECT_FALSE(found);

    int packed = 12345;
    EXPECT_FALSE(NamedColors::GetColorInt("NoSuchColour", &packed));
    EXPECT_EQ(packed, 12345);
    EXPECT_FALSE(NamedColors::GetColorInt(nullptr, &packed));
    EXPECT_TRUE(NamedColors::GetColorInt("Red", &packed));
    EXPECT_EQ(packed, 0xFF);
    // The opacity 9 is read past but not returned: the result has blue in bits 16 to 23 and
    // nothing above.
    EXPECT_EQ(NamedColors::GetRgb("{0,0,255}(9)", &found), 0xFF0000u);
}

// The comma that parts two colours is not one inside a triple, so "255,0,0" stays a single colour.
// Each half keeps its own opacity, and a second half that can't be read is dropped without harming
// the first.
TEST(ColorText, FromTextReadsOneOrTwoColours) {
    // The factories fill in the first colour only, so a row with two builds its expected value in
    // a lambda called on the spot. For the scaled background 20,40,121 the blue channel shows the
    // truncation: 121 * 1.1 = 133.1 gives 133, and 121 * 0.7 = 84.7 gives 84.
    struct Case {
        const char* text;
        RgbColor2 expected;
    } cases[] = {
        {"Red,{0,0,255}",
         [] {
             RgbColor2 c = RgbColor2::Init(255, 0, 0);
             c.colour2 = {0, 0, 255};
             return c;
         }()},
        {"{255,0,0}(100),Blue",
         [] {
             RgbColor2 c = RgbColor2::FromRgba(255, 0, 0, 100);
             c.colour2 = {0, 0, 255};
             return c;
         }()},
        {"255,0,0", RgbColor2::Init(255, 0, 0)},
        {"  Red(7), Blue(8)",
         [] {
             RgbColor2 c = RgbColor2::FromRgba(255, 0, 0, 7);
             c.colour2 = {0, 0, 255};
             c.hasOpacity2 = true;
             c.opacity2 = 8;
             return c;
         }()},
        {"DefaultBgColor*1.1,DefaultBgColor*.7",
         [] {
             RgbColor2 c = RgbColor2::Init(22, 44, 133);
             c.colour2 = {14, 28, 84};
             return c;
         }()},
        {"Red,nothing", RgbColor2::Init(255, 0, 0)},
        {"nothing", RgbColor2{}},
        {"", RgbColor2{}},
        {nullptr, RgbColor2{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbColor2::FromText(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

TEST(ColorText, FromTextGivesNoColourWhileTheToolkitDoesNotExist) {
    CoreServices& services = GetCoreServices();
    services.toolkitExists = [] { return false; };
    const RgbColor2 none = RgbColor2::FromText("Red,Blue");
    // The hook goes back to null before the check, so that later tests don't find the toolkit
    // missing.
    services.toolkitExists = nullptr;
    EXPECT_EQ(none, RgbColor2{});
}

TEST(ColorText, FromNameStartsTheToolkitAndFallsBackToBlack) {
    // Static, so the lambda below can count without capturing anything.
    static int created = 0;
    CoreServices& services = GetCoreServices();
    services.createToolkit = [] { ++created; };
    EXPECT_EQ(RgbColor::FromName("ZalColor:Coral"), (RgbColor{255, 127, 80}));
    EXPECT_EQ(RgbColor::FromName("unknown"), (RgbColor{0, 0, 0}));
    EXPECT_EQ(RgbColor::FromName(nullptr), (RgbColor{0, 0, 0}));
    services.createToolkit = nullptr;
    // One call for each lookup: the hook runs even when the name is unknown or null.
    EXPECT_EQ(created, 3);
}

TEST(EngineColors, RepeatedNamesKeepTheirFirstColour) {
    // The result is 1 only when the name is already there with the same colour. A clash, an empty
    // or null name and a newly added name all give 0, so 0 does not mean that nothing was added.
    EXPECT_EQ(CEngineColors::Add("defaultbgcolor", 0x123456), 0);
    EXPECT_EQ(CEngineColors::Add("DEFAULTBGCOLOR", 0x792814), 1);
    EXPECT_EQ(CEngineColors::Add("", 5), 0);
    EXPECT_EQ(CEngineColors::Add(nullptr, 5), 0);
    uint32_t colour = 0;
    ASSERT_TRUE(CEngineColors::Find("DefaultBgColor", &colour));
    // 0x792814 is blue 0x79 = 121, green 0x28 = 40, red 0x14 = 20: the clashing 0x123456 left no
    // trace.
    EXPECT_EQ(colour, 0x792814u);
    ASSERT_TRUE(CEngineColors::Find("lg", &colour));
    EXPECT_EQ(colour, 0x80FF80u);  // the second "LG" (200,200,200) was not taken

    // A new name is appended and found by the parser, behind every earlier entry.
    EXPECT_EQ(CEngineColors::Add("TestPlum", 0x102030), 0);
    bool found = false;
    EXPECT_EQ(NamedColors::GetRgb("testplum", &found), 0x102030u);
    EXPECT_TRUE(found);
}

TEST(RgbColor, ValidityNoneAndPacking) {
    RgbColor none;
    EXPECT_TRUE(none.isInvalid());
    // All bits set can't be mistaken for a real colour, whose top byte is clear: white is
    // 0x00FFFFFF.
    EXPECT_EQ(none.ToColorRef(), 0xFFFFFFFFu);
    EXPECT_TRUE((RgbColor{0, 255, 7}).isValid());
    EXPECT_TRUE((RgbColor{256, 0, 0}).isInvalid());
    EXPECT_TRUE((RgbColor{0, -1, 0}).isInvalid());
    // 1 | 2 << 8 | 3 << 16, so the bytes read blue, green, red in hexadecimal.
    EXPECT_EQ((RgbColor{1, 2, 3}).ToColorRef(), 0x030201u);
    RgbColor c{1, 2, 3};
    c.SetNone();
    EXPECT_EQ(c, RgbColor{});
    const RgbaColor rgba = RgbColor{4, 5, 6}.ToRgba();
    // A plain colour becomes fully opaque here, and the opacity then counts as given; FromRgb
    // below leaves it marked as not given.
    EXPECT_EQ(rgba.opacity, 255);
    EXPECT_EQ(RgbColor2::FromRgba(rgba), RgbColor2::FromRgba(4, 5, 6, 255));
    const RgbColor2 fromNone = RgbColor2::FromRgb(RgbColor{});
    EXPECT_TRUE(fromNone.colour1.isInvalid());
    EXPECT_FALSE(fromNone.hasOpacity1);
}
