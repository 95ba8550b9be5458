/*
 * Runs scripts and hand-written code for the tests and turns what is left behind into plain values
 * to compare. A script run keeps its runner alive, so globals and recorded parameters can still be
 * looked up once it has ended. Hand-written code skips the compiler and works directly on a
 * program, a stack and recording built-ins.
 */
#include "MachineFixture.h"

#include <cstring>

#include <gtest/gtest.h>

#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

// Finds a global's first byte through the compiled program's scope; null when there is no program
// or no such name, which each reader turns into its own fallback value.
const uint8_t* Cell(ScriptRun& run, const char* name) {
    CompileContext* program = run.Engine().Program();
    if (program == nullptr) return nullptr;
    VariableRecord* variable = program->globalScope->Lookup(name);
    if (variable == nullptr) return nullptr;
    return program->globalScope->Storage().data() + variable->offset;
}

}  // namespace

int32_t ScriptRun::Int(const char* name) {
    const uint8_t* at = Cell(*this, name);
    if (at == nullptr) return INT32_MIN;
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

float ScriptRun::Float(const char* name) {
    const uint8_t* at = Cell(*this, name);
    float value = -1e30f;
    if (at != nullptr) std::memcpy(&value, at, 4);
    return value;
}

// The cell starts with a length byte and the characters follow it: 4, then "n=12".
std::string ScriptRun::Text(const char* name) {
    const uint8_t* at = Cell(*this, name);
    if (at == nullptr) return "<none>";
    return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
}

std::string ScriptRun::Params() const {
    std::string text;
    for (const ScriptParam& param : runner->Params()) {
        if (!text.empty()) text += ";";
        text += std::string(param.name.GetText()) + "=" + param.value.GetText();
    }
    return text;
}

ScriptRun RunScript(const std::string& text, uint64_t budget) {
    ScriptRun run;
    run.runner = std::make_unique<CScriptRunner>();
    CWebDriver& engine = run.Engine();
    // Capture and budget are set before CompileText because that call also runs the program.
    engine.CaptureConsole(&run.console);
    engine.SetInstructionBudget(budget);
    run.compiled = engine.CompileText(1, text.c_str()) != 0;
    run.status = engine.StatusText();
    run.message = ScriptMessageText();
    return run;
}

void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.name;
}

void ExpectRunsToItsResults(const ProgramCase& c) {
    ScriptRun run = RunScript(c.program);
    ASSERT_TRUE(run.compiled) << run.message << " / " << CustomMessage();
    EXPECT_EQ(run.status, "Ok.") << run.message;
    EXPECT_EQ(run.console, c.console);
    for (const auto& [name, value] : c.ints) EXPECT_EQ(run.Int(name), value) << name;
    EXPECT_EQ(run.Params(), c.params);
}

void CodeMachine::Binary(Opcode op, uint32_t a, uint32_t b, bool addressRegisters) {
    uint32_t x = addressRegisters ? AddressRegister(1) : DataRegister(0);
    uint32_t y = addressRegisters ? AddressRegister(2) : DataRegister(1);
    // StoreD0 stores only d0, so the result is first moved there from x; for data registers this
    // is a move onto itself.
    Code({kOpMovr, x, a, kOpMovr, y, b, op, x, y, kOpMovRR, DataRegister(0), x});
    StoreD0();
}

int CodeMachine::Run(uint64_t budget) {
    // Each run gets a new machine, but the program, its globals and the stack bytes carry over
    // from the previous run.
    CScriptMachine machine(program, stack, builtins);
    int result = machine.Run(0, budget);
    errorCode = machine.ErrorCode();
    return result;
}

uint32_t CodeMachine::Global(int offset) {
    uint32_t value;
    std::memcpy(&value, program.globalScope->Storage().data() + offset, 4);
    return value;
}

}  // namespace Corv
