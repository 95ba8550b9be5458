// Calls, returns, built-in calls and the script threads: register windows move with each call,
// and the running slots take turns every time slice.
#include <algorithm>
#include <cstring>
#include <new>

#include "script/diagnostics/ErrorFrame.h"
#include "script/machine/internal/MachineLoop.h"

namespace Corv {

ThreadSettings& MachineThreadSettings() {
    static ThreadSettings settings;
    return settings;
}

void CScriptMachine::Loop::Call(uint32_t target) {
    if (slot->depth >= ThreadSlot::kMaxDepth) Fault("Call stack overflow.");
    int dataBase = slot->lastData + 1;
    int addressBase = slot->lastAddress + 1;
    if (dataBase >= ThreadSlot::kBankSize || addressBase >= ThreadSlot::kBankSize)
        Fault("Call stack overflow.");
    Push(slot->pc * 4);
    slot->savedData[slot->depth] = slot->dataBase;
    slot->savedAddress[slot->depth] = slot->addressBase;
    slot->savedLastData[slot->depth] = slot->lastData;
    slot->savedLastAddress[slot->depth] = slot->lastAddress;
    ++slot->depth;
    slot->dataBase = dataBase;
    slot->addressBase = addressBase;
    // The last registers start again at -1, except that the register named by the instruction
    // before the call (usually its last argument's) stays its bank's last.
    if (slot->lastKind != 1) slot->lastData = -1;
    if (slot->lastKind != 2) slot->lastAddress = -1;
    Windows();
    Jump(target);
}

bool CScriptMachine::Loop::Return() {
    if (slot->depth > 0) {
        --slot->depth;
        slot->dataBase = slot->savedData[slot->depth];
        slot->addressBase = slot->savedAddress[slot->depth];
        // The caller's last registers come back as they were at the call: with "base - 1" a
        // second call would open its window over the registers the caller still holds (the
        // address of an assignment's target, loaded before the first call).
        slot->lastData = slot->savedLastData[slot->depth];
        slot->lastAddress = slot->savedLastAddress[slot->depth];
        Windows();
        if (slot->SP + 4 > slot->stackHigh) Fault("Stack overflow.");
        uint32_t position = LoadCell(Mem(slot->SP, 4));
        slot->SP += 4;
        Jump(position);
        return true;
    }
    if (current != 0) {
        machine.memory.Map(MachineMemory::kFirstThreadStack + current - 1, nullptr, 0);
        slot->stackBlock.reset();
        slot->inUse = false;
        ++ended;
        sliceOver = true;
        return true;
    }
    result = running > 0 ? kRunThreadsRunning : kRunOk;
    return false;
}

bool CScriptMachine::Loop::Builtin(int32_t code) {
    BuiltinCall call{machine.memory, frame, code, slot->SP, slot->RS, current, running};
    uint32_t dropped = machine.builtins.ExecBuiltin(call);
    if (dropped > slot->stackHigh - slot->SP) Fault("Stack overflow.");
    slot->SP += dropped;
    if (call.yield) sliceOver = true;
    switch (call.result) {
        case kBuiltinRangeError:
            result = kRunRangeError;
            RaiseScriptText(frame, "Range Error on User Function");
            return false;
        case kBuiltinEndRun:
            result = kRunExit;
            return false;
        case kBuiltinStop:
            result = kRunStopped;
            return false;
        case kBuiltinSetMaxThreads:
            // Bounded by the slots there are; at least one, so that a blocking callThr can go on.
            MachineThreadSettings().maxThreads = std::clamp(call.value, 1, ThreadSettings::kMaxSlots);
            return true;
        default:
            return true;
    }
}

void CScriptMachine::Loop::CallThread(uint32_t target, uint32_t bytes, uint32_t at) {
    if (current != 0) Fault("Cannot call a thread from a thread");
    ThreadSettings& settings = MachineThreadSettings();
    if (running >= settings.maxThreads) {
        if (settings.blocking != 0) return;  // runs again as the next instruction
        slot->RS = 0;
        slot->pc = at + 3;
        return;
    }
    if (target >= codeBytes || target % 4 != 0) Fault("Jump outside the code.");
    if (bytes > ThreadSlot::kThreadStackSize - 4) Fault("Stack overflow.");
    const uint8_t* arguments = Mem(slot->SP, bytes);
    int number = 1;
    while (number <= settings.maxThreads && machine.slots[number]->inUse) ++number;
    ThreadSlot& thread = *machine.slots[number];
    try {
        thread.stackBlock.reset(new uint8_t[ThreadSlot::kThreadBlockSize]());
    } catch (const std::bad_alloc&) {
        Fault("Couldn't allocate stack for thread");
    }
    thread.Reset();
    int region = MachineMemory::kFirstThreadStack + number - 1;
    machine.memory.Map(region, thread.stackBlock.get(), ThreadSlot::kThreadBlockSize);
    thread.inUse = true;
    thread.stackLow = MachineMemory::Address(region, 0);
    thread.stackHigh = MachineMemory::Address(region, ThreadSlot::kThreadStackSize);
    std::memcpy(thread.stackBlock.get() + ThreadSlot::kThreadStackSize - bytes, arguments, bytes);
    thread.SP = thread.stackHigh - bytes - 4;
    thread.pc = target / 4;
    slot->RS = 1;
    slot->pc = at + 3;
    ++running;
}

void CScriptMachine::Loop::Switch() {
    counter = 0;
    sliceOver = false;
    bool threadEnded = ended > 0;
    if (threadEnded) {
        --running;
        ended = 0;
    }
    int next = 0;
    if (running > 0 && !threadEnded) {
        next = current;
        do {
            next = next == kSlotCount - 1 ? 0 : next + 1;
        } while (next != 0 && !machine.slots[next]->inUse);
    }
    current = next;
    slot = machine.slots[current].get();
    Windows();
}

}  // namespace Corv
