/*
 * Pins down how CTextString stores, grows and edits its text, along with the search and token
 * functions that work on plain C strings. A string starts in its inline buffer and moves to a heap
 * block when that gets too small, and text, heapBlock and heapCapacity must agree at each step.
 * The tests therefore look at these fields as well as at the text. A failed allocation puts the
 * string in a lasting error state, which the tests provoke by swapping the shared reallocation
 * hook.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/TextSearch.h"
#include "core/TextString.h"
#include "core/internal/TextAlloc.h"

using namespace Corv;

namespace {

// Makes every text growth fail while it lives.
struct FailingAllocations {
    // The initialiser runs before the constructor body, so it saves the hook that was active
    // before the replacement. The destructor puts it back, which is why users open a block of
    // their own around the one call that should fail.
    Internal::TextReallocFn saved = Internal::g_textRealloc;
    FailingAllocations() {
        Internal::g_textRealloc = [](void*, size_t) -> void* { return nullptr; };
    }
    ~FailingAllocations() { Internal::g_textRealloc = saved; }
};

}  // namespace

TEST(TextString, StaysInlineBelow300AndMovesToTheHeapAt300) {
    CTextString s;
    s += std::string(299, 'a').c_str();
    // A capacity of 0 marks a string that has no heap block.
    EXPECT_EQ(s.heapCapacity, 0);
    EXPECT_EQ(s.text, s.inlineBuffer);

    CTextString t;
    t += std::string(300, 'a').c_str();
    // The growth rule is the same as below with an old length of 0: 0 + 1024 + 300.
    EXPECT_EQ(t.heapCapacity, 1024 + 300);
    EXPECT_EQ(t.text, t.heapBlock);
    EXPECT_EQ(t.Length(), 300);

    // A heap string grows to length + growStep + n and keeps its text.
    t += std::string(1100, 'b').c_str();
    EXPECT_EQ(t.heapCapacity, 300 + 1024 + 1100);
    EXPECT_EQ(t.Length(), 1400);
    EXPECT_EQ(t.text[299], 'a');
    EXPECT_EQ(t.text[300], 'b');
}

TEST(TextString, AppendsUpToTheTenMegabyteCap) {
    const std::string atCap(CTextString::kMaxAppend, 'x');
    CTextString s("ab");
    s += atCap.c_str();
    // The cap applies to a single append and not to the whole string, which ends up two characters
    // longer.
    EXPECT_EQ(s.Length(), CTextString::kMaxAppend + 2);

    const std::string overCap(CTextString::kMaxAppend + 1, 'x');
    CTextString t("ab");
    // One character over the cap refuses the whole append; nothing is cut to fit.
    t += overCap.c_str();
    EXPECT_STREQ(t.GetText(), "ab");
}

TEST(TextString, NullAndEmptyTextsAndCharZeroAppendNothing) {
    CTextString s("a");
    s += nullptr;
    s += "";
    s.AppendChar(0);
    s.AppendN(nullptr, 3);
    // A negative count appends nothing, unlike a count of 0, which takes the whole text.
    s.AppendN("xyz", -1);
    s.AppendWide(nullptr);
    EXPECT_STREQ(s.GetText(), "a");
    EXPECT_EQ(s.Length(), 1);
}

TEST(TextString, AppendingItsOwnTextDuringGrowthIsSafe) {
    CTextString s(std::string(1000, 'q').c_str());
    // Growing may move the block, so a source pointer into it must be handled before the old block
    // goes away.
    s += s.GetText();  // the source lives in the block that grows
    EXPECT_EQ(s.Length(), 2000);
    EXPECT_EQ(std::string(s.GetText()), std::string(2000, 'q'));
    // The count 0 means up to the terminator, so this appends the last 10 of the 2000 characters.
    s.AppendN(s.GetText() + 1990, 0);
    EXPECT_EQ(s.Length(), 2010);
}

TEST(TextString, FailedGrowthShowsTheErrorTextAndIgnoresLaterWrites) {
    CTextString s(std::string(1000, 'x').c_str());  // on the heap already
    {
        FailingAllocations failing;
        s += std::string(5000, 'y').c_str();
    }
    EXPECT_TRUE(s.AllocationFailed());
    EXPECT_STREQ(s.GetText(), "{Memory Allocation Error Occurred. String is invalid}");
    EXPECT_EQ(s.heapBlock, nullptr);
    // The heap block is gone and the capacity is back to that of the inline buffer, which now
    // holds the error text.
    EXPECT_EQ(s.Capacity(), 300);
    // None of these writes clears the error state, not even a plain text assignment.
    s += "more";
    s = "other";
    s.AppendN("abc", 0);
    s.Printf("%d", 5);
    EXPECT_STREQ(s.GetText(), "{Memory Allocation Error Occurred. String is invalid}");

    CTextString r("short");
    {
        FailingAllocations failing;
        // Reserving space can fail too, and it invalidates a short inline string in the same way.
        r.Reserve(5000, false);
    }
    EXPECT_TRUE(r.AllocationFailed());
    r = CTextString("fresh");  // a string moved into is usable again
    EXPECT_FALSE(r.AllocationFailed());
    r += "!";
    EXPECT_STREQ(r.GetText(), "fresh!");
}

TEST(TextString, AssignAndOperatorEqualsGivenTheirOwnText) {
    CTextString s("self");
    // Operator = given the string's own text leaves it empty, whereas Assign copes with it, even
    // from the middle: "self" from offset 2 gives "lf". Do not swap one for the other.
    s = s.GetText();
    EXPECT_STREQ(s.GetText(), "");

    CTextString t("self");
    t.Assign(t.GetText());
    EXPECT_STREQ(t.GetText(), "self");
    t.Assign(t.GetText() + 2);
    EXPECT_STREQ(t.GetText(), "lf");
    t = nullptr;
    EXPECT_STREQ(t.GetText(), "");
}

TEST(TextString, AssignNAndAppendN) {
    // For AssignN a count of 0 means an empty result, while AppendN below reads 0 as the whole
    // text. A count past the end stops at the terminator.
    struct Case {
        const char* text;
        int n;
        const char* assigned;
    } cases[] = {{"abcdef", 3, "abc"}, {"abcdef", 0, ""}, {"abcdef", 99, "abcdef"}, {nullptr, 3, ""}};
    for (const auto& c : cases) {
        CTextString s("old");
        s.AssignN(c.text, c.n);
        EXPECT_STREQ(s.GetText(), c.assigned) << c.n;
        EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(c.assigned)));
    }
    CTextString s("<");
    s.AppendN("abcdef", 0).AppendN("abcdef", 2);
    EXPECT_STREQ(s.GetText(), "<abcdefab");

    // Rounded to whole growth steps once on the heap.
    CTextString big(std::string(290, 'a').c_str());
    big.AppendN(std::string(20, 'b').c_str(), 0);
    EXPECT_EQ(big.Length(), 310);
    EXPECT_GE(big.Capacity(), 1024);
    big.AppendN(std::string(2000, 'c').c_str(), 0);
    EXPECT_EQ(big.Length(), 2310);
    // The length 2310 is rounded up to three steps of 1024, which is 3072, and one more is added.
    EXPECT_EQ(big.heapCapacity, 3072 + 1);
}

TEST(TextString, NumbersAndTheNumberFormat) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {{0.0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {1e20, "1e+20"}, {-2.25, "-2.25"}, {3.0, "3"}};
    for (const auto& c : cases) {
        CTextString s;
        s.AppendDouble(c.x);
        EXPECT_STREQ(s.GetText(), c.text) << c.x;
    }
    CTextString s;
    s.AppendInt(-45).AppendChar(' ').AppendInt(20);
    EXPECT_STREQ(s.GetText(), "-45 20");
    s.SetInt(7);
    EXPECT_STREQ(s.GetText(), "7");

    CTextString f;
    f.SetNumberFormat("%.2f");
    EXPECT_FALSE(f.defaultFormat);
    f.AppendDouble(0.0).AppendChar('|').AppendDouble(2.0);
    EXPECT_STREQ(f.GetText(), "0.00|2.00");  // a chosen format is never trimmed

    // Output longer than 39 characters is appended whole.
    CTextString wide;
    wide.SetNumberFormat("%.30f");
    wide.AppendDouble(12345678.0);
    EXPECT_EQ(std::string(wide.GetText()), "12345678." + std::string(30, '0'));
}

TEST(TextString, NumberFormatAcceptsOnlyOneFloatingPointConversion) {
    // The format is later given exactly one double. %s, %d and %Lf would read it as another type,
    // %n writes through a pointer, and %*f and %g%g want more arguments than there are.
    const char* refused[] = {"%s", "%d", "%g%g", "abc", "", "%n", "%*f", "%Lf"};
    for (const char* format : refused) {
        CTextString s;
        s.SetNumberFormat("%.1f");
        // A refused format does not leave the earlier "%.1f" in place but goes back to the default
        // "%g".
        s.SetNumberFormat(format);
        EXPECT_STREQ(s.GetNumberFormat(), "%g") << format;
        EXPECT_TRUE(s.defaultFormat) << format;
    }
    // "%%" prints a percent sign and takes no argument, so "100%%%G" still has a single
    // conversion.
    const char* accepted[] = {"%.3f", "x=%g", "%+08.2e", "%lf", "100%%%G"};
    for (const char* format : accepted) {
        CTextString s;
        s.SetNumberFormat(format);
        EXPECT_STREQ(s.GetNumberFormat(), format);
    }
    CTextString cut;
    cut.SetNumberFormat("%.2f123456789");  // only the first nine characters are kept
    EXPECT_STREQ(cut.GetNumberFormat(), "%.2f12345");
}

TEST(TextString, PrintfCutsAtTheCapacityOnACharacterBoundary) {
    CTextString s;
    // Printf stays within the present capacity and does not move to the heap, so 400 characters
    // are cut to 299.
    s.Printf("%s", std::string(400, 'z').c_str());
    EXPECT_EQ(s.Length(), 299);
    EXPECT_EQ(s.heapCapacity, 0);

    // 298 ASCII bytes and a two-byte character would end at 300: the character is dropped whole.
    CTextString u;
    u.Printf("%s\xC3\xA9", std::string(298, 'a').c_str());
    EXPECT_EQ(u.Length(), 298);
    // Printf replaces the earlier text; it does not append.
    u.Printf("n=%d", 12);
    EXPECT_STREQ(u.GetText(), "n=12");
}

TEST(TextString, InPlaceEditors) {
    CTextString s("  \tabc \x01");
    EXPECT_STREQ(s.Trim().GetText(), "abc");
    CTextString blanks("   ");
    EXPECT_STREQ(blanks.Trim().GetText(), "");
    // UTF-8 bytes are characters, not blanks.
    CTextString cafe("  caf\xC3\xA9  ");
    EXPECT_STREQ(cafe.Trim().GetText(), "caf\xC3\xA9");

    CTextString c("  a \t\n b  ");
    c.CollapseBlanks();
    EXPECT_STREQ(c.GetText(), "a b");
    // The field is read directly because Length() can repair the string first and so hide a stale
    // value.
    EXPECT_EQ(c.length, 3);

    CTextString r("a b\tc\x01\xC3\xA9");
    EXPECT_STREQ(r.RemoveBlanks().GetText(), "abc\xC3\xA9");
    CTextString rc("a,b,,c");
    EXPECT_STREQ(rc.RemoveChar(',').GetText(), "abc");
    EXPECT_EQ(rc.Length(), 3);

    CTextString m("MiXeD 1\xC3\x89");
    // Only ASCII letters change case; the two bytes of the accented letter stay as they are.
    EXPECT_STREQ(m.LowerCase().GetText(), "mixed 1\xC3\x89");
    EXPECT_STREQ(m.UpperCase().GetText(), "MIXED 1\xC3\x89");
}

// A quote that is never closed removes everything up to the end. Unless single quotes are asked
// for, they count as ordinary characters, and the text between them stays.
TEST(TextString, StripQuotedSections) {
    struct Case {
        const char* text;
        bool alsoSingle;
        const char* result;
    } cases[] = {
        {"x\"ab\"y\"c", false, "xy"},
        {"a'b'c\"d\"e", false, "a'b'ce"},
        {"a'b'c\"d\"e", true, "ace"},
        {"a'unterminated", true, "a"},
    };
    for (const auto& c : cases) {
        CTextString s(c.text);
        EXPECT_STREQ(s.StripQuoted(c.alsoSingle).GetText(), c.result) << c.text;
    }
    CTextString s("k='v',w");
    EXPECT_STREQ(s.StripSingleQuoted().GetText(), "k=,w");
}

TEST(TextString, ReplaceAllIgnoresCaseAndGrowsWhenNeeded) {
    CTextString s("Hello hello");
    EXPECT_STREQ(s.ReplaceAll("HELLO", "bye").GetText(), "bye bye");
    CTextString none("abc");
    EXPECT_STREQ(none.ReplaceAll("x", "yy").GetText(), "abc");
    CTextString overlap("aaaa");
    // The search goes on behind each match, so "aaaa" holds two matches, at 0 and 2, and not
    // three.
    EXPECT_STREQ(overlap.ReplaceAll("aa", "b").GetText(), "bb");

    std::string text(290, '-');
    text += "abab";
    CTextString grow(text.c_str());
    grow.SetNumberFormat("%.1f");
    // Two replacements of 18 characters after the 290 dashes make 326, too long for the inline
    // buffer, and the number format must survive the move.
    grow.ReplaceAll("ab", "<long replacement>");
    EXPECT_NE(grow.heapBlock, nullptr);
    EXPECT_EQ(std::string(grow.GetText()), std::string(290, '-') + "<long replacement><long replacement>");
    EXPECT_STREQ(grow.GetNumberFormat(), "%.1f");
}

TEST(TextString, GetTokenAndSplit) {
    struct Case {
        const char* text;
        bool emptyIfMissing;
        const char* token;
        int length;
    } cases[] = {{"abc,def", false, "abc", 3},
                 {",def", false, "", 0},
                 {"abc", false, "abc", 3},
                 {"abc", true, "", 0},
                 {" ab ,x", false, "ab", 4}};
    // The token comes back trimmed, but the length counts the raw characters before the separator:
    // " ab " gives "ab" and 4, so a caller can step over it. The last argument decides whether a
    // text without a separator is one token or none.
    for (const auto& c : cases) {
        CTextString s(c.text);
        int length = -1;
        EXPECT_EQ(s.GetToken(",", &length, c.emptyIfMissing), c.token) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    int length = -1;
    // Each character of the second text is a separator on its own; here the "=" ends the token.
    EXPECT_EQ(TextGetToken("item=3", "[,=", &length, false), "item");
    EXPECT_EQ(length, 4);

    using V = std::vector<std::string>;
    // Nothing between two separators gives no item, but a field of blanks gives an empty one,
    // since trimming comes after that check.
    EXPECT_EQ(CTextString("a,,b").Split(','), (V{"a", "b"}));
    EXPECT_EQ(CTextString("a, ,b").Split(','), (V{"a", "", "b"}));
    EXPECT_EQ(CTextString("a, b,,c ,  ").Split(','), (V{"a", "b", "c", ""}));
    EXPECT_EQ(CTextString(" x,").Split(','), (V{"x"}));
    // With separator 0 the text comes back whole and untrimmed.
    EXPECT_EQ(CTextString(" a b ").Split(0), (V{" a b "}));
    EXPECT_EQ(CTextString("").Split(','), V{});
}

TEST(TextString, ReadIdentifierMovesTheCursorOnlyOverAnIdentifier) {
    const char* p = "_ab1+x";
    EXPECT_STREQ(ReadIdentifier(&p).GetText(), "_ab1");
    EXPECT_STREQ(p, "+x");
    const char* q = "1ab";
    // An identifier cannot start with a digit, so the result is empty and the cursor stays put.
    EXPECT_STREQ(ReadIdentifier(&q).GetText(), "");
    EXPECT_STREQ(q, "1ab");
}

TEST(TextString, CopiesOwnTheirBlockAndMovesLeaveTheSourceEmptyAndUsable) {
    CTextString heap(std::string(500, 'h').c_str());
    heap.SetNumberFormat("%.1f");
    CTextString copy(heap);
    EXPECT_NE(copy.heapBlock, heap.heapBlock);
    EXPECT_STREQ(copy.GetText(), heap.GetText());
    EXPECT_STREQ(copy.GetNumberFormat(), "%.1f");

    CTextString moved(std::move(heap));
    EXPECT_EQ(moved.Length(), 500);
    EXPECT_STREQ(heap.GetText(), "");
    EXPECT_EQ(heap.heapCapacity, 0);
    heap += "again";
    EXPECT_STREQ(heap.GetText(), "again");

    CTextString inlineSource("small");
    CTextString target(std::string(700, 't').c_str());
    // An inline text lives inside the source object, so its characters have to be copied and no
    // pointer can be taken over. The target must also give up its own heap block.
    target = std::move(inlineSource);
    EXPECT_STREQ(target.GetText(), "small");
    EXPECT_EQ(target.heapBlock, nullptr);

    target = copy;
    EXPECT_EQ(target.Length(), 500);
    EXPECT_NE(target.heapBlock, copy.heapBlock);
}

TEST(TextString, RepairResetsInconsistentStatesAndCutsUnterminatedText) {
    CTextString s("abc");
    // The state is broken by hand; Length() notices the null pointer and resets the string to its
    // inline buffer.
    s.text = nullptr;
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.text, s.inlineBuffer);

    CTextString t;
    // This overwrites the terminator as well, so Repair has to end the text itself, at index 300.
    std::memset(t.inlineBuffer, 'x', sizeof t.inlineBuffer);
    EXPECT_EQ(t.Repair(), 0);
    EXPECT_EQ(t.length, 300);
    EXPECT_EQ(t.inlineBuffer[300], 0);
}

TEST(TextString, AppendWideWritesUtf8) {
    CTextString s("<");
    s.AppendWide(L"caf\u00e9 \U0001F600");
    EXPECT_STREQ(s.GetText(), "<caf\xC3\xA9 \xF0\x9F\x98\x80");
    // The length is in bytes: 1 + 3 + 2 + 1 + 4, the last being the four bytes of the emoji.
    EXPECT_EQ(s.Length(), 11);
}

TEST(TextSearch, CaseInsensitiveSearches) {
    const char* text = "xAbCy";
    // The End variant points just behind the match, which starts at 1 and is three long.
    EXPECT_EQ(FindTextNoCaseEnd(text, "abc"), text + 4);
    EXPECT_EQ(FindTextNoCase(text, "ABC"), text + 1);
    EXPECT_EQ(FindTextNoCase(text, "abcyz"), nullptr);
    EXPECT_EQ(FindTextNoCaseEnd("", "a"), nullptr);
    // An empty search text finds nothing, whereas strstr would return the start.
    EXPECT_EQ(FindTextNoCase(text, ""), nullptr);
    EXPECT_EQ(FindTextNoCase(static_cast<const char*>(nullptr), "a"), nullptr);

    const char* hello = "hello";
    EXPECT_EQ(FindAnyCharNoCase(hello, "XL"), hello + 2);
    // The flag chooses what a miss returns: the end of the text, which can bound a loop, or null.
    EXPECT_EQ(FindAnyCharOrEnd(hello, "z", true), hello + 5);
    EXPECT_EQ(FindAnyCharOrEnd(hello, "z", false), nullptr);
    EXPECT_EQ(FindCharNoCase(hello, 'E'), hello + 1);
    // Searching for character 0 does not find the terminator, unlike strchr.
    EXPECT_EQ(FindCharNoCase(hello, 0), nullptr);

    CTextString s("abc");
    EXPECT_EQ(s.FindChar('z', true), s.GetText() + 3);
    EXPECT_EQ(s.FindChar('z', false), nullptr);
    EXPECT_EQ(s.FindText("BC"), s.GetText() + 1);

    // The flag says whether line feeds are skipped too. The carriage return counts as blank in
    // both cases, and null gives an empty text.
    EXPECT_STREQ(SkipWhite(" \t\r\n x", false), "\n x");
    EXPECT_STREQ(SkipWhite(" \t\r\n x", true), "x");
    EXPECT_STREQ(SkipWhite(nullptr, true), "");
}
