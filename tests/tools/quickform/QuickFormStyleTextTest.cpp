// Reading quick-form style texts without windows: lines, symbols, quoting, and every key of a
// section with its defaults and its rules for unlisted names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/OptionReader.h"
#include "tools/quickform/QuickFormStyleText.h"

using namespace Corv;
namespace Style = Corv::QuickFormStyleText;

namespace {

// All six numbers differ, so swapped colours or channels would be noticed.
const Style::DefaultColors kDefaults{{200, 201, 202}, {10, 11, 12}};

// Returns the section whether or not it is kept. The reader's own answer, false for an ignored
// section, goes to kept when the caller asks for it.
QuickFormSection Read(const char* line, bool* kept = nullptr) {
    QuickFormSection section;
    const bool read = Style::ReadSection(line, kDefaults, section);
    if (kept != nullptr) *kept = read;
    return section;
}

// A text that holds no string at all counts as empty, so the checks need not tell the two apart.
std::string Text(const CTextString& text) {
    return text.GetText() != nullptr ? text.GetText() : "";
}

}  // namespace

TEST(QuickFormStyleText, LinesKeepTheirBreaksAndALastLineWithoutOne) {
    const struct {
        const char* text;
        // A closing line break ends its line and does not start an empty one: "a\n" is one line
        // and "\n\nx\n" is three.
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}}, {"a", {"a"}}, {"a\n", {"a\n"}}, {"a\nb", {"a\n", "b"}}, {"\n\nx\n", {"\n", "\n", "x\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Style::SplitLines(c.text), c.lines);
    }
    EXPECT_TRUE(Style::SplitLines(nullptr).empty());
}

TEST(QuickFormStyleText, SymbolsAreReplacedOnceAndNeverInsideQuotedValues) {
    // The names are chosen to get in each other's way: Desk begins DesktopWidth, $Title inserts
    // the name of another symbol, and $A inserts $B. A second pass over the result would turn $A
    // into b instead of $B.
    const Style::SymbolMap symbols = {{"DesktopWidth", "1920"},
                                      {"Desk", "short"},
                                      {"$Title", "\"DesktopWidth\""},
                                      {"$A", "$B"},
                                      {"$B", "b"}};
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"Size = DesktopWidth,5 ;", "Size = 1920,5 ;"},      // the longest name wins over "Desk"
        {"x=DesktopWidthDesktopWidth", "x=19201920"},        // plain text, no word boundaries
        {"Title = $Title ;", "Title = \"DesktopWidth\" ;"},  // inserted text is not searched again
        {"a = $A", "a = $B"},
        {"Title = \"DesktopWidth\" ; b = DesktopWidth", "Title = \"DesktopWidth\" ; b = 1920"},
        {"c = 'Desk' ; d = \"x\"\"Desk\" ; e = Desk", "c = 'Desk' ; d = \"x\"\"Desk\" ; e = short"},
        {"f = \"unclosed Desk", "f = \"unclosed Desk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A doubled quote does not end a quoted value, so in "x""Desk" the name stays as it is. An
        // unclosed quote protects everything up to the end of the line.
        EXPECT_EQ(Style::ReplaceSymbols(c.line, symbols), c.expected);
    }
}

TEST(QuickFormStyleText, AQuotedCallerTextReadsBackAndAddsNoKeys) {
    // A title or label that tries to end its quotes and add keys, and one that names a symbol.
    const char* texts[] = {"x\" ; IgnoreSection = True ; WinType = \"Dev", "\"\"", "DesktopWidth $LabelText",
                           "plain"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string line = "LabelText = " + Style::Quote(text) + " ; WinType = Label ;\n";
        bool kept = false;
        const QuickFormSection section = Read(line.c_str(), &kept);
        EXPECT_TRUE(kept);
        EXPECT_EQ(section.type, QuickFormWinType::Label);
        EXPECT_EQ(Text(section.labelText), text);
    }
    // Quoting doubles each inner quote, and reading the value back undoes that.
    EXPECT_EQ(Style::Quote("a\"b"), "\"a\"\"b\"");
    // Colours are written blue first: 240, 131 and 24 are f0, 83 and 18 in hex.
    EXPECT_EQ(Style::ColorValue(RgbColor{24, 131, 240}), "\\xf08318");
}

