/*
 * Sets up one run of a compiled program, hands it to the instruction loop and turns the way it
 * ends into a result code. The globals and the main stack are mapped as memory regions just for
 * the run. Thread slots outlive it with their register banks, while their stacks are freed.
 */
#include "script/machine/ScriptMachine.h"

#include "script/diagnostics/ErrorFrame.h"
#include "script/machine/internal/Decoded.h"
#include "script/machine/internal/MachineLoop.h"
#include "script/symbols/CompileContext.h"

namespace Corv {

CScriptMachine::CScriptMachine(CompileContext& compiled, std::vector<uint8_t>& stack,
                               IBuiltinExecutor& executor)
    : program(compiled), mainStack(stack), builtins(executor) {
    slots.resize(kSlotCount);
    slots[0] = std::make_unique<ThreadSlot>();
}

// Defined here because destroying the decoded vector needs the complete DecodedInstruction, which
// the header only declares.
CScriptMachine::~CScriptMachine() = default;

int CScriptMachine::Run(int entry, uint64_t budget) {
    decoded = DecodeCode(program.code.Words());
    std::span<uint8_t> globals = program.globalScope->Storage();
    memory = MachineMemory();
    memory.Map(MachineMemory::kGlobals, globals.data(), static_cast<uint32_t>(globals.size()));
    memory.Map(MachineMemory::kMainStack, mainStack.data(), static_cast<uint32_t>(mainStack.size()));
    ThreadSlot& main = *slots[0];
    main.Reset();
    main.inUse = true;
    main.stackLow = MachineMemory::Address(MachineMemory::kMainStack, 0);
    main.stackHigh =
        MachineMemory::Address(MachineMemory::kMainStack, static_cast<uint32_t>(mainStack.size()));
    // The stack grows down from one past its last byte: 102400 bytes in region 2 put SP at
    // 0x02019000.
    main.SP = main.stackHigh;
    for (int i = 1; i < kSlotCount; ++i)
        if (slots[i] != nullptr) slots[i]->inUse = false;

    cError frame("CWebDriver::Run");
    Loop loop(*this, frame, budget);
    int result = kRunOk;
    errorCode = 0;
    try {
        result = loop.Run(entry);
    } catch (const CCorvScript::ErrType& error) {
        // Every error of the run stops here and ends every script thread of the run.
        errorCode = static_cast<int>(error);
        // Builtin stores kRunRangeError before raising its text, which tells that case from other
        // errors.
        result = loop.Result() == kRunRangeError ? kRunRangeError : kRunError;
    }
    for (int i = 1; i < kSlotCount; ++i) {
        if (slots[i] == nullptr) continue;
        slots[i]->inUse = false;
        slots[i]->stackBlock.reset();
    }
    memory = MachineMemory();
    return result;
}

}  // namespace Corv
