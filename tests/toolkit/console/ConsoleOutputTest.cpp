// The console writer's markup on a pseudo-terminal (ANSI colours) and redirected (plain text).
#include <gtest/gtest.h>

#include <string>

#include "platform/console/Console.h"
#include "tests/platform/console/ConsoleCapture.h"
#include "toolkit/ConsoleOutput.h"

namespace Corv {
namespace {

using Mode = ConsoleCapture::Mode;

const std::string kDefault = "\x1b[0;39;49m";  // attribute 0x07, the console's own colours
const std::string kRed = "\x1b[0;91;49m";      // 0x0C
const std::string kGreen = "\x1b[0;92;49m";    // 0x0A

// Binds a fresh writer inside the capture and writes the text.
std::string WriteOn(Mode mode, const char* text, bool* result = nullptr) {
    ConsoleCapture capture(mode);
    CConsoleOutput writer;
    writer.Bind(GetStdHandle(STD_OUTPUT_HANDLE));
    bool ok = writer.Write(text);
    if (result != nullptr) *result = ok;
    return capture.Finish();
}

std::string Terminal(const char* text) {
    return WriteOn(Mode::kTerminal, text);
}
std::string Redirected(const char* text) {
    return WriteOn(Mode::kRedirected, text);
}

TEST(ConsoleOutput, ColoursBecomeAnsiOnATerminal) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"{r}Error{/} done", kRed + "Error" + kDefault + " done" + kDefault},
        {"{R}a{RED}b", kRed + "a" + kRed + "b" + kDefault},
        {"{r2 }x", kRed + "x" + kDefault},
        {"{bg=blue}x", "\x1b[0;39;104mx" + kDefault},  // only the background bits change
        {"{g}{bg = darkred}x{/}y", kGreen + "\x1b[0;92;41mx" + kGreen + "y" + kDefault},
        {"{u}x{rev}y", "\x1b[0;39;49;4mx\x1b[0;39;49;4;7my" + kDefault},
        {"{ht}{vl}{vr}x", kDefault + kDefault + kDefault + "x" + kDefault},  // grid lines are not shown
        {"{r}a{}b{/}c", kRed + "a" + kDefault + "b" + "c" + kDefault},
        {"{_}x", "x"},
        {"{default}x", kDefault + "x" + kDefault},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Terminal(c.text), c.bytes) << c.text;
}

TEST(ConsoleOutput, RedirectedOutputKeepsEveryCharacterInOrder) {
    bool ok = false;
    std::string bytes =
        WriteOn(Mode::kRedirected, "{r}Error:{/}\tcaf\xC3\xA9 {x=20}|{y}\x01\n{bg=blue}end", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, "Error:  caf\xC3\xA9 " + std::string(7, ' ') + "|\x01\nend");
}

TEST(ConsoleOutput, BracesAndUnknownTags) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"a{{b", "a{b"},
        {"a{ b", "a{ b"},
        {"{/x}", "{/x}"},
        {"{1}", "{1}"},
        {"x{nosuch}abc", "x"},     // the tag stays open and swallows the rest
        {"{bgblue}abc", ""},       // an unknown name
        {"{nosuch}xy}z{r}w", ""},  // later "}" resolve nothing either
        {"{bg=}blue}d", "d"},      // an empty value stays open until "blue}"
        {"{x=}12}d", "            d"},
        {"abc{x=2}d", "abcd"},  // already past the column
        {"{x=0}a{x=70000}b", "ab"},
        {"{x20}a", "                    a"},
        {"{r", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Redirected(c.text), c.shown) << c.text;
    std::string letters(50, 'q');
    for (int i = 34; i < 50; ++i) letters[static_cast<size_t>(i)] = static_cast<char>('a' + i - 34);
    EXPECT_EQ(Redirected(("{nosuch}" + letters).c_str()), letters.substr(34));
}

TEST(ConsoleOutput, TabsMoveToTheNextMultipleOfFour) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"\tx", "    x"},
        {"ab\tx", "ab  x"},
        {"abc\tx", "abc x"},
        {"abcd\tx", "abcd    x"},
        {"ab\n\tx", "ab\n    x"},
        {"{r}ab{/}\tx", "ab  x"},
        {"\xC3\xA9\tx", "\xC3\xA9   x"},  // one character, one column
    };
    for (const Case& c : cases) EXPECT_EQ(Redirected(c.text), c.shown) << c.text;
}

TEST(ConsoleOutput, ElevenNestedTagsPushOnlyTen) {
    std::string text;
    const char* names[] = {"db", "dg", "dc", "dr", "dp", "dy", "gray", "b", "g", "c", "r"};
    for (const char* name : names) text += std::string("{") + name + "}";
    text += "x{/}y";
    std::string bytes = Terminal(text.c_str());
    // The eleventh (red) shows, but the first "{/}" goes back to the ninth (green).
    size_t x = bytes.find('x');
    ASSERT_NE(x, std::string::npos);
    EXPECT_EQ(bytes.substr(x - kRed.size(), kRed.size()), kRed);
    EXPECT_EQ(bytes.substr(x + 1), kGreen + "y" + kDefault);
}