TEST(QuickFormStyleText, IgnoreSectionSkipsOnlyWhenItIsOn) {
    const struct {
        const char* line;
        bool kept;
    } cases[] = {
        {"WinType = Child ; IgnoreSection = False ;", true},
        {"WinType = Child ; IgnoreSection = True ;", false},
        {"WinType = Child ; IgnoreSection = 1abc ;", false},
        {"WinType = Child ; IgnoreSection ; Size = 5,5", false},
        {"IgnoreSection", false},
        {"WinType = Child ; comment = 'IgnoreSection' ;", true},
        {"", true},
    };
    // A key without a value counts as on, and so does 1abc. The name inside a quoted comment is no
    // key, and an empty line is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool kept = false;
        Read(c.line, &kept);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(QuickFormStyleText, ASectionWithoutKeysTakesTheDefaults) {
    const QuickFormSection s = Read("\n");
    EXPECT_EQ(s.type, QuickFormWinType::None);
    EXPECT_EQ(s.width, 100);
    EXPECT_EQ(s.height, 100);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(Text(s.labelText), "");
    EXPECT_EQ(Text(s.labelFont), "40");
    EXPECT_EQ(s.labelJust, QuickFormLabelJust::Center);
    EXPECT_EQ(s.labelColor, kDefaults.foreground);
    EXPECT_EQ(s.bgColor1, kDefaults.background);
    EXPECT_EQ(s.bgColor2, kDefaults.background);
    // The background already holds the default colour, so this flag is the only way to tell a
    // default from a colour that the style gave.
    EXPECT_FALSE(s.hasGivenBgColor);
    for (const QuickFormEdge* edge : {&s.left, &s.right, &s.top, &s.bottom}) {
        EXPECT_EQ(edge->type, QuickFormEdgeType::Static);
        EXPECT_EQ(edge->pad, 10);
    }
    EXPECT_EQ(s.divider, QuickFormLabelDivider::None);
    EXPECT_EQ(s.dividerColor, (RgbColor{255, 255, 255}));
    EXPECT_EQ(s.devPadX, -1);
    EXPECT_EQ(s.devPadY, -1);
    // Unset means that no border was named. It is not the same as Default, which a style can ask
    // for.
    EXPECT_EQ(s.border, QuickFormBorderType::Unset);
    EXPECT_FALSE(s.transparent);
    EXPECT_FALSE(s.defaultColor);
}

TEST(QuickFormStyleText, EnumeratedNamesMatchExactlyAndUnlistedNamesTakeTheirDefault) {
    const struct {
        const char* line;
        QuickFormWinType type;
        QuickFormLabelJust just;
        QuickFormBorderType border;
        QuickFormLabelDivider divider;
        QuickFormEdgeType leftEdge;
    } cases[] = {
        {"WinType = Dev ; LabelJust = Right ; BorderType = Inset ; LabelDivider = Top ; LeftEdgeType = Scale "
         ";",
         QuickFormWinType::Dev, QuickFormLabelJust::Right, QuickFormBorderType::Inset,
         QuickFormLabelDivider::Top, QuickFormEdgeType::Scale},
        {"WinType = child ; LabelJust = center ; BorderType = None ; LabelDivider = bottom ; LeftEdgeType = "
         "docked ;",
         QuickFormWinType::None, QuickFormLabelJust::Left, QuickFormBorderType::Default,
         QuickFormLabelDivider::None, QuickFormEdgeType::Static},
        {"WinType = Label ; BorderType = Default ; LabelDivider = Bottom ; LeftEdgeType = Docked ;",
         QuickFormWinType::Label, QuickFormLabelJust::Center, QuickFormBorderType::Default,
         QuickFormLabelDivider::Bottom, QuickFormEdgeType::Docked},
        {"WinType = \"Main\" ; BorderType = Sunken ;", QuickFormWinType::Main, QuickFormLabelJust::Center,
         QuickFormBorderType::Unset, QuickFormLabelDivider::None, QuickFormEdgeType::Static},
    };
    // Names are case sensitive, and an unlisted name need not give the same result as a missing
    // key: LabelJust = center gives Left, while no LabelJust gives Center. For borders, None gives
    // Default but the unlisted Sunken gives Unset. Quotes around a name make no difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QuickFormSection s = Read(c.line);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.labelJust, c.just);
        EXPECT_EQ(s.border, c.border);
        EXPECT_EQ(s.divider, c.divider);
        EXPECT_EQ(s.left.type, c.leftEdge);
    }
}

TEST(QuickFormStyleText, NoneModeMakesNoneAbsent) {
    // This switch is global, so it is put back straight after the read and before any check, to
    // keep it from changing other tests.
    NoneMeansAbsent = true;
    const QuickFormSection s = Read("BorderType = None ; LabelDivider = none ; LabelJust = NONE ;");
    NoneMeansAbsent = false;
    // In normal mode the same BorderType = None gives Default. Here the key counts as missing,
    // whatever the case of the word.
    EXPECT_EQ(s.border, QuickFormBorderType::Unset);
    EXPECT_EQ(s.divider, QuickFormLabelDivider::None);
    // Center is the result for a missing key. Taken as an unlisted name, NONE would have given
    // Left.
    EXPECT_EQ(s.labelJust, QuickFormLabelJust::Center);
}

