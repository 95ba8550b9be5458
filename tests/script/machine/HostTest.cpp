// The holder chain, the runner's parameter list and the listing of generated code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/code/ScriptCodeGenerator.h"
#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

// Checks the objects around the compiler: the holder that owns a runner, the engine inside the
// runner, and the code generator inside the engine. Scripts go in through CompileText, whose first
// argument is 1 to run the program after compiling and 0 to compile it without a run. It returns 1
// if the text compiled and 0 if not, however the run ended. The listing tests share ListingOf,
// which compiles without running and compares the generated instructions as text.
TEST(Host, HolderBuildsTheChainAndRunsTheFixedProgram) {
    CScriptHolder holder;
    CScriptRunner& runner = holder.Host().Runner();
    EXPECT_EQ(runner.Engine().StatusText(), "Ok.");
    EXPECT_EQ(runner.Count(), 0);
    EXPECT_TRUE(runner.Params().empty());
    ASSERT_NE(runner.Engine().Program(), nullptr);
    EXPECT_EQ(runner.Engine().Program()->code.Words(), std::vector<uint32_t>{43});  // ret
}

TEST(Host, CompileWithoutRunKeepsTheStatus) {
    CScriptRunner runner;
    // The run ends in FatalError, yet the answer is 1: the return value speaks for the compile and
    // StatusText for the run.
    EXPECT_EQ(runner.Engine().CompileText(1, "Begin FatalError(\"x\"); End;"), 1);
    EXPECT_EQ(runner.Engine().StatusText(), "Exit... not sure.");
    EXPECT_EQ(runner.Engine().CompileText(0, "Begin;End;"), 1);
    EXPECT_EQ(runner.Engine().StatusText(), "Exit... not sure.");
    // A text that does not compile never reaches the run, so the status of the earlier run stays
    // even though a run was asked for.
    EXPECT_EQ(runner.Engine().CompileText(1, "Begin a = ; End;"), 0);
    EXPECT_EQ(runner.Engine().StatusText(), "Exit... not sure.");
}

TEST(Host, ParameterList) {
    CScriptRunner runner;
    runner.AddParam("Name", "");
    runner.AddParam("", "text");
    runner.AddParam(nullptr, "text");
    EXPECT_EQ(runner.Count(), 0);
    runner.AddParamInt("X", -12);
    runner.AddParamInt("", 5);
    ASSERT_EQ(runner.Count(), 1);
    const ScriptParam& x = runner.Params()[0];
    EXPECT_STREQ(x.name.GetText(), "X");
    // An integer parameter is kept both as text and as a number.
    EXPECT_STREQ(x.value.GetText(), "-12");
    EXPECT_EQ(x.kind, ScriptParam::kInteger);
    EXPECT_EQ(x.intValue, -12);

    std::string longName(150, 'n');
    runner.SetName(longName.c_str(), 7);
    // A name is cut to 99 characters.
    EXPECT_EQ(std::string(runner.Name()), longName.substr(0, 99));
    EXPECT_EQ(longName.size(), 150u);
    runner.SetName("", 9);
    // An empty name makes SetName ignore the whole call, so the value stays 7 and does not become
    // 9.
    EXPECT_EQ(static_cast<int>(runner.Value()), 7);
}

std::vector<std::string> ListingOf(const char* text) {
    CScriptRunner runner;
    // Listing must be switched on before the compile, because the lines are gathered while code is
    // generated.
    runner.Engine().Generator().SetListing(true);
    EXPECT_EQ(runner.Engine().CompileText(0, text), 1);
    return runner.Engine().Generator().Listing();
}

TEST(Listing, AssignmentOfASum) {
    // The target's address is loaded before the operands. Names in one Var list get their storage
    // from last to first, so b lies at 00h and a at 04h.
    EXPECT_EQ(ListingOf("Var a, b : Integer;\nBegin a = a + b; End;"),
              (std::vector<std::string>{"gmovr a0, 04h", "gmovrmi d0, 04h", "gmovrmi d1, 00h", "add d0, d1",
                                        "movrir a0, d0", "ret"}));
}

TEST(Listing, RoutineFrameAndCall) {
    // The routine lowers SP by 08h for its two locals and raises it again before it restores BP.
    // The arguments are the caller's to remove: addsp 08h after the call drops two of 4 bytes.
    EXPECT_EQ(
        ListingOf("Procedure P(a : Integer, b : Integer);\nVar l1, l2 : Integer;\nBegin End;\n"
                  "Begin P(1, 2); End;"),
        (std::vector<std::string>{"pushr BP", "movrr BP, SP", "addr BP, 0ch", "subr SP, 08h", "addr SP, 08h",
                                  "popreg BP", "ret", "movr d0, 01h", "pushr d0", "movr d0, 02h", "pushr d0",
                                  "call 00h (P())", "addsp 08h", "movrrs d0", "ret"}));
}

// The listing shows words as written: a forward jump's target is patched later.
TEST(Listing, LogicalAndTestsItsLeftOperand) {
    // If a is zero the load of b is skipped and d0 still holds a, so the store into c works on
    // both paths.
    EXPECT_EQ(ListingOf("Var a, b, c : Integer;\nBegin c = a AndIf b; End;"),
              (std::vector<std::string>{"gmovr a0, 00h", "gmovrmi d0, 08h", "cmpbool d0", "jz 00h",
                                        "gmovrmi d0, 04h", "movrir a0, d0", "ret"}));
}

TEST(Listing, WideArgumentIsCopiedOntoTheStack) {
    std::vector<std::string> listing =
        ListingOf("Procedure P(n : Integer, s : String);\nBegin End;\nVar t : String;\nBegin P(3, t); End;");
    // Takes the ten lines of the call and leaves out the final ret. The String gets its 0100h
    // bytes by lowering SP and is then copied there; addsp 0104h drops it together with the 4-byte
    // Integer.
    std::vector<std::string> call(listing.end() - 11, listing.end() - 1);
    EXPECT_EQ(call, (std::vector<std::string>{"movr d0, 03h", "pushr d0", "gmovr d0, 00h", "movr d1, 0100h",
                                              "sub SP, d1", "movrr d1, SP", "xQuickCopy d1, d0, 0100h",
                                              "call 00h (P())", "addsp 0104h", "movrrs d0"}));
}

}  // namespace
}  // namespace Corv
