// Built-ins called directly on a small stack: argument reading, String results and their limits,
// what they record, and what a prototype without an implementation does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/CorvScript.h"
#include "script/builtins/Builtins.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"
#include "script/machine/MachineMemory.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

// Runs built-ins through ExecuteBuiltin on a miniature machine, mostly without compiling a script.
// A Call owns two 4096-byte regions, mapped as main stack and globals, together with the registers
// SP and RS. Int, String and Text push arguments and return the Call, so they chain up to Exec,
// which runs one code and returns the number of argument bytes to drop. The tests then look at
// what the call left behind: RS, the String it points at, the console text, the fault flag, or the
// parameters recorded in a CScriptRunner.
class Call {
public:
    Call() {
        // The mapping refers to the vectors' own buffers, so stack and texts must keep their size
        // while the Call lives. A reallocation would leave memory pointing at freed storage.
        memory.Map(MachineMemory::kMainStack, stack.data(), static_cast<uint32_t>(stack.size()));
        memory.Map(MachineMemory::kGlobals, texts.data(), static_cast<uint32_t>(texts.size()));
    }
    // Arguments are pushed first argument first, as the machine's callers do.
    Call& Int(int32_t value) {
        SP -= 4;
        std::memcpy(At(SP), &value, 4);
        return *this;
    }
    Call& String(const std::string& text) {
        // A String fills a 256-byte slot whatever its length: a length byte, the characters, then
        // a zero. The text may have at most 254 characters, or the closing zero would land outside
        // the slot.
        SP -= 256;
        uint8_t* value = At(SP);
        value[0] = static_cast<uint8_t>(text.size());
        std::memcpy(value + 1, text.data(), text.size());
        value[1 + text.size()] = 0;
        return *this;
    }
    // A char * argument: the text is placed in the global region.
    Call& Text(const std::string& text) {
        uint32_t address = MachineMemory::Address(MachineMemory::kGlobals, textEnd);
        std::memcpy(texts.data() + textEnd, text.c_str(), text.size() + 1);
        // Moving textEnd past the closing zero keeps several Text arguments of one call apart.
        textEnd += static_cast<uint32_t>(text.size() + 1);
        return Int(static_cast<int32_t>(address));
    }
    uint32_t Exec(int code, CScriptRunner* runner = nullptr, const FunctionList* prototypes = nullptr) {
        cError frame("test");
        BuiltinCall call{memory, frame, code, SP, RS, 0, 0};
        uint32_t dropped = 0;
        try {
            dropped = ExecuteBuiltin(call, BuiltinServices{runner, &console, prototypes});
        } catch (const CCorvScript::ErrType&) {
            // A fault is noted instead of passed on, and dropped is still 0 then, so Exec returns
            // 0 for a call that faulted.
            faulted = true;
        }
        result = call.result;
        return dropped;
    }
    std::string Result() {
        uint8_t* value = memory.At(RS, 256);
        // RS may hold something other than a String's address. This text then fails the
        // comparison, where reading through the null pointer would crash the test program.
        if (value == nullptr) return "<no result>";
        return std::string(reinterpret_cast<const char*>(value + 1), value[0]);
    }
    uint8_t* At(uint32_t address) { return memory.At(address, 1); }

    std::vector<uint8_t> stack = std::vector<uint8_t>(4096);
    std::vector<uint8_t> texts = std::vector<uint8_t>(4096);
    uint32_t textEnd = 0;
    MachineMemory memory;
    // Starting at 4000 leaves room below for the pushed arguments and 96 bytes above, inside the
    // mapped region.
    uint32_t SP = MachineMemory::Address(MachineMemory::kMainStack, 4000);
    // A recognisable start value: a test that finds it again knows that the built-in left RS
    // alone.
    uint32_t RS = 0xABCD;
    int result = 0;
    bool faulted = false;
    std::string console;
};

TEST(Builtins, TextResultsKeepTheirLimits) {
    std::string a(200, 'a');
    std::string b(200, 'b');
    Call joined;
    EXPECT_EQ(joined.String(a).String(b).Exec(-11), 512u);
    // The right operand survives whole and the left one is cut to fit 254 characters: 254 - 200
    // leaves 54 of the a's.
    EXPECT_EQ(joined.Result(), std::string(54, 'a') + b);

    std::string t(254, 't');
    Call textThenNumber;
    EXPECT_EQ(textThenNumber.Text(t).Int(987).Exec(-7), 8u);
    // This join allows 255 characters. After 254 of text there is room for the first digit of 987
    // and no more.
    EXPECT_EQ(textThenNumber.Result(), t + "9");

    Call numberThenText;
    EXPECT_EQ(numberThenText.Int(987).Text(t).Exec(-18), 8u);
    // With the number in front the limit is 254: three digits leave 251 characters of the text.
    EXPECT_EQ(numberThenText.Result(), "987" + t.substr(0, 251));

    Call stringThenInt;
    EXPECT_EQ(stringThenInt.String("n=").Int(-5).Exec(-9), 260u);
    EXPECT_EQ(stringThenInt.Result(), "n=-5");

    Call character;
    EXPECT_EQ(character.Int('Q').Exec(-20), 4u);
    EXPECT_EQ(character.Result(), "Q");
}

