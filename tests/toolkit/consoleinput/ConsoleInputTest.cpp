// Console number input from a fed input stream: limits, hints, retries, empty lines, malformed and
// overlong lines, the end of the input; and once through the real standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "options/KeywordConstructors.h"
#include "platform/console/Console.h"
#include "tests/platform/console/ConsoleCapture.h"
#include "toolkit/ConsoleOutput.h"

using namespace Corv;

namespace {

// Shown for a line that is no number, and for a refused blank line, when no limits are set. With a
// range in force the same lines bring up the Between() text instead.
const std::string kValid = "\nPlease Enter a valid number.\n\n";

// The limits are passed as text so that a case fixes how they are printed too: a float limit of
// 0.1 must appear as "0.1" and 1e-7 as "1e-07".
std::string Between(const char* low, const char* high) {
    return std::string("\nPlease enter a value between ") + low + " and " + high + "\n\n";
}

// Feeds input as the number input's stream and captures what the writer prints (redirected, so
// the markup shows as plain text).
class Console {
public:
    explicit Console(const std::string& input) : text(input) {
        // The stream reads straight from text's own buffer, and its size leaves out the
        // terminating null, so the reader meets the end of the input right after the last
        // character.
        stream = fmemopen(text.data(), text.size(), "r");
        if (text.empty()) stream = fopen("/dev/null", "r");  // fmemopen refuses an empty buffer
        // The input stream is shared by all writers, so only one Console can feed input at a time.
        CConsoleOutput::SetInputStream(stream);
        writer.Bind(GetStdHandle(STD_OUTPUT_HANDLE));
    }
    ~Console() {
        // Detach the shared pointer before closing, or a later read would use a closed stream. The
        // standard input test sets no stream and relies on this reset.
        CConsoleOutput::SetInputStream(nullptr);
        fclose(stream);
    }
    std::string Output() { return capture.Finish(); }

    // Declared first, so output is already redirected when the constructor body asks for the
    // handle to bind.
    ConsoleCapture capture{ConsoleCapture::Mode::kRedirected};
    CConsoleOutput writer;

private:
    // Must stay unchanged and alive until the stream is closed.
    std::string text;
    FILE* stream = nullptr;
};

// Options kept in a case table: the nodes are copied into a list that keeps them linked.
using Options = ckwList<4>;
Options Opts(std::initializer_list<ckw> nodes = {}) {
    Options list;
    for (const ckw& node : nodes) list.Add(node);
    return list;
}

struct FloatCase {
    const char* input;
    Options options;
    double value;
    std::string shown;  // everything printed, prompts included
    // True only where the input runs out, even if a default then supplies the value; a blank line
    // leaves it false.
    bool cancelled = false;
};

struct IntegerCase {
    const char* input;
    Options options;
    int64_t value;
    std::string shown;
    bool cancelled = false;
};

}  // namespace

