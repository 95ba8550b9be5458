/*
 * Covers three text holders that differ in where the text lives, and the free functions that work
 * on plain C strings. CTextBuffer keeps a heap block that the tests release by calling Free, and a
 * plain copy of it shares that block until it is unshared. CFixedText cuts at a fixed length,
 * while CSmallText starts inside the object and moves to the heap when the text outgrows it.
 * Limits are counted in bytes for narrow text, so several cases check that a UTF-8 character is
 * not split.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FixedText.h"
#include "core/SmallText.h"
#include "core/TextBuffer.h"
#include "core/TextHelpers.h"

using namespace Corv;

TEST(TextBuffer, GrowsWithSpareRoomAndNullEmptiesIt) {
    CTextBuffer b{};
    EXPECT_EQ(b.GetText(), nullptr);
    EXPECT_STREQ(b.Assign("0123456789"), "0123456789");
    // 10 characters, 1 terminator and 1024 spare make 1035, so the 1000 characters assigned next
    // need no new block.
    EXPECT_EQ(b.capacity, 1035);
    void* block = b.text;
    b.Assign(std::string(1000, 'x').c_str());
    EXPECT_EQ(b.text, block);  // fits the spare room
    b.Assign("abc");
    // Null empties the text but leaves GetText() a valid empty string; only GetTextOrNull() tells
    // empty by a null. Before the first assignment GetText() itself is null.
    b.Assign(nullptr);
    EXPECT_EQ(b.length, 0);
    EXPECT_STREQ(b.GetText(), "");
    EXPECT_EQ(b.GetTextOrNull(), nullptr);

    // A byte-for-byte copy gets its own block.
    b.Assign("shared");
    // The copy points at the same block as b. It must be unshared before either is freed, or the
    // two Free calls would release one block twice.
    CTextBuffer copy = b;
    copy.Unshare();
    EXPECT_NE(copy.text, b.text);
    EXPECT_STREQ(copy.GetText(), "shared");
    copy.Free();
    b.Free();
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
}

// A record's copy holds its text and no spare room (a window's records stay as long as the program
// runs); it grows as any buffer when a longer text comes.
TEST(TextBuffer, AnUnsharedCopyFitsItsTextAndStillGrows) {
    CTextBuffer narrow{}, wide{};
    narrow.Assign("shared");
    wide.AssignWide(L"wide text");
    CTextBuffer narrowCopy = narrow, wideCopy = wide;
    narrowCopy.Unshare();
    wideCopy.UnshareWide();
    EXPECT_NE(narrowCopy.text, narrow.text);
    EXPECT_NE(wideCopy.text, wide.text);
    EXPECT_STREQ(narrowCopy.GetText(), "shared");
    EXPECT_EQ(std::wstring(wideCopy.GetWideText()), L"wide text");
    // Capacity includes the terminator and length does not: "shared" needs 6 + 1, and the wide
    // text 9 + 1, counted in characters and not bytes.
    EXPECT_EQ(narrowCopy.capacity, 7);
    EXPECT_EQ(wideCopy.capacity, 10);
    EXPECT_EQ(wideCopy.length, 9);

    EXPECT_STREQ(narrowCopy.Assign("a longer text than before"), "a longer text than before");
    EXPECT_EQ(std::wstring(wideCopy.AssignWide(L"a longer wide text")), L"a longer wide text");
    for (CTextBuffer* b : {&narrow, &wide, &narrowCopy, &wideCopy}) b->Free();
}

TEST(TextBuffer, WideAssignmentsConvertUtf8) {
    CTextBuffer b{};
    // AssignW takes UTF-8 and converts it, so five bytes become four wide characters; AssignWide
    // takes text that is wide already.
    EXPECT_EQ(std::wstring(b.AssignW("caf\xC3\xA9")), L"caf\u00e9");
    EXPECT_EQ(b.length, 4);
    EXPECT_EQ(std::wstring(b.AssignWide(L"wide")), L"wide");
    b.AssignW(nullptr);
    EXPECT_EQ(b.GetWideTextOrNull(), nullptr);
    b.Free();
}

TEST(FixedText, CutsSilentlyAt1200OnACharacterBoundary) {
    CFixedText t;
    t.Assign(std::string(1190, 'a').c_str());
    // 1190 + 30 would be 1220, so only ten of the new characters fit.
    t.Append(std::string(30, 'b').c_str());
    EXPECT_EQ(t.Length(), 1200);
    EXPECT_EQ(std::string(t.GetText() + 1190), std::string(10, 'b'));
    t.Append("more");
    t.AppendInt(5);
    EXPECT_EQ(t.Length(), 1200);

    CFixedText u;
    u.Assign(std::string(1199, 'a').c_str());
    u.Append("\xC3\xA9");  // two bytes, one byte of room: the character is dropped whole
    EXPECT_EQ(u.Length(), 1199);

    CFixedText n;
    n = "x=";
    n += 12;
    n.AppendDouble(1.0 / 3.0);
    n.AppendWide(L"\u00e9");
    // The 12 and the 0.33333333 stand side by side without a separator, which reads as
    // 120.33333333.
    EXPECT_STREQ(n.GetText(), "x=120.33333333\xC3\xA9");
    n.Assign(nullptr);
    EXPECT_EQ(n.Length(), 0);
}

TEST(SmallText, MovesToTheHeapKeepingEveryText) {
    CSmallText s;
    EXPECT_EQ(s.GetText(), nullptr);
    const std::string long250(250, 'L');
    s.Set(long250.c_str());
    EXPECT_TRUE(s.onHeap);
    EXPECT_EQ(std::string(s.GetText()), long250);

    CSmallText a;
    a.Set(std::string(150, 'a').c_str());
    EXPECT_FALSE(a.onHeap);
    // 150 characters still fit inside the object; 210 do not, and the first 150 must move along
    // with the new ones.
    a.Append(std::string(60, 'b').c_str());
    EXPECT_TRUE(a.onHeap);
    EXPECT_EQ(std::string(a.GetText()), std::string(150, 'a') + std::string(60, 'b'));
    a.Append(std::string(2000, 'c').c_str());
    EXPECT_EQ(a.length, 2210);
    a.Clear();
    EXPECT_EQ(a.GetText(), nullptr);

    CSmallText group, key;
    group = "Default";
    key += group.GetText();
    key += ":";
    CSmallText style;
    style.Set("Small");
    key.AppendSmall(style);
    EXPECT_STREQ(key.GetText(), "Default:Small");
}

TEST(TextHelpers, CopyTextN) {
    char buffer[8] = "zzzzzzz";
    // The size counts the terminator, so 4 leaves room for three characters; the result is the
    // number of bytes copied.
    EXPECT_EQ(CopyTextN("abcdef", buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CopyTextN(nullptr, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(CopyTextN("ab", nullptr, 4), 0);
    EXPECT_EQ(CopyTextN("ab\xC3\xA9", buffer, 4), 2);  // the cut falls before the character
    EXPECT_EQ(CopyTextN("ab", buffer, 8), 2);
}

TEST(TextHelpers, ParseIntList) {
    struct Case {
        const char* text;
        int count;
        int stored;
        int first, second;
    } cases[] = {{"10, 20,30", 3, 3, 10, 20}, {"1,2,3", 2, 2, 1, 2}, {"12x", 3, 0, 0, 0},
                 {"1,,2", 3, 1, 1, 0},        {" 7 ", 3, 1, 7, 0},   {"-1", 3, 0, 0, 0},
                 {nullptr, 3, 0, 0, 0},       {"5", 0, 0, 0, 0}};
    // Parsing stops at the first item that is not a plain number and keeps what came before:
    // "1,,2" stores 1, while "12x" and "-1" store nothing. The values start at zero, so slots left
    // alone still read 0.
    for (const auto& c : cases) {
        int values[3] = {0, 0, 0};
        EXPECT_EQ(ParseIntList(c.text, values, c.count), c.stored) << (c.text ? c.text : "null");
        EXPECT_EQ(values[0], c.first);
        EXPECT_EQ(values[1], c.second);
    }
}

TEST(TextHelpers, SkippersAndItoa) {
    // The underscore ends the identifier here, although ReadIdentifier accepts one.
    EXPECT_STREQ(SkipIdentifier("ab12_x"), "_x");
    EXPECT_EQ(SkipIdentifier(nullptr), nullptr);
    EXPECT_STREQ(SkipBlanks(" \t\x01\xC3\xA9"), "\xC3\xA9");  // UTF-8 bytes are not blanks
    EXPECT_EQ(SkipBlanks(nullptr), nullptr);

    // Just enough for the longest result: "-2147483648" has 11 characters, plus the terminator.
    char buffer[12];
    EXPECT_STREQ(itoa(-45, buffer), "-45");
    EXPECT_STREQ(itoa(0, buffer), "0");
    EXPECT_STREQ(itoa(-2147483647 - 1, buffer), "-2147483648");
    EXPECT_STREQ(itoa(2147483647, buffer), "2147483647");
    EXPECT_STREQ(itoa(1, nullptr), "<itoa() nullptr>");
}

TEST(TextHelpers, TrimTextAndSplitLines) {
    EXPECT_STREQ(TrimText("a\r\n\nb").GetText(), "a\nb");
    // Control characters go from both ends, but the plain blanks around the letter stay.
    EXPECT_STREQ(TrimText("\x01\t a \n").GetText(), " a ");
    EXPECT_STREQ(TrimText(nullptr).GetText(), "");

    // A recognised mark in brackets is cut from the text and sets the flag, an unknown one such as
    // [x] stays as text, and the empty line yields no item.
    const auto items = SplitLines(CTextString("one [checked]\n\ntwo [x]\nthree[U]\r\nfour[1]"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_STREQ(items[0].text.GetText(), "one ");
    EXPECT_TRUE(items[0].marked);
    EXPECT_STREQ(items[1].text.GetText(), "two [x]");
    EXPECT_FALSE(items[1].marked);
    EXPECT_STREQ(items[2].text.GetText(), "three");  // "u": unchecked; the carriage return goes with the cut
    EXPECT_FALSE(items[2].marked);
    EXPECT_STREQ(items[3].text.GetText(), "four");
    EXPECT_TRUE(items[3].marked);
    EXPECT_TRUE(SplitLines(CTextString("")).empty());
}

TEST(TextHelpers, ModuleName) {
    // This must run before any SetModuleName call in the process, as the name is global and the
    // test does not put it back.
    EXPECT_STREQ(GetModuleName(), "<<Module Name Not Set>>");
    SetModuleName(std::string(150, 'm').c_str());
    EXPECT_EQ(std::strlen(GetModuleName()), 100u);
    SetModuleName("_pycorv");
    EXPECT_STREQ(GetModuleName(), "_pycorv");
}
