// The console calls on a pseudo-terminal and redirected to a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ConsoleCapture.h"
#include "platform/base/LastError.h"
#include "platform/console/Console.h"

namespace {

using Mode = ConsoleCapture::Mode;

HANDLE Out() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

TEST(Console, StdHandlesAreStableAndChecked) {
    EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
    EXPECT_NE(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE));
    EXPECT_NE(GetStdHandle(STD_INPUT_HANDLE), nullptr);
    EXPECT_EQ(GetStdHandle(5), INVALID_HANDLE_VALUE);
    // Starts at 7 so that the zero expected below shows that the failed call cleared the count.
    DWORD written = 7;
    EXPECT_FALSE(WriteConsoleA(GetStdHandle(STD_INPUT_HANDLE), "x", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(WriteConsoleA(reinterpret_cast<HANDLE>(0x12345), "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The low four bits are the text colour and the next four the background, with 1 for blue, 2
// green, 4 red and 8 bright. SGR counts red as 1 and blue as 4, so 0x0C (red and bright) becomes
// 90 + 1 = 91, and the background of 0x1F becomes 40 + 4 = 44.
TEST(Console, AttributesBecomeSgrOnATerminal) {
    struct Case {
        WORD attribute;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0;39;49m"},  // the console default: the terminal's own colours
        {0x0C, "\x1b[0;91;49m"},  // bright red: red and blue swap places in the index
        {0x09, "\x1b[0;94;49m"},  // bright blue
        {0x04, "\x1b[0;31;49m"},     {0x0A, "\x1b[0;92;49m"},  // the banner's green
        {0x1F, "\x1b[0;97;44m"},                               // bright white on blue
        {0xC0, "\x1b[0;30;101m"},                              // black on bright red
        {0x8007, "\x1b[0;39;49;4m"}, {0x4007, "\x1b[0;39;49;7m"},
        {0x1C07, "\x1b[0;39;49m"},  // grid lines are ignored
    };
    for (const Case& c : cases) {
        ConsoleCapture capture(Mode::kTerminal);
        BOOL ok = SetConsoleTextAttribute(Out(), c.attribute);
        // Finish puts stdout back before the checks, because gtest prints failures there and they
        // would otherwise end up in the captured bytes.
        std::string bytes = capture.Finish();
        EXPECT_TRUE(ok);
        EXPECT_EQ(bytes, c.sgr) << std::hex << c.attribute;
    }
}

TEST(Console, ScreenBufferInfoReportsTheTerminalAndTheTrackedAttribute) {
    ConsoleCapture capture(Mode::kTerminal, 132, 43);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    SetConsoleTextAttribute(Out(), 0x1E);
    BOOL ok = GetConsoleScreenBufferInfo(Out(), &info);
    SetConsoleTextAttribute(Out(), 0x07);
    capture.Finish();
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.wAttributes, 0x1E);
    EXPECT_EQ(info.dwSize.X, 132);
    EXPECT_EQ(info.dwSize.Y, 43);
    EXPECT_EQ(info.dwMaximumWindowSize.X, 132);
    // The right edge is inclusive, so 132 columns end at 131.
    EXPECT_EQ(info.srWindow.Right, 131);
}

TEST(Console, RedirectedOutputIsPlainTextAndNothingIsLost) {
    ConsoleCapture capture(Mode::kRedirected);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    DWORD written = 0, filled = 5;
    BOOL infoOk = GetConsoleScreenBufferInfo(Out(), &info);
    BOOL attrOk = SetConsoleTextAttribute(Out(), 0x0C);
    BOOL fillOk = FillConsoleOutputAttribute(Out(), 0x10, 80, {0, 0}, &filled);
    // The letters alternate between stdio and the console calls. Text still waiting in the stdio
    // buffer has to go out before each console write, or the letters would change places in the
    // file.
    printf("a");
    BOOL writeOk = WriteConsoleA(Out(), "b\tc", 3, &written, nullptr);
    putchar('d');
    WriteConsoleW(Out(), L"\u00e9\n", 2, nullptr, nullptr);
    BOOL titleOk = SetConsoleTitleA("title");
    std::string bytes = capture.Finish();
    EXPECT_FALSE(infoOk);
    EXPECT_FALSE(attrOk);
    EXPECT_FALSE(fillOk);
    EXPECT_EQ(filled, 0u);
    EXPECT_TRUE(writeOk);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(bytes, "ab\tcd\xC3\xA9\n");  // in order, no escape sequences, no title
    (void)titleOk;
}

TEST(Console, WritesKeepOrderWithPrintfOnATerminal) {
    ConsoleCapture capture(Mode::kTerminal);
    DWORD written = 0;
    printf("1");
    WriteConsoleA(Out(), "2", 1, &written, nullptr);
    putchar('3');
    SetConsoleTextAttribute(Out(), 0x0E);
    WriteConsoleA(Out(), "4", 1, &written, nullptr);
    SetConsoleTextAttribute(Out(), 0x07);
    std::string bytes = capture.Finish();
    // 0x0E is red, green and bright. Its colour index 6 becomes 3 once red and blue swap, so the
    // text colour is 90 + 3 = 93.
    EXPECT_EQ(bytes, "123\x1b[0;93;49m4\x1b[0;39;49m");
}

TEST(Console, LineBackgroundErasesToTheEndOfTheLine) {
    ConsoleCapture capture(Mode::kTerminal);
    SetConsoleTextAttribute(Out(), 0x0F);
    DWORD filled = 0;
    BOOL ok = FillConsoleOutputAttribute(Out(), 0x20, 100, {0, 3}, &filled);
    SetConsoleTextAttribute(Out(), 0x07);
    std::string bytes = capture.Finish();
    EXPECT_TRUE(ok);
    EXPECT_EQ(filled, 100u);
    // In turn: 0x0F is set, the fill switches the background alone to green (42) and erases to the
    // end of the line in it, 0x0F is set again so that later text doesn't inherit the green, and
    // the closing 0x07 follows.
    EXPECT_EQ(bytes, "\x1b[0;97;49m\x1b[42m\x1b[K\x1b[0;97;49m\x1b[0;39;49m");
}

TEST(Console, TitleAndConsoleWindowFollowTheTerminal) {
    {
        ConsoleCapture capture(Mode::kTerminal);
        HWND console = GetConsoleWindow();
        // ESC, BEL and U+009B (the bytes C2 9B) are control characters that could end the title
        // sequence early or start another one, so they are dropped. The printable text around them
        // stays, even the bracket that followed the ESC.
        BOOL ok = SetConsoleTitleA("My \x1b]evil\x07 Program\xC2\x9B!");
        std::string bytes = capture.Finish();
        EXPECT_NE(console, nullptr);
        EXPECT_TRUE(Corv::Platform::IsConsoleWindow(console));
        EXPECT_TRUE(ok);
        EXPECT_EQ(bytes, "\x1b]0;My ]evil Program!\x07");
    }
    // With stdout redirected, a terminal on stdin may still count as the console, so null is
    // expected only when fd 0 is no terminal either.
    if (isatty(0) == 0) {
        ConsoleCapture capture(Mode::kRedirected);
        HWND console = GetConsoleWindow();
        capture.Finish();
        EXPECT_EQ(console, nullptr);
    }
    EXPECT_FALSE(Corv::Platform::IsConsoleWindow(nullptr));
}

}  // namespace
