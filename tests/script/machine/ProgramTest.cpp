// Whole programs compiled and run: console output, final variables and recorded options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MachineFixture.h"
#include "script/diagnostics/ScriptErrors.h"

namespace Corv {
namespace {

// Each row gives name, source, console text, final ints and, optionally, parameters; a row that
// leaves the last out expects none to be recorded. Several programs use a name no Var declares,
// such as a in FunctionResult, and it is still read back as a global int. Sums rely on globals
// starting at 0. NestedBlocks: b goes 1, then 3, which is not above 3, then 6, which becomes 60.
// ForLoopSums also pins the counter, left at 11, one step past the limit.
const ProgramCase kPrograms[] = {
    {"FixedProgram", "Begin;End;", "", {}},
    {"Arithmetic",
     "Var a, b, c, d : Integer;\nBegin a = 7 * 6 - 2; b = a / 3; c = a mod 7; d = -a + 1; End;",
     "",
     {{"a", 40}, {"b", 13}, {"c", 5}, {"d", -39}}},
    {"Precedence", "Var a : Integer;\nBegin a = 2 + 3 * 4 - 10 / 5; End;", "", {{"a", 12}}},
    {"DivisionTruncatesTowardZero", "Var a : Integer;\nBegin a = 0 - 7; a = a / 2; End;", "", {{"a", -3}}},
    {"IfElse",
     "Var a, b : Integer;\nBegin a = 3; If a > 2 Then b = 1; Else b = 2; End;",
     "",
     {{"a", 3}, {"b", 1}}},
    {"IfAssignsInItsCondition",
     "Var a, b : Integer;\nBegin If a = 5 Then b = 1; End;",
     "",
     {{"a", 5}, {"b", 1}}},
    {"ForLoopSums",
     "Var s, i : Integer;\nBegin For i = 1 To 10 Do s = s + i; End;",
     "",
     {{"s", 55}, {"i", 11}}},
    {"ForWithStep", "Var s, i : Integer;\nBegin For i = 0 To 20 Step 5 Do s = s + 1; End;", "", {{"s", 5}}},
    {"RepeatUntil", "Var n : Integer;\nBegin Repeat n = n + 3; Until n > 10; End;", "", {{"n", 12}}},
    {"NestedBlocks",
     "Var a, b : Integer;\nBegin For a = 1 To 3 Do Begin b = b + a; If b > 3 Then b = b * 10; End; End;",
     "",
     {{"b", 60}}},
    {"LogicalValues",
     "Var a, b, c, d : Integer;\nBegin c = 5; d = 5; b = 1; c = a AndIf b; d = b OrIf a; End;",
     "",
     {{"c", 0}, {"d", 1}}},
    {"LogicalOperators",
     "Var a, b, c : Integer;\nBegin a = 1; b = 0; If a AndIf b Then c = 1; If a OrIf b Then c = c + 2; End;",
     "",
     {{"c", 2}}},
    {"FunctionResult",
     "Function Twice(n : Integer) : Integer;\nBegin Twice = n * 2; End;\nBegin a = Twice(21); End;",
     "",
     {{"a", 42}}},
    {"Recursion",
     "Function Fib(n : Integer) : Integer;\nBegin If n < 2 Then Fib = n; Else Fib = Fib(n - 1) + Fib(n - 2); "
     "End;\n"
     "Begin a = Fib(15); End;",
     "",
     {{"a", 610}}},
    {"ReturnLeavesTheRoutine",
     "Var hits : Integer;\nProcedure P;\nBegin hits = hits + 1; Return; hits = hits + 100; End;\nBegin P; "
     "P(); End;",
     "",
     {{"hits", 2}}},
    {"ReturnValue",
     "Function F(n : Integer) : Integer;\nBegin Return n + 1; End;\nBegin a = F(4); End;",
     "",
     {{"a", 5}}},
    {"LocalsAndParameters",
     "Function Sum3(a : Integer, b : Integer, c : Integer) : Integer;\nVar t : Integer;\n"
     "Begin t = a * 100 + b * 10; Sum3 = t + c; End;\nBegin r = Sum3(1, 2, 3); End;",
     "",
     {{"r", 123}}},
    {"ByReferenceParameter",
     "Procedure Bump(@n : Integer);\nBegin n = n + 5; End;\nVar v : Integer;\nBegin v = 1; Bump(v); End;",
     "",
     {{"v", 6}}},
    {"WriteAndWriteln",
     "Begin Write(\"a%d\"); Writeln(\"b\"); Writeln(ReturnIntasString(42)); End;",
     "a%db\n42\n",
     {}},
    {"StringVariables",
     "Var s, t : String;\nBegin s = \"Hello\"; t = AddStringtoString(s, \", world\"); Writeln(t); End;",
     "Hello, world\n",
     {}},
    {"StringParameter",
     "Var shown : Integer;\nProcedure Show(s : String, n : Integer);\n"
     "Begin Writeln(AddStringandChar(s, \"!\")); shown = n; End;\nBegin Show(\"hi\", 7); End;",
     "hi!\n",
     {{"shown", 7}}},
    {"Floats",
     "Var f, g : Float;\nVar n : Integer;\nBegin f = 1.5; g = f * 4.0 - 0.5; n = Trunc(g); End;",
     "",
     {{"n", 5}}},
    {"Overloads",
     "Var which : Integer;\nProcedure F(n : Integer);\nBegin which = 1; End;\nOverload Procedure F(s : "
     "String);\nBegin which = 2; End;\n"
     "Begin F(\"x\"); End;",
     "",
     {{"which", 2}}},
    {"OptionsAreRecorded",
     "Begin X(10); Width(200); fgColor(255, 0, 0); Hidden(); Label(\"OK\"); Transparent(0); End;",
     "",
     {},
     "X=10;Width=200;fgColor=\\x00ff;Hidden=1;Label=OK;Transparent=0"},
    {"MathBuiltins",
     "Var r : Integer;\nBegin r = RGB(1, 2, 3); a = isRangeValid(5, 1, 10); b = Trunc(Sqrt(Real(81))); End;",
     "",
     {{"r", 1 + 2 * 256 + 3 * 65536}, {"a", 1}, {"b", 9}}},
};

// Empty because the cases need no shared setup; it only ties the parameter type to the suite, so
// each row becomes a test of its own.
class Programs : public testing::TestWithParam<ProgramCase> {};

TEST_P(Programs, RunToTheirResults) {
    ExpectRunsToItsResults(GetParam());
}

// The case name becomes the test's suffix, as in Script/Programs.RunToTheirResults/Recursion, so
// names must be unique and hold only characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Script, Programs, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands apart from the table because a ProgramCase can only state final ints, while this program
// leaves a Float and a String.
TEST(Program, FloatValuesAndStrings) {
    ScriptRun run = RunScript(
        "Var f : Float;\nVar s : String;\n"
        "Begin f = Sqrt(2.0); s = AddStringandInt(\"n=\", 12); Writeln(AddFloatandCharp(0.5, \" half\")); "
        "End;");
    // A failed compile ends the test here with the engine's message, since the values below would
    // mean nothing.
    ASSERT_TRUE(run.compiled) << run.message;
    EXPECT_EQ(run.status, "Ok.");
    // The tolerance covers both float rounding and the shortened constant: the root is about
    // 1.414214, some 0.000004 away from 1.41421.
    EXPECT_NEAR(run.Float("f"), 1.41421f, 1e-5);
    EXPECT_EQ(run.Text("s"), "n=12");
    // The float is written with six decimals, so 0.5 becomes 0.500000.
    EXPECT_EQ(run.console, "0.500000 half\n");
}

// Depth(200) nests 201 calls, for n from 200 down to 0. The innermost returns 0 and each of the
// other 200 adds 1 on the way back, so the result also shows that no return was lost. A smaller
// stack or fewer call records could break this test.
TEST(Program, DeepRecursionWorksWithinTheStack) {
    ScriptRun run = RunScript(
        "Function Depth(n : Integer) : Integer;\nBegin If n < 1 Then Depth = 0; Else Depth = Depth(n - 1) + "
        "1; End;\n"
        "Begin a = Depth(200); End;");
    ASSERT_TRUE(run.compiled) << run.message;
    EXPECT_EQ(run.status, "Ok.");
    EXPECT_EQ(run.Int("a"), 200);
}

// The budget (and the time slice, which shares its countdown) counts every instruction of the
// generated code, also where the machine runs several as one step. Fib(n) runs 31 instructions
// when it recurses and 18 when it returns n at once; the main routine runs 8. Fib(10) makes 88
// calls that recurse and 89 that do not.
TEST(Program, BudgetCountsEveryInstructionOfARecursion) {
    const char* fib =
        "Var a : Integer;\nFunction Fib(n : Integer) : Integer;\n"
        "Begin If n < 2 Then Fib = n; Else Fib = Fib(n - 1) + Fib(n - 2); End;\n"
        "Begin a = Fib(10); End;";
    // The call counts follow from the recursion: the calls that return at once number Fib(11) =
    // 89, and a tree with two calls per recursing node has one node fewer that recurses, 88. The
    // sum is 2728 + 1602 + 8 = 4338. A change to the generated code for any of these routines
    // changes the factors.
    const uint64_t instructions = 88 * 31 + 89 * 18 + 8;
    // A budget equal to the count must be enough: the run may use its last instruction and still
    // end normally.
    ScriptRun exact = RunScript(fib, instructions);
    EXPECT_EQ(exact.status, "Ok.");
    EXPECT_EQ(exact.Int("a"), 55);
    // With 4337 the run must stop. Together the two runs fix the count exactly: counting a
    // combined step as one instruction would let this one finish, and counting any instruction
    // twice would stop the run above.
    ScriptRun oneShort = RunScript(fib, instructions - 1);
    EXPECT_EQ(oneShort.status, "Error: Instruction budget used up.");
}

}  // namespace
}  // namespace Corv
