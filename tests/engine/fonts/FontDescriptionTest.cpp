// The font-description parser on the script tokenizer's lenient reader.
#include <gtest/gtest.h>

#include <string>

#include "engine/fonts/FontDescription.h"

namespace Corv {
namespace {

constexpr int32_t kNone = FontDescription::kNoSize;

struct Expected {
    const char* text;
    bool nameGiven;
    const char* name;
    int32_t size;
    int32_t width;
    const char* styles;  // letters: b bold, i italic, u underline, s strike-out, n normal, B/I variants
    const char* key;
};

std::string Styles(const FontDescription& d) {
    std::string s;
    if (d.bold) s += 'b';
    if (d.italic) s += 'i';
    if (d.underline) s += 'u';
    if (d.strikeOut) s += 's';
    if (d.normal) s += 'n';
    if (d.boldVariant) s += 'B';
    if (d.italicVariant) s += 'I';
    return s;
}

TEST(FontDescription, DescriptionTable) {
    const Expected cases[] = {
        {"Arial,17", true, "Arial", 17, kNone, "", ""},
        {"arial,10,bold", true, "arial", 10, kNone, "b", ""},
        {"Arial", true, "Arial", kNone, kNone, "", ""},
        {",12", true, "", 12, kNone, "", ""},
        {"  Courier New ,9", true, "  Courier New", 9, kNone, "", ""},  // leading blanks stay
        {"Times New Roman,12,italic,underline", true, "Times New Roman", 12, kNone, "iu", ""},
        {"12", false, "arial", 12, kNone, "", ""},
        {"12,bold", false, "arial", 12, kNone, "b", ""},
        {"Arial Bold,12", false, "arial", 12, kNone, "b", ""},
        {"bold italic,12", false, "arial", 12, kNone, "i", ""},  // only the last token of the first part
        {"Arial,12,normal,bold", true, "Arial", 12, kNone, "bn", ""},
        {"Arial,12.5", true, "Arial", kNone, kNone, "", ""},
        {"Arial,12,7,8", true, "Arial", 12, 8, "", ""},  // further numbers: the width, the last counts
        {"Arial,65280,6", true, "Arial", kNone, 6, "", ""},
        {"Arial,13,+bold,+italic,name=Heading", true, "Arial", 13, kNone, "BI", "HEADING"},
        {"Arial,13,+ bold", true, "Arial", 13, kNone, "B", ""},
        {"Arial,+,bold", true, "Arial", kNone, kNone, "b", ""},  // "+" only for the very next token
        {"Arial,+underline", true, "Arial", kNone, kNone, "u", ""},
        {"Arial,13,N=small,strikeout,semibold", true, "Arial", 13, kNone, "s", "SMALL"},
        {"Arial,name,bold", true, "Arial", kNone, kNone, "b", ""},  // NAME without "=": read again
        {"Arial,name=,12", true, "Arial", 12, kNone, "", ""},
        {"Arial,name=bold", true, "Arial", kNone, kNone, "b", ""},  // a style word is no key
        {"+bold", false, "arial", kNone, kNone, "b", ""},
        {"12+,bold", false, "arial", kNone, kNone, "B", ""},  // the earlier 12 is dropped
        {"Arial,name=K,name=L", true, "Arial", kNone, kNone, "", "L"},
        {"\xC3\x89toile,11", true, "\xC3\x89toile", 11, kNone, "", ""},
        {"", true, "", kNone, kNone, "", ""},
        {"Arial,'bold", true, "Arial", kNone, kNone, "", ""},  // a quote and what follows: no style
        {"Arial,'1',bold", true, "Arial", kNone, kNone, "b", ""},
        {"Ari'a',9", true, "Ari'a'", 9, kNone, "", ""},
        {"Arial,\"bold,12", true, "Arial", kNone, kNone, "", ""},
    };
    for (const Expected& c : cases) {
        FontDescription d;
        ASSERT_TRUE(ParseFontDescription(c.text, d)) << c.text;
        EXPECT_EQ(d.nameGiven, c.nameGiven) << c.text;
        EXPECT_STREQ(d.name, c.name) << c.text;
        EXPECT_EQ(d.size, c.size) << c.text;
        EXPECT_EQ(d.width, c.width) << c.text;
        EXPECT_EQ(Styles(d), c.styles) << c.text;
        EXPECT_STREQ(d.key, c.key) << c.text;
    }
}

TEST(FontDescription, LongNamesAndKeysAreBounded) {
    // A name of many words is cut to 199 bytes, never inside a character.
    std::string words;
    while (words.size() < 300) words += "\xC3\xA9t\xC3\xA9 ";
    words += "end";
    FontDescription d;
    ASSERT_TRUE(ParseFontDescription((words + ",10").c_str(), d));
    EXPECT_LE(std::string(d.name).size(), 199u);
    EXPECT_EQ(words.compare(0, std::string(d.name).size(), d.name), 0);
    EXPECT_NE(static_cast<unsigned char>(d.name[std::string(d.name).size() - 1]), 0xC3);
    EXPECT_EQ(d.size, 10);

    // A NAME key of 99 bytes is kept, one of 100 is not.
    ASSERT_TRUE(ParseFontDescription(("Arial,name=" + std::string(99, 'k')).c_str(), d));
    EXPECT_EQ(std::string(d.key), std::string(99, 'K'));
    ASSERT_TRUE(ParseFontDescription(("Arial,name=" + std::string(100, 'k')).c_str(), d));
    EXPECT_STREQ(d.key, "");
}

TEST(FontDescription, AnOverLongTokenFailsTheParse) {
    const std::string cases[] = {
        std::string(200, 'w') + ",12",     // a word beyond the reader's 199 bytes
        "Arial," + std::string(150, '9'),  // a number beyond 99 digits
        "Arial,12,name=" + std::string(250, 'k'),
    };
    for (const std::string& text : cases) {
        FontDescription d;
        EXPECT_FALSE(ParseFontDescription(text.c_str(), d)) << text.substr(0, 20);
    }
    FontDescription d;
    EXPECT_TRUE(ParseFontDescription(nullptr, d));
    EXPECT_TRUE(d.nameGiven);
    EXPECT_STREQ(d.name, "");
}

}  // namespace
}  // namespace Corv
