// The state of one run of the machine and the steps of its main loop; shared by the instruction
// loop (Loop.cpp) and the thread steps (Threads.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "script/code/Opcode.h"
#include "script/machine/ScriptMachine.h"

namespace Corv {

class CScriptMachine::Loop {
public:
    Loop(CScriptMachine& machine, CErrorFrame& frame, uint64_t budget);

    int Run(int entry);
    // What ended the run when it did not end by returning from Run.
    int Result() const { return result; }

private:
    uint8_t* Mem(uint32_t address, uint32_t bytes) {
        uint8_t* at = machine.memory.At(address, bytes);
        if (at == nullptr) Fault("Address outside the machine's memory.");
        return at;
    }
    void Jump(uint32_t target);
    [[noreturn]] void Fault(const char* text);

    // Steps with more to them than one line (Threads.cpp); calls of script routines run in the
    // loop itself.
    // False when the run ends: `result` holds why.
    bool Return();
    bool Builtin(int32_t code);
    void CallThread(uint32_t target, uint32_t bytes, uint32_t at);
    void Switch();
    uint32_t NextWindow();
    uint32_t Settle(uint32_t tick);
    uint32_t Tick();

    CScriptMachine& machine;
    CErrorFrame& frame;
    uint64_t budget;
    uint32_t codeBytes;
    ThreadSlot* slot = nullptr;
    int current = 0;
    int running = 0;        // script threads running (main not counted)
    int ended = 0;          // threads ended since the last switch
    int counter = 0;        // instructions of the current time slice
    uint64_t executed = 0;  // instructions of the windows counted so far
    uint32_t window = 1;    // the length of the current countdown
    bool sliceOver = false;
    int result = kRunOk;
};

}  // namespace Corv