TEST(QuickFormStyleText, PadsTakeTheFirstAlternativePresent) {
    // The more exact key wins wherever it stands: PadTop before Pad for the top, PadX before Pad
    // for left and right. The bottom has neither PadBottom nor PadY, so it takes 7 from Pad.
    const QuickFormSection s = Read("PadX = 5 ; Pad = 7 ; PadTop = 3 ; DevPad = 4 ; DevPadY = 9 ;");
    EXPECT_EQ(s.left.pad, 5);
    EXPECT_EQ(s.right.pad, 5);
    EXPECT_EQ(s.top.pad, 3);
    EXPECT_EQ(s.bottom.pad, 7);
    EXPECT_EQ(s.devPadX, 4);
    EXPECT_EQ(s.devPadY, 9);
}

TEST(QuickFormStyleText, PairsAndTheDefaultsSizeKey) {
    QuickFormSection s = Read("Location = -30 , 5 ; Defaults.Size = 800,42 ;");
    EXPECT_EQ(s.x, -30);
    EXPECT_EQ(s.y, 5);
    EXPECT_EQ(s.width, 800);  // "Size" also finds "Defaults.Size"
    EXPECT_EQ(s.height, 42);
    // Half a pair is dropped as a whole: Location = 7 leaves x at 0, and 12,x leaves the width at
    // 100. The 1 of Defaults.MinSize is not taken in its place.
    s = Read("Location = 7 ; Size = 12,x ; Defaults.MinSize = 1,2 ;");
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.width, 100);
}

TEST(QuickFormStyleText, BackgroundWordsAndColours) {
    QuickFormSection s = Read("bgColor = Transparent ; BgColor2 = \\x00ff00 ;");
    EXPECT_TRUE(s.transparent);
    // Transparent is a word and not a colour, so the first background keeps its default while the
    // second is still read from its own key.
    EXPECT_FALSE(s.hasGivenBgColor);
    EXPECT_EQ(s.bgColor1, kDefaults.background);
    EXPECT_EQ(s.bgColor2, (RgbColor{0, 255, 0}));

    s = Read("bgColor1 = DefaultColor ;");
    EXPECT_TRUE(s.defaultColor);

    s = Read("bgColor1 = \\x0000ff ; LabelColor = \\xff0000 ; LabelDivColor = \\x010203 ;");
    EXPECT_TRUE(s.hasGivenBgColor);
    EXPECT_EQ(s.givenBgColor, (RgbColor{255, 0, 0}));
    // No second background is given, so it follows the first.
    EXPECT_EQ(s.bgColor2, (RgbColor{255, 0, 0}));
    EXPECT_EQ(s.labelColor, (RgbColor{0, 0, 255}));
    // Three different bytes show the order plainly: 01 is blue, 02 green and 03 red.
    EXPECT_EQ(s.dividerColor, (RgbColor{3, 2, 1}));
}

TEST(QuickFormStyleText, TheMainLine) {
    Style::MainSection main = Style::ReadMainSection(
        "Defaults.Size = 640,480 ; Defaults.MinSize = 5,5 ; Title = \"A \"\"form\"\"\" ; bgColor1 = "
        "\\x000080 ;",
        kDefaults);
    // Defaults.MinSize also ends in Size but must not disturb the 640 x 480.
    EXPECT_EQ(main.width, 640);
    EXPECT_EQ(main.height, 480);
    EXPECT_EQ(Text(main.title), "A \"form\"");
    EXPECT_EQ(main.bgColor1, (RgbColor{128, 0, 0}));
    EXPECT_EQ(main.bgColor2, (RgbColor{128, 0, 0}));
    main = Style::ReadMainSection("", kDefaults);
    // The main window has defaults of its own, 1200 x 800, where a section has 100 x 100.
    EXPECT_EQ(main.width, 1200);
    EXPECT_EQ(main.height, 800);
    EXPECT_EQ(main.bgColor1, kDefaults.background);
}

TEST(QuickFormStyleText, FlagsOfAnOptionsText) {
    const struct {
        const char* text;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"Hidden", false, true},        {"Hidden=False", true, false},   {"Hidden = t", false, true},
        {"Title=Hidden", false, false}, {"x ; Hidden ; y", false, true}, {"", true, true},
        {"NotHidden", false, false},    {"Hidden=\"1\"", false, true},
    };
    // The default counts only when the key is missing, so Hidden=False beats a default of true.
    // The whole key must match, which rules out NotHidden, and Hidden as the value of Title does
    // not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Style::ReadFlag(c.text, "Hidden", c.defaultValue), c.expected);
    }
}
