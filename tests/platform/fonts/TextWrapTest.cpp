#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/TextWrap.h"

using namespace Corv::Platform;

namespace {

// Every character 10 pixels wide, so widths are easy to follow.
CTextRun FixedRun(const std::wstring& text) {
    CTextRun run;
    for (size_t i = 0; i < text.size(); ++i) {
        run.glyphs.push_back({1, 0, 10});
        run.extents.push_back(static_cast<int32_t>(10 * (i + 1)));
    }
    return run;
}

std::vector<std::wstring> Lines(const std::wstring& text, int maxWidth, bool wordBreak,
                                bool singleLine = false) {
    CTextRun run = FixedRun(text);
    std::vector<std::wstring> lines;
    for (const CTextLine& line : BreakLines(text, run, maxWidth, wordBreak, singleLine)) {
        EXPECT_EQ(line.width, 10 * static_cast<int>(line.end - line.begin));
        lines.push_back(text.substr(line.begin, line.end - line.begin));
    }
    return lines;
}

using L = std::vector<std::wstring>;

}  // namespace

TEST(TextWrap, WordsBreakWhereTheNextWordWouldPassTheWidth) {
    struct Case {
        const wchar_t* text;
        int width;
        L lines;
    } cases[] = {
        {L"aaa bbb ccc", 70, {L"aaa bbb", L"ccc"}},  // "aaa bbb" is exactly 70
        {L"aaa bbb ccc", 69, {L"aaa", L"bbb", L"ccc"}}, {L"aaa bbb ccc", 1000, {L"aaa bbb ccc"}},
        {L"aaa   bbb", 40, {L"aaa", L"bbb"}},        // blanks at a break belong to no line
        {L"  aaa bbb", 50, {L"  aaa", L"bbb"}},      // leading blanks of a paragraph stay
        {L"abcdefgh ij", 30, {L"abcdefgh", L"ij"}},  // a long word stands alone, unbroken
        {L"ab abcdefgh", 30, {L"ab", L"abcdefgh"}},     {L"aaa ", 30, {L"aaa"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width, true), c.lines) << c.text << " @" << c.width;
}

TEST(TextWrap, LineEndsSplitLinesUnlessSingleLine) {
    EXPECT_EQ(Lines(L"ab\r\ncd\ref\ngh", 1000, false), (L{L"ab", L"cd", L"ef", L"gh"}));
    EXPECT_EQ(Lines(L"ab\n\ncd", 1000, true), (L{L"ab", L"", L"cd"}));
    EXPECT_EQ(Lines(L"ab\n", 1000, true), (L{L"ab"}));  // no empty line after a final line end
    EXPECT_EQ(Lines(L"", 100, true), (L{L""}));         // an empty text is one empty line
    EXPECT_EQ(Lines(L"aaa bbb\nccc", 40, true), (L{L"aaa", L"bbb", L"ccc"}));
    EXPECT_EQ(Lines(L"ab\ncd ef", 10, true, true), (L{L"ab\ncd ef"}));
    EXPECT_EQ(Lines(L"aaa bbb", 10, false), (L{L"aaa bbb"}));  // no wrapping without word breaks
}
