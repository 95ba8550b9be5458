// Values handed across calls, as programs write them: Strings joined with numbers through the
// helper built-ins, by-reference parameters passed on through several routines, and built-ins
// without a body called over and over (they must leave the stack as they found it).
#include <gtest/gtest.h>

#include <string>

#include "MachineFixture.h"

namespace Corv {
namespace {

// Compiles and runs small scripts whose results go wrong if a value is misplaced on its way across
// a call. A row holds a name, a program, the text it prints and the final values of its variables.
// Three tables feed three suites, and the three test bodies hand their row to
// ExpectRunsToItsResults. In this first table + works from left to right, and once the left side
// is a String the numbers are appended as text: "x=" + 1 + 2.5 becomes "x=1" and then
// "x=12.500000", with no sum of 3.5.
const ProgramCase kJoins[] = {
    {"StringPlusInteger", "Var s, t : String;\nBegin s = \"n=\"; t = s + 12; Writeln(t); End;", "n=12\n", {}},
    {"StringChainEndingInAnInteger",
     "Var s, t : String;\nVar n : Integer;\nBegin s = \"a\"; n = 7; t = s + \", \" + n; Writeln(t); End;",
     "a, 7\n",
     {}},
    {"StringPlusIntegerPlusString",
     "Var s : String;\nVar n : Integer;\nBegin s = \"<\"; n = -5; Writeln(s + n + s); End;",
     "<-5<\n",
     {}},
    {"StringPlusIntegerPlusFloat",
     "Var s : String;\nBegin s = \"x=\"; Writeln(s + 1 + 2.5); End;",
     "x=12.500000\n",
     {}},
    {"StringPlusFloatPlusInteger",
     "Var s : String;\nBegin s = \"x=\"; Writeln(s + 0.5 + 3); End;",
     "x=0.5000003\n",
     {}},
    {"IntegerPlusStringPlusInteger",
     "Var s : String;\nBegin s = \"+\"; Writeln(1 + s + 2); End;",
     "1+2\n",
     {}},
    {"LiteralPlusIntegerPlusInteger", "Begin Writeln(\"v\" + 1 + 2); End;", "v12\n", {}},
    {"StringParameterPlusInteger",
     "Procedure Show(s : String, n : Integer);\nBegin Writeln(s + n); End;\n"
     "Begin Show(\"count \", 3); Show(\"again \", 40); End;",
     "count 3\nagain 40\n",
     {}},
    {"StringResultPlusInteger",
     "Function Numbered(n : Integer) : String;\nBegin Numbered = \"#\" + n; End;\n"
     "Begin Writeln(Numbered(3) + 4); Writeln(Numbered(5) + \", \" + Numbered(6) + 7); End;",
     "#34\n#5, #67\n",
     {}},
    {"JoinedInALoop",
     "Var s : String;\nVar i : Integer;\nBegin s = \"\"; For i = 1 To 5 Do s = s + i; Writeln(s); End;",
     "12345\n",
     {}},
};

// A by-reference parameter already holds an address, and passing it on must hand over that
// address, not the address of the parameter's own slot, or the caller's variable would stay
// unchanged. In PassedOnTwice, v goes from 5 to 10 in C, to 11 in B and to 21 in A. In
// PassedOnBesideValues the first call makes v 4 * 3 + 1 = 13, and the second reads that new value
// for w: 1 * 2 + 13 = 15. ReadBackAfterPassingOn gives 8 * 10 + 7 = 87, because n is read after B
// has set it to 7.
const ProgramCase kReferences[] = {
    {"PassedOnOnce",
     "Var v : Integer;\nProcedure B(@m : Integer);\nBegin m = m + 1; End;\n"
     "Procedure A(@n : Integer);\nBegin B(n); n = n + 10; End;\nBegin v = 5; A(v); End;",
     "",
     {{"v", 16}}},
    {"PassedOnTwice",
     "Var v : Integer;\nProcedure C(@k : Integer);\nBegin k = k * 2; End;\n"
     "Procedure B(@m : Integer);\nBegin C(m); m = m + 1; End;\n"
     "Procedure A(@n : Integer);\nBegin B(n); n = n + 10; End;\nBegin v = 5; A(v); End;",
     "",
     {{"v", 21}}},
    {"PassedOnBesideValues",
     "Var v, w : Integer;\nProcedure B(x : Integer, @m : Integer, y : Integer);\nBegin m = m * x + y; End;\n"
     "Procedure A(@n : Integer, @o : Integer);\nVar t : Integer;\nBegin t = 3; B(t, n, 1); B(2, o, n); End;\n"
     "Begin v = 4; w = 1; A(v, w); End;",
     "",
     {{"v", 13}, {"w", 15}}},
    {"LocalPassedThroughTwoLevels",
     "Var r : Integer;\nProcedure C(@k : Integer);\nBegin k = k + 100; End;\n"
     "Procedure B(@m : Integer);\nBegin C(m); End;\n"
     "Procedure A;\nVar t : Integer;\nBegin t = 1; B(t); r = t; End;\nBegin A(); End;",
     "",
     {{"r", 101}}},
    {"PassedOnInALoop",
     "Var v, i : Integer;\nProcedure B(@m : Integer);\nBegin m = m + 1; End;\n"
     "Procedure A(@n : Integer);\nBegin B(n); B(n); End;\nBegin For i = 1 To 1000 Do A(v); End;",
     "",
     {{"v", 2000}}},
    {"ReadBackAfterPassingOn",
     "Var v, seen : Integer;\nFunction B(@m : Integer) : Integer;\nBegin m = 7; B = m + 1; End;\n"
     "Procedure A(@n : Integer);\nBegin seen = B(n) * 10 + n; End;\nBegin A(v); End;",
     "",
     {{"v", 7}, {"seen", 87}}},
};

// Each loop would take more than the 102400-byte stack if the arguments stayed on it, and would
// run past the stack's top if more were dropped than pushed.
const ProgramCase kWithoutBody[] = {
    {"WritelnWithoutText", "Begin Write(\"a\"); Writeln(); Write(\"b\"); End;", "ab", {}},
    {"InARow",
     "Var before, after : Integer;\nBegin before = 7; Cls(); Window.Cls(1); Line(1, 2, 3, 4, 5); after = 1; "
     "End;",
     "",
     {{"before", 7}, {"after", 1}}},
    {"InALoop",
     "Var n, i, w, h : Integer;\nVar s : String;\n"
     "Begin For i = 1 To 2000 Do Begin Cls(); Window.Cls(i); SetFont(\"Arial\"); GetWindowSize(w, h); "
     "Dialog.GetInputLine(s, \"prompt\"); Line(i, 2, 3, 4, 5, 6, 7); n = n + 1; End; End;",
     "",
     {{"n", 2000}, {"i", 2001}}},
    {"InsideARoutineWithLocals",
     "Function F(a : Integer, s : String) : Integer;\nVar l : Integer;\n"
     "Begin l = a * 2; SetFont(s); Window.Cls(l); Cls(); F = l + a; End;\n"
     "Var i, total : Integer;\nBegin For i = 1 To 500 Do total = total + F(i, \"x\"); Writeln(\"\" + total); "
     "End;",
     "375750\n",
     {{"total", 375750}}},
    {"BetweenJoins",
     "Var s : String;\nBegin s = \"k\"; Cls(); Writeln(s + 1); Writeln(); Window.Cls(2); Writeln(s + 2); "
     "End;",
     "k1\nk2\n",
     {}},
};

// The empty fixtures exist for their names. A failing row is reported under its suite, as in
// Script/Joins.PrintTheirText/StringPlusInteger.
class Joins : public testing::TestWithParam<ProgramCase> {};
class References : public testing::TestWithParam<ProgramCase> {};
class WithoutBody : public testing::TestWithParam<ProgramCase> {};

// The printed text carries the result here; no row of kJoins names a variable.
TEST_P(Joins, PrintTheirText) {
    ExpectRunsToItsResults(GetParam());
}
// These programs print nothing, so the result is in the variables after the run.
TEST_P(References, WriteTheVariableTheCallerNamed) {
    ExpectRunsToItsResults(GetParam());
}
// One round of InALoop pushes 4 + 256 + 8 + 260 + 28 = 556 bytes of arguments, which would use up
// the 102400-byte stack within 185 rounds if they were not dropped. Its i ends at 2001, one past
// the limit of the For. InsideARoutineWithLocals adds 2 * i + i per round, 3 * 125250 = 375750 in
// all, which also needs the local l to survive the calls.
TEST_P(WithoutBody, DoNothingAndKeepTheStackBalanced) {
    ExpectRunsToItsResults(GetParam());
}

// GoogleTest builds test names from this, so a row's name must be unique in its table and consist
// of letters, digits and underscores.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };
// Rows turn into tests at program start, so a new case needs just a new row in its table.
INSTANTIATE_TEST_SUITE_P(Script, Joins, testing::ValuesIn(kJoins), CaseName);
INSTANTIATE_TEST_SUITE_P(Script, References, testing::ValuesIn(kReferences), CaseName);
INSTANTIATE_TEST_SUITE_P(Script, WithoutBody, testing::ValuesIn(kWithoutBody), CaseName);

}  // namespace
}  // namespace Corv
