// The lenient tokenizer copy as the font-description parser drives it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "script/diagnostics/ErrorFrame.h"
#include "script/tokens/TokenReader.h"

namespace Corv {
namespace {

// The font parser's tables.
const KeywordRow kFontWords[] = {
    {"!BOLD", 11},   {"!ITALIC", 12}, {"!UNDERLINE", 13}, {"!SEMIBOLD", 14}, {"!STRIKEOUT", 15},
    {"!NORMAL", 16}, {"!N", 19},      {"!NAME", 19},      {nullptr, 0},
};
// The table has no closing row, unlike kFontWords, so its length travels with it: ReadFont passes
// 3, and a row added here needs that number raised too.
const OperatorRow kFontSymbols[] = {{",", 17}, {"+", 18}, {"=", 20}};

// A copy of one token, taken because the reader then moves on to the next. The value field matters
// for numbers; a token that carries none leaves the earlier value in the reader's record, so in
// "12,bold" the comma is stored with 12.
struct Read {
    int kind;
    int value;
    std::string upper;
};

// Reads until tEOF (at most 100000 tokens, so a reader that stops advancing fails the test).
std::vector<Read> ReadAll(TokenInput& reader) {
    std::vector<Read> out;
    for (int i = 0; i < 100000; ++i) {
        TokenRecord& token = TokenReader::GetToken(reader);
        // The end token is not stored, so an empty text gives an empty list and the last entry is
        // the last real token.
        if (token.kind == tEOF) return out;
        out.push_back({token.kind, token.value.integer, reader.UpperText()});
    }
    ADD_FAILURE() << "the reader never reached the end";
    return out;
}

std::vector<Read> ReadFont(TokenInput& reader, const char* text) {
    TokenInput::Init(reader, text);
    TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);
    return ReadAll(reader);
}

std::vector<int> ReadKinds(const std::vector<Read>& reads) {
    std::vector<int> kinds;
    for (const Read& r : reads) kinds.push_back(r.kind);
    return kinds;
}

TEST(TokenReader, FontDescriptionsTokenize) {
    // Kinds are written as numbers: 0 is a plain word, 9 a whole number, 10 a number with a
    // fraction, and 11 to 20 come from the font tables. "arial,10,bold" is therefore word, comma,
    // number, comma, style word, or 0, 17, 9, 17, 11.
    struct Case {
        const char* text;
        std::vector<int> kinds;
    } cases[] = {
        {"Arial,17", {0, 17, 9}},
        {"arial,10,bold", {0, 17, 9, 17, 11}},
        {"NAME=key", {19, 20, 0}},
        {"Arial,13,+bold,+italic,name=Heading", {0, 17, 9, 17, 18, 11, 17, 18, 12, 17, 19, 20, 0}},
        {"Times New Roman,12,italic,underline", {0, 0, 0, 17, 9, 17, 12, 17, 13}},
        {"Arial,12.5", {0, 17, 10}},
        {"n=x, Normal ,StrikeOut,semibold", {19, 20, 0, 17, 16, 17, 15, 17, 14}},
        {",,12", {17, 17, 9}},     // the rest of a symbol run is read again
        {"Arial-,12", {0, 0, 9}},  // a run that starts with no symbol is one plain token
        {"bold1", {0}},            // a word containing a digit is never a style word
        {"  \t\r\n ", {}},
        {"", {}},
    };
    TokenInput reader;
    for (const Case& c : cases) {
        EXPECT_EQ(ReadKinds(ReadFont(reader, c.text)), c.kinds) << c.text;
        EXPECT_FALSE(reader.Failed()) << c.text;
    }
}

TEST(TokenReader, WordsNumbersAndTextsCarryTheirValues) {
    TokenInput reader;
    std::vector<Read> reads = ReadFont(reader, "arial,10,Bold,name=Heading");
    ASSERT_EQ(reads.size(), 9u);
    EXPECT_EQ(reads[0].upper, "ARIAL");
    EXPECT_EQ(reads[2].value, 10);
    EXPECT_EQ(reads[4].upper, "BOLD");
    EXPECT_EQ(reads[8].upper, "HEADING");
    // The text is 26 characters long, so after the end token the position stands right behind its
    // last character and no further.
    EXPECT_EQ(reader.Position(), reader.Start() + 26);

    // The reader's own record keeps the previous value when the new token carries none.
    TokenInput::Init(reader, "12,bold");
    TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);
    EXPECT_EQ(TokenReader::GetToken(reader).value.integer, 12);
    TokenRecord& comma = TokenReader::GetToken(reader);
    EXPECT_EQ(comma.kind, 17);
    EXPECT_EQ(comma.value.integer, 12);
}

