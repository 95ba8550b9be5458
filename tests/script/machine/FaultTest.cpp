// Faults end the run with an error and its text, never with "Ok.", and leave the memory outside
// the script's own variables as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MachineFixture.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

struct FaultCase {
    const char* name;
    const char* program;
    const char* status;
};

// Every program sets `before` to 7 first and would set `after` if it went on.
const FaultCase kFaults[] = {
    {"DivisionByZero", "Var before, after, z : Integer;\nBegin before = 7; z = 5 / z; after = 1; End;",
     "Error: Error -> Cannot Divide by 0."},
    {"ModByZero", "Var before, after, z : Integer;\nBegin before = 7; z = 5 mod z; after = 1; End;",
     "Error: Error -> Cannot Mod 0."},
    {"DivisionOverflow",
     "Var before, after, m : Integer;\nBegin before = 7; m = 0 - 2147483647 - 1; m = m / -1; after = 1; End;",
     "Error: Error -> Division overflow."},
    {"RecursionWithoutEnd",
     "Var before, after : Integer;\nFunction Down(n : Integer) : Integer;\nBegin Down = Down(n + 1); End;\n"
     "Begin before = 7; after = Down(0); End;",
     "Error: Call stack overflow."},
    {"MemCopyOutsideMemory",
     "Var before, after : Integer;\nBegin before = 7; MemCopy(123456789, 1, 4); after = 1; End;",
     "Error: Address outside the machine's memory."},
    {"MemCopyPastTheGlobals",
     "Var before, after : Integer;\nBegin before = 7; MemCopy(16777216 + 1048570, 16777216, 16); after = 1; "
     "End;",
     "Error: Address outside the machine's memory."},
    {"NumberWithGarbage",
     "Var before, after, n : Integer;\nVar s : String;\nBegin before = 7; s = \"12abc\"; n = s; after = 1; "
     "End;",
     "Error: Number has garbage in it."},
    {"CallThreadFromThread",
     "Var before, after : Integer;\nThread Inner;\nBegin End;\nThread Outer;\nBegin Inner; End;\n"
     "Begin before = 7; Outer; Repeat Until after; End;",
     "Error: Cannot call a thread from a thread"},
};

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, StopTheRunWithTheirError) {
    const FaultCase& c = GetParam();
    ScriptRun run = RunScript(c.program, 10'000'000);
    ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.Int("before"), 7);
    EXPECT_EQ(run.Int("after"), 0);
    // Nothing was written past the program's own variables.
    const CompileContext& program = *run.Engine().Program();
    const auto& globals = program.globalScope->Storage();
    int used = program.globalScope->NextOffset();
    EXPECT_TRUE(std::all_of(globals.begin() + used, globals.end(), [](uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Script, Faults, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A numbered error names itself, whatever text an earlier error left behind.
TEST(Fault, NumberedErrorIsReportedWithItsOwnText) {
    CScriptRunner runner;
    CWebDriver& engine = runner.Engine();
    const char* garbage = "Var n : Integer;\nVar s : String;\nBegin s = \"12abc\"; n = s; End;";
    EXPECT_EQ(engine.CompileText(1, "Begin a = ; End;"), 0);
    EXPECT_STREQ(CustomMessage(), "Expected value");
    EXPECT_EQ(engine.CompileText(1, garbage), 1);
    EXPECT_EQ(engine.StatusText(), "Error: Number has garbage in it.");
    // As in a process where no error was raised before.
    SetCustomMessage("");
    EXPECT_EQ(engine.CompileText(1, garbage), 1);
    EXPECT_EQ(engine.StatusText(), "Error: Number has garbage in it.");
    // A run ended by a text of its own still reports that text.
    EXPECT_EQ(engine.CompileText(1, "Var z : Integer;\nBegin z = 1 / z; End;"), 1);
    EXPECT_EQ(engine.StatusText(), "Error: Error -> Cannot Divide by 0.");
}

TEST(Fault, InstructionBudgetEndsAnEndlessLoop) {
    ScriptRun run = RunScript("Begin Repeat Until; End;", 1000);
    ASSERT_TRUE(run.compiled);
    EXPECT_EQ(run.status, "Error: Instruction budget used up.");
}

TEST(Fault, FatalErrorEndsTheRunWithItsText) {
    ScriptRun run = RunScript("Var after : Integer;\nBegin FatalError(\"stop here\"); after = 1; End;");
    ASSERT_TRUE(run.compiled);
    EXPECT_EQ(run.status, "Exit... not sure.");
    EXPECT_EQ(run.message, "stop here");
    EXPECT_EQ(run.Int("after"), 0);
}

}  // namespace
}  // namespace Corv
