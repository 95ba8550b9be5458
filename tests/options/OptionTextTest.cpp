/*
 * Checks the text buffer that option words are written into, the ring of shared buffers it is
 * taken from, and the functions that write the words. A word function fills the slot passed to it,
 * Slot takes that slot from the pool, and Word copies the text out. Slots come round again after
 * enough takes, so the tests compare copies rather than pointers kept from a slot.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/RgbColor.h"
#include "options/OptionString.h"
#include "options/OptionText.h"
#include "options/OptionWords.h"

using namespace Corv;

namespace {

std::string Word(COptionText& slot) {
    return slot.GetText();
}
COptionText& Slot() {
    return COptionTextPool::Next();
}

}  // namespace

TEST(OptionText, InlineUpTo99CharactersThenHeap) {
    COptionText text;
    text.Append(std::string(90, 'a').c_str());
    // 90 + 9 characters fill the inline space exactly; the next single character forces the move
    // to the heap.
    text.Append("bbbbbbbbb");
    EXPECT_EQ(text.Length(), 99);
    EXPECT_FALSE(text.HasHeapBlock());
    text.Append("c");
    EXPECT_TRUE(text.HasHeapBlock());
    EXPECT_EQ(text.GetText(), std::string(90, 'a') + "bbbbbbbbbc");
    // A spilled text keeps growing instead of being cut.
    for (int i = 0; i < 30; ++i) text.Append(std::string(100, 'd').c_str());
    // 100 characters from before plus 30 times 100.
    EXPECT_EQ(text.Length(), 3100);
    text.Append(nullptr);
    text.Append("");
    EXPECT_EQ(text.Length(), 3100);
    text.Clear();
    EXPECT_EQ(text.GetText(), std::string());
    EXPECT_FALSE(text.HasHeapBlock());
}

TEST(OptionText, AddMovesTheTextIntoTheHeapBlock) {
    COptionText text;
    COptionText empty;
    text.Add(empty);
    EXPECT_FALSE(text.HasHeapBlock());
    text.Append("x,");
    // The result is ten characters long and would fit inline, but Add moves to a heap block
    // whatever the length, unlike Append. Adding an empty text changes nothing.
    text.Add(opt::Hidden(Slot()));
    EXPECT_TRUE(text.HasHeapBlock());
    EXPECT_EQ(Word(text), "x, Hidden,");
    text.Add(empty);
    EXPECT_EQ(Word(text), "x, Hidden,");

    COptionText fresh;
    fresh.Add(opt::Title(Slot(), "T"));
    EXPECT_TRUE(fresh.HasHeapBlock());
    EXPECT_EQ(Word(fresh), " Title=\"T\",");
}

TEST(OptionText, PoolIsARingOf5000Slots) {
    COptionText& first = COptionTextPool::Next();
    // 150 characters force a heap block, so the end of the test can show that a reused slot comes
    // back empty but keeps its block, whereas Clear gives the block up.
    first.Append(std::string(150, 'z').c_str());
    ASSERT_TRUE(first.HasHeapBlock());
    for (int i = 0; i < COptionTextPool::kSlotCount - 1; ++i) EXPECT_NE(&COptionTextPool::Next(), &first);
    COptionText& again = COptionTextPool::Next();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_TRUE(again.HasHeapBlock());
}

TEST(OptionText, ConcurrentTakesGetDistinctSlots) {
    constexpr int kThreads = 4, kTakes = 1000;
    // The 4000 takes must stay below the size of the ring, or slots would repeat and the count of
    // distinct ones would fall short. Each thread appends to its own inner vector, and the outer
    // one is sized beforehand, so no lock is needed.
    std::vector<std::vector<const COptionText*>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < kTakes; ++i) taken[t].push_back(&COptionTextPool::Next());
        });
    for (auto& thread : threads) thread.join();
    std::set<const COptionText*> distinct;
    for (const auto& list : taken) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kTakes));
}

TEST(OptionWords, Forms) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // Colours pack red into the low byte, and each part is cut to eight bits: {-1, 300, 2} gives
    // ff, 2c and 2, hence 22cff. Three parts of -1 give ffffffff instead. MinValue passes through
    // single precision, which turns 1.23456789 into 1.23456788. Raw text is accepted up to 250
    // characters; at 251 a marker word replaces it.
    const Case cases[] = {
        {Word(opt::Hidden(Slot())), " Hidden,"},
        {Word(opt::NonPrimary(Slot())), " _NonPrimary,"},
        {Word(opt::Checked(Slot(), true)), " Checked,"},
        {Word(opt::Checked(Slot(), false)), " \"\","},
        {Word(opt::ControlID(Slot(), 12)), " ControlID=12,"},
        {Word(opt::Opacity(Slot(), -40)), " Opacity=-40,"},
        {Word(opt::Default(Slot(), 0.1)), " Default=0.10000000,"},
        {Word(opt::MinValue(Slot(), 1.23456789)), " MinValue=1.23456788,"},
        {Word(opt::Font(Slot(), "arial,12")), " Font=\"arial,12\","},
        {Word(opt::Name(Slot(), nullptr)), " Name=\"\","},
        {Word(opt::fgColor(Slot(), PackColor(RgbColor{255, 0, 0}))), " fgColor=\\xff,"},
        {Word(opt::fgColor(Slot(), PackColor(RgbColor{-1, -1, -1}))), " fgColor=\\xffffffff,"},
        {Word(opt::bgColor(Slot(), PackColor(RgbColor{-1, 300, 2}))), " bgColor=\\x22cff,"},
        {Word(opt::Label(Slot(), "Go", 3)), " Label=\"Go\",_Just=3,"},
        {Word(opt::Raw(Slot(), "Raised")), "Raised,"},
        {Word(opt::Raw(Slot(), "Button", "a\"b")), "Button=\"a\"\"b\","},
        {Word(opt::Raw(Slot(), "")), "<EmptyString>,"},
        {Word(opt::Raw(Slot(), nullptr, "v")), "<EmptyString>=\"v\","},
        {Word(opt::Raw(Slot(), std::string(251, 'n').c_str())), "<StringTooLong>,"},
        {Word(opt::Raw(Slot(), std::string(250, 'n').c_str())), std::string(250, 'n') + ","},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(OptionWords, LongValuesAreWrittenWhole) {
    // The limit on raw words does not apply to quoted values, so all 500 characters must come out.
    const std::string title(500, 't');
    EXPECT_EQ(Word(opt::Title(Slot(), title.c_str())), " Title=\"" + title + "\",");
    const std::string raw = std::string(120, 'r');
    EXPECT_EQ(Word(opt::Raw(Slot(), raw.c_str(), "v")), raw + "=\"v\",");
}

TEST(OptionWords, CallerTextCannotAddWords) {
    // Round trip: writing doubles the quotes and reading halves them again, so the title returns
    // unchanged and its inner word is not seen as an option.
    const char* title = "x\",localwindow,\"";
    COptionText text;
    text.Add(opt::Title(Slot(), title));
    text.Add(opt::Hidden(Slot()));
    EXPECT_STREQ(OptionString::GetOptionValue(text.GetText(), "Title"), title);
    EXPECT_FALSE(OptionString::HasOption(text.GetText(), "localwindow"));
    EXPECT_TRUE(OptionString::HasOption(text.GetText(), "Hidden"));
}

TEST(OptionWords, BackgroundPairs) {
    EXPECT_EQ(Word(BgColorPair(RgbColor{16, 32, 48}, RgbColor{64, 80, 96})),
              " bgColor=\\x302010, bgColor2=\\x605040,");
    // A second colour of three -1 parts means none and is left out, while black is a real colour
    // and is written as \x0.
    EXPECT_EQ(Word(BgColorPair(RgbColor{1, 2, 3}, RgbColor{-1, -1, -1})), " bgColor=\\x30201,");
    EXPECT_EQ(Word(BgColorPair(RgbColor{1, 2, 3}, RgbColor{0, 0, 0})), " bgColor=\\x30201, bgColor2=\\x0,");
    EXPECT_EQ(Word(BgColorTextPair("red", "blue")), " bgColor=\"red,blue\",");
    EXPECT_EQ(Word(BgColorTextPair("red", nullptr)), " bgColor=\"red\",");
}
