/*
 * Connects compiler, machine and built-ins. CompileText stores a new program and may call main,
 * which publishes a RunContext for the run's duration and passes the entry to Run; the machine's
 * result and error code then become the status text. The stacks belong to the base class and are
 * shared by all runs of this engine.
 */
#include "script/host/WebDriver.h"

#include "script/builtins/Builtins.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/driver/Compile.h"
#include "script/machine/ScriptMachine.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

// The status text of a run's result. A run ended by an error names it with the text of its code:
// such a run never reads as "Ok.".
std::string StatusOf(int result, int errorCode, const std::string& previous) {
    switch (result) {
        case kRunOk:
            return "Ok.";
        case kRunExit:
            return "Exit... not sure.";
        case kRunThreadsRunning:
        // These two results leave the earlier status text standing.
        case kRunStopped:
            return previous;
        case kRunError:
            return std::string("Error: ") + ScriptErrorMessage(errorCode);
        default:
            return "Halted. Reason unknown.";
    }
}

}  // namespace

CWebDriver::CWebDriver(CScriptRunner* owner) : runner(owner) {
    SetCodeGenerator(&generator);
}

CWebDriver::~CWebDriver() = default;

int CWebDriver::CompileText(int run, const char* text) {
    ClearScriptMessage();
    std::unique_ptr<CompileContext> compiled = Compile(*this, 0, nullptr, text);
    // A failed compilation leaves the previous program in place, still runnable through main.
    if (compiled == nullptr) return 0;
    program = std::move(compiled);
    savedCodeSize = program->code.Size();
    if (run != 0) {
        main();
        // Cuts the code back to its compiled length, dropping words appended during the run.
        program->code.Truncate(savedCodeSize);
    }
    return 1;
}

int CWebDriver::main() {
    if (program == nullptr) return 0;
    RunContext context;
    context.entryOffset = program->entryOffset;
    context.codeBase = program->code.Words().data();
    context.stack = &Stack();
    context.registerStack = &RegisterStack();
    context.program = program.get();
    runContext = &context;
    cError frame("main");
    frame.active = 0;
    // A program without a main block has nothing to run.
    int result = context.entryOffset >= 0 ? Run(*program, context.entryOffset) : kRunOk;
    status = StatusOf(result, runError, status);
    // The context is a local of this call, so the pointer must not outlive it.
    runContext = nullptr;
    return 0;
}

int CWebDriver::Run(CompileContext& compiled, int entry) {
    CScriptMachine machine(compiled, Stack(), *this);
    int result = machine.Run(entry, budget);
    // The error code has to be taken here, since the machine ends with this call.
    runError = machine.ErrorCode();
    return result;
}

void CWebDriver::Teardown() {
    Stack().clear();
    // clear alone keeps the capacity; this asks the vector to give the memory back.
    Stack().shrink_to_fit();
    RegisterStack().clear();
    RegisterStack().shrink_to_fit();
}

uint32_t CWebDriver::ExecBuiltin(BuiltinCall& call) {
    // Without a stored program the built-in gets a null prototype list.
    const FunctionList* prototypes = program != nullptr ? &program->functions : nullptr;
    return ExecuteBuiltin(call, BuiltinServices{runner, console, prototypes});
}

}  // namespace Corv
