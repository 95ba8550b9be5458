// CScriptMachine: the register machine that runs a compiled program. Each script thread has two
// register banks whose windows move with every call, a downward stack and its own flag and RS;
// threads are cooperative and share the one operating-system thread that calls Run, switching
// every 100 instructions while any script thread runs.
//
// Every address is checked against the machine's memory (MachineMemory.h); a fault, a division by
// zero, a stack or register-window overflow, or an instruction outside the code ends the run with
// an error (kRunError); ErrorCode tells which.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/machine/BuiltinCall.h"
#include "script/machine/MachineMemory.h"
#include "script/machine/ThreadSlot.h"

namespace Corv {

class CErrorFrame;
class CompileContext;
struct DecodedInstruction;

enum RunResult : int {
    kRunOk = 0,              // the main routine returned with no thread running
    kRunRangeError = 1,      // a built-in asked for "Range Error on User Function"
    kRunExit = 2,            // a built-in ended the run (FatalError)
    kRunThreadsRunning = 3,  // the main routine returned while threads were running
    kRunHalted = 4,          // an opcode the machine does not execute
    kRunStopped = 5,
    kRunError = 6,  // an error raised in the run (ErrorCode gives its code)
};

// Process-wide thread settings: they keep their values from run to run.
struct ThreadSettings {
    static constexpr int kMaxSlots = 20;
    int maxThreads = kMaxSlots;
    int blocking = 1;
};
ThreadSettings& MachineThreadSettings();

class CScriptMachine {
public:
    static constexpr int kSlotCount = 21;
    static constexpr int kTimeSlice = 100;

    // `mainStack` is the main thread's stack (kMainStackSize bytes); the program's global data is
    // mapped as the machine's global region for the run.
    CScriptMachine(CompileContext& program, std::vector<uint8_t>& mainStack, IBuiltinExecutor& builtins);
    ~CScriptMachine();

    // Runs from the code offset `entry`. A non-zero budget ends the run with an error after that
    // many instructions. The code is decoded for the instruction loop at the start of each run.
    int Run(int entry, uint64_t budget = 0);

    const MachineMemory& Memory() const { return memory; }
    // The code of the error that ended the last run (kErrCustom: its text is the custom message);
    // 0 when no error ended it.
    int ErrorCode() const { return errorCode; }

private:
    class Loop;
    bool InUse(int number) const { return slots[number] != nullptr && slots[number]->inUse; }

    CompileContext& program;
    std::vector<uint8_t>& mainStack;
    IBuiltinExecutor& builtins;
    MachineMemory memory;
    std::vector<DecodedInstruction> decoded;
    // Slot 0 is made with the machine, a thread's slot when the first thread runs in it.
    std::vector<std::unique_ptr<ThreadSlot>> slots;
    int errorCode = 0;
};

}  // namespace Corv
