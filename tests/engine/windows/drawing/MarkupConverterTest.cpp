// The drawing dialect of the text markup, converted into escapes: a byte table.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/windows/MarkupConverter.h"

namespace Corv {
namespace {

class FakeFonts : public IMarkupFonts {
public:
    int FindFont(const char* name) override {
        auto found = registered.find(name);
        return found == registered.end() ? -1 : found->second;
    }
    int SizeFont(int size) override {
        sizes += std::to_string(size) + ";";
        return 40 + size;
    }
    std::map<std::string, int> registered{{"Heading", 2}, {"Arial,9", 7}};
    std::string sizes;
};

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// "{" inside "}".
std::string Tag(const std::string& inside) {
    std::string tag = "{";
    tag += inside;
    tag += '}';
    return tag;
}

std::string Convert(const std::string& text, FakeFonts* fonts = nullptr, bool* converted = nullptr) {
    std::string out;
    const bool done = ConvertMarkupText(text.data(), text.size(), fonts, out);
    if (converted) *converted = done;
    return out;
}

TEST(MarkupConverter, ByteTable) {
    const std::string close = Bytes({1, 9});
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"plain text", "plain text"},
        {"a{{b", "a{b"},  // "{{" is one brace and no escape
        {"a}b", "a}b"},
        {"{}", close},
        {"{/}", close},
        {"{\\}", close},
        {"{bold}x", Bytes({1, 5}) + "x"},
        {"{BOLD}", Bytes({1, 5})},
        {"{Italic}", Bytes({1, 4})},
        {"{fg=red}", Bytes({1, 1, 255, 0, 0})},
        {"{FG = 10,20,30 }", Bytes({1, 1, 10, 20, 30})},
        {"{lbg=blue}", Bytes({1, 2, 0, 0, 255})},
        {"{bg=1,2,3}", Bytes({1, 3, 1, 2, 3})},
        {"{textfgcolor=green}", Bytes({1, 1, 0, 255, 0})},  // a keyword anywhere in the leading word
        {"{x=300}", Bytes({1, 6, 0x2c, 0x01})},
        {"{x=70000}", Bytes({1, 6, 0x70, 0x11})},  // the low 16 bits
        {"{0,255,0}", Bytes({1, 1, 0, 255, 0})},
        {"{Red}a{/}", Bytes({1, 1, 255, 0, 0}) + "a" + close},
        {"{Heading}", Bytes({1, 8, 0, 0, 0, 0, 2, 0, 0, 0})},
        {"{20}", Bytes({1, 8, 0, 0, 0, 0, 60, 0, 0, 0})},
        {"{1000}", ""},      // not a size: looked up as a name, none found
        {"{nosuch}a", "a"},  // nothing found: the tag is dropped
        {"{fg=nosuchcolour}a", "a"},
        {Tag(std::string(200, 'q')) + "a", "a"},                               // too long to read
        {"x{bold}y{fg red}z{bold}", Bytes({'x', 1, 5}) + "y{fg red}z{bold}"},  // no "=": conversion ends
        {"{box}", "{box}"},  // X without "=" ends the conversion as well
        {"ab{unclosed", "ab{unclosed"},
        {"{bold}ab{unclosed", Bytes({1, 5}) + "ab{unclosed"},
        {Bytes({'A', 1, 8, 'z'}), "A\x08z"},    // byte 1 never passes: no escape can be smuggled in
        {Tag(Bytes({1}) + "bold") + "x", "x"},  // a tag holding one is unreadable and dropped
    };
    FakeFonts fonts;
    for (const Case& c : cases) EXPECT_EQ(Convert(c.text, &fonts), c.expected) << c.text;
    EXPECT_EQ(fonts.sizes, "20;");
}

TEST(MarkupConverter, LongTextsAndNoFonts) {
    // 999 characters are converted; 1000 are not (only escape bytes are removed).
    const std::string tag = "{bold}";
    bool converted = false;
    const std::string fits = tag + std::string(999 - tag.size(), 'a');
    EXPECT_EQ(Convert(fits, nullptr, &converted).substr(0, 2), Bytes({1, 5}));
    EXPECT_TRUE(converted);
    const std::string tooLong = tag + std::string(1000 - tag.size(), 'a') + Bytes({1});
    EXPECT_EQ(Convert(tooLong, nullptr, &converted), tooLong.substr(0, 1000));
    EXPECT_FALSE(converted);
    // Characters, not bytes, count: 999 two-byte characters are still converted.
    std::string wide = tag;
    while (wide.size() < tag.size() + 2 * (999 - tag.size())) wide += "\xC3\xA9";
    EXPECT_EQ(Convert(wide, nullptr, &converted).substr(0, 2), Bytes({1, 5}));
    EXPECT_TRUE(converted);

    // Without a font source font tags are dropped.
    EXPECT_EQ(Convert("{20}a{Heading}"), "a");
    EXPECT_EQ(Convert(""), "");
}

}  // namespace
}  // namespace Corv