TEST(TokenReader, FloatsKeepTheirIntegerPartAndValue) {
    TokenInput reader;
    TokenInput::Init(reader, "12.5 3.25x 7.x");
    TokenRecord& a = TokenReader::GetToken(reader);
    EXPECT_EQ(a.kind, tFloat);
    // The integer and real parts are separate fields, so 12.5 fills both: 12 in one and 12.5 in
    // the other.
    EXPECT_EQ(a.value.integer, 12);
    EXPECT_FLOAT_EQ(a.value.real, 12.5f);
    TokenRecord& b = TokenReader::GetToken(reader);  // suffix letters of the fraction are ignored
    EXPECT_EQ(b.kind, tFloat);
    EXPECT_FLOAT_EQ(b.value.real, 3.25f);
    // A point not followed by a number ends the number; the point is the next token.
    TokenRecord& c = TokenReader::GetToken(reader);
    EXPECT_EQ(c.kind, tNumber);
    EXPECT_EQ(c.value.integer, 7);
    EXPECT_STREQ(reader.UpperText(), "7");
    EXPECT_EQ(TokenReader::GetToken(reader).kind, tUnknown);
    EXPECT_STREQ(reader.UpperText(), ".");
    // tUnknown is the same 0 that the kind lists use for plain words, so the letter left after the
    // point counts as an ordinary word.
    EXPECT_EQ(TokenReader::GetToken(reader).kind, tUnknown);
    EXPECT_STREQ(reader.UpperText(), "X");
    EXPECT_EQ(TokenReader::GetToken(reader).kind, tEOF);
    EXPECT_FALSE(reader.Failed());
}

TEST(TokenReader, EndOfTextRepeatsAndUngetReturnsTheSameToken) {
    TokenInput reader;
    // 17 plays two roles here: it is the kind of the comma and, at the end, the value of the size
    // token, whose kind is 9.
    TokenInput::Init(reader, "arial,17");
    TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);
    EXPECT_EQ(TokenReader::GetToken(reader).kind, 0);
    EXPECT_EQ(TokenReader::GetToken(reader).kind, 17);
    reader.PushBack();
    EXPECT_EQ(TokenReader::GetToken(reader).kind, 17);
    TokenRecord& size = TokenReader::GetToken(reader);
    EXPECT_EQ(size.kind, 9);
    reader.PushBack();
    // The token pushed back comes out again with its value, this time in a record the caller owns,
    // so later reads leave it alone.
    std::unique_ptr<TokenRecord> again = TokenReader::GetFreshToken(reader);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->kind, 9);
    EXPECT_EQ(again->value.integer, 17);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TokenReader::GetToken(reader).kind, tEOF);
}

