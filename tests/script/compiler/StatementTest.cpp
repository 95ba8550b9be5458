// Declarations and statements: the code layout of If, For and Repeat around the generated trees,
// routines with their records and frames, initial values, include files, and the programs the
// engine starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/driver/Compile.h"

namespace Corv {
namespace {

// Compiles whole programs and checks what surrounds the expressions: jumps, routine records,
// frames, stored constants and included files. The table-driven test compares a listing, in which
// each generated tree appears as a marker, and the trees themselves joined into one text. The
// other tests look directly into the compiled program, which the result owns. One of them hands
// that program on to a further compilation, so its steps depend on their order.
struct LayoutCase {
    const char* name;
    const char* program;
    // Null leaves the listing unchecked, and likewise for the trees. An empty tree text is a check
    // of its own: it demands that nothing was generated.
    const char* listing;
    const char* trees;  // every generated tree, " | " between them
};

// The separator is placed only between trees, so a program without trees gives an empty text.
std::string JoinTrees(const CompileResult& result) {
    std::string text;
    for (const std::string& tree : result.trees) text += (text.empty() ? "" : " | ") + tree;
    return text;
}

// A marker takes 4 bytes and each parser word with its operand 8. In IfElse the condition ends at
// 4, cmpbool and jz fill 4 to 20, and a false condition jumps to 32, past the first branch and its
// jmp. In ForCountsUp the jmp at 4 leads to the test at 20 before the body has run once; jz then
// returns to 12 as long as i > 3 is false. The trees therefore come as start, body, step, test.
// Routine code precedes the initial values of globals, even when those are written first.
const LayoutCase kLayouts[] = {
    {"FixedProgram", "Begin;End;", "0:END", ""},
    {"IfElse", "Var a : Integer;\nBegin If a > 1 Then a = 1; Else a = 2; End;",
     "0:T0; 4:cmpbool d0; 12:jz @32; 20:T1; 24:jmp @36; 32:T2; 36:END",
     "GreaterThan(a:int,1:int):int | Assign(a:int,1:int):int | Assign(a:int,2:int):int"},
    {"IfWithoutElse", "Var a : Integer;\nBegin If a Then a = 1; a = 2; End;",
     "0:T0; 4:cmpbool d0; 12:jz @24; 20:T1; 24:T2; 28:END",
     "a:int | Assign(a:int,1:int):int | Assign(a:int,2:int):int"},
    {"IfBlockThenElseBlock",
     "Var a : Integer;\nBegin If a Then Begin a = 1; a = 2; End Else Begin a = 3; End; End;",
     "0:T0; 4:cmpbool d0; 12:jz @36; 20:T1; 24:T2; 28:jmp @40; 36:T3; 40:END", nullptr},
    {"IfAssignsAndTests", "Var a : Integer;\nBegin If a = 5 Then a = 1; End;", nullptr,
     "Assign(a:int,5:int):int | Assign(a:int,1:int):int"},
    {"ForCountsUp", "Var a, i : Integer;\nBegin For i = 1 To 3 Do a = a + i; End;",
     "0:T0; 4:jmp @20; 12:T1; 16:T2; 20:T3; 24:jz @12; 32:END",
     "Assign(i:int,1:int):int | Assign(a:int,add(a:int,i:int):int):int | PlusEqual(i:int,1:int):int | "
     "GreaterThan(i:int,3:int):int"},
    {"ForWithStep", "Var i : Integer;\nBegin For i = 3 To 1 Step -1 Do Writeln(); End;", nullptr,
     "Assign(i:int,3:int):int | Writeln@-14() | PlusEqual(i:int,neg(1:int):int):int | "
     "GreaterThan(i:int,1:int):int"},
    {"ForDeclaresItsVariable", "Begin For k = 1 To 2 Do Writeln(); End;", nullptr,
     "Assign(k:int,1:int):int | Writeln@-14() | PlusEqual(k:int,1:int):int | GreaterThan(k:int,2:int):int"},
    {"RepeatUntil", "Var a : Integer;\nBegin Repeat a = a + 1; Until a > 10; End;",
     "0:T0; 4:T1; 8:cmpbool d0; 16:jz @0; 24:END", nullptr},
    {"RepeatForever", "Begin Repeat Until; End;", "0:jmp @0; 8:END", ""},
    {"ReturnInMain", "Begin Return; Return 3; End;", "0:RET; 4:T0; 8:RETV; 12:END", "3:int"},
    {"FunctionAndCall",
     "Function Twice(n : Integer) : Integer;\nBegin Twice = n * 2; End;\nBegin a = Twice(4); End;",
     "0:ENTER Twice; 4:T0; 8:END; 12:T1; 16:END",
     "Assign(Twice:int,mul(n:int,2:int):int):int | Assign(a:int,Twice(4:int):int):int"},
    {"ReturnConvertsItsValue", "Function Name2 : String;\nBegin Return 5; End;\nBegin End;",
     "0:ENTER Name2; 4:T0; 8:RETV; 12:END; 16:END", "ReturnIntasString@-16(5:int):String"},
    {"ReturnConvertsALiteral", "Function T(s : String) : String;\nBegin Return \"abc\"; End;\nBegin End;",
     "0:ENTER T; 4:T0; 8:RETV; 12:END; 16:END", "ReturnCharasString@-6(\"abc\":char*):String"},
    {"ReturnConvertsALogicalValue",
     "Function T(a : Integer, b : Integer) : String;\nBegin Return a AndIf b; End;\nBegin End;", nullptr,
     "ReturnIntasString@-16(logAnd(a:int,b:int):int):String"},
    {"ProcedureReturnLeaves", "Procedure P;\nBegin Return; End;\nBegin P; P(); End;",
     "0:ENTER P; 4:RET; 8:END; 12:T0; 16:T1; 20:END", "P() | P()"},
    {"GlobalInitializersRunFirst",
     "Total = 5;\nVar k : Integer = 2;\nFunction F;\nBegin End;\nBegin Total = Total + k; End;",
     "0:ENTER F; 4:END; 8:T0; 12:T1; 16:T2; 20:END",
     "Assign(Total:int,5:int):int | Assign(k:int,2:int):int | "
     "Assign(Total:int,add(Total:int,k:int):int):int"},
    {"LocalInitializersRunInTheFrame",
     "Function F;\nVar m : Integer = 3;\nBegin m = m + 1; End;\nBegin F(); End;",
     "0:ENTER F; 4:T0; 8:T1; 12:END; 16:T2; 20:END", nullptr},
    {"OneValueForSeveralNames", "Var a, b : Integer = 5;\nBegin End;", nullptr,
     "Assign(a:int,Assign(b:int,5:int):int):int"},
    // The literal is declared while the value is read; the new global still gets the value's type.
    {"AutomaticGlobalOfLiteral", "greeting = \"hi\";\nBegin Writeln(greeting); End;", nullptr,
     "Assign(greeting:char*,\"hi\":char*):char* | Writeln@-13(ReturnCharasString@-6(greeting:char*):String)"},
    {"AutomaticGlobalAssignedAgain", "n = 1;\nn = 2;\nBegin End;", nullptr,
     "Assign(n:int,1:int):int | Assign(n:int,2:int):int"},
    {"OverloadedScriptRoutine",
     "Procedure F(n : Integer);\nBegin End;\nOverload Function F(s : String);\nBegin End;\nBegin F(1); "
     "F(\"x\"); End;",
     nullptr, "F(1:int) | F(ReturnCharasString@-6(\"x\":char*):String)"},
    {"SameNameIsANewOverload",
     "Function G(n : Integer) : Integer;\nBegin G = n; End;\nFunction G(s : String) : Integer;\nBegin G = 1; "
     "End;\n"
     "Begin a = G(\"x\"); End;",
     nullptr,
     "Assign(G:int,n:int):int | Assign(G:int,1:int):int | "
     "Assign(a:int,G(ReturnCharasString@-6(\"x\":char*):String):int):int"},
    {"CommentsAndCase", "// first line\nbEgIn /* a block\n comment */ a = 1; // to the end\nEND;\n", nullptr,
     "Assign(a:int,1:int):int"},
    {"TextAfterMainIsNotRead", "Begin End; this is never read", "0:END", ""},
};

// Each row is compiled from nothing in the default mode, so rows may reuse the names of variables
// and routines.
class Layout : public testing::TestWithParam<LayoutCase> {};

// Listing and trees are compared separately, so a wrong jump can be told from a wrong expression.
TEST_P(Layout, WritesTheStatementCode) {
    const LayoutCase& c = GetParam();
    CompileResult result = CompileScript(c.program);
    ASSERT_TRUE(result.ok()) << result.message << result.custom;
    if (c.listing != nullptr) {
        EXPECT_EQ(result.Listing(), c.listing);
    }
    if (c.trees != nullptr) {
        EXPECT_EQ(JoinTrees(result), c.trees);
    }
    // Every statement's expression carries the mark where its code ends.
    EXPECT_EQ(result.unmarked, std::vector<std::string>{});
}

// The row's name is appended to the test's name, so it has to be unique in the table and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Programs, Layout, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Program, FixedProgramAndEmptyTextCompile) {
    CompileResult fixed = CompileScript("Begin;End;");
    ASSERT_TRUE(fixed.ok());
    // Offset 0 is a real entry point, since no routine comes before the main block; a missing main
    // block is shown by -1 below.
    EXPECT_EQ(fixed.program->entryOffset, 0);
    // An empty text is an empty program: no main block, nothing read from anywhere.
    for (const char* empty : {"", "  \n\t ", "// only a comment\n"}) {
        // Blanks and comments alone count as empty too. This holds for the default mode; a
        // continuing mode treats an empty text differently, as ContinuesAnEarlierProgram shows.
        CompileResult result = CompileScript(empty);
        ASSERT_TRUE(result.ok()) << empty;
        EXPECT_EQ(result.program->entryOffset, -1);
        EXPECT_EQ(result.program->code.Size(), 0);
    }
}

// The parameters differ in size, 4, 256 and 4 bytes, so that a wrong size or a wrong order would
// shift the offsets that follow.
TEST(Program, RoutineRecordsAndFrames) {
    CompileResult result = CompileScript(
        "Function F(a : Integer, s : String, c : ^Char) : Integer;\n"
        "Var l1 : Integer;\nVar l2 : Char;\n"
        "Begin F = a; End;\n"
        "Thread T;\nBegin End;\n"
        "Begin End;");
    ASSERT_TRUE(result.ok()) << result.custom;
    // The routine is declared as F; finding it as "f" shows that the lookup ignores case.
    FunctionRecord* f = result.program->functions.Find("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->paramCount, 3);
    EXPECT_EQ(f->Param(0)->offset, 0);
    // Offsets go down from the first parameter, each variable lying its own size below the
    // previous one: s at 0 - 256, then c at -256 - 4 = -260.
    EXPECT_EQ(f->Param(1)->offset, -256);
    EXPECT_EQ(f->Param(2)->offset, -260);
    EXPECT_EQ(f->Param(2)->pointerLevel, 1);
    // The parameters take 4 + 256 + 4 = 264 bytes, and the block has 4 more.
    EXPECT_EQ(f->argBlockSize, 268);
    EXPECT_EQ(f->returnType, kTypeInt);
    ASSERT_NE(f->returnVar, nullptr);
    // After the parameters the return position and the caller's frame pointer take 8 bytes.
    EXPECT_EQ(f->returnVar->offset, -260 - 4 - 8);
    EXPECT_EQ(f->localsSize, 12);  // the result and two locals, 4 bytes each
    EXPECT_EQ(f->thread, 0);
    FunctionRecord* t = result.program->functions.Find("T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->thread, 1);
    // -1 stands for no return type, so it must not be used as a type index.
    EXPECT_EQ(t->returnType, -1);
}

// The script routine and the built-in GetWindowSize are called alike, with plain variables and no
// '@' at the call.
TEST(Program, ReferenceParametersPassAddresses) {
    CompileResult result = CompileScript(
        "Procedure Inc(@n : Integer);\nBegin n = n + 1; End;\n"
        "Var k : Integer;\nVar w, h : Integer;\n"
        "Begin Inc(k); GetWindowSize(w, h); End;");
    ASSERT_TRUE(result.ok()) << result.custom;
    FunctionRecord* inc = result.program->functions.Find("Inc");
    EXPECT_EQ(inc->Param(0)->reference, 1);
    // The argument is printed as the variable itself, without a TakeAddr node or a pointer level.
    // That an address is passed can be seen only from the parameter's record, so a generator has
    // to consult it.
    EXPECT_EQ(result.Tree(-2), "Inc(k:int)");
    EXPECT_EQ(result.Tree(-1), "GetWindowSize@-3005(w:int,h:int)");
}

TEST(Program, StringConstantsLiveInTheDataArea) {
    CompileResult result =
        CompileScript("Begin Writeln(\"one\"); Writeln(\"two\"); Writeln(\"a\\nb\"); End;");
    ASSERT_TRUE(result.ok());
    Scope& global = *result.program->globalScope;
    // Constants are numbered from 0000 in the order they are read, which makes 0002 the third.
    // Changing the number or order of the literals above changes this name and the offset.
    VariableRecord* third = global.Lookup("__$$global_charstring_0002");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->pointerLevel, 1);
    EXPECT_EQ(third->reference, -2);
    EXPECT_EQ(third->typeIndex, kTypeChar);
    // "one" and "two" take 4 bytes each; the third is stored one character shorter than written.
    EXPECT_EQ(third->offset, 8);
    // The bytes are read straight from the global storage. The comparison runs to a zero byte, so
    // it also needs the constant to be stored with its terminator.
    EXPECT_STREQ(reinterpret_cast<const char*>(global.Storage().data() + third->offset), "a\nb");
}

// The local n is a Char and the global one an Integer, so the type printed in the tree reveals
// which was found. m is declared only globally and must still be reachable from the routine.
TEST(Program, LocalsHideGlobals) {
    CompileResult result = CompileScript(
        "Var n, m : Integer;\nProcedure P;\nVar n : Char;\nBegin n = m; End;\nBegin n = 1; End;");
    ASSERT_TRUE(result.ok()) << result.custom;
    EXPECT_EQ(result.Tree(0), "Assign(n:char,m:int):char");
    // After the routine's end the name means the global again.
    EXPECT_EQ(result.Tree(1), "Assign(n:int,1:int):int");
}

// Supplies files on disk for the include tests; the names are fixed, and writing a name again
// replaces its content.
class IncludeFiles : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        // The name is simply appended, so the directory has to end with a separator.
        std::string path = testing::TempDir() + name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a compilation opens the file.
        std::ofstream(path) << text;
        return path;
    }
};

