// Whole programs compile, and the typed tree of a chosen expression is the expected one:
// precedence, values and calls, overloads of String, char *, int and Float, automatic
// declarations, and the conversions between Float and integers.
#include <gtest/gtest.h>

#include "CompilerFixture.h"

namespace Corv {
namespace {

// Checks how expressions are parsed and typed by comparing the printed tree of one expression with
// a written one. Each row's statements are placed in a main block after these declarations, the
// whole is compiled, and the row's index picks the tree to compare. No declaration here has an
// initial value, so no tree comes before those of the row's body. The names n, r, u and v must
// stay undeclared, because the last rows rely on an assignment to declare them.
constexpr const char* kDecls =
    "Var a, b, c, d, e : Integer;\n"
    "Var f, g : Float;\n"
    "Var s, t : String;\n"
    "Var ch : Char;\n"
    "Var p : ^Integer;\n"
    "Var col : RgbColor;\n";

// A row may hold several statements, either to prepare the one under test or to call neighbouring
// overloads; the index tells which is compared. In AddressAndPointer, three statements with index
// -3 select the first, p = @a, while the remaining two only have to compile.
struct TreeCase {
    const char* name;
    const char* body;  // the main block's statements, after kDecls
    int tree;          // which generated tree (negative: from the end)
    const char* expected;
};

// Reading a row: in a - b * c + d the product binds first at 40, then the minus and the plus, both
// 20, group to the left, giving add(sub(a,mul(b,c)),d). MOD at 0 is looser than the plus, so a MOD
// b + c divides by the whole sum. Where types differ, the conversion is a visible call: for a = a
// + f, a passes through Real, the sum is Float, and Trunc brings it back to int. A Float '<' is
// written as the '>' node with its operands exchanged, as FloatLessSwapped shows.
const TreeCase kCases[] = {
    // The precedence table: * / DIV (40), & AND OR (30), + - (20), < > (16), ANDIF ORIF (15),
    // assignment (10, to the right), ^ (3), <> and MOD (0, loosest); equal ones to the left.
    {"MulBeforeAdd", "e = a - b * c + d;", -1,
     "Assign(e:int,add(sub(a:int,mul(b:int,c:int):int):int,d:int):int):int"},
    {"LeftToRight", "e = a - b - c;", -1, "Assign(e:int,sub(sub(a:int,b:int):int,c:int):int):int"},
    {"DivKeyword", "e = a DIV b / c;", -1, "Assign(e:int,div(div(a:int,b:int):int,c:int):int):int"},
    {"AndBindsTighterThanAdd", "e = a + b & c;", -1, "Assign(e:int,add(a:int,and(b:int,c:int):int):int):int"},
    {"OrKeyword", "e = a OR b;", -1, "Assign(e:int,or(a:int,b:int):int):int"},
    {"ComparisonAfterSum", "e = 1 + 2 < 4;", -1,
     "Assign(e:int,LessThan(add(1:int,2:int):int,4:int):int):int"},
    {"AndIfAfterComparisons", "e = a < b AndIf c > d;", -1,
     "Assign(e:int,logAnd(LessThan(a:int,b:int):int,GreaterThan(c:int,d:int):int):int):int"},
    {"OrIfWritten", "e = a Or If b || c;", -1, "Assign(e:int,logOr(logOr(a:int,b:int):int,c:int):int):int"},
    {"ModLoosest", "e = a MOD b + c;", -1, "Assign(e:int,mod(a:int,add(b:int,c:int):int):int):int"},
    {"PercentIsMod", "e = a % 2;", -1, "Assign(e:int,mod(a:int,2:int):int):int"},
    {"NotEqualLoosest", "e = a <> b + 1;", -1,
     "Assign(e:int,NotEqualto(a:int,add(b:int,1:int):int):int):int"},
    {"CaretIsXor", "e = a ^ b;", -1, "Assign(e:int,xor(a:int,b:int):int):int"},
    {"AssignGroupsRight", "a = b = 3;", -1, "Assign(a:int,Assign(b:int,3:int):int):int"},
    {"NegationBindsToValue", "e = -a * b;", -1, "Assign(e:int,mul(neg(a:int):int,b:int):int):int"},
    {"ParenthesesGroup", "e = -(a * b);", -1, "Assign(e:int,neg(mul(a:int,b:int):int):int):int"},
    {"NotOperator", "e = NOT a;", -1, "Assign(e:int,not(a:int):int):int"},
    {"AddressAndPointer", "p = @a; a = ^p; a = *p + 1;", -3, "Assign(p:int*,TakeAddr(a:int):int*):int*"},
    {"Dereference", "p = @a; a = ^p;", -1, "Assign(a:int,Ptr(p:int*):int):int"},
    {"NumberForms", "e = 0x1F + 101b + 4k;", -1, "Assign(e:int,add(add(31:int,5:int):int,4096:int):int):int"},
    // Float arithmetic becomes the floating-point node types; Float and integers meet through
    // Real and Trunc.
    {"FloatAdd", "f = f + g * 2.5;", -1,
     "Assign(f:Float,nFadd(f:Float,nFmul(g:Float,2.5:Float):Float):Float):Float"},
    {"FloatSubDiv", "f = f - g / f;", -1,
     "Assign(f:Float,nFsub(f:Float,nFdiv(g:Float,f:Float):Float):Float):Float"},
    {"FloatPlusInt", "f = f + 1;", -1, "Assign(f:Float,nFadd(f:Float,Real@-3605(1:int):Float):Float):Float"},
    {"IntPlusFloatIntoInt", "a = a + f;", -1,
     "Assign(a:int,Trunc@-3603(nFadd(Real@-3605(a:int):Float,f:Float):Float):int):int"},
    {"FloatGreater", "e = f > g;", -1, "Assign(e:int,nFneg(f:Float,g:Float):int):int"},
    {"FloatLessSwapped", "e = f < 1;", -1, "Assign(e:int,nFneg(Real@-3605(1:int):Float,f:Float):int):int"},
    {"IntToFloatParameter", "f = Sin(2);", -1,
     "Assign(f:Float,Sin@-3600(Real@-3605(2:int):Float):Float):Float"},
    // String, char * and int overloads become helper calls.
    {"StringPlusLiteral", "s = s + \"x\";", -1,
     "Assign(s:String,AddStringandChar@-8(s:String,\"x\":char*):String):String"},
    {"StringPlusString", "s = s + t;", -1,
     "Assign(s:String,AddStringtoString@-11(s:String,t:String):String):String"},
    {"StringPlusInt", "s = s + a;", -1, "Assign(s:String,AddStringandInt@-9(s:String,a:int):String):String"},
    {"StringPlusFloat", "s = s + f;", -1,
     "Assign(s:String,AddStringandFloat@-23(s:String,f:Float):String):String"},
    {"LiteralAssignedToString", "s = \"hi\";", -1, "ConvertChartoString@-5(s:String,\"hi\":char*):String"},
    {"LiteralPlusInt", "Writeln(\"A\" + 5);", -1,
     "Writeln@-13(AddCharPtrandInt@-7(\"A\":char*,5:int):String)"},
    {"LiteralPlusLiteral", "s = \"a\" + \"b\";", -1,
     "Assign(s:String,AddCharpandCharp@-15(\"a\":char*,\"b\":char*):String):String"},
    {"IntPlusLiteral", "s = 5 + \"x\";", -1,
     "Assign(s:String,AddIntandCharp@-18(5:int,\"x\":char*):String):String"},
    {"IntPlusString", "s = a + s;", -1, "Assign(s:String,AddIntandString@-19(a:int,s:String):String):String"},
    {"FloatPlusString", "s = f + s;", -1,
     "Assign(s:String,AddFloatandString@-21(f:Float,s:String):String):String"},
    {"StringIntoInt", "a = s;", -1, "ConvertStringtoInt@-17(a:int,s:String):int"},
    {"LiteralParameter", "Writeln(\"hello\");", -1,
     "Writeln@-13(ReturnCharasString@-6(\"hello\":char*):String)"},
    {"IntParameter", "Writeln(a);", -1, "Writeln@-13(ReturnIntasString@-16(a:int):String)"},
    {"CharParameter", "Writeln(ch);", -1, "Writeln@-13(ReturnlitCharasString@-20(ch:char):String)"},
    {"StringsCompare", "s < t;", -1, "LessThan(s:String,t:String):String"},
    {"JoinedLiterals", "Writeln(\"ab\" \n \"cd\");", -1,
     "Writeln@-13(ReturnCharasString@-6(\"abcd\":char*):String)"},
    {"EscapedLineFeed", "s = \"a\\nb\";", -1, "ConvertChartoString@-5(s:String,\"a\nb\":char*):String"},
    // Calls: overloads by count, by types in registration order, dotted names, and the call
    // without parentheses.
    {"ClsByCount", "Cls(); Cls(col); Cls(col, col);", -2, "Cls@-3037(col:RgbColor)"},
    {"ClsIntTakesFirstOfCount", "Cls(5);", -1, "Cls@-3037(5:int)"},
    {"DottedName", "Window.Cls(1); Window.Cls(1, col);", -1, "Window.Cls@-3061(1:int,col:RgbColor)"},
    {"OverloadByType", "GetVar(1, \"v\"); GetVar(\"n\", \"v\");", -1,
     "GetVar@-3801(\"n\":char*,\"v\":char*)"},
    {"IntFirstForSimpleTypes", "fgColor(5); fgColor(\"red\");", -2, "fgColor@-10000(5:int)"},
    {"PointerPicksPointerOverload", "fgColor(\"red\");", -1, "fgColor@-10002(\"red\":char*)"},
    {"NoArgumentOverload", "Transparent();", -1, "Transparent@-10007()"},
    {"CallWithoutParentheses", "Width = 200;", -1, "Width@-10015(200:int)"},
    {"NestedCalls", "f = Sqrt(Sin(f) + Cos(g));", -1,
     "Assign(f:Float,Sqrt@-3602(nFadd(Sin@-3600(f:Float):Float,Cos@-3601(g:Float):Float):Float):Float):"
     "Float"},
    {"AliasesShareCode", "s = lz(1, 2); s = LeadingZeros(1, 2);", -2,
     "Assign(s:String,lz@-519(1:int,2:int):String):String"},
    // Undeclared assignment targets are declared by the value's type in the main block's scope.
    {"AutoDeclaredInt", "n = 5; n = n + 1;", -1, "Assign(n:int,add(n:int,1:int):int):int"},
    {"AutoDeclaredFloat", "r = 1.5; r = r * 2;", -1,
     "Assign(r:Float,nFmul(r:Float,Real@-3605(2:int):Float):Float):Float"},
    {"AutoDeclaredChained", "u = v = 3;", -1, "Assign(u:int,Assign(v:int,3:int):int):int"},
};

// Holds no state: each row compiles a program of its own, so the variables one row declares by
// assignment are unknown to the next.
class ExpressionTree : public testing::TestWithParam<TreeCase> {};

// Only the chosen tree is compared. The jump words around it and the mark that ends a statement's
// expression are left to the layout tests.
TEST_P(ExpressionTree, HasTheExpectedTypedTree) {
    const TreeCase& c = GetParam();
    CompileResult result = CompileScript(std::string(kDecls) + "Begin\n" + c.body + "\nEnd;\n");
    // A failed compilation stops the test here and prints the compiler's texts, which say more
    // than a comparison with a tree that was not generated.
    ASSERT_TRUE(result.ok()) << result.message << result.custom;
    EXPECT_EQ(result.Tree(c.tree), c.expected);
}

// The names must be unique within the table and usable in a test name, since each one is appended
// to the name of the test.
INSTANTIATE_TEST_SUITE_P(Programs, ExpressionTree, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corv
