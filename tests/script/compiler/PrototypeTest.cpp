// The built-in environment: the 220 prototypes in their order, their records, a call of each by
// name, and overloads picked by registration order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "script/driver/Prototypes.h"

namespace Corv {
namespace {

// Checks the built-in functions against the table of prototype texts that declares them. Split
// takes each text apart independently of the compiler, and the result is compared with the records
// an empty program registers. The same pieces then build one large program that calls each
// prototype with arguments of its own types. The remaining tests pin single records and the choice
// among overloads.
struct Prototype {
    std::string name;
    std::vector<std::string> params;  // as written, blanks removed
    bool hasResult = false;
};

// The text must contain '(' and ')'. For example, "F(int, char *) : Float" gives the name F, the
// parameters "int" and "char*", and a result.
Prototype Split(const std::string& text) {
    Prototype p;
    size_t open = text.find('(');
    size_t close = text.find(')');
    p.name = text.substr(0, open);
    std::string list = text.substr(open + 1, close - open - 1);
    std::string param;
    // The added comma closes the last parameter, and an empty list yields none because empty
    // pieces are dropped.
    for (char c : list + ",") {
        if (c == ',') {
            if (!param.empty()) p.params.push_back(param);
            param.clear();
        } else if (c != ' ') {
            param += c;
        }
    }
    // The search starts at the closing parenthesis, so only a colon after the parameter list
    // counts as a result type.
    p.hasResult = text.find(':', close) != std::string::npos;
    return p;
}

TEST(Prototypes, AllRegisterInTheirOrder) {
    // An empty text adds no routines of its own, so the list holds the built-ins alone.
    CompileResult result = CompileScript("");
    ASSERT_TRUE(result.ok());
    const FunctionList& functions = result.program->functions;
    ASSERT_EQ(kBuiltinPrototypeCount, 220);
    // Both counts are asserted before the loop, which indexes the records by the table's
    // positions.
    ASSERT_EQ(functions.Count(), 220);
    for (int i = 0; i < kBuiltinPrototypeCount; ++i) {
        const FunctionRecord& record = functions.At(i);
        Prototype expected = Split(kBuiltinPrototypes[i].text);
        EXPECT_EQ(record.name, expected.name) << i;
        EXPECT_EQ(record.code, kBuiltinPrototypes[i].code) << record.name;
        EXPECT_EQ(record.paramCount, static_cast<int>(expected.params.size())) << record.name;
        EXPECT_EQ(record.returnType >= 0, expected.hasResult) << record.name;
        for (int p = 0; p < record.paramCount; ++p) EXPECT_GE(record.Param(p)->typeIndex, 0) << record.name;
    }
    EXPECT_EQ(result.program->classNames.Count(), 12);
}

TEST(Prototypes, RecordDetails) {
    CompileResult result = CompileScript("");
    const FunctionList& functions = result.program->functions;
    // Names are found regardless of case, here and with BITMAP.SAVEAREA below.
    const auto& cls = functions.Overloads("CLS");
    ASSERT_EQ(cls.size(), 3u);
    EXPECT_EQ(cls[1]->Param(0)->typeIndex, kTypeRgbColor);
    EXPECT_EQ(functions.Find("lz")->code, -519);
    EXPECT_EQ(functions.Find("LeadingZeros")->code, -519);
    EXPECT_EQ(functions.Find("Window.SaveArea")->code, -3131);
    EXPECT_EQ(functions.Find("BITMAP.SAVEAREA")->code, -3131);
    const FunctionRecord* empty = functions.Find("isStringEmpty");
    EXPECT_EQ(empty->Param(0)->reference, -1);
    EXPECT_EQ(empty->Param(0)->size, 256);
    const FunctionRecord* convert = functions.Find("ConvertStringtoInt");
    EXPECT_EQ(convert->Param(0)->pointerLevel, 1);
    EXPECT_EQ(convert->Param(0)->typeIndex, kTypeInt);
    // A pointer takes 4 bytes and a String 256; the block is 4 bytes larger than its parameters
    // together.
    EXPECT_EQ(convert->argBlockSize, 4 + 4 + 256);
    // A by-reference parameter takes the address a call pushes, not its type's size.
    EXPECT_EQ(functions.Find("Dialog.GetInputLine")->argBlockSize, 4 + 4 + 256);
    EXPECT_EQ(functions.Find("GetWindowSize")->argBlockSize, 4 + 4 + 4);
    EXPECT_EQ(functions.Find("GetChar")->returnType, kTypeChar);
    EXPECT_EQ(functions.Find("Web.FileExtension")->returnType, kTypeString);
    EXPECT_EQ(functions.Find("InfoWindow")->returnType, kTypeWindowHandle);
    EXPECT_EQ(functions.Find("GetVar")->Param(1)->pointerLevel, 1);
    EXPECT_EQ(functions.Find("Writeln")->params->Var(0).typeIndex, kTypeString);
    EXPECT_EQ(functions.Find("ct")->params, nullptr);
}

// A value of each parameter type the prototypes use.
std::string ArgumentFor(std::string type) {
    // Types are looked up as spelled in the prototypes, so RgbColor and RGBColor need an entry
    // each. The values are variables that the calling program must declare.
    static const std::map<std::string, std::string> kValues = {
        {"Integer", "vi"},       {"int", "vi"},      {"String", "vs"}, {"Float", "vf"},
        {"RgbColor", "vc"},      {"RGBColor", "vc"}, {"Color", "vk"},  {"WindowHandle", "vw"},
        {"WinSettings", "vset"}, {"char*", "\"t\""}, {"int*", "@vi"},  {"char", "vch"},
    };
    // A by-reference parameter is called with the plain variable, so its '@' is dropped before the
    // lookup.
    if (!type.empty() && type[0] == '@') type = type.substr(1);
    auto it = kValues.find(type);
    return it != kValues.end() ? it->second : "<" + type + ">";
}

TEST(Prototypes, EachBuiltinIsCalledByItsArguments) {
    std::string program =
        "Var vi : Integer; vs : String; vf : Float; vc : RgbColor; vk : Color;\n"
        "Var vw : WindowHandle; vset : WinSettings; vch : Char;\nBegin\n";
    for (int i = 0; i < kBuiltinPrototypeCount; ++i) {
        Prototype p = Split(kBuiltinPrototypes[i].text);
        std::string call = p.name + "(";
        for (size_t a = 0; a < p.params.size(); ++a) call += (a != 0 ? "," : "") + ArgumentFor(p.params[a]);
        program += call + ");\n";
    }
    CompileResult result = CompileScript(program + "End;");
    ASSERT_TRUE(result.ok()) << result.message << result.custom << " at line " << result.line;
    // One tree per call makes the tree's index equal to the prototype's.
    ASSERT_EQ(result.trees.size(), 220u);
    for (int i = 0; i < kBuiltinPrototypeCount; ++i) {
        std::string head =
            Split(kBuiltinPrototypes[i].text).name + "@" + std::to_string(kBuiltinPrototypes[i].code) + "(";
        // rfind from position 0 tests for a prefix. Name and code together tell overloads and
        // aliases apart; the arguments are not compared.
        EXPECT_EQ(result.trees[i].rfind(head, 0), 0u)
            << result.trees[i] << " for " << kBuiltinPrototypes[i].text;
    }
}

// Cls(5) takes the overload with one RgbColor although 5 is an int, while the two forms of Random
// differ by their count.
TEST(Prototypes, MixedCallsTakeTheFirstRegisteredFit) {
    CompileResult result = CompileScript(
        "Var vc : RgbColor;\nBegin Cls(5); Line(1, 2, 3, 4, 5); Draw.SetBgColor(7); Cls(vc, 3); Random(); "
        "Random(9); End;");
    ASSERT_TRUE(result.ok()) << result.custom;
    std::vector<std::string> expected = {
        "Cls@-3037(5:int)",
        "Line@-3006(1:int,2:int,3:int,4:int,5:int)",
        "Draw.SetBgColor@-3010(7:int)",
        "Cls@-3038(vc:RgbColor,3:int)",
        "Random@-1001():int",
        "Random@-1002(9:int):int",
    };
    EXPECT_EQ(result.trees, expected);
}

}  // namespace
}  // namespace Corv