TEST(Builtins, NumbersAndTests) {
    struct {
        int code;
        std::vector<int32_t> args;
        uint32_t rs;
    } cases[] = {
        {-3705, {255, 0, 0}, 255},
        {-3705, {0, 0, 255}, 16711680},
        {-3705, {256, 0, 0}, 0},
        {-511, {5, 1, 10}, 1},
        {-511, {11, 1, 10}, 0},
        {-511, {1, 1, 1}, 1},
        {-1002, {0}, 0},
        {-509, {}, 0xFFFFFFFF},
        {-508, {}, 1},
        {-514, {}, 0},
        {-502, {}, 20},
    };
    // For -3705 the first argument lands in the lowest byte and the third is multiplied by 65536,
    // so 255 gives 16711680. 256 gives 0 because a part is cut to its byte and does not carry into
    // the next. The bounds of -511 count as inside, as 1 between 1 and 1 shows.
    for (const auto& c : cases) {
        Call call;
        for (int32_t value : c.args) call.Int(value);
        EXPECT_EQ(call.Exec(c.code), 4 * c.args.size()) << c.code;
        EXPECT_EQ(call.RS, c.rs) << c.code;
    }
    // The result is not a fixed number, so repeated calls check its bound. RS is unsigned, which
    // makes a negative result fail as well.
    for (int i = 0; i < 50; ++i) {
        Call call;
        call.Int(9).Exec(-1002);
        EXPECT_LE(call.RS, 9u);
    }
    Call noArg;
    EXPECT_EQ(noArg.Int(0).Exec(-507), 4u);
    EXPECT_EQ(noArg.Result(), "");
}

