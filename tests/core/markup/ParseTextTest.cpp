#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/ParseText.h"

using namespace Corv;
using TextData = CParseText::TextData;

namespace {

// A window whose fonts are their pixel sizes: every character is size / 2 pixels wide and size pixels
// high. The window's own font is size 10; "BIG" is a registered font of size 40.
class FixedWidthWindow : public IMarkupWindow {
public:
    static HFONT Font(int size) { return reinterpret_cast<HFONT>(static_cast<uintptr_t>(size)); }
    static int Size(HFONT font) { return static_cast<int>(reinterpret_cast<uintptr_t>(font)); }

    HFONT GetFont(const char* description) override {
        const char* comma = std::strchr(description, ',');
        const int size = std::atoi(comma ? comma + 1 : description);
        return size > 0 && size < 1000 ? Font(size) : nullptr;
    }
    HFONT FindRegisteredFont(const char* name) override {
        return std::string(name) == "BIG" ? Font(40) : nullptr;
    }
    HFONT GetCurrentFont() override { return current; }
    void SelectFont(HFONT font) override {
        if (font) current = font;
        selections.push_back(font);
    }
    SIZE GetTextExtent(const char* text) override {
        measured.push_back(std::string(text) + "@" + std::to_string(Size(current)));
        return {static_cast<LONG>(std::strlen(text)) * Size(current) / 2, Size(current)};
    }

    HFONT current = Font(10);
    std::vector<HFONT> selections;
    std::vector<std::string> measured;
};

struct Piece {
    int kind;
    int offset;
    int length;
};

std::vector<Piece> Pieces(const CParseText::ParseResult& r) {
    std::vector<Piece> runs;
    for (int i = 0; i < r.recordCount; ++i) {
        const TextData& d = (*r.records)[i];
        runs.push_back({d.kind, d.offset, d.length});
    }
    return runs;
}

bool operator==(const Piece& a, const Piece& b) {
    return a.kind == b.kind && a.offset == b.offset && a.length == b.length;
}

void PrintTo(const Piece& r, std::ostream* os) {
    *os << "{" << r.kind << "," << r.offset << "," << r.length << "}";
}

struct Line {
    bool isBreak;
    int start, length, width, height;
};
bool operator==(const Line& a, const Line& b) {
    return a.isBreak == b.isBreak && a.start == b.start && a.length == b.length && a.width == b.width &&
           a.height == b.height;
}
void PrintTo(const Line& l, std::ostream* os) {
    *os << (l.isBreak ? "break" : "line") << "{" << l.start << "," << l.length << "," << l.width << ","
        << l.height << "}";
}

std::vector<Line> Lines(const CParseText::ParseResult& r) {
    std::vector<Line> lines;
    for (int i = 0; i < r.lineRecords; ++i) {
        const TextData& d = (*r.records)[i];
        lines.push_back({d.isBreak, d.lineStart, d.lineLength, d.lineWidth, d.lineHeight});
    }
    return lines;
}

constexpr int T = CParseText::kText, COLOUR = CParseText::kColourTag, FONT = CParseText::kFontTag,
              CLOSE = CParseText::kClose, EOL = CParseText::kLineEnd, OTHER = CParseText::kOtherTag,
              END = CParseText::kEnd;

}  // namespace