TEST(TokenReader, DefaultTablesAssignWithColonEquals) {
    TokenInput reader;
    TokenInput::Init(reader, "x:=-1 a<=b a<>b a=b 'q' '' 0x1F");
    std::vector<int> kinds = ReadKinds(ReadAll(reader));
    // In the default tables := is one symbol but a lone = is none and comes out as a plain token
    // of kind 0. So a<=b reads as a, tLess, =, b, and a=b as three zeros.
    std::vector<int> expected = {0,         tAssign, tMinus, tNumber, 0, tLess,   0,       0,      0,
                                 tNotEqual, 0,       0,      0,       0, tNumber, tNumber, tNumber};
    EXPECT_EQ(kinds, expected);
    TokenInput::Init(reader, "'q' '' 0x1F OR IF x AND  \n if");
    EXPECT_EQ(TokenReader::GetToken(reader).value.integer, 'q');
    EXPECT_EQ(TokenReader::GetToken(reader).value.integer, 0);
    EXPECT_EQ(TokenReader::GetToken(reader).value.integer, 31);
    EXPECT_EQ(TokenReader::GetToken(reader).kind, tOrIf);
    EXPECT_EQ(TokenReader::GetToken(reader).kind, 0);
    EXPECT_EQ(TokenReader::GetToken(reader).kind, tAndIf);
    // AND and if join into one token even across the line break, and that break is counted once,
    // which takes the line from 1 to 2.
    EXPECT_EQ(reader.Counters().line, 2);
}

// Outside text must never make the reader read past the end, write past its areas or stop
// advancing; over-long tokens make the parse fail.
TEST(TokenReader, HostileTextsEndSafely) {
    // The flag separates overlong tokens from unfinished ones. An open string, comment or quote
    // just ends the text, while 300 letters, 150 digits or a run of 5000 commas fail the parse; a
    // run of 199 commas still passes. A number too large for an int is no failure as long as its
    // digits fit.
    struct Case {
        std::string text;
        bool failed;
    } cases[] = {
        {"Arial,\"unterminated", false},
        {"Arial,\"line\nbreak\",12", false},
        {"Arial,'", false},
        {"'", false},
        {"'a", false},
        {"Arial /* open comment", false},
        {"Arial // no line end", false},
        {"Arial ! ? \\ ` ,12", false},
        {std::string(300, 'a') + ",12", true},
        {"Arial," + std::string(150, '7'), true},
        {"Arial," + std::string(60, '1') + "." + std::string(60, '2'), true},
        {"Arial,\"" + std::string(10001, 's') + "\"", true},
        {"99999999999999999999999,12", false},
        {std::string(199, ',') + "12", false},
        {std::string(5000, ',') + "12", true},
        {std::string(3000, '+') + "bold", true},
    };
    TokenInput reader;
    for (const Case& c : cases) {
        // One reader runs all rows, so a failure must not survive Init: the row of nines follows
        // four failing rows and still expects false.
        std::vector<Read> reads = ReadFont(reader, c.text.c_str());
        EXPECT_EQ(reader.Failed(), c.failed) << c.text.substr(0, 40);
        for (const Read& r : reads) EXPECT_LT(r.upper.size(), 200u);
    }
}

TEST(TokenReader, SingleQuoteAtTheEndReadsNothingBeyondIt) {
    TokenInput reader;
    std::vector<Read> reads = ReadFont(reader, "Arial,'");
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[2].kind, tNumber);
    // An opening quote with nothing behind it still reads as a character, with the value 0.
    EXPECT_EQ(reads[2].value, 0);
    reads = ReadFont(reader, "'b");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].value, 'b');
    // The closing quote is missing, so the reader must stop at the end instead of stepping over a
    // quote that is not there.
    EXPECT_EQ(reader.Position(), reader.End());
}

TEST(TokenReader, Utf8AndHighBytesBelongToWords) {
    TokenInput reader;
    std::vector<Read> reads = ReadFont(reader, "D\xC3\xA9j\xC3\xA0 Vu,12");
    ASSERT_EQ(ReadKinds(reads), (std::vector<int>{0, 0, 17, 9}));
    // Upper-casing changes ASCII letters and leaves the bytes from 0x80 up alone: j becomes J,
    // while both accented letters keep their bytes.
    EXPECT_EQ(reads[0].upper, "D\xC3\xA9J\xC3\xA0");
    reads = ReadFont(reader, "\xFF\xFE,\x80");
    EXPECT_EQ(ReadKinds(reads), (std::vector<int>{0, 17, 0}));
}