TEST(Builtins, NumberTokens) {
    struct {
        const char* text;
        uint32_t valid;
        int32_t value;
    } cases[] = {{"123", 1, 123}, {"  42 apples", 1, 42}, {"apples", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        Call test;
        EXPECT_EQ(test.String(c.text).Exec(-510), 256u);
        EXPECT_EQ(test.RS, c.valid) << c.text;
        Call convert;
        // Offset 100 lies far below the arguments, which reach down to 4000 - 260 = 3740, so the
        // stored number cannot overwrite them.
        uint32_t target = MachineMemory::Address(MachineMemory::kMainStack, 100);
        EXPECT_EQ(convert.Int(static_cast<int32_t>(target)).String(c.text).Exec(-17), 260u);
        int32_t stored;
        std::memcpy(&stored, convert.At(target), 4);
        EXPECT_EQ(stored, c.value) << c.text;
        // The number comes back twice, stored at the target address and in RS. A text without a
        // number gives 0 in both.
        EXPECT_EQ(static_cast<int32_t>(convert.RS), c.value);
    }
}

TEST(Builtins, OptionsRecordParameters) {
    CScriptRunner runner;
    Call().Int(255).Exec(-10000, &runner);
    Call().Int(1).Int(2).Int(3).Exec(-10004, &runner);
    Call hidden;
    EXPECT_EQ(hidden.Exec(-10009, &runner), 0u);
    std::string label(200, 'L');
    Call().String(label).Exec(-10025, &runner);
    Call().String("").Exec(-10019, &runner);  // an empty text records nothing
    Call().Int(-12).Exec(-10012, &runner);
    Call().Int(77).Text("target").Exec(-3800, &runner);
    const auto& params = runner.Params();
    // Seven calls leave five parameters: the empty text adds none, and -3800 sets the runner's
    // name and value instead.
    ASSERT_EQ(params.size(), 5u);
    EXPECT_STREQ(params[0].name.GetText(), "fgColor");
    EXPECT_STREQ(params[0].value.GetText(), "\\x00ff");
    // The arguments 1, 2, 3 combine to 3 * 65536 + 2 * 256 + 1, hex 30201. The digits are padded
    // to four places, so 255 reads 00ff while this value gets no leading zero.
    EXPECT_STREQ(params[1].value.GetText(), "\\x30201");
    EXPECT_STREQ(params[2].name.GetText(), "Hidden");
    EXPECT_STREQ(params[2].value.GetText(), "1");
    EXPECT_EQ(std::string(params[3].value.GetText()), label);
    EXPECT_STREQ(params[4].name.GetText(), "X");
    EXPECT_EQ(params[4].kind, ScriptParam::kInteger);
    EXPECT_EQ(params[4].intValue, -12);
    EXPECT_STREQ(runner.Name(), "target");
    EXPECT_EQ(static_cast<intptr_t>(runner.Value()), 77);
}

TEST(Builtins, ConsoleWritesTextUnchanged) {
    Call write;
    // The percent signs must come out as they went in, which fails if the text is ever used as a
    // format string.
    write.String("100% %s %d").Exec(-2);
    Call line;
    line.console = write.console;
    line.String("next").Exec(-13);
    EXPECT_EQ(line.console, "100% %s %dnext\n");
}

TEST(Builtins, AddressesAreChecked) {
    struct {
        const char* name;
        int code;
        std::vector<int32_t> args;
    } cases[] = {
        {"MemCopy to nowhere", -1, {0x7F000000, static_cast<int32_t>(MachineMemory::Address(2, 0)), 4}},
        {"MemCopy past a region",
         -1,
         {static_cast<int32_t>(MachineMemory::Address(2, 4090)),
          static_cast<int32_t>(MachineMemory::Address(2, 0)), 16}},
        {"text without an end", -6, {static_cast<int32_t>(MachineMemory::Address(1, 4000))}},
        {"string at null", -512, {0}},
        {"GetVar of a bad address", -3801, {12345, 12345}},
    };
    for (const auto& c : cases) {
        Call call;
        for (int32_t value : c.args) call.Int(value);
        // The globals hold no zero from 4000 to their end, so the search for the end of the text
        // at that address runs off the region.
        std::fill(call.texts.begin() + 4000, call.texts.end(), 'x');
        // Copied after the arguments are pushed, so the comparison below shows that a refused call
        // wrote nothing to the stack, not even the part that would have fitted.
        std::vector<uint8_t> before = call.stack;
        call.Exec(c.code);
        EXPECT_TRUE(call.faulted) << c.name;
        EXPECT_STREQ(CustomMessage(), c.code == -6 ? "Text outside the machine's memory."
                                                   : "Address outside the machine's memory.")
            << c.name;
        EXPECT_EQ(call.stack, before) << c.name;
    }
}

TEST(Builtins, WithoutImplementationDoNothingAndDropTheirArguments) {
    // The prototypes of a compiled program.
    CScriptRunner runner;
    ASSERT_EQ(runner.Engine().CompileText(0, "Begin;End;"), 1);
    const CompileContext& program = *runner.Engine().Program();
    struct {
        int code;
        uint32_t dropped;
    } cases[] = {
        {-3060, 4},        // Window.Cls(Integer)
        {-14, 0},          // Writeln()
        {-3045, 256},      // SetFont(String) : Integer
        {-3005, 8},        // GetWindowSize(@Integer,@Integer): two addresses
        {-3019, 4 + 256},  // Dialog.GetInputLine(@String,String) : Integer
        {-3131, 20},       // Window.SaveArea and Bitmap.SaveArea share the code
    };
    for (const auto& c : cases) {
        Call call;
        // One Integer is pushed whatever the prototype asks for. The expected counts reach 260, so
        // they must come from the parameter types in the prototype and not from what lies on the
        // stack.
        call.Int(5);
        std::vector<uint8_t> before = call.stack;
        EXPECT_EQ(call.Exec(c.code, nullptr, &program.functions), c.dropped) << c.code;
        EXPECT_EQ(call.result, kBuiltinContinue) << c.code;
        EXPECT_FALSE(call.faulted) << c.code;
        EXPECT_EQ(call.RS, 0xABCDu) << c.code;
        EXPECT_EQ(call.stack, before) << c.code;
        EXPECT_EQ(call.console, "") << c.code;
    }
    // A code no prototype has is not one the compiler writes: it ends the run.
    const FunctionList* known = &program.functions;
    // A missing prototype list is treated like a list that lacks the code: nothing is dropped and
    // the result is kBuiltinRangeError.
    for (const FunctionList* prototypes : {known, static_cast<const FunctionList*>(nullptr)}) {
        Call call;
        call.Int(5);
        EXPECT_EQ(call.Exec(-424242, nullptr, prototypes), 0u);
        EXPECT_EQ(call.result, kBuiltinRangeError);
        EXPECT_EQ(call.RS, 0xABCDu);
    }
}

}  // namespace
}  // namespace Corv
