// The compiler's tokenizer: tokens, numbers, literals, comments, includes and name binding.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/tokens/ScriptSymbols.h"
#include "script/tokens/Token.h"

namespace Corv {
namespace {

// A scope and compiler with a few known names; records are the addresses of their map entries.
class FakeSymbols : public IScriptScope, public IScriptCompiler {
public:
    // Keys are in upper case because Find converts the name it is given before the lookup; a key
    // with small letters would not be found. Members are stored under their full dotted name.
    std::map<std::string, int> variables{{"COUNT", 0}, {"WINDOW.WIDTH", 0}};
    std::map<std::string, int> functions{{"CLS", 0}, {"WINDOW.CLS", 0}};
    std::map<std::string, int> classes{{"WINDOW", 0}};
    std::vector<std::string> strings;

    void* FindVar(const char* name) override { return Find(variables, name); }
    int FindTypeId(const char* typeName) override {
        std::string t = typeName;
        // The test for floats expects these ids back in typeId: 4 for a whole number and 9 for one
        // with a fraction. Names are compared as written, in small letters.
        return t == "char" ? 0 : t == "int" ? 4 : t == "float" ? 9 : -1;
    }
    void* DeclareGlobalString(const char* text) override {
        strings.push_back(text);
        // The address holds until a later push_back moves the strings, so a test has to compare it
        // before the next literal is read.
        return &strings.back();
    }
    void* FindFunction(const char* name) override { return Find(functions, name); }
    void* FindClassName(const char* name) override { return Find(classes, name); }
    bool HasClassNames() override { return !classes.empty(); }

private:
    static void* Find(std::map<std::string, int>& table, const char* name) {
        std::string key = name;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes from 0x80 up have where char is signed.
        for (char& c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        auto it = table.find(key);
        // Map entries stay where they are when others are added, so the address can serve as the
        // record and be compared later.
        return it != table.end() ? &it->second : nullptr;
    }
};

// Errors travel up to the frame of the routine that compiles; tests stand in for it.
struct CompileFrame {
    cError frame{"Compile"};
};

// Kinds up to tEOF; an error ends the list with -1000 - code.
std::vector<int> Kinds(const char* text, IScriptScope* scope = nullptr, IScriptCompiler* compiler = nullptr) {
    // Without a frame above it the tokenizer keeps a non-fatal error to itself and returns
    // tUnknown. The driver makes the error arrive here as an exception, so it must live as long as
    // the reading does.
    CompileFrame driver;
    CToken token;
    token.Init(text, scope, compiler);
    std::vector<int> kinds;
    try {
        // The limit stops a tokenizer that no longer advances; the list then holds 1000 kinds and
        // the comparison fails.
        for (int i = 0; i < 1000; ++i) {
            int kind = token.GetToken().kind;
            if (kind == tEOF) return kinds;
            kinds.push_back(kind);
        }
    } catch (CCorvScript::ErrType e) {
        kinds.push_back(-1000 - static_cast<int>(e));
    }
    return kinds;
}

int Err(int code) {
    // Moves error codes away from the token kinds: 4102 becomes -5102, and the custom code -2
    // becomes -998.
    return -1000 - code;
}

// The code a single token raises, or 0.
int ErrorOf(const char* text) {
    CompileFrame driver;
    CToken token;
    token.Init(text);
    try {
        token.GetToken();
    } catch (CCorvScript::ErrType e) {
        return static_cast<int>(e);
    }
    return 0;
}

TEST(CToken, OperatorsFollowTheFirstMatchingRow) {
    // Unlike the lenient reader's default tables, := is two tokens here, tColon and tAssign, and a
    // lone = is tAssign. A doubled & gives two tAnd tokens, while || is one tOrIf. A number cannot
    // begin with a point, so .5 raises 4108.
    struct Case {
        const char* text;
        std::vector<int> kinds;
    } cases[] = {
        {"x:=-1", {0, tColon, tAssign, tMinus, tNumber}},
        {"a<=b", {0, tLess, tAssign, 0}},
        {"a<>b", {0, tNotEqual, 0}},
        {"a==b", {0, tAssign, tAssign, 0}},
        {"a&&b", {0, tAnd, tAnd, 0}},
        {"a||b", {0, tOrIf, 0}},
        {"a!b", {0, Err(4102)}},
        {"{ ( ) } ; , @ ^ % *",
         {tBegin, tLParen, tRParen, tEnd, tSemicolon, tComma, tAt, tCaret, tMod, tStar}},
        {"12 .5", {tNumber, Err(4108)}},
        {"begin Begin BEGIN begin1 Div mod", {tBegin, tBegin, tBegin, 0, tSlash, tMod}},
        {"a and if b or iffy", {0, tAndIf, 0, tOrIf, 0}},
        {"a breakcompile b", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Kinds(c.text), c.kinds) << c.text;
}

TEST(CToken, OrIfAcrossLinesCountsTheLineOnce) {
    CToken token;
    token.Init("Or\n If x");
    // The line counter lives outside the token object, so the test sets its starting value itself.
    // Looking past Or for If crosses the break and moves the line from 1 to 2; reading x
    // afterwards must not count it again.
    ScriptTokenCounters().line = 1;
    EXPECT_EQ(token.GetToken().kind, tOrIf);
    EXPECT_EQ(ScriptTokenCounters().line, 2);
    TokenRecord& x = token.GetToken();
    EXPECT_EQ(x.kind, 0);
    EXPECT_EQ(x.line, 2);
    EXPECT_STREQ(token.UpperText(), "X");
}

TEST(CToken, ErrorsWithoutAnEnclosingFrameStopAtTheTokenizer) {
    CToken token;
    token.Init("a!b");
    EXPECT_EQ(token.GetToken().kind, 0);
    EXPECT_EQ(token.GetToken().kind, tUnknown);  // non-fatal: nobody above asks for it
    // The stack is empty again, so the stopped error has left no frame behind.
    EXPECT_EQ(EngineErrorStack().head, nullptr);
}

TEST(CToken, NumbersInEveryForm) {
    CompileFrame driver;
    // Suffixes change how digits are read: 101b is binary 5, 0x1b gives 1 and not 27, and 4k is 4
    // * 1024 = 4096. Values up to 4294967295 fit and show as -1 in the int. 4194304k is 4194304 *
    // 1024 = 4294967296, one too many, and raises 4106.
    struct Case {
        std::string text;
        int value;
        int error;  // the code raised, or 0
    } cases[] = {
        {"0x1F", 31, 0},          {"0x1b", 1, 0},
        {"101b", 5, 0},           {"4k", 4096, 0},
        {"10UL", 10, 0},          {"4294967295", -1, 0},
        {"0xFFFFFFFF", -1, 0},    {"0", 0, 0},
        {"4294967296", 0, 4106},  {"9999999999", 0, 4106},
        {"0x100000000", 0, 4106}, {"4194304k", 0, 4106},
        {"12az", 0, 4103},        {"0x1G", 0, 4105},
        {"102b", 0, 4104},        {std::string(100, '1'), 0, 4103},
    };
    for (const Case& c : cases) {
        CToken token;
        token.Init(c.text.c_str());
        try {
            TokenRecord& t = token.GetToken();
            // Reached when nothing was raised, so this line catches a row that should have failed;
            // the handler below catches the opposite case, since a row with error 0 cannot match a
            // raised code.
            EXPECT_EQ(c.error, 0) << c.text;
            EXPECT_EQ(t.kind, tNumber) << c.text;
            EXPECT_EQ(t.value.integer, c.value) << c.text;
        } catch (CCorvScript::ErrType e) {
            EXPECT_EQ(static_cast<int>(e), c.error) << c.text;
        }
    }
}

TEST(CToken, FloatsAndTheirFailures) {
    CompileFrame driver;
    CToken token;
    token.Init("12.5 12.x");
    TokenRecord& f = token.GetToken();
    EXPECT_EQ(f.kind, tFloat);
    EXPECT_EQ(f.value.integer, 12);
    EXPECT_FLOAT_EQ(f.value.real, 12.5f);
    EXPECT_EQ(f.typeId, -2);  // no scope attached
    try {
        // The lenient reader would return the number and leave the point for the next token; here
        // a point after digits has to be followed by a fraction.
        token.GetToken();
        ADD_FAILURE() << "12.x must not convert";
    } catch (CCorvScript::ErrType e) {
        // Code -2 stands for an error whose wording is in CustomMessage, so the text has to be
        // checked as well to tell such errors apart.
        EXPECT_EQ(static_cast<int>(e), -2);
        EXPECT_STREQ(CustomMessage(), "Couldn't convert number to float");
    }
    FakeSymbols symbols;
    token.Init("7 1.5", &symbols, &symbols);
    EXPECT_EQ(token.GetToken().typeId, 4);
    EXPECT_EQ(token.GetToken().typeId, 9);
}

TEST(CToken, StringLiteralsJoinAndHaveLimits) {
    CToken token;
    // Literals with the same quote join across spaces, a line break or no gap at all. So 'ab''cd'
    // is abcd, and a doubled quote does not stand for a quote character.
    for (const char* text : {"\"ab\" \"cd\"", "\"ab\"\n  \"cd\"", "'ab''cd'"}) {
        token.Init(text);
        token.SetRawString(true);
        EXPECT_EQ(token.GetToken().kind, tRawString) << text;
        EXPECT_STREQ(token.Text(), "abcd") << text;
        // The end follows at once, which shows that the second literal was used up by the first
        // token.
        EXPECT_EQ(token.GetToken().kind, tEOF) << text;
    }
    struct Case {
        std::string text;
        const char* message;
    } errors[] = {
        {"\"open", "Found EOF while looking for string."},
        {"\"line\nbreak\"", "Found CR or LF while looking for string"},
        {"\"" + std::string(10000, 'x') + "\"", "Exceeded static char array bounds"},
    };
    for (const Case& c : errors) {
        EXPECT_EQ(ErrorOf(c.text.c_str()), -2) << c.message;
        EXPECT_STREQ(CustomMessage(), c.message);
    }
    // 9999 characters are the most a literal may hold; the row above with 10000 fails.
    std::string longest = "\"" + std::string(9999, 'x') + "\"";
    token.Init(longest.c_str());
    token.SetRawString(true);
    EXPECT_EQ(token.GetToken().kind, tRawString);
    // The long literal is accepted, but Text shows no more than its first 199 characters.
    EXPECT_EQ(strlen(token.Text()), 199u);

    // Without raw mode a literal becomes a declared global string.
    FakeSymbols symbols;
    // The two literals use different quotes, so they do not join and two strings are declared.
    token.Init("\"hi\" 'there'", &symbols, &symbols);
    token.SetRawString(false);
    TokenRecord& first = token.GetToken();
    EXPECT_EQ(first.kind, tVarName);
    EXPECT_EQ(first.value.record, &symbols.strings.front());
    EXPECT_EQ(token.GetToken().kind, tVarName);
    EXPECT_EQ(symbols.strings, (std::vector<std::string>{"hi", "there"}));
}

TEST(CToken, CommentsAndTheirEnds) {
    EXPECT_EQ(Kinds("a /* x\n y */ b // rest\n c"), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Kinds("a /* only comment */   "), (std::vector<int>{0}));
    // A line comment needs its line end: at the end of the text it raises 4098, the same code as a
    // block comment that is never closed.
    EXPECT_EQ(Kinds("a // comment without line end"), (std::vector<int>{0, Err(4098)}));
    EXPECT_EQ(Kinds("a /* open"), (std::vector<int>{0, Err(4098)}));
    EXPECT_EQ(Kinds(""), std::vector<int>{});
    EXPECT_EQ(Kinds(" \t\r\n"), std::vector<int>{});
    EXPECT_EQ(ErrorOf(std::string(200, 'n').c_str()), 3);
    // Bytes from 0x80 up cannot start a name here and raise the code that a stray ! gets, whereas
    // the lenient reader takes them as part of words.
    EXPECT_EQ(ErrorOf("\xC3\xA9"), 4102);
}

TEST(CToken, NamesBindThroughTheScopeAndCompiler) {
    CompileFrame driver;
    FakeSymbols symbols;
    CToken token;
    token.Init("count cls Window Window.Cls Window.Width nothing Window.Nope", &symbols, &symbols);
    TokenRecord* t = &token.GetToken();
    EXPECT_EQ(t->kind, tVarName);
    // The record is the address of the map entry, so this proves which name was bound and not
    // merely that some variable was found.
    EXPECT_EQ(t->value.record, &symbols.variables["COUNT"]);
    EXPECT_EQ(token.GetToken().kind, tFuncName);
    EXPECT_EQ(token.GetToken().kind, tClassName);
    t = &token.GetToken();
    EXPECT_EQ(t->kind, tFuncName);
    EXPECT_EQ(t->value.record, &symbols.functions["WINDOW.CLS"]);
    EXPECT_STREQ(token.UpperText(), "WINDOW.CLS");
    EXPECT_EQ(token.GetToken().kind, tVarName);
    EXPECT_EQ(token.GetToken().kind, tUnknown);
    // Window.Nope is looked up as a whole first. As nothing has that name, the token falls back to
    // the class Window and the point is left for the next read, which raises an error.
    EXPECT_EQ(token.GetToken().kind, tClassName);  // unknown member: the point is read again
    EXPECT_STREQ(token.UpperText(), "WINDOW");
    EXPECT_THROW(token.GetToken(), CCorvScript::ErrType);  // "." matches no operator row
    // The space keeps the point from joining the class name, so it is read as a token of its own
    // and fails.
    EXPECT_EQ(Kinds("Window .Cls", &symbols, &symbols), (std::vector<int>{tClassName, Err(4108)}));
    // The dotted name is 102 characters long. Unlike Window.Nope it does not fall back to the
    // class: the token is tUnknown, and the point then raises 4108.
    std::string longMember = "Window." + std::string(95, 'm');
    EXPECT_EQ(Kinds(longMember.c_str(), &symbols, &symbols), (std::vector<int>{tUnknown, Err(4108)}));
}

TEST(CToken, PushBackAndAllocatedRecords) {
    CToken token;
    token.Init("alpha 5");
    EXPECT_EQ(token.GetToken().kind, 0);
    token.PushBack();
    // The new record repeats the token pushed back, so both ways of reading share one position in
    // the text.
    std::unique_ptr<TokenRecord> again = token.GetNewToken();
    EXPECT_EQ(again->kind, 0);
    std::unique_ptr<TokenRecord> five = token.GetNewToken();
    EXPECT_EQ(five->value.integer, 5);
    EXPECT_EQ(token.GetToken().kind, tEOF);
    EXPECT_EQ(token.GetToken().kind, tEOF);
}

TEST(CToken, StopCompileIsReportedInTheMessageText) {
    // The message text outlives a single test, so it is cleared before the exact comparison below.
    ClearScriptMessage();
    EXPECT_EQ(Kinds("StopCompile"), (std::vector<int>{tStopCompile}));
    EXPECT_STREQ(ScriptMessageText(), "HardExit: Compile Stopped");
}

TEST(CToken, IncludedTextsReturnToTheIncludingText) {
    std::string path = std::string(CORV_TEST_BINARY_DIR) + "/include_test.txt";
    // The three contents end in a closed comment, in a bare word and in a line comment, since the
    // return to the including text must work after each of them.
    for (const char* contents : {"b c /* done */", "b c", "b c // last\n"}) {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(contents, f);
        fclose(f);
        CToken token;
        token.Init("a\n d");
        ScriptTokenCounters().line = 1;
        EXPECT_EQ(token.GetToken().kind, 0);
        // The file is inserted after a has been read, so its words come next and the rest of the
        // including text, the break and d, follows them.
        EXPECT_EQ(token.InsertFile(path.c_str()), 1);
        EXPECT_EQ(token.IncludeDepth(), 1);
        std::string texts;
        for (TokenRecord* t = &token.GetToken(); t->kind != tEOF; t = &token.GetToken())
            texts += token.UpperText();
        EXPECT_EQ(texts, "BCD") << contents;
        EXPECT_EQ(token.IncludeDepth(), 0);
        // Only the break before d counts. The third contents has a line break of its own, which
        // must not show in the including text's line number.
        EXPECT_EQ(ScriptTokenCounters().line, 2);
    }
    CompileFrame driver;
    CToken token;
    token.Init("x");
    try {
        token.InsertFile("/nonexistent/include.txt");
        ADD_FAILURE();
    } catch (CCorvScript::ErrType e) {
        EXPECT_EQ(static_cast<int>(e), -2);
        EXPECT_STREQ(CustomMessage(), "Could not open include file.");
    }
}

}  // namespace
}  // namespace Corv
