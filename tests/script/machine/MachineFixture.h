// Runs script texts on a fresh engine chain (runner and engine) with the console captured, and
// reads the program's variables after the run; runs hand-written code on a bare machine.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "script/code/Opcode.h"
#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"
#include "script/machine/ScriptMachine.h"
#include "script/symbols/CompileContext.h"

namespace Corv {

struct ScriptRun {
    std::unique_ptr<CScriptRunner> runner;
    bool compiled = false;
    std::string console;
    std::string status;
    std::string message;  // the engine's message text after the run

    CWebDriver& Engine() { return runner->Engine(); }
    // A global variable's value: an int cell, a Float, a String's text.
    int32_t Int(const char* name);
    float Float(const char* name);
    std::string Text(const char* name);
    // "name=value" for each recorded parameter, joined with ';'.
    std::string Params() const;
};

// Compiles and runs `text`; a non-zero budget bounds the instructions of the run.
ScriptRun RunScript(const std::string& text, uint64_t budget = 0);

// A program that runs to its end ("Ok."): what it prints, the global ints it leaves and the
// parameters it records.
struct ProgramCase {
    const char* name;
    const char* program;
    const char* console;
    std::vector<std::pair<const char*, int>> ints;
    const char* params = "";
};

// Test names show the case's name.
void PrintTo(const ProgramCase& c, std::ostream* out);

// Runs the case and checks all of it.
void ExpectRunsToItsResults(const ProgramCase& c);

// Built-ins for hand-written code: each call is recorded and ends the run with a range error.
class RecordingBuiltins : public IBuiltinExecutor {
public:
    uint32_t ExecBuiltin(BuiltinCall& call) override {
        codes.push_back(call.code);
        call.result = kBuiltinRangeError;
        return 0;
    }
    std::vector<int> codes;
};

// Hand-written code on a bare machine with a main stack of the engine's size; the run starts at
// the first word.
struct CodeMachine {
    CompileContext program;
    std::vector<uint8_t> stack = std::vector<uint8_t>(ThreadSlot::kMainStackSize);
    RecordingBuiltins builtins;
    int errorCode = 0;  // the machine's ErrorCode() after the last run

    void Code(std::initializer_list<uint32_t> words) {
        for (uint32_t word : words) program.code.Emit(word);
    }
    // The byte offset the next word goes to.
    uint32_t Here() const { return static_cast<uint32_t>(program.code.Size()); }
    // Makes the word at `at` (a byte offset) the target `target`.
    void Patch(uint32_t at, uint32_t target) { program.code.Patch(static_cast<int>(at), target); }
    // x = a, y = b, op x, y, then the global cell 0 = x; x and y are d0, d1 or a1, a2.
    void Binary(Opcode op, uint32_t a, uint32_t b, bool addressRegisters = false);
    void StoreD0(uint32_t offset = 0) {
        Code({kOpGMovr, AddressRegister(0), offset, kOpMovRir, AddressRegister(0), DataRegister(0)});
    }
    int Run(uint64_t budget = 100000);
    uint32_t Global(int offset = 0);
};

}  // namespace Corv