TEST(ConsoleOutput, LineBackgroundFillsTheRestOfTheLine) {
    EXPECT_EQ(Terminal("{lbg=blue}text"), "\x1b[104m\x1b[K" + kDefault + "\x1b[0;39;104mtext" + kDefault);
    EXPECT_EQ(Redirected("{lbg=blue}text"), "text");
}

TEST(ConsoleOutput, TheAttributeIsRestoredAfterEveryWrite) {
    ConsoleCapture capture(Mode::kTerminal);
    CConsoleOutput writer;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    writer.Bind(out);
    SetConsoleTextAttribute(out, 0x1E);
    writer.Write("{r}{bg=green}{u}a{r}b");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    EXPECT_TRUE(writer.SetColor("Cyan"));
    CONSOLE_SCREEN_BUFFER_INFO afterSet{};
    GetConsoleScreenBufferInfo(out, &afterSet);
    EXPECT_FALSE(writer.SetColor("nosuch"));
    EXPECT_FALSE(writer.SetColor("u"));  // a flag, not a colour
    EXPECT_FALSE(writer.SetColor(""));
    SetConsoleTextAttribute(out, 0x07);
    capture.Finish();
    EXPECT_EQ(info.wAttributes, 0x1E);
    EXPECT_EQ(afterSet.wAttributes, 0x1B);  // the background stays
}

TEST(ConsoleOutput, HighBytesAndControlsGoOutAsTheyAre) {
    EXPECT_EQ(Terminal("\xE2\x82\xAC\x7f\x1b"), "\xE2\x82\xAC\x7f\x1b");
    EXPECT_EQ(Redirected("a\x07z"), "az");  // the bell writes nothing
}

TEST(ConsoleOutput, LongTextsAreCutAtTheStreamBudget) {
    CConsoleOutput writer;
    std::string plain(5000, 'p');
    const ConsoleMarkupRecord* record = writer.CompileMarkup((plain + "\n").c_str());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->streamLength, 3072);
    EXPECT_EQ(record->items[3072], 0);
    EXPECT_EQ(record->items[3071], 'p');  // the line feed after the cut adds nothing

    std::string shown = Redirected(plain.c_str());
    EXPECT_EQ(shown, plain.substr(0, 3072));
    // Two bytes per escaped byte: a character that does not fit whole is dropped whole.
    std::string euros;
    for (int i = 0; i < 600; ++i) euros += "\xE2\x82\xAC";
    shown = Redirected(euros.c_str());
    EXPECT_EQ(shown, euros.substr(0, 3 * 512));
    // Colour items need room for themselves and are skipped near the end.
    std::string tags;
    for (int i = 0; i < 1000; ++i) tags += "{r}x";
    record = writer.CompileMarkup(tags.c_str());
    EXPECT_LE(record->streamLength, 3072);
    // 614 tags and letters fill 3070 bytes; the last two letters fit, their tags do not.
    EXPECT_EQ(Redirected(tags.c_str()), std::string(616, 'x'));
}

TEST(ConsoleOutput, PrintfFormatsTextsOfAnyLength) {
    ConsoleCapture capture(Mode::kRedirected);
    CConsoleOutput writer;
    writer.Bind(GetStdHandle(STD_OUTPUT_HANDLE));
    std::string word(2500, 'w');
    EXPECT_TRUE(writer.Printf("{g}%d %s{/}|", 42, word.c_str()));
    EXPECT_TRUE(writer.Printf("%s", ""));
    std::string bytes = capture.Finish();
    EXPECT_EQ(bytes, ("42 " + word + "|").substr(0, 3072));
    EXPECT_GE(writer.GetBuffer().text->Capacity(), 2504);
    EXPECT_EQ(writer.GetBuffer().limit, 20480);
}

TEST(ConsoleOutput, AnUnboundWriterDoesNothingAndFails) {
    ConsoleWritten = false;
    ConsoleCapture capture(Mode::kRedirected);
    CConsoleOutput writer;
    EXPECT_FALSE(writer.IsUsable());
    EXPECT_FALSE(writer.Write("{r}text"));
    EXPECT_FALSE(writer.Printf("%s", "text"));
    EXPECT_FALSE(writer.SetColor("red"));
    EXPECT_TRUE(writer.Bind(nullptr));  // still not usable
    EXPECT_FALSE(writer.Write("text"));
    std::string bytes = capture.Finish();
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(ConsoleWritten);

    bool ok = true;
    WriteOn(Mode::kRedirected, "", &ok);
    EXPECT_FALSE(ok);  // an empty stream
    EXPECT_TRUE(ConsoleWritten);
    WriteOn(Mode::kRedirected, "{lbg=red}", &ok);
    EXPECT_FALSE(ok);
}

int g_hookCalls = 0;

TEST(ConsoleOutput, EveryOutputFirstRunsTheStartHook) {
    CConsoleOutput::SetStartHook([] {
        ++g_hookCalls;
        CConsoleOutput::Instance().Write("{g}banner");  // not re-entered
    });
    std::string bytes;
    {
        ConsoleCapture capture(Mode::kRedirected);
        CConsoleOutput::Instance().Bind(GetStdHandle(STD_OUTPUT_HANDLE));
        CConsoleOutput::Instance().Write("x");
        bytes = capture.Finish();
    }
    CConsoleOutput::SetStartHook(nullptr);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(bytes, "bannerx");
}

}  // namespace
}  // namespace Corv
