/*
 * Tests the lookups that turn option words into numeric codes and layouts. The Read functions
 * report success and write through references or a callback, the Qf functions return a value or
 * fallback directly. Matching rules differ between them, so most cases pin down letter case,
 * separators, unknown words and null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "options/NameTables.h"

using namespace Corv;

TEST(NameTables, RowCountsAndFirstRowWins) {
    // Sizes count rows, repeated keys included.
    EXPECT_EQ(UpdateModeNames().size(), 8u);
    EXPECT_EQ(LineCapNames().size(), 18u);
    EXPECT_EQ(LineJoinNames().size(), 8u);
    EXPECT_EQ(PlacementNames().size(), 34u);  // "bottom" is listed twice
    EXPECT_EQ(JustificationNames().size(), 28u);
    EXPECT_EQ(QfLabelLayouts().size(), 12u);  // 0 is listed twice
    // Both names return the same table object, not two equal ones.
    EXPECT_EQ(&OrientationNames(), &LabelOrientationNames());
}

TEST(NameTables, UpdateMode) {
    int32_t mode = 9;
    EXPECT_TRUE(ReadUpdateMode(" Timer ", mode));
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(ReadUpdateMode("IMMEDIATE", mode));
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(ReadUpdateMode("immediately", mode));
    // A failed read leaves the caller's earlier value in place.
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(ReadUpdateMode(nullptr, mode));
}

TEST(NameTables, LineCapsAndJoins) {
    struct Case {
        const char* text;
        bool ok;
        int32_t start, end;
    };
    // A single name sets both ends. Each end is resolved separately: "bogus,arrow" fails, yet end
    // becomes 2 while start keeps -1.
    const Case caps[] = {
        {"round,arrow", true, 3, 2},  {"anchor_round", true, 7, 7},  {"Arrow", true, 2, 2},
        {"flat , arrow", true, 1, 2}, {"bogus,arrow", false, -1, 2}, {"", false, -1, -1},
    };
    for (const Case& c : caps) {
        int32_t start = -1, end = -1;
        EXPECT_EQ(ReadLineCaps(c.text, start, end), c.ok) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
    int32_t start = -1, end = -1;
    EXPECT_FALSE(ReadLabelLineCaps("anchor_round", start, end));  // labels keep underscores
    EXPECT_TRUE(ReadLabelLineCaps("Anchor Round", start, end));
    EXPECT_EQ(end, 7);

    int32_t join = -1;
    for (const char* name : {"beveled", "bevelled", "Bevel"}) {
        EXPECT_TRUE(ReadLineJoin(name, join));
        EXPECT_EQ(join, 3);
    }
    EXPECT_TRUE(ReadLineJoin("default", join));
    EXPECT_EQ(join, 4);
    EXPECT_TRUE(ReadLineJoin("miter_clipped", join));
    EXPECT_EQ(join, 1);
}

TEST(NameTables, LabelOrientationAndTextSize) {
    std::vector<int32_t> found;
    // Quotes, spaces and case are ignored, and the unknown word is skipped without stopping the
    // walk, giving a count of 2.
    EXPECT_EQ(ReadLabelOrientations("'Vert-180', horz,bogus", [&](int32_t v) { found.push_back(v); }), 2);
    EXPECT_EQ(found, (std::vector<int32_t>{2, 0}));
    int32_t size = -1;
    EXPECT_TRUE(ReadTextSize("X-Large", size));
    EXPECT_EQ(size, 5);
    EXPECT_FALSE(ReadTextSize("large,small", size));  // the text is not split
}

TEST(NameTables, QuickFormWordsAreMatchedAsWritten) {
    EXPECT_EQ(QfLookup(QfWindowKinds(), "Main", -1), 1);
    EXPECT_EQ(QfLookup(QfWindowKinds(), "main", -1), -1);
    EXPECT_EQ(QfLookup(QfEdgeTypes(), "Scale", -1), 2);
    // Null gives 2, but text that does not match gives 0, as "right" shows.
    EXPECT_EQ(QfLabelJust(nullptr), 2);
    EXPECT_EQ(QfLabelJust("Right"), 1);
    EXPECT_EQ(QfLabelJust("right"), 0);
    EXPECT_STREQ(QfEdgeTypeNames().at(1), "Docked");
    EXPECT_STREQ(QfLabelDividerNames().at(2), "Bottom");
}

TEST(NameTables, QuickFormCodesAndLayouts) {
    EXPECT_EQ(QfLabelLayout(11), (std::pair<int32_t, int32_t>{5, 2}));
    EXPECT_EQ(QfLabelLayout(0), (std::pair<int32_t, int32_t>{3, 1}));
    // A code without a row yields a pair of zeros.
    EXPECT_EQ(QfLabelLayout(12), (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_EQ(QfLabelLayouts().size(), 12u);  // reading a missing code leaves the table alone
    EXPECT_EQ(QfCode(0), 5);
    EXPECT_EQ(QfCode(9), 2);
    EXPECT_EQ(QfCode(12), 0);
}

TEST(NameTables, FlagWordWalkGoesInKeyOrder) {
    // "plain" comes first in the text, yet FILLED is returned: table order decides. Below, the
    // quoted value of Title does not count as a flag.
    const std::string* style = QfFirstFlagWord(QfStyles(), "x=1, plain, Filled");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(*style, "FILLED");
    EXPECT_EQ(QfFirstFlagWord(QfStyles(), "Title=\"plain\""), nullptr);
}

TEST(NameTables, ColourSchemes) {
    EXPECT_EQ(QfColorSchemes().size(), 12u);
    // Selection does not simply take the first word written: GrayBlue alone selects itself, but
    // adding Black gives BlueBlack, which is also the result for empty text.
    const QfColorScheme black = QfSelectColorScheme("GrayBlue, Black");
    EXPECT_STREQ(black.name.GetText(), "BlueBlack");
    EXPECT_EQ(black.colour1, (RgbColor{24, 56, 129}));
    EXPECT_EQ(black.colour3, (RgbColor{0, 0, 0}));
    EXPECT_STREQ(QfSelectColorScheme("grayblue").name.GetText(), "GrayBlue");
    EXPECT_STREQ(QfSelectColorScheme("").name.GetText(), "BlueBlack");
    EXPECT_EQ(QfGetColorScheme("graygray").colour2, (RgbColor{90, 90, 90}));
    const QfColorScheme missing = QfGetColorScheme("Purple");
    // An unknown scheme has black colours, and black is also a real scheme colour, so the empty
    // name is what tells them apart.
    EXPECT_TRUE(missing.name.IsEmpty());
    EXPECT_EQ(missing.colour1, (RgbColor{0, 0, 0}));
    EXPECT_EQ(QfColorSchemes().size(), 12u);
}
