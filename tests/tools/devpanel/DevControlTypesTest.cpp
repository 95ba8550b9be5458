// The radio list's cleaning and splitting, and the check-state words.
#include <gtest/gtest.h>

#include "tools/devpanel/DevControlTypes.h"

namespace Corv {
namespace {

// Runs the radio list's two text steps without a panel. CleanListText first reduces the raw text
// to names parted by single line feeds, keeping leading spaces, and SplitRadioItems then makes one
// item with a label and a state from each line.
TEST(DevRadioList, CarriageReturnsAndEmptyLinesGiveOneItemPerName) {
    const std::string cleaned = CleanListText("\r\n One\r\n\r\nTwo\r\nThree\r\n");
    EXPECT_EQ(cleaned, " One\nTwo\nThree");
    const RadioItemVector items = SplitRadioItems(cleaned);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].label, " One");
    EXPECT_EQ(items[2].label, "Three");
}

TEST(DevRadioList, StateWordBetweenBarsIsTakenOnlyWhenItIsACheckWord) {
    struct Case {
        const char* line;
        const char* label;
        uint8_t state;
    };
    // A check word needs a bar on both sides; text after the second bar is dropped, so "Red|ch|x"
    // gives Red with state 1. With an unknown or overlong word, or no closing bar, the whole line
    // stays the label and the state is 0.
    const Case cases[] = {
        {"Red|checked|", "Red", 1},
        {"Red|UnChecked|", "Red", 0},
        {"Red|T|", "Red", 1},
        {"Red|ch|x", "Red", 1},
        {"Red|maybe|", "Red|maybe|", 0},
        {"Red|checked", "Red|checked", 0},
        {"Red|"
         "aaaaaaaaaaaaaaaaaaaaaaaaa"
         "|",
         "Red|aaaaaaaaaaaaaaaaaaaaaaaaa|", 0},
    };
    for (const Case& c : cases) {
        const RadioItemVector items = SplitRadioItems(CleanListText(c.line));
        ASSERT_EQ(items.size(), 1u) << c.line;
        EXPECT_EQ(items[0].label, c.label) << c.line;
        EXPECT_EQ(items[0].state, c.state) << c.line;
    }
}

TEST(DevRadioList, NothingButControlCharactersGivesNoItem) {
    EXPECT_TRUE(SplitRadioItems(CleanListText("\r\n\r\n\t")).empty());
    // A null list is treated like an empty one.
    EXPECT_TRUE(SplitRadioItems(CleanListText(nullptr)).empty());
}

}  // namespace
}  // namespace Corv
