/*
 * Checks how placement names and numeric codes turn into a placement number. FromName goes through
 * Placement::FromKeywords and SetCenterFromName through a filled kwTable; the second route knows
 * fewer names, so each case lists a result for both. The last test calls the name lookup itself.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "options/Keyword.h"
#include "options/NameTables.h"
#include "options/Placement.h"

using namespace Corv;

namespace {

int32_t FromName(const char* name, int32_t defaultValue = 0) {
    // The argument is a pointer to the name, so a keyword that was not given (null) differs from
    // one given with a null text.
    return Placement::FromKeywords(&name, nullptr, defaultValue, false);
}

// PlacementFromName of a table holding only the set-centre text.
int32_t SetCenterFromName(const char* name) {
    ckw node;
    ckw::Init(node, static_cast<int>(kwId::SetCenterText), [&](ckw& n) { n.Store(name); });
    kwTable table;
    kwTable::Fill(node, table);
    return table.PlacementFromName(0, false);
}

}  // namespace

TEST(Placement, NamesInAllSpellings) {
    struct Case {
        const char* name;
        int32_t viaKeywords;
        int32_t viaJustification;
    };
    // Letter case, blanks and underscores do not matter. Quoted parts drop out: "top'x'left" still
    // reads as topleft, while a fully quoted name leaves nothing and gives 0.
    const Case cases[] = {
        {"Top_Left", 2, 2},   {"TOP LEFT", 2, 2},   {"top\tleft", 2, 2},    {"Middle", 1, 1},
        {"centerxy", 1, 1},   {"lefttop", 2, 0},    {"centerx", 10, 0},     {"xCenter", 10, 0},
        {"XCENTER", 10, 0},   {"yCenter", 11, 0},   {"bottomLeft", 8, 8},   {"BottomLeft", 8, 8},
        {"leftbottom", 8, 0}, {"bottomleft", 8, 8}, {"middle_right", 5, 5}, {"Bottom", 7, 7},
        {"none", 0, 0},       {"'topleft'", 0, 0},  {"\"topleft\"", 0, 0},  {"top'x'left", 2, 2},
        {"nowhere", 0, 0},    {"", 0, 0},           {"__", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromName(c.name), c.viaKeywords) << c.name;
        EXPECT_EQ(SetCenterFromName(c.name), c.viaJustification) << c.name;
    }
}

TEST(Placement, CodeWinsOverNameAndDefaultsApply) {
    const char* left = "left";
    const int32_t five = 5, zero = 0;
    EXPECT_EQ(Placement::FromKeywords(&left, &five, 0, false), 5);
    // A code of zero does not override the name, so left still gives 9.
    EXPECT_EQ(Placement::FromKeywords(&left, &zero, 0, false), 9);
    EXPECT_EQ(Placement::FromKeywords(nullptr, nullptr, 3, false), 3);
    EXPECT_EQ(Placement::FromKeywords(nullptr, &zero, 0, false), 0);
    EXPECT_EQ(FromName("none", 4), 4);
    // With the last argument true, the default wins over both code and name.
    EXPECT_EQ(Placement::FromKeywords(&left, &five, 7, true), 7);
    const char* none = nullptr;
    EXPECT_EQ(Placement::FromKeywords(&none, nullptr, 6, false), 6);
}

TEST(Placement, FindPlacementNameForValidation) {
    int32_t value = -1;
    EXPECT_TRUE(FindPlacementName(PlacementNames(), "Y_Center", value));
    EXPECT_EQ(value, 11);
    value = -1;
    EXPECT_FALSE(FindPlacementName(JustificationNames(), "Y_Center", value));
    EXPECT_FALSE(FindPlacementName(PlacementNames(), "' '", value));
    EXPECT_EQ(value, -1);
}