// A blank line yields the default, else the minimum, else 0. The default is not held to the
// limits: with a minimum of 5 and a default of 3 the result is 3. In the last case "x" is refused,
// the second prompt meets the end of the input, and the result is 0 with cancelled set.
TEST(ConsoleInput, FloatLimitsHintsAndRetries) {
    const std::string p = "N? ";
    const FloatCase cases[] = {
        {"5\n", Opts(), 5, p},
        {"11\n5\n", Opts({kw::Range(1, 10)}), 5, p + Between("1", "10") + p},
        {"0.1\n", Opts({kw::Range(kwValue::FloatPair{0.1f, 1})}), 0.1, p},  // on the limit at its precision
        {"0.09\n1.01\n1\n", Opts({kw::Range(kwValue::FloatPair{0.1f, 1})}), 1,
         p + Between("0.1", "1") + p + Between("0.1", "1") + p},
        {"2\n3\n", Opts({kw::MinValue(2.5)}), 3, p + "\nPlease enter a value of 2.5 or greater\n\n" + p},
        {"20\n-3\n", Opts({kw::MaxValue(10)}), -3, p + "\nPlease enter a value of 10 or less\n\n" + p},
        {"4\n", Opts({kw::MinValue(5.0), kw::Range(1, 10)}), 4, p},  // the range replaces both limits
        {"\n", Opts({kw::MinValue(5)}), 5, p},
        {"\n", Opts({kw::MinValue(5), kw::Default(3.0)}), 3, p},
        {" \t\n", Opts({kw::Default(3)}), 3, p},
        {"\n", Opts(), 0, p},
        {"\n7\n", Opts({kw::NoBlanks(true)}), 7, p + kValid + p},
        {"\n7\n", Opts({kw::NoBlanks(true), kw::Range(1, 9)}), 7, p + Between("1", "9") + p},
        {"\n", Opts({kw::NoCancel(true)}), 0, p},  // only the integer input reads it
        {"-2.5\n", Opts(), -2.5, p},
        {"5e9\n", Opts({kw::Range(kwValue::FloatPair{1, 1e10f})}), 5e9, p},
        {"1e-3\n", Opts({kw::Range(kwValue::FloatPair{1e-7f, 1})}), 0.001, p},
        {"1e-8\n1e-3\n", Opts({kw::Range(kwValue::FloatPair{1e-7f, 1})}), 0.001,
         p + Between("1e-07", "1") + p},
        {"nan\n2\n", Opts({kw::Range(1, 10)}), 2, p + Between("1", "10") + p},
        {"12\r\n", Opts(), 12, p},
        {"", Opts({kw::Default(4.5)}), 4.5, p, true},
        {"x\n", Opts({kw::NoBlanks(true)}), 0, p + kValid + p, true},
    };
    for (const FloatCase& c : cases) {
        Console console(c.input);
        // Starts as the opposite of the expected flag, so the call has to write it in both
        // outcomes.
        bool cancelled = !c.cancelled;
        double value = console.writer.GetFloat("{y}N?{/} ", c.options, &cancelled);
        EXPECT_DOUBLE_EQ(value, c.value) << c.input;
        EXPECT_EQ(cancelled, c.cancelled) << c.input;
        EXPECT_EQ(console.Output(), c.shown) << c.input;
    }
}

// Each line alone, then "2" for a refused one.
TEST(ConsoleInput, FloatLinesAreReadAsPythonReadsANumber) {
    const struct {
        const char* line;
        double value;
        bool refused;
    } cases[] = {
        {"5e9", 5e9, false}, {"5e-8", 5e-8, false}, {"-1.5E+3", -1500, false}, {"1e-3", 0.001, false},
        {".5", 0.5, false},  {"5.", 5, false},      {"+2", 2, false},          {" 1.5 ", 1.5, false},
        {"e5", 2, true},     {"1e", 2, true},       {"--1", 2, true},          {"1e9999", 2, true},
        {"-", 2, true},      {".", 2, true},        {"1.2.3", 2, true},        {"1,5", 2, true},
        {"inf", 2, true},    {"nan", 2, true},      {"\xff\x01", 2, true},
    };
    const std::string p = "N? ";
    for (const auto& c : cases) {
        // "+2" and a refused line both give 2; only the printed text, one prompt or two with the
        // hint between, tells them apart.
        Console console(std::string(c.line) + "\n2\n");
        EXPECT_DOUBLE_EQ(console.writer.GetFloat("N? ", kwNone), c.value) << c.line;
        EXPECT_EQ(console.Output(), c.refused ? p + kValid + p : p) << c.line;
    }
}

// Fractions are cut off in values and limits alike: 3.7 gives 3, and a minimum of 2.9 becomes 2,
// so 1 is refused and 2 accepted. Unlike the float input, NoCancel refuses a blank line here. One
// below INT64_MIN comes back as INT64_MIN.
TEST(ConsoleInput, IntegerLimitsHintsAndRetries) {
    const std::string p = "N? ";
    const IntegerCase cases[] = {
        {"11\n5\n", Opts({kw::Range(1, 10)}), 5, p + Between("1", "10") + p},
        {"3.7\n", Opts(), 3, p},
        {"1\n2\n", Opts({kw::MinValue(2.9)}), 2,
         p + "\nPlease enter a value of 2 or greater\n\n" + p},  // truncated
        {"9\n", Opts({kw::Range(kwValue::FloatPair{1.5f, 9.9f})}), 9, p},
        {"\n", Opts({kw::MinValue(5)}), 5, p},
        {"\n4\n", Opts({kw::NoCancel(true)}), 4, p + kValid + p},
        {"\n4\n", Opts({kw::NoBlanks(true)}), 4, p + kValid + p},
        {"-9223372036854775809\n", Opts(), INT64_MIN, p},
        {"", Opts({kw::Default(8)}), 8, p, true},
        {"", Opts(), 0, p, true},
    };
    for (const IntegerCase& c : cases) {
        Console console(c.input);
        bool cancelled = !c.cancelled;
        int64_t value = console.writer.GetInteger("{y}N?{/} ", c.options, &cancelled);
        EXPECT_EQ(value, c.value) << c.input;
        EXPECT_EQ(cancelled, c.cancelled) << c.input;
        EXPECT_EQ(console.Output(), c.shown) << c.input;
    }
}

