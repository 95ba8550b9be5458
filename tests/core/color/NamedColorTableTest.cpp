/*
 * Checks the named colour table from two sides: one test walks the whole table and sorts its keys
 * by prefix into three counts, the other looks up chosen keys through FindKey and compares the
 * colour. Both work on the table that NamedColors holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/NamedColors.h"

using namespace Corv;

TEST(NamedColorTable, HoldsTheWebAndToolkitNamesUnderTheirPrefixes) {
    const auto& table = NamedColors::Table();
    EXPECT_EQ(table.size(), 719u);
    int bare = 0, zal = 0, corv = 0;
    for (const auto& [key, colour] : table) {
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(colour.isValid()) << key;
        for (char ch : key) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << key;
        // Searching backwards from position 0 can match only at the start of the key, so this is a
        // prefix test.
        if (key.rfind("ZALCOLOR", 0) == 0) {
            ++zal;
        } else if (key.rfind("CORVCOLOR", 0) == 0) {
            ++corv;
        } else {
            ++bare;
        }
    }
    // The three counts add up to the size above: 140 + 420 + 159 = 719.
    EXPECT_EQ(bare, 140);
    EXPECT_EQ(zal, 420);
    EXPECT_EQ(corv, 159);
    NamedColors::Build();  // running it again changes nothing
    // The table is held by reference, so this reads its size after the second Build.
    EXPECT_EQ(table.size(), 719u);
}

TEST(NamedColorTable, KnownEntries) {
    struct Case {
        const char* key;
        bool present;
        RgbColor colour;
    } cases[] = {
        {"ZALCOLOR:ALICEBLUE", true, {240, 248, 255}},
        {"ZALCOLOR.ALICEBLUE", true, {240, 248, 255}},
        {"ZALCOLOR::ALICEBLUE", true, {240, 248, 255}},
        {"ALICEBLUE", true, {240, 248, 255}},
        {"CORVCOLOR::DEFAULTBGCOLOR", true, {20, 40, 121}},
        {"DEFAULTBGCOLOR", false, {}},
        {"ZALCOLOR:GREY", false, {}},
        {"DARKSLATEGREY", false, {}},
        {"DARKSLATEGRAY", true, {47, 79, 79}},
        {"CORVCOLOR:GREY", true, {128, 128, 128}},
        {"DARKSEAGREEN", true, {143, 188, 139}},
        {"ZALCOLOR:PURPLE", true, {128, 0, 128}},
        {"CORVCOLOR:PURPLE", true, {255, 0, 255}},
        {"AQUA", true, {0, 255, 255}},
        {"FUCHSIA", true, {255, 0, 255}},
        {"GRAY", true, {128, 128, 128}},
        {"REBECCAPURPLE", false, {}},
        {"ZALCOLOR:", false, {}},
        {"CORVCOLOR.CHECKBOXTEXTCOLORCHECKEDHIGH", true, {220, 220, 220}},
    };
    for (const Case& c : cases) {
        // A fresh colour for each case keeps the result of an earlier lookup from passing for this
        // one.
        RgbColor colour;
        EXPECT_EQ(NamedColors::FindKey(c.key, &colour), c.present) << c.key;
        if (c.present) {
            EXPECT_EQ(colour, c.colour) << c.key;
        }
    }
}
