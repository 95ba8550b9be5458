// Scopes, types and names: case-insensitive look-ups, storage offsets and the bounds of the data
// area.
#include <gtest/gtest.h>

#include <string>

#include "CompilerFixture.h"
#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"

namespace Corv {
namespace {

// Exercises the compiler's symbol tables by direct calls, and in the last test through a whole
// compile. A TypeList filled by AddBuiltinTypes comes first, because the global scope is made from
// it and a frame is made from that global scope. A variable is declared in two steps: AddVar
// enters the name, then SetVarType gives it a type and its place in storage. Refusals arrive as a
// thrown CCorvScript::ErrType, which the tests catch and compare as a number.
TEST(Symbols, TypesAreFoundWithoutCase) {
    TypeList types;
    AddBuiltinTypes(types);
    EXPECT_EQ(types.Count(), 15);
    for (const char* name : {"CHAR", "Char", "char"}) EXPECT_EQ(types.FindType(name), kTypeChar) << name;
    EXPECT_EQ(types.FindType("RGBColor"), kTypeRgbColor);
    EXPECT_EQ(types.FindType("string"), kTypeString);
    EXPECT_EQ(types.FindType("Integer"), -1);  // a keyword, not a type name
    EXPECT_EQ(types.Get(kTypeString)->size, 256);
    EXPECT_FALSE(types.IsSimple(kTypeString));
    EXPECT_TRUE(types.IsSimple(kTypeWinSettings));
    // -1 is also FindType's answer for an unknown name, so the result of a failed look-up can be
    // passed straight to IsSimple.
    EXPECT_FALSE(types.IsSimple(-1));
}

TEST(Symbols, NamesAreCheckedBeforeTheyAreDeclared) {
    struct Case {
        const char* name;
        int code;  // 0: accepted
    } cases[] = {{"Total_2", 0}, {"2total", 4117}, {"a b", 4118}, {"a.b", 4119}, {"a$", 4119}};
    for (const Case& c : cases) {
        cError driver("Compile");
        int raised = 0;
        try {
            EXPECT_EQ(CheckVarCriteria(c.name), 1);
        } catch (CCorvScript::ErrType e) {
            raised = static_cast<int>(e);
        }
        EXPECT_EQ(raised, c.code) << c.name;
    }
    // Called tentatively, a refusal stops in the check, which answers 0.
    cError driver("Compile");
    driver.BeginTentative();
    EXPECT_EQ(CheckVarCriteria("9lives"), 0);
    EXPECT_EQ(driver.active, 1);
}

TEST(Symbols, RemovingTheLastVariablesUncoversOlderNames) {
    TypeList types;
    AddBuiltinTypes(types);
    auto global = Scope::MakeGlobal(types);
    VariableRecord& first = global->AddVar("n", "n");
    global->SetVarType(first, kTypeInt, 0, 0);
    global->AddVar("N", "N");
    global->AddVar("other", "other");
    EXPECT_EQ(global->Lookup("n"), &first);  // the first of a name wins
    global->RemoveLastVars(2);
    EXPECT_EQ(global->VarCount(), 1);
    EXPECT_EQ(global->Lookup("OTHER"), nullptr);
    // Asking for more variables than the one that is left empties the scope instead of failing.
    global->RemoveLastVars(5);
    EXPECT_EQ(global->Lookup("n"), nullptr);
}

TEST(Symbols, FramesGrowDownAndTheDataAreaIsBounded) {
    TypeList types;
    AddBuiltinTypes(types);
    auto global = Scope::MakeGlobal(types);
    auto frame = Scope::MakeFrame(*global);
    VariableRecord& c = frame->AddVar("c", "c");
    frame->SetVarType(c, kTypeChar, 0, 0);
    VariableRecord& p = frame->AddVar("p", "p");
    frame->SetVarType(p, kTypeString, 1, 0);  // a pointer takes 4 bytes whatever it points at
    EXPECT_EQ(c.offset, 3);
    // Offsets fall as variables are added. Four bytes directly below the char at 3 would start at
    // -1, and the pointer lies at -4, the next multiple of 4 down.
    EXPECT_EQ(p.offset, -4);
    EXPECT_EQ(p.size, 4);
    EXPECT_EQ(c.local, 1);
    EXPECT_EQ(frame->Lookup("C"), &c);
    EXPECT_EQ(frame->Root().Lookup("c"), nullptr);

    cError driver("Compile");
    int raised = 0;
    try {
        // At most kGlobalStorage / 256 strings of 256 bytes fit, so the extra round has to be
        // refused. Repeating the name "s" is no obstacle, since AddVar accepts duplicates.
        for (int i = 0; i < Scope::kGlobalStorage / 256 + 1; ++i) {
            VariableRecord& s = global->AddVar("s", "s");
            global->SetVarType(s, kTypeString, 0, 0);
        }
    } catch (CCorvScript::ErrType e) {
        raised = static_cast<int>(e);
    }
    EXPECT_EQ(raised, kErrVarAlloc);
    EXPECT_LE(global->NextOffset(), Scope::kGlobalStorage);
}

TEST(Symbols, StringConstantsCannotOverflowTheDataArea) {
    std::string program = "Begin\n";
    // 110 literals of 9999 characters make 1,099,890 bytes. Their texts are equal, so the area
    // overflows because every literal gets storage of its own.
    for (int i = 0; i < 110; ++i) program += "Writeln(\"" + std::string(9999, 'x') + "\");\n";
    CompileResult result = CompileScript(program + "End;");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.ErrorCode(), kErrVarAlloc);
}

}  // namespace
}  // namespace Corv
