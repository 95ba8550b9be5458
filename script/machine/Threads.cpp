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

// A return from a called routine runs in the loop itself; here the end of a thread or of the run.
bool CScriptMachine::Loop::Return() {
    if (current != 0) {
        // Once unmapped, a pointer into this stack still held by another thread fails the check in
        // At() instead of reaching freed memory.
        machine.memory.Map(MachineMemory::kFirstThreadStack + current - 1, nullptr, 0);
        slot->stackBlock.reset();
        slot->inUse = false;
        // The running count stays as it is until Switch sees this mark and lowers it.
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
    // Comparing with the distance to stackHigh, not with a sum, keeps a huge count from wrapping
    // around: with SP 8 bytes below stackHigh, at most 8 may be dropped.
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
        // RS tells the script whether the thread started: 0 here, 1 at the end. Either way pc
        // moves past the instruction's three words.
        slot->RS = 0;
        slot->pc = at + 3;
        return;
    }
    if (target >= codeBytes || target % 4 != 0) Fault("Jump outside the code.");
    // Four bytes stay free for the word below the arguments, so the largest block, 40956 bytes,
    // leaves SP exactly at stackLow.
    if (bytes > ThreadSlot::kThreadStackSize - 4) Fault("Stack overflow.");
    const uint8_t* arguments = Mem(slot->SP, bytes);
    // Fewer than maxThreads threads are running here, so one of the slots 1 to maxThreads is free
    // and the search ends within them.
    int number = 1;
    while (number <= settings.maxThreads && machine.InUse(number)) ++number;
    std::unique_ptr<ThreadSlot>& held = machine.slots[number];
    try {
        if (held == nullptr) held = std::make_unique<ThreadSlot>();
        held->stackBlock.reset(new uint8_t[ThreadSlot::kThreadBlockSize]());
    } catch (const std::bad_alloc&) {
        Fault("Couldn't allocate stack for thread");
    }
    ThreadSlot& thread = *held;
    // Must precede the assignments below, since it zeroes SP and pc. A reused slot would otherwise
    // start with its former thread's registers.
    thread.Reset();
    int region = MachineMemory::kFirstThreadStack + number - 1;
    machine.memory.Map(region, thread.stackBlock.get(), ThreadSlot::kThreadBlockSize);
    thread.inUse = true;
    thread.stackLow = MachineMemory::Address(region, 0);
    thread.stackHigh = MachineMemory::Address(region, ThreadSlot::kThreadStackSize);
    // The arguments are copied to the top of the new stack: 8 bytes land at offsets 40952 to
    // 40959, and SP starts at 40948, on a zeroed word.
    std::memcpy(thread.stackBlock.get() + ThreadSlot::kThreadStackSize - bytes, arguments, bytes);
    thread.SP = thread.stackHigh - bytes - 4;
    thread.pc = target / 4;
    slot->RS = 1;
    slot->pc = at + 3;
    ++running;
}

// Picks the slot to run next, in rising order with main after the last one: with threads 1 and 3
// in use the turns go 0, 1, 3, 0. When a thread has just ended, main runs next even if higher
// slots are waiting.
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
            // Slot 0 stops the search without an InUse test, so the loop terminates even when no
            // other slot is in use.
            next = next == kSlotCount - 1 ? 0 : next + 1;
        } while (next != 0 && !machine.InUse(next));
    }
    current = next;
    slot = machine.slots[current].get();
}

}  // namespace Corv