TEST(ParseText, SplitsTextIntoRunsAndTags) {
    struct Case {
        const char* text;
        std::vector<Piece> runs;
        int lines;
    } cases[] = {
        {"Hello", {{T, 0, 5}, {END, 0, 0}}, 1},
        {"a{red}b{}c", {{T, 0, 1}, {COLOUR, 0, 0}, {T, 6, 1}, {CLOSE, 0, 0}, {T, 9, 1}, {END, 0, 0}}, 1},
        {"{ }x", {{CLOSE, 0, 0}, {T, 3, 1}, {END, 0, 0}}, 1},
        {"{\\}x", {{CLOSE, 0, 0}, {T, 3, 1}, {END, 0, 0}}, 1},
        {"{unclosed\nnext", {{EOL, 10, 0}, {T, 10, 4}, {END, 0, 0}}, 2},
        {"\"{red}x", {{T, 0, 7}, {END, 0, 0}}, 1},  // a quote keeps the next character as text
        {"ab'", {{T, 0, 3}, {END, 0, 0}}, 1},
        {"{0}x", {{OTHER, 0, 0}, {T, 3, 1}, {END, 0, 0}}, 1},
        {"{12}x", {{FONT, 0, 0}, {T, 4, 1}, {END, 0, 0}}, 1},
        {"{ BIG }x{nothing}", {{FONT, 0, 0}, {T, 7, 1}, {OTHER, 0, 0}, {END, 0, 0}}, 1},
        {"{Arial,30}x{Red,30}", {{FONT, 0, 0}, {T, 10, 1}, {COLOUR, 0, 0}, {END, 0, 0}}, 1},
        {"a\n\nb", {{T, 0, 1}, {EOL, 2, 0}, {EOL, 3, 0}, {T, 3, 1}, {END, 0, 0}}, 3},
        {"", {{END, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        FixedWidthWindow window;
        CMemClass<TextData> records;
        CParseText parser(records, &window);
        const auto result = parser.Parse(c.text);
        EXPECT_EQ(Pieces(result), c.runs) << c.text;
        EXPECT_EQ(result.textLines, c.lines) << c.text;
    }
    FixedWidthWindow window;
    CMemClass<TextData> records;
    CParseText parser(records, &window);
    parser.Parse("{ZalColor:Coral}x{12}");
    EXPECT_EQ(records[0].colour, (RgbColor{255, 127, 80}));
    EXPECT_EQ(records[2].font, FixedWidthWindow::Font(12));
}

TEST(ParseText, TheArrayGrowsInStepsOfTwenty) {
    CMemClass<TextData> records;
    CParseText parser(records, nullptr);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "x\n";
    const auto result = parser.Parse(text.c_str());
    EXPECT_EQ(result.recordCount, 61);
    EXPECT_EQ(records.capacity, 80);
    EXPECT_EQ(records[60].kind, END);
    parser.Parse("again");  // later parses start at record 0 and keep the capacity
    EXPECT_EQ(records.capacity, 80);
    EXPECT_EQ(records[0].length, 5);
}

TEST(ParseText, LaysOutLinesWithTheFontsTheTagsSelect) {
    struct Case {
        const char* text;
        std::vector<Line> lines;
        int lineCount, widest, totalHeight;
    } cases[] = {
        {"a\nb\n",
         {{false, 0, 1, 5, 10}, {true, 2, 1, 0, 10}, {false, 2, 1, 5, 10}, {true, 4, 1, 0, 10}},
         2,
         5,
         20},
        {"a\nbb", {{false, 0, 1, 5, 10}, {true, 2, 1, 0, 10}, {false, 2, 2, 10, 10}}, 2, 10, 20},
        // The first line's font is unwound at its line end: "small" is measured in the window's font.
        {"{Arial,30}big\nsmall",
         {{false, 0, 13, 45, 30}, {true, 14, 1, 0, 30}, {false, 14, 5, 25, 10}},
         2,
         45,
         40},
        // The title is measured in Arial 30 at the close and still gets its line record at the line end.
        {"{Arial,30}Title{}\nbody",
         {{false, 0, 15, 75, 30}, {true, 18, 1, 0, 30}, {false, 18, 4, 20, 10}},
         2,
         75,
         40},
        {"ab{20}cd{}e", {{false, 0, 11, 5 + 20 + 5 + 5, 20}}, 1, 35, 20},
        {"{red}\nx", {{true, 6, 1, 0, 0}, {false, 6, 1, 5, 10}}, 2, 5, 10},
    };
    for (const Case& c : cases) {
        FixedWidthWindow window;
        CMemClass<TextData> records;
        CParseText parser(records, &window);
        auto result = parser.Parse(c.text);
        parser.LayoutLines(c.text, result);
        EXPECT_EQ(Lines(result), c.lines) << c.text;
        EXPECT_EQ(result.recordCount, c.lineCount) << c.text;
        EXPECT_EQ(result.widest, c.widest) << c.text;
        EXPECT_EQ(result.totalHeight, c.totalHeight) << c.text;
        EXPECT_EQ(window.current, FixedWidthWindow::Font(10)) << c.text << ": the window's font is restored";
    }
}

// A window whose drawing reads tags its own way (as the window's writer does): "128,0,0" and "red"
// are colours, "", "/" and "\\" close, "40" is a font of size 40, "bold" and "italic" select the
// variants of size 12 and 14 (16 for both), "fg red" ends the markup; anything else opens nothing.
class DrawnTagsWindow : public FixedWidthWindow {
public:
    bool ReadTagAsDrawn(const char* tag, size_t length, TagAsDrawn* reading) override {
        const std::string text(tag, length);
        if (text == "128,0,0" || text == "red")
            reading->kind = TagAsDrawn::kColour;
        else if (text.empty() || text == "/" || text == "\\")
            reading->kind = TagAsDrawn::kClose;
        else if (text == "40")
            reading->kind = TagAsDrawn::kFont, reading->font = Font(40);
        else if (text == "bold" || text == "italic")
            reading->kind = text == "bold" ? TagAsDrawn::kBold : TagAsDrawn::kItalic;
        else if (text == "fg red")
            reading->kind = TagAsDrawn::kEndsMarkup;
        else
            reading->kind = TagAsDrawn::kNothing;
        return true;
    }
    HFONT StyleFont(bool bold, bool otherStyleOn) override {
        if (Size(current) != 10 && Size(current) != 12 && Size(current) != 14) return nullptr;  // no variants
        return Font(otherStyleOn ? 16 : bold ? 12 : 14);
    }
};

TEST(ParseText, TagsReadAsTheWindowDrawsThemAreMeasuredAsDrawn) {
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        {"{128,0,0}abcd", 4 * 5, 10},  // a colour: no size, whatever its first character
        {"{40}Big{/}small", 3 * 20 + 5 * 5, 40},
        {"{40}{nosuch}Big{}small", 3 * 20 + 5 * 5, 40},  // a tag that opens nothing does not take the close
        {"{40}{ }gap", 3 * 20, 40},  // blanks close nothing when the drawing reads them as no close
        {"{bold}ab{/}cd", 2 * 6 + 2 * 5, 12},
        {"{bold}{italic}ab{}c{}d", 2 * 8 + 6 + 5, 16},
        {"{40}{bold}ab", 2 * 20, 40},     // a font without a bold variant stays
        {"x{fg red}y{40}z", 15 * 5, 10},  // the rest of the line is text, braces and all
        {"{fg red}a\n{40}b", 9 * 5, 40},  // ... up to the line end only: the next line reads tags
    };
    for (const Case& c : cases) {
        DrawnTagsWindow window;
        CMemClass<TextData> records;
        CParseText parser(records, &window);
        auto result = parser.Parse(c.text);
        parser.LayoutLines(c.text, result);
        EXPECT_EQ(result.widest, c.width) << c.text;
        EXPECT_EQ(Lines(result).back().height, c.height) << c.text;
        EXPECT_EQ(window.current, FixedWidthWindow::Font(10)) << c.text << ": the window's font is restored";
    }
}

TEST(ParseText, A201stOpenTagIsAppliedButNotRemembered) {
    std::string text;
    for (int i = 0; i < 199; ++i) text += "{red}";
    text += "{20}a{30}b{}c";  // the 200th open tag (size 20) is kept, the 201st (size 30) is not
    FixedWidthWindow window;
    CMemClass<TextData> records;
    CParseText parser(records, &window);
    auto result = parser.Parse(text.c_str());
    parser.LayoutLines(text.c_str(), result);
    // The close pops the 200th tag, restoring the font before it (10): "c" is measured at 10, "b" at 30.
    EXPECT_EQ(window.measured, (std::vector<std::string>{"a@20", "b@30", "c@10"}));
}

TEST(ParseText, LayoutOfAnEmptyArrayRaisesTheRangeError) {
    CoreServices& services = GetCoreServices();
    services.formatErrorText = [](const char*, const char* message, const char*, int) {
        return std::string(message);
    };
    CMemClass<TextData> records;
    CParseText parser(records, nullptr);
    CParseText::ParseResult result;
    result.records = &records;
    EXPECT_THROW(parser.LayoutLines("x", result), std::runtime_error);
    services.formatErrorText = nullptr;

    CParseText::ParseResult none;
    none.recordCount = 5;
    none.textLines = 3;
    parser.LayoutLines("x", none);
    EXPECT_EQ(none.recordCount, 0);
    EXPECT_EQ(none.textLines, 0);
}
