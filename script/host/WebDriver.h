// CWebDriver: the engine object. It compiles a text with the compiler (script/driver), keeps the
// compiled program, and runs it on the script machine (script/machine) with the built-ins
// (script/builtins), reporting each run in a short status text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/CorvScript.h"
#include "script/code/ScriptCodeGenerator.h"
#include "script/machine/BuiltinCall.h"

namespace Corv {

class CScriptRunner;
class CompileContext;

// One run's view of the program and the engine's blocks.
struct RunContext {
    int entryOffset = 0;  // bytes from the first code word
    int stackSize = CCorvScript::kStackSize;
    const uint32_t* codeBase = nullptr;
    std::vector<uint8_t>* stack = nullptr;
    std::vector<uint8_t>* registerStack = nullptr;
    CompileContext* program = nullptr;
};

class CWebDriver : public CCorvScript, private IBuiltinExecutor {
public:
    explicit CWebDriver(CScriptRunner* runner = nullptr);
    ~CWebDriver() override;

    // Compiles the text (a new program); when `run` is not 0 runs it once. 1 when a program was
    // made, 0 when the compilation gave none. The engine's message text is emptied first.
    int CompileText(int run, const char* text);

    // One run of the compiled program; the status text tells how it ended. Always 0.
    int main();

    // Runs the program on the machine; returns the run's result (RunResult).
    int Run(CompileContext& program, int entry);

    // Frees the two stacks.
    void Teardown();

    uint32_t ExecBuiltin(BuiltinCall& call) override;

    const std::string& StatusText() const { return status; }
    CompileContext* Program() { return program.get(); }
    CScriptRunner* Runner() { return runner; }
    CScriptCodeGenerator& Generator() { return generator; }

    // Test and fuzzing hooks: console output into a text instead of standard output, and an
    // instruction budget after which a run ends with an error (0: none).
    void CaptureConsole(std::string* text) { console = text; }
    void SetInstructionBudget(uint64_t instructions) { budget = instructions; }

private:
    CScriptRunner* runner;
    std::unique_ptr<CompileContext> program;
    RunContext* runContext = nullptr;
    int savedCodeSize = 0;
    int runError = 0;  // the code of the error that ended the last run, 0 for none
    std::string status;
    CScriptCodeGenerator generator;
    std::string* console = nullptr;
    uint64_t budget = 0;
};

}  // namespace Corv
