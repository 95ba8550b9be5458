/*
 * Checks the functions that search option text for a keyword and return its value, a flag state, a
 * position or a packed colour. Value and ValueAny wrap the two lookups that return text and turn a
 * null result into a visible marker, so tables of cases can compare plain strings. The remaining
 * functions are called directly, since their results are pointers into the text, booleans or an
 * output number.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/OptionString.h"

using namespace Corv::OptionString;

namespace {

// A std::string cannot be built from null, hence the marker. The copy also keeps the result
// independent of later lookups.
std::string Value(const char* text, const char* keyword) {
    const char* v = GetOptionValue(text, keyword);
    return v ? v : "<null>";
}

std::string ValueAny(const char* text, const char* keywords) {
    const char* v = GetOptionValueAny(text, keywords);
    return v ? v : "<null>";
}

}  // namespace

TEST(OptionString, GetOptionValue) {
    struct Case {
        const char* text;
        const char* keyword;
        const char* expected;
    };
    // A letter before the keyword blocks the match, an underscore does not. The first match
    // decides even when it has no value, so "Style Style=x" gives null. An empty value, quoted or
    // not, also counts as null. An apostrophe in the middle of a value, as in don't, does not open
    // a quote.
    const Case cases[] = {
        {"Style=large", "style", "large"},
        {"TextColor = red , x", "TextColor", "red"},
        {"xStyle=1", "Style", "<null>"},
        {"x_Style=1", "Style", "1"},
        {"Style Style=x", "Style", "<null>"},
        {"Title='a b, c'", "Title", "a b, c"},
        {"Title='abc", "Title", "abc"},
        {"Name=", "Name", "<null>"},
        {"Name=\"\"", "Name", "<null>"},
        {"Font=Arial,12", "Font", "Arial"},
        {"Font='Arial,12'", "Font", "Arial,12"},
        {"a=1/b=2|c=3", "a", "1"},
        {"Title=don't,Hidden", "Title", "don't"},
        {"Title=Caf\xc3\xa9 x", "Title", "Caf\xc3\xa9"},
        {nullptr, "a", "<null>"},
        {"a=1", "", "<null>"},
        {"a=1", nullptr, "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.text, c.keyword), c.expected) << (c.text ? c.text : "null") << " / " << c.keyword;
}

TEST(OptionString, QuotedValuesHideKeywordsAndReadDoubledQuotes) {
    // A title written by the option writers with its quotes doubled.
    const char* text = " Title=\"x\"\",localwindow,Font=9,\"\"\", Font=12,";
    // The value opens at the first quote, each doubled quote reads as one character, and the last
    // of the three quotes closes it. Font=9 therefore belongs to the title, and the Font that is
    // found is the later 12.
    EXPECT_EQ(Value(text, "Title"), "x\",localwindow,Font=9,\"");
    EXPECT_EQ(Value(text, "Font"), "12");
    EXPECT_FALSE(HasOption(text, "localwindow"));
    EXPECT_FALSE(IsOptionOn(text, "localwindow"));
    EXPECT_EQ(FindAnyText(text, "localwindow", nullptr, nullptr), nullptr);
    EXPECT_EQ(Value("T='it''s' x=1", "T"), "it's");
    EXPECT_EQ(Value("T='it''s' x=1", "x"), "1");
    // An unterminated quote hides the rest of the text.
    EXPECT_EQ(Value("T=\"abc Hidden", "Hidden"), "<null>");
    EXPECT_FALSE(HasOption("T=\"abc Hidden", "Hidden"));
}

TEST(OptionString, LongValuesAreCutAtTheLimitOnACharacterBoundary) {
    // Values are cut at 1201 bytes. In the accented text the two-byte character starts at byte
    // 1201, so keeping the limit would split it; the cut falls back to 1200.
    std::string text = "V=" + std::string(1500, 'a');
    EXPECT_EQ(Value(text.c_str(), "V"), std::string(1201, 'a'));
    std::string accented = "V=" + std::string(1200, 'a') + "\xc3\xa9" + "b";
    EXPECT_EQ(Value(accented.c_str(), "V"), std::string(1200, 'a'));
    std::string quoted = "V=\"" + std::string(1300, 'q');
    EXPECT_EQ(Value(quoted.c_str(), "V").size(), 1201u);
}

TEST(OptionString, GetOptionValueAnyFollowsListOrder) {
    EXPECT_EQ(ValueAny("WinColor=red", ";WinColors;WinColor"), "red");
    // The order of the list beats the order of the text: WinColor comes first in the text, yet
    // WinColors supplies the value. In the next case WinColors is present without a value, and
    // that ends the search instead of moving on to WinColor.
    EXPECT_EQ(ValueAny("WinColor=red WinColors=blue", ";WinColors;WinColor"), "blue");
    EXPECT_EQ(ValueAny("WinColors X=1 WinColor=red", ";WinColors;WinColor"), "<null>");
    EXPECT_EQ(ValueAny("X=7", ";LocX;X"), "7");
    EXPECT_EQ(ValueAny("X=7", "X"), "7");
    EXPECT_EQ(ValueAny("X=7", ";;"), "<null>");
}

TEST(OptionString, ValueBuffersAreSeparate) {
    // Both pointers are held at once, so this fails if the second lookup writes over the first
    // result.
    const char* plain = GetOptionValue("a=1", "a");
    const char* any = GetOptionValueAny("b=2", ";b");
    EXPECT_STREQ(plain, "1");
    EXPECT_STREQ(any, "2");
}

TEST(OptionString, FindOptionValuePointsIntoTheText) {
    const char* text = "Loc= 10, 20";
    // Offset 4 is the blank after the equals sign, so the value starts at 5. A comma, a semicolon
    // or nothing but blanks after the sign means there is no value.
    EXPECT_EQ(FindOptionValue(text, "Loc"), text + 5);
    EXPECT_EQ(FindOptionValue("Loc=,5", "Loc"), nullptr);
    EXPECT_EQ(FindOptionValue("Loc=;5", "Loc"), nullptr);
    EXPECT_EQ(FindOptionValue("Loc= ", "Loc"), nullptr);
    EXPECT_EQ(FindOptionValue("Loc", "Loc"), nullptr);
}

TEST(OptionString, FlagReaders) {
    struct Case {
        const char* text;
        bool has;
        bool on;
    };
    // keyword "hidden" for HasOption, IsOptionOn
    const Case cases[] = {
        {"x=1 hidden", true, true}, {"a,hidden,b", true, true},   {"hidden=1", false, true},
        {"/hidden", false, false},  {"hiddenx", false, false},    {"hidden", true, true},
        {"Hidden ,x", true, true},  {"hidden=true", false, true}, {"hidden = 'T'", true, true},
        {"hidden=0", false, false}, {"hidden=", false, false},    {"hidden x", true, false},
        {"hidden-", false, false},  {"hidden:1", false, false},   {"-hidden", true, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasOption(c.text, "hidden"), c.has) << c.text;
        EXPECT_EQ(IsOptionOn(c.text, "hidden"), c.on) << c.text;
    }
}

TEST(OptionString, GetOptionBoolFallsBackToTheDefault) {
    // A value of 0 gives the default back, so it cannot turn off an option whose default is true.
    EXPECT_TRUE(GetOptionBool(true, "Peek=0", "Peek"));
    EXPECT_FALSE(GetOptionBool(false, "Peek=0", "Peek"));
    EXPECT_TRUE(GetOptionBool(false, "Peek", "Peek"));
    EXPECT_TRUE(GetOptionBool(false, "WinColor", ";WinColors;WinColor"));
    // The first alternative that reaches a verdict decides.
    EXPECT_FALSE(GetOptionBool(false, "WinColors=0 WinColor", ";WinColors;WinColor"));
    // Here WinColors is followed by another word, which settles nothing, so the search goes on to
    // WinColor.
    EXPECT_TRUE(GetOptionBool(false, "WinColors x, WinColor", ";WinColors;WinColor"));
    EXPECT_TRUE(GetOptionBool(true, nullptr, "Peek"));
}

TEST(OptionString, FindAnyText) {
    const char* text = "abc,DEF,ghi";
    // The result points just past the match: DEF starts at offset 4 and is three long, giving 7.
    EXPECT_EQ(FindAnyText(text, "zz", nullptr, "def"), text + 7);
    EXPECT_EQ(FindAnyText(text, "BC", "ghi", nullptr), text + 3);
    EXPECT_EQ(FindAnyText(text, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(FindAnyText(nullptr, "a", nullptr, nullptr), nullptr);
}

TEST(OptionString, ParseColorValueHex) {
    int32_t packed = 5;
    EXPECT_TRUE(ParseColorValue("\\x00FF00", packed));
    EXPECT_EQ(packed, 0x00FF00);
    EXPECT_TRUE(ParseColorValue("\\xff", packed));
    EXPECT_EQ(packed, 0xff);
    // The marker value 5 shows that failed parses leave the output unchanged.
    packed = 5;
    EXPECT_FALSE(ParseColorValue("\\xzz", packed));
    EXPECT_FALSE(ParseColorValue(nullptr, packed));
    EXPECT_EQ(packed, 5);
}
