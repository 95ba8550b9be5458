// Faulty programs end the compilation with no program, the error's code, its text and the line
// where it was found.
#include <gtest/gtest.h>

#include <string>

#include "CompilerFixture.h"
#include "script/diagnostics/ScriptErrors.h"

namespace Corv {
namespace {

// Compiles deliberately broken programs and checks how the compiler refuses them. Rows of kErrors
// go through one parameterized test: ProgramOf supplies the text, CompileScript runs it, and the
// result must hold no program, the row's error code, its text and its line. Code -2 and the
// numbered codes are checked differently, because a custom message is compared whole while a
// numbered report is searched for parts. Two plain tests then pin the full layout of one report
// and the refusal of nesting that would exhaust the stack.
struct ErrorCase {
    const char* name;
    // Null marks the row whose text ProgramOf builds, TokenTooLong; the other rows carry a
    // literal.
    const char* program;
    // -2 means that no coded report was written and the text is the custom message; another value
    // is the code whose text the report holds.
    int code;
    const char* text;  // the custom message for -2, else a part of the report
    // Lines count from 1 and tell where the tokenizer stood at the failure, which can lie past the
    // mistake: IncludeWithoutSemicolon expects 2, since the missing ';' shows only when Begin is
    // read on the next line. BlockNeverEnds expects 4, because its three line feeds put the end of
    // the text on a fourth line.
    int line;
};

// Compilation ends at the first error, so a row must not contain an earlier mistake than the one
// it is named for. The name becomes part of a test name and has to be unique, made of letters,
// digits or underscores. The same slip can give different texts by its place: an undeclared m has
// one text when negated, another as an operand of '+', and a third when it is assigned to a name
// that is undeclared too.
const ErrorCase kErrors[] = {
    // Names and values.
    {"UndeclaredAlone", "Begin\nfoo;\nEnd;", -2, "Undeclared Var or Function or otherwise unrecognized text.",
     2},
    {"UndeclaredArgument", "Begin\nCls(Black);\nEnd;", -2,
     "Undeclared Var or Function or otherwise unrecognized text.", 2},
    {"UndeclaredOperand", "Begin\nn = m + 1;\nEnd;", -2, "Unrecognized Variable or Function", 2},
    {"UndeclaredNegated", "Begin\n-m;\nEnd;", -2,
     "Undeclared Var or Function or otherwise unrecognized text.", 2},
    {"TwoUndeclared", "Begin\nn = m;\nEnd;", -2, "Can't assign two undeclared variables.", 2},
    {"UnknownType", "Var a : Foo;\nBegin End;", -2,
     "@ Looking for user-type, i.e. String.. Not implemented... bailing...", 1},
    // Types and arguments.
    {"StrictTypes", "Var s : String;\nVar a : Integer;\nBegin\ns = s * a;\nEnd;", -2,
     "Left or Right Type is a strict type", 4},
    {"ParameterType", "Var s : String;\nBegin\nf = Sin(s);\nEnd;", -2,
     "Couldn't perform operation on var or function parameter due to different types", 3},
    {"ParameterPointerLevel", "Var p : ^Integer;\nBegin Writeln(p); End;", -2,
     "Could not assign variable (or function parameter) due to pointer level differences", 2},
    {"ArgumentCount", "Begin\n\nSin(1, 2);\nEnd;", -2,
     "Function takes different number of parameters than given.", 3},
    {"PointerDepths", "Var p : ^Integer;\nVar a : Integer;\nBegin a = a + p; End;", -2,
     "Can't perform operation because of pointer depth differences.", 3},
    {"AddressOfNumber", "Var p : ^Integer;\nBegin p = @5; End;", -2, "Can't take address of non-variable", 2},
    {"WideByReference", "Procedure P(@s : String);\nBegin End;\nVar t : String;\nBegin P(t); End;", -2,
     "Can't pass a value wider than 4 bytes by reference.", 4},
    // Assignment targets.
    {"AssignToNumber", "Begin\n5 = 3;\nEnd;", -2, "Cannot assign to a number", 2},
    {"AssignToSum", "Var a : Integer;\nBegin a + 1 = 3; End;", -2, "Cannot make an assignment to this type",
     2},
    {"AutoLocalInRoutine", "Procedure P;\nBegin\nq = 1;\nEnd;\nBegin End;", -2,
     "Can't automatically declare a variable inside a function; declare it with Var.", 3},
    // Brackets, operators and tokens.
    {"UnclosedParenthesis", "Var a : Integer;\nBegin a = (1 + 2; End;", -2,
     "Expected Operation to continue or Semicolon to end expression.", 2},
    {"StrayParenthesis", "Var a : Integer;\nBegin\na = 1 + 2);\nEnd;", -2,
     "Found ')' without a matching '('.", 3},
    {"StrayParenthesisAsValue", "Var a : Integer;\nBegin a = ); End;", -2,
     "Found ')' without a matching '('.", 2},
    {"EmptyParentheses", "Var a : Integer;\nBegin a = (); End;", 4127,
     "Empty Expressions not allowed (i.e. '()')", 2},
    {"MissingOperand", "Var a : Integer;\nBegin a = (1 + ); End;", -2, "Expected value", 2},
    {"MissingOperandOfNegation", "Var a : Integer;\nBegin a = -; End;", -2, "Expected Value but found ';'",
     2},
    {"DoubleEquals", "Var a : Integer;\nBegin a == 5; End;", 4108,
     "Couldn't resolve input stream (i.e. bad token).", 2},
    {"DoubleAmpersand", "Var a, b : Integer;\nBegin a = a && b; End;", 4108,
     "Couldn't resolve input stream (i.e. bad token).", 2},
    {"PascalAssignment", "Var a : Integer;\nBegin a := 5; End;", -2,
     "Expected Operation to continue or Semicolon to end expression.", 2},
    {"UnknownCharacter", "Begin\nWriteln(\"a\") ! ;\nEnd;", 4102,
     "Unrecognized character/garbage in input stream.", 2},
    {"StringToEndOfText", "Begin Writeln(\"abc", -2, "Found EOF while looking for string.", 1},
    {"StringToEndOfLine", "Begin Writeln(\"abc\n\"); End;", -2, "Found CR or LF while looking for string", 1},
    {"CommentToEndOfText", "Begin /* never closed", 4098, "Found premature EOF.", 1},
    {"NameStartsWithDigit", "12abc = 5;\nBegin End;", 4117, "Variable names cannot start with numbers.", 1},
    {"NumberTooLarge", "Var a : Integer;\nBegin a = 4294967296; End;", 4106, "Number is too large.", 2},
    {"TokenTooLong", nullptr, 3, "Input String is too large.", 1},
    // Declarations.
    {"MissingColon", "Var a Integer;\nBegin End;", 4120, "Expected ':' after variable declaration.", 1},
    {"BadTypeToken", "Var a : $;\nBegin End;", 4121,
     "Expected variable type (i.e. Integer, Long, etc.) after ':'", 1},
    {"BadUnsigned", "Var a : Unsigned Float;\nBegin End;", 4121,
     "Expected variable type (i.e. Integer, Long, etc.) after ':'", 1},
    {"BadTokenAfterType", "Var a : Integer .;\nBegin End;", 4122, "Expected semicolon or assignment.", 1},
    {"PointerMarkAfterType", "Var p : Integer^;\nBegin End;", -2, "Expected delimiter on var declaration", 1},
    {"EmptyParameterList", "Function F() : Integer;\nBegin End;", -2,
     "Found empty () in Function declaration", 1},
    {"ParameterInitializer", "Procedure P(a : Integer = 1);\nBegin End;", -2,
     "Cannot initalize this variables in function/procedure initalizers or prototypes", 1},
    {"FunctionNamedLikeVar", "Var Count : Integer;\nFunction Count;\nBegin End;", -2,
     "Function Name is already var", 2},
    {"OverloadThread", "Overload Thread T;\nBegin End;", -2,
     "\"Overload\" can only be used in the context \"Overload Function <funcname>\".", 1},
    {"HeaderWithoutBody", "Function F;\nFunction G;\nBegin End;", -2,
     "Expected Begin to start the function's body.", 2},
    {"AutoGlobalWithoutValue", "Total 5;\nBegin End;", -2, "Unrecognized Auto-Variable assignment", 1},
    {"IncludeWithoutSemicolon", "Include \"x.inc\"\nBegin End;", -2,
     "Expected ';' after the include file name.", 2},
    // Statements.
    {"EndWithoutSemicolon", "Begin\nEnd", -2, "Expected ';' after End.", 2},
    {"BlockNeverEnds", "Var a : Integer;\nBegin\na = 1;\n", 4125, "Premature EOF.", 4},
    {"SemicolonAfterIfBlock", "Var a : Integer;\nBegin\nIf a Then Begin a = 1; End;\nEnd;", -2,
     "End cannot end with ';' with IF expressions.", 3},
    {"IfWithoutThen", "Var a : Integer;\nBegin\nIf a > 1 Begin End;\nEnd;", -2, "Expected THEN", 3},
    {"IfWithoutCondition", "Begin If Then a = 1; End;", -2,
     "IF needs expression - Expected form IF <exp> then", 1},
    {"UntilAlone", "Var a : Integer;\nBegin\nUntil a;\nEnd;", -2, "Found Until without repeat", 3},
    {"RepeatWithoutUntil", "Var a : Integer;\nBegin Repeat a = 1; a = 2; End;", -2,
     "Expected \"Until\" to end Repeat/Until block.", 2},
    {"ForWithoutAssignment", "Var a : Integer;\nBegin For a To 3 Do a = 1; End;", -2,
     "FOR..TO must assign an int, long, short, etc. as firt parameter.  Otherwise use FOR..UNTIL.", 2},
    {"ForOverPointer", "Var p : ^Integer;\nBegin For p = p To 3 Do Writeln(); End;", -2,
     "FOR..TO must assign an int, long, short variable as first parameter.", 2},
    {"ForWithoutTo", "Var i : Integer;\nBegin For i = 1 Do Writeln(); End;", -2, "Expected TO", 2},
    {"ForWithoutEnd", "Var i : Integer;\nBegin For i = 1 To Do Writeln(); End;", -2,
     "For loop needs start expression", 2},
    {"ReturnValueInProcedure", "Procedure P;\nBegin\nReturn 5;\nEnd;\nBegin End;", -2,
     "Function does not have a return type.", 3},
    {"ReturnNothingFromFunction", "Function F : Integer;\nBegin\nReturn;\nEnd;\nBegin End;", -2,
     "Function must return a value", 3},
    {"ReturnEmptyParentheses", "Begin Return() End;", -2, "Expected ';' after Return.", 1},
    {"ElseWithoutIf", "Begin\nElse;\nEnd;", 4108, "Couldn't resolve input stream (i.e. bad token).", 2},
};

// The instantiation prefix turns this suite into Programs/FaultyProgram. The plain TESTs below are
// registered as FaultyProgram, a separate suite that does not use this class, so the shared name
// causes no clash.
class FaultyProgram : public testing::TestWithParam<ErrorCase> {};

std::string ProgramOf(const ErrorCase& c) {
    if (c.program != nullptr) return c.program;
    return "Begin " + std::string(250, 'q') + " = 1; End;";
}

TEST_P(FaultyProgram, FailsWithItsCodeTextAndLine) {
    const ErrorCase& c = GetParam();
    CompileResult result = CompileScript(ProgramOf(c));
    EXPECT_FALSE(result.ok());
    // Both texts are printed on a mismatch, because the explanation may stand in either one,
    // depending on the kind of error that occurred.
    EXPECT_EQ(result.ErrorCode(), c.code) << result.message << result.custom;
    if (c.code == -2) {
        // Equality is possible here because the custom message holds no line number or other part
        // that varies with the position.
        EXPECT_EQ(result.custom, c.text);
    } else {
        // A part is enough: the report also names the frame, the position and the error, as the
        // next test shows in full.
        EXPECT_NE(result.message.find(c.text), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("Line #" + std::to_string(c.line) + " "), std::string::npos)
            << result.message;
    }
    // Checked for both kinds of error; for a -2 row it is the only check of the position.
    EXPECT_EQ(result.line, c.line);
}

// The row's name replaces the default numeric suffix, so a failure reads .../UnclosedParenthesis
// and leads straight to its row.
INSTANTIATE_TEST_SUITE_P(Programs, FaultyProgram, testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaultyProgram, ReportNamesTheFrameAndTheColumn) {
    // The faulty line has two leading blanks, so its ninth and tenth characters are the two
    // ampersands, and the report gives column 10. The line is the third, after the declaration and
    // Begin.
    CompileResult result = CompileScript("Var a : Integer;\nBegin\n  a = a && 1;\nEnd;");
    // The whole report is compared here, which fixes the order of its parts and the line feed at
    // its end; the table looks only for pieces of it.
    EXPECT_EQ(result.message,
              "Error @ [GetValue()] Line #3 (col 10):\n--> Couldn't resolve input stream (i.e. bad token).\n"
              "(error name = err_token_bad_token)\n");
}

// Zero times gives an empty string. The tests below use it for long inputs, such as 20000 times
// the ten characters of "If a Then ", a text of 200000 characters on one line.
std::string Repeat(const char* text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    return s;
}

// Nesting deep enough to exhaust the C++ stack, and expressions too large to walk, are refused.
TEST(FaultyProgram, DeepNestingIsRefused) {
    // The programs are built at run time, so the struct owns them as std::string. The chain of
    // "+1" nests nothing in its text, but equal operators group to the left, so its tree would be
    // about 20000 levels deep; that is why it belongs here with a message of its own. It is also
    // the only complete program of the list: the others break off after the nesting.
    struct Case {
        std::string program;
        const char* text;
    } cases[] = {
        {"Begin a = " + Repeat("( ", 100000) + "1;", "Program nested too deeply."},
        // Where the level that is too deep was read tentatively, the caller reports its own text.
        {"Begin a = " + Repeat("- ", 100000) + "1;", "Expected Value but found '-'"},
        {"Begin " + Repeat("{ ", 100000), "Program nested too deeply."},
        {"Var a : Integer;\nBegin " + Repeat("If a Then ", 20000), "Expected THEN"},
        {"Var a : Integer;\nBegin " + Repeat("Repeat ", 20000), "Program nested too deeply."},
        {"Begin a = 1" + Repeat("+1", 20000) + ";End;", "Expression too long."},
        {"Begin Writeln(" + Repeat("Sin(", 5000), "Program nested too deeply."},
    };
    // A missing depth limit would not show as a failed expectation but as a stack overflow that
    // ends the whole test process.
    for (const Case& c : cases) {
        CompileResult result = CompileScript(c.program);
        EXPECT_FALSE(result.ok());
        // Only the first 40 characters identify the case, since printing a program of up to 200000
        // characters would bury the message.
        EXPECT_EQ(result.custom, c.text) << c.program.substr(0, 40);
    }
}

}  // namespace
}  // namespace Corv