TEST(TokenReader, TextEndsAtItsLengthOrFirstNul) {
    TokenInput reader;
    const char bytes[] = {'b', 'o', 'l', 'd', ',', '1', '2'};  // no terminator
    TokenInput::Init(reader, bytes, sizeof bytes);
    TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);
    EXPECT_EQ(ReadKinds(ReadAll(reader)), (std::vector<int>{11, 17, 9}));
    // The end token carries no value, so the record still shows the 12 of the last number.
    EXPECT_EQ(reader.Token().value.integer, 12);

    // The length given is 8, but the zero at index 5 ends the text first, so the comma and the 9
    // are not read.
    const char withNul[] = {'a', 'r', 'i', 'a', 'l', 0, ',', '9'};
    TokenInput::Init(reader, withNul, sizeof withNul);
    TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);
    EXPECT_EQ(ReadKinds(ReadAll(reader)), (std::vector<int>{0}));

    // Open literals are the hard case without a terminator: the search for the closing quote has
    // to stop at the length.
    const char open[] = {'"', 'a', 'b'};
    TokenInput::Init(reader, open, sizeof open);
    EXPECT_EQ(ReadKinds(ReadAll(reader)), (std::vector<int>{0}));
    const char quote[] = {'\''};
    TokenInput::Init(reader, quote, sizeof quote);
    EXPECT_EQ(ReadKinds(ReadAll(reader)), (std::vector<int>{tNumber}));
}

TEST(TokenReader, ErrorsStopInsideTheReaderUnderTheParsersFrame) {
    ClearScriptMessage();
    TraceFrame fontTest("FontTest", false);
    TokenInput reader;
    std::vector<Read> reads;
    EXPECT_NO_THROW(reads = ReadFont(reader, "Arial /* never closed"));
    // The open comment comes back as a second token of kind 0, and the error shows up in LastError
    // and in the enclosing frame instead of as an exception.
    EXPECT_EQ(ReadKinds(reads), (std::vector<int>{0, 0}));
    EXPECT_EQ(reader.LastError(), 4098);
    EXPECT_EQ(fontTest.raised, 1);
    EXPECT_EQ(fontTest.code, 4098);
    // The parser's frame is on top again, so the reader has left no frame of its own behind.
    EXPECT_EQ(TraceErrorStack().head, &fontTest);
    fontTest.Pop();
    EXPECT_EQ(TraceErrorStack().head, nullptr);
    // Nothing of the reader's reaches the engine's message text.
    EXPECT_STREQ(ScriptMessageText(), "");
}

TEST(TokenReader, ReadersOnTwoThreadsDoNotDisturbEachOther) {
    // Each thread builds its own frame and reader. The line check relies on both texts holding
    // exactly one line break, so a count other than 2 means that counters were mixed up or not
    // reset between rounds.
    auto work = [](const char* text, std::vector<int> expected, int* mismatches) {
        TraceFrame fontTest("FontTest", false);
        TokenInput reader;
        for (int i = 0; i < 2000; ++i) {
            std::vector<Read> reads = ReadFont(reader, text);
            if (ReadKinds(reads) != expected || reader.Counters().line != 2) ++*mismatches;
        }
    };
    // Each thread writes to its own counter and the test reads them after both joins, so plain
    // ints are enough.
    int mismatchesA = 0, mismatchesB = 0;
    std::thread a(work, "arial,\n10,bold", std::vector<int>{0, 17, 9, 17, 11}, &mismatchesA);
    std::thread b(work, "Times New Roman\n,12 /* x", std::vector<int>{0, 0, 0, 17, 9, 0}, &mismatchesB);
    a.join();
    b.join();
    EXPECT_EQ(mismatchesA, 0);
    EXPECT_EQ(mismatchesB, 0);
}

}  // namespace
}  // namespace Corv