// The file ends with a comment line, after which reading has to go on in the including text, where
// the main block uses the routine just declared.
TEST_F(IncludeFiles, AreReadWhereTheyStand) {
    std::string lib =
        Write("lib.inc", "Function Twice(n : Integer) : Integer;\nBegin Twice = n * 2; End;\n// last line\n");
    CompileResult result = CompileScript("Include \"" + lib + "\";\nBegin a = Twice(2); End;");
    ASSERT_TRUE(result.ok()) << result.custom;
    EXPECT_EQ(result.Tree(-1), "Assign(a:int,Twice(2:int):int):int");
}

TEST_F(IncludeFiles, MissingOrCyclicFilesAreRefused) {
    CompileResult missing = CompileScript("Include \"" + testing::TempDir() + "no-such.inc\";\nBegin End;");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.custom, "Could not open include file.");
    // The path is needed before the file exists, because the file's own text names it.
    std::string self = testing::TempDir() + "self.inc";
    Write("self.inc", "Include \"" + self + "\";\n");
    CompileResult cyclic = CompileScript("Include \"" + self + "\";\nBegin End;");
    EXPECT_FALSE(cyclic.ok());
    EXPECT_EQ(cyclic.custom, "Include file includes itself.");
    std::string other = testing::TempDir() + "other.inc";
    // The cycle runs over two files: the program opens other.inc, which opens ping.inc, which
    // names other.inc again. A check against the current file alone would miss it, so the whole
    // chain of open files matters.
    Write("ping.inc", "Include \"" + other + "\";\n");
    Write("other.inc", "Include \"" + testing::TempDir() + "ping.inc\";\n");
    CompileResult loop = CompileScript("Include \"" + other + "\";\nBegin End;");
    EXPECT_FALSE(loop.ok());
    EXPECT_EQ(loop.custom, "Include file includes itself.");
    // The name must be a string literal; a bare word is refused by the parser's own message.
    CompileResult unquoted = CompileScript("Include lib;\nBegin End;");
    EXPECT_EQ(unquoted.custom, "include filenames need to be surrounded by quotes, e.g. \"file.inc\"");
}

