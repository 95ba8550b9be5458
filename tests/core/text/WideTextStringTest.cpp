/*
 * Checks a wide string filled from UTF-8 text: lengths count converted characters and not bytes,
 * heap room is reckoned in characters too, and copies and moves leave each string with readable
 * text of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WideTextString.h"

using namespace Corv;

TEST(WideTextString, ConvertsUtf8AndCountsCharactersProduced) {
    CWideTextString s("caf\xC3\xA9");
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(std::wstring(s.GetText()), L"caf\u00e9");
    s += nullptr;
    s += "";
    s += " \xF0\x9F\x98\x80";
    EXPECT_EQ(s.Length(), 6);
    // Where wchar_t has 16 bits the cast keeps only 0xF600, so the four-byte sequence gives one
    // character and not a surrogate pair.
    EXPECT_EQ(s.GetText()[5], static_cast<wchar_t>(0x1F600));
}

TEST(WideTextString, GrowsLikeTheNarrowStringInCharacters) {
    CWideTextString s;
    s += std::string(299, 'a').c_str();
    EXPECT_EQ(s.heapCapacity, 0);
    // 300 two-byte characters are 600 bytes but only 300 characters of room.
    std::string twoByte;
    for (int i = 0; i < 300; ++i) twoByte += "\xC3\xA9";
    CWideTextString t(twoByte.c_str());
    EXPECT_EQ(t.Length(), 300);
    EXPECT_EQ(t.heapCapacity, 1024 + 300);
    t += std::string(1100, 'b').c_str();
    // The total of 1400 characters exceeds 1324, so the block is replaced: old length 300, plus
    // 1024 spare, plus 1100 added.
    EXPECT_EQ(t.heapCapacity, 300 + 1024 + 1100);
    EXPECT_EQ(t.GetText()[299], L'\u00e9');
    EXPECT_EQ(t.GetText()[1399], L'b');
    EXPECT_EQ(t.GetText()[1400], 0);
}

TEST(WideTextString, CopiesAndMovesOwnTheirBlocks) {
    CWideTextString big(std::string(800, 'w').c_str());
    CWideTextString copy(big);
    EXPECT_NE(copy.heapBlock, big.heapBlock);
    EXPECT_EQ(std::wstring(copy.GetText()), std::wstring(800, L'w'));
    CWideTextString moved(std::move(big));
    EXPECT_EQ(moved.Length(), 800);
    EXPECT_EQ(big.Length(), 0);
    EXPECT_EQ(big.GetText()[0], 0);
    std::vector<CWideTextString> labels;
    labels.emplace_back("one");
    labels.emplace_back(std::string(400, 'x').c_str());
    labels.push_back(labels[1]);
    EXPECT_EQ(labels[2].Length(), 400);
}