// Without a prompt nothing is printed or retried: "abc" gives 0 and 1e3 gives 1000 despite the
// range of 5 to 10. The default still applies to the blank line, even with NoBlanks set.
TEST(ConsoleInput, NullPromptTakesTheLineUnchecked) {
    Console console("abc\n1e3\n\n");
    const Options range = Opts({kw::Range(5, 10), kw::NoBlanks(true), kw::Default(7)});
    EXPECT_EQ(console.writer.GetFloat(nullptr, range), 0);
    EXPECT_EQ(console.writer.GetFloat(nullptr, range), 1000);
    EXPECT_EQ(console.writer.GetFloat(nullptr, range), 7);
    EXPECT_EQ(console.Output(), "");
}

TEST(ConsoleInput, OverlongLinesAreCutAndTheirRestSkipped) {
    const std::string digits(60, '1');
    {
        Console console(digits + "\n5\n");
        EXPECT_EQ(console.writer.GetInteger("", kwNone), INT64_MAX);  // 49 ones
        // The 11 ones left over from the first line must be gone by now, or this call would return
        // 11111111111.
        EXPECT_EQ(console.writer.GetInteger("", kwNone), 5);
    }
    {
        // Within one call: the first 49 characters are out of range; the retry skips the rest.
        Console console(digits + "\n5\n");
        EXPECT_EQ(console.writer.GetInteger("", kw::Range(1, 10)), 5);
        // One hint proves the leftover ones were not read as a line of their own, which would have
        // been refused with a second hint.
        EXPECT_EQ(console.Output(), Between("1", "10"));
    }
    {
        Console console(std::string(49, '2') + "\n3\n");  // exactly 49 characters fit
        EXPECT_DOUBLE_EQ(console.writer.GetFloat("", kwNone), 2.2222222222222222e48);
        // The line feed behind the 49th character must not count as a blank line, which would give
        // 0 here.
        EXPECT_DOUBLE_EQ(console.writer.GetFloat("", kwNone), 3);
    }
}

TEST(ConsoleInput, ReadsTheProcessStandardInput) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(write(pipeEnds[1], "oops\n42\n", 8), 8);
    // With the write end closed, the reader meets the end of the input after "42" instead of
    // waiting for more.
    close(pipeEnds[1]);
    int savedInput = dup(0);
    dup2(pipeEnds[0], 0);
    close(pipeEnds[0]);
    // An end-of-file mark left on stdin by earlier reading would otherwise hide the pipe's data.
    clearerr(stdin);

    ConsoleCapture capture(ConsoleCapture::Mode::kRedirected);
    CConsoleOutput writer;
    writer.Bind(GetStdHandle(STD_OUTPUT_HANDLE));
    bool cancelled = true;
    EXPECT_EQ(writer.GetInteger("? ", kwNone, &cancelled), 42);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(writer.GetInteger("? ", kw::Default(6), &cancelled), 6);  // the pipe has ended
    EXPECT_TRUE(cancelled);
    // Three prompts: "oops" is refused, 42 is taken on the retry, and the second call prompts once
    // before finding the end.
    EXPECT_EQ(capture.Finish(), "? " + kValid + "? ? ");

    // Descriptor 0 and stdin's end mark outlast this test, so both are put back for whatever reads
    // standard input next.
    dup2(savedInput, 0);
    close(savedInput);
    clearerr(stdin);
}
