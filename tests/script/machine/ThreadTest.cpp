// Script threads: slices of 100 instructions in turn, a thread's end hands control back to the main
// script at once, and the thread limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/machine/ScriptMachine.h"

namespace Corv {
namespace {

// The runs of equal characters of a text: "aab" -> {"aa", "b"}.
std::vector<std::string> Runs(const std::string& text) {
    std::vector<std::string> runs;
    for (char c : text) {
        if (runs.empty() || runs.back()[0] != c) runs.emplace_back();
        runs.back() += c;
    }
    return runs;
}

TEST(Threads, CountersInterleaveEveryTimeSlice) {
    ScriptRun run = RunScript(
        "Var total : Integer;\n"
        "Thread Count(amount : Integer, mark : Integer);\n"
        "Var i : Integer;\n"
        "Begin For i = 1 To 30 Do Begin Write(ReturnlitCharasString(mark)); total = total + amount; End; "
        "End;\n"
        "Begin Count(1, 65); Count(10, 66); Count(100, 67); Repeat Until ThreadsActive() < 1; End;");
    ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
    EXPECT_EQ(run.status, "Ok.");
    ASSERT_EQ(run.console.size(), 90u);
    for (char mark : {'A', 'B', 'C'}) EXPECT_EQ(std::count(run.console.begin(), run.console.end(), mark), 30);
    std::vector<std::string> runs = Runs(run.console);
    // Each thread writes a few marks per slice, then the next thread (or the main script) runs.
    ASSERT_GT(runs.size(), 9u) << run.console;
    EXPECT_EQ(runs[0][0], 'A');
    EXPECT_EQ(runs[1][0], 'B');
    EXPECT_EQ(runs[2][0], 'C');
    EXPECT_EQ(runs[3][0], 'A');
    for (const std::string& slice : runs) EXPECT_LE(slice.size(), 5u) << run.console;
}

// Recursion in two threads and the main script at once: every time slice switches stacks and
// register banks in the middle of calls and returns, and each computes its own result.
TEST(Threads, RecursionInThreadsKeepsEachStackApart) {
    ScriptRun run = RunScript(
        "Var x, y, z : Integer;\n"
        "Function Fib(n : Integer) : Integer;\n"
        "Begin If n < 2 Then Fib = n; Else Fib = Fib(n - 1) + Fib(n - 2); End;\n"
        "Thread First;\nBegin x = Fib(12); End;\n"
        "Thread Second;\nBegin y = Fib(13); End;\n"
        "Begin First; Second; z = Fib(14); Repeat Until ThreadsActive() < 1; End;");
    ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
    EXPECT_EQ(run.status, "Ok.");
    EXPECT_EQ(run.Int("x"), 144);
    EXPECT_EQ(run.Int("y"), 233);
    EXPECT_EQ(run.Int("z"), 377);
}

// The machine runs a call, a routine's entry and exit and a comparison with its jump each as one
// step; a time slice that ends inside such a step runs its instructions one by one. Statements of
// three instructions before the thread starts move every slice's end through every position of
// the recursion's steps.
TEST(Threads, RecursionGivesItsResultWhereverTheTimeSliceEnds) {
    for (int shift = 0; shift < 100; ++shift) {
        std::string padding;
        for (int i = 0; i < shift; ++i) padding += "k = 1; ";
        ScriptRun run = RunScript(
            "Var x, y, k : Integer;\n"
            "Function Fib(n : Integer) : Integer;\n"
            "Begin If n < 2 Then Fib = n; Else Fib = Fib(n - 1) + Fib(n - 2); End;\n"
            "Procedure Count(n : Integer);\nBegin If n > 0 Then Count(n - 1); End;\n"
            "Thread First;\nBegin Count(5); x = Fib(9); End;\n"
            "Begin " +
            padding + "First; y = Fib(10); Count(7); Repeat Until ThreadsActive() < 1; End;");
        ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
        EXPECT_EQ(run.status, "Ok.") << shift;
        EXPECT_EQ(run.Int("x"), 34) << shift;
        EXPECT_EQ(run.Int("y"), 55) << shift;
    }
}

TEST(Threads, ThreadNumbersAndTheLimitWithoutBlocking) {
    ScriptRun run = RunScript(
        "Var started, active, number : Integer;\n"
        "Thread Spin;\nBegin number = ThreadNumber(); Repeat Until; End;\n"
        "Begin SetThreadBlocking(0); For i = 1 To 21 Do Spin; active = ThreadsActive(); "
        "main = ThreadNumber(); SetThreadBlocking(1); End;");
    ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
    // The main routine returned while threads were running: the status text stays as it was.
    EXPECT_EQ(run.status, "Ok.");
    EXPECT_EQ(run.Int("active"), 20);
    EXPECT_EQ(run.Int("main"), 0);
    EXPECT_GE(run.Int("number"), 1);
    EXPECT_LE(run.Int("number"), 20);
}

TEST(Threads, BlockingStartWaitsForAFreeSlot) {
    ScriptRun run = RunScript(
        "Var done : Integer;\n"
        "Thread Work;\nVar i : Integer;\nBegin For i = 1 To 50 Do i = i; done = done + 1; End;\n"
        "Begin SetMaxThreads(2); For k = 1 To 6 Do Work; Repeat Until ThreadsActive() < 1; "
        "ResetMaxThreads(); End;");
    ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
    EXPECT_EQ(run.status, "Ok.");
    EXPECT_EQ(run.Int("done"), 6);
    EXPECT_EQ(MachineThreadSettings().maxThreads, 20);
}

}  // namespace
}  // namespace Corv
