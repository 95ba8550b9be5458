// The console-input options reader: which keyword fills which field, ranges that are no range, and
// the fields it leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "options/KeywordConstructors.h"
#include "window/ConsoleInputSettings.h"

using namespace Corv;

namespace {

// Puts the option chain into a keyword table and runs the reader over start. Because start is
// passed by value, the caller's struct stays as it was, and the returned copy shows both the
// fields the keywords changed and those the reader left alone. Without a second argument the
// reader works on default settings.
ConsoleInputSettings Read(const ckw& options, ConsoleInputSettings start = {}) {
    kwTable table;
    kwTable::Fill(options, table);
    GetConsoleInputOptions(start, table);
    return start;
}

TEST(ConsoleInputSettings, KeywordsFillTheirFields) {
    const ConsoleInputSettings s =
        Read(kw::Label("Age: ") + kw::bgColor(RgbColor{1, 2, 3}) + kw::fgColor("red") + kw::Keyword84(-7) +
             kw::Style("Medium") + kw::Width(2) + kw::AutoScroll(true) + kw::Border(true) +
             kw::ThickBorder(true) + kw::NoBlanks(true) + kw::WinColors(true) + kw::CenterX(true));
    EXPECT_STREQ(s.label, "Age: ");
    // Colours are stored as COLORREF, with red in the lowest byte: {1, 2, 3} becomes 0x030201, and
    // the name "red" becomes 0x0000FF.
    EXPECT_EQ(s.background, 0x030201);
    EXPECT_EQ(s.text, 0x0000FF);
    EXPECT_EQ(s.xPixels, 0);  // negative becomes 0
    EXPECT_STREQ(s.style.GetText(), "Medium");
    EXPECT_EQ(s.width, 5);  // at least 5
    EXPECT_TRUE(s.autoScroll && s.borderStyle1 && s.borderStyle2 && s.noBlanks && s.useColours);
    // kw::CenterX lands in centreX2; centreX must stay false, as the next check shows.
    EXPECT_TRUE(s.centreX2);
    EXPECT_FALSE(s.centreX || s.atBottom);
}

TEST(ConsoleInputSettings, RangesThatAreNoRangeAreDropped) {
    // Chains are built inside each reader: a chain of temporaries lives only in its full expression.
    struct Case {
        const char* name;
        ConsoleInputSettings (*read)();
        bool range;
        int32_t min, max;
    };
    const Case cases[] = {
        {"int pair", [] { return Read(kw::Range(1, 10)); }, true, 1, 10},
        {"min and max", [] { return Read(kw::MinValue(2) + kw::MaxValue(4)); }, true, 2, 4},
        {"float pair truncated",
         [] {
             // Truncation, not rounding: 9.9 gives 9, where rounding would give 10.
             return Read(kw::Range(kwValue::FloatPair{1.5f, 9.9f}));
         },
         true, 1, 9},
        {"later keyword wins", [] { return Read(kw::Range(1, 10) + kw::MaxValue(20)); }, true, 1, 20},
        {"only a minimum", [] { return Read(kw::MinValue(3)); }, false, 3, 0},
        {"reversed", [] { return Read(kw::Range(10, 1)); }, false, 10, 1},
    };
    for (const Case& c : cases) {
        const ConsoleInputSettings s = c.read();
        // Together these two checks demand that both flags are set or neither is: with only minSet
        // true, one of them fails whatever c.range says.
        EXPECT_EQ(s.minSet && s.maxSet, c.range) << c.name;
        EXPECT_EQ(s.minSet || s.maxSet, c.range) << c.name;
        // The numbers are stored even when the range is dropped, so "reversed" still reads 10 and
        // 1. They count as limits only while the flags are set.
        EXPECT_EQ(s.intMin, c.min) << c.name;
        EXPECT_EQ(s.intMax, c.max) << c.name;
    }
}

TEST(ConsoleInputSettings, AbsentKeywordsKeepTheCallersValuesButTheLabelAndPlacement) {
    ConsoleInputSettings start;
    start.SetLabel("old");
    start.background = 0x112233;
    start.text = 0x445566;
    // No range keyword follows, so these flags and limits must come back unchanged, while the
    // label and atBottom are reset by the same read.
    start.minSet = start.maxSet = true;
    start.intMin = 1;
    start.intMax = 2;
    start.atBottom = true;
    // An unknown colour name and an invalid record leave the colours as they were.
    const ConsoleInputSettings s =
        Read(kw::bgColor(RgbColor{300, 0, 0}) + kw::fgColor("no such colour"), start);
    EXPECT_STREQ(s.label, "");
    EXPECT_EQ(s.background, 0x112233);
    EXPECT_EQ(s.text, 0x445566);
    EXPECT_TRUE(s.minSet && s.maxSet);
    EXPECT_EQ(s.intMax, 2);
    EXPECT_FALSE(s.atBottom);
}

TEST(ConsoleInputSettings, HugeLabelsAreCutOnACharacterBoundary) {
    std::string label(1000, 'a');
    label.replace(398, 2, "\xC3\xA9");  // a two-byte character across the limit
    const ConsoleInputSettings s = Read(kw::Label(label.c_str()));
    // A cut after byte 399 would leave the lead byte \xC3 without its second half, so the whole
    // character goes and 398 letters remain.
    EXPECT_EQ(std::string(s.label), std::string(398, 'a'));

    ConsoleInputSettings copy;
    // Copying a label that has already been cut must not shorten it further.
    copy.CopyFrom(s);
    EXPECT_STREQ(copy.label, s.label);
}

}  // namespace