// The first text has no main block, only a routine, and the second calls it without declaring it
// again.
TEST(Program, ContinuesAnEarlierProgram) {
    CompileResult first = CompileScript("Function F : Integer;\nBegin F = 7; End;\n");
    ASSERT_TRUE(first.ok());
    // Moving hands over ownership and leaves first.program null, so first.ok() would be false from
    // here on. That is why it is asserted beforehand; the same holds for the second program below.
    CompileResult second = CompileScript("Begin a = F(); End;", 1, std::move(first.program));
    ASSERT_TRUE(second.ok()) << second.custom;
    EXPECT_EQ(second.Tree(-1), "Assign(a:int,F():int):int");
    // An empty text in a continuing mode compiles the engine's default source.
    CompileResult third = CompileScript("", 1, std::move(second.program));
    ASSERT_TRUE(third.ok());
    // Index 0 refers to the trees of this compilation, not to those of the two before it.
    EXPECT_EQ(third.Tree(0), "Assign(i2:int,10:int):int");
}

// The text holds real tab characters, not escapes. The one after Begin acts as a separator, and
// the one between the quotes reaches the constant as a single blank.
TEST(Program, TabsBecomeBlanksInsideLiterals) {
    CompileResult result = CompileScript("Begin\tWriteln(\"a\tb\"); End;");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.Tree(-1), "Writeln@-13(ReturnCharasString@-6(\"a b\":char*):String)");
}

}  // namespace
}  // namespace Corv
