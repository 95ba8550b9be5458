// The instruction loop: one opcode dispatch per instruction, operands resolved by range.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/machine/internal/MachineLoop.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

constexpr uint32_t kInvalidOpcode = 0xFFFFFFFF;
constexpr int kCodeTail = 8;  // invalid opcodes after the code: no read runs past the end

float AsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
uint32_t Truth(bool value) {
    return value ? 1 : 0;
}

}  // namespace

CScriptMachine::Loop::Loop(CScriptMachine& owner, CErrorFrame& runFrame, uint64_t limit)
    : machine(owner), frame(runFrame), budget(limit) {
    const std::vector<uint32_t>& words = machine.program.code.Words();
    code.reserve(words.size() + kCodeTail);
    code.assign(words.begin(), words.end());
    code.insert(code.end(), kCodeTail, kInvalidOpcode);
    codeBytes = static_cast<uint32_t>(words.size() * 4);
}

void CScriptMachine::Loop::Fault(const char* text) {
    RaiseScriptText(frame, text);
    throw CCorvScript::ErrType{kErrCustom};
}

void CScriptMachine::Loop::Jump(uint32_t target) {
    if (target >= codeBytes || target % 4 != 0) Fault("Jump outside the code.");
    slot->pc = target / 4;
}

// Scheduling and the instruction budget share one countdown: `tick` instructions until the next
// time slice ends or the budget runs out.
uint32_t CScriptMachine::Loop::NextWindow() {
    uint64_t next = running > 0 ? static_cast<uint64_t>(kTimeSlice - std::min(counter, kTimeSlice - 1))
                                : uint64_t{1} << 30;
    if (budget != 0) next = std::min(next, budget > executed ? budget - executed : uint64_t{1});
    window = static_cast<uint32_t>(std::max<uint64_t>(next, 1));
    return window;
}

// After a step that may start or end a thread or yield: counts what ran of the window so far and
// opens a new one that includes the current instruction (one instruction long when the slice is
// over, so that the switch comes right after it).
uint32_t CScriptMachine::Loop::Settle(uint32_t tick) {
    uint32_t ran = window - tick;
    executed += ran;
    if (running > 0) counter += static_cast<int>(ran);
    if (sliceOver && running > 0) {
        window = 1;
        return 1;
    }
    return NextWindow();
}

// The countdown reached 0: the budget check and, while threads run, the switch at the slice's end.
uint32_t CScriptMachine::Loop::Tick() {
    executed += window;
    if (budget != 0 && executed >= budget) Fault("Instruction budget used up.");
    if (running > 0) {
        counter += static_cast<int>(window);
        if (counter >= kTimeSlice || sliceOver) Switch();
    } else {
        sliceOver = false;
    }
    return NextWindow();
}

// The hot state of the current slot (its instruction position, register windows and last
// registers) lives in locals here; it goes back to the slot before any step that reads or changes
// it there (calls, returns, built-ins, thread starts and switches) and is read again afterwards.
// The steps are macros over the locals, so that no local's address is taken.
int CScriptMachine::Loop::Run(int entry) {
    slot = machine.slots[0].get();
    Jump(static_cast<uint32_t>(entry));
    Windows();
    const uint32_t* const words = code.data();
    const MachineMemory& memory = machine.memory;
    ThreadSlot* s = slot;
    uint32_t pc = s->pc;
    uint32_t* d = D;
    uint32_t* a = A;
    // The last registers relative to the current windows, and the bank of the last one tracked.
    int lastData = s->lastData - s->dataBase;
    int lastAddress = s->lastAddress - s->addressBase;
    int lastKind = s->lastKind;
    // The current slot's stack region from its lowest address to the region's end, for the cheap
    // check of frame and stack accesses; the region stays mapped while the slot runs.
    uint32_t stackLow = s->stackLow;
    uint32_t stackSpan = memory.Remaining(stackLow);
    uint8_t* stackHost = stackSpan != 0 ? memory.At(stackLow, 0) : nullptr;
    uint32_t tick = NextWindow();

#define REG(word)                                                        \
    (*((word) < kAddressRegisterBase ? d + (word)                        \
       : (word) < kRegisterBP        ? a + ((word)-kAddressRegisterBase) \
       : (word) == kRegisterSP       ? &s->SP                            \
                                     : &s->BP))
    // Step 3 of the loop: the first operand of an instruction whose first operand is a register.
#define TRACK(word)                                                      \
    do {                                                                 \
        if ((word) < kAddressRegisterBase) {                             \
            lastData = static_cast<int>(word);                           \
            lastKind = 1;                                                \
        } else if ((word) < kRegisterBP) {                               \
            lastAddress = static_cast<int>((word)-kAddressRegisterBase); \
            lastKind = 2;                                                \
        } else {                                                         \
            lastKind = 0;                                                \
            if ((word) == kRegisterSP) STACK_CHECK();                    \
        }                                                                \
    } while (0)
#define MEM(address, bytes)                                                 \
    ({                                                                      \
        uint8_t* at_ = memory.At((address), (bytes));                       \
        if (at_ == nullptr) Fault("Address outside the machine's memory."); \
        at_;                                                                \
    })
#define STACK_CHECK()                                                              \
    do {                                                                           \
        if (s->SP < s->stackLow || s->SP > s->stackHigh) Fault("Stack overflow."); \
    } while (0)
    // An access on the stack: inside the span above, else the full check.
#define STACK(address, bytes)                                                                           \
    ({                                                                                                  \
        uint32_t off_ = (address)-stackLow;                                                             \
        (off_ < stackSpan && stackSpan - off_ >= (bytes)) ? stackHost + off_ : MEM((address), (bytes)); \
    })
#define JUMP(target)                                                           \
    do {                                                                       \
        uint32_t to_ = (target);                                               \
        if (to_ >= codeBytes || to_ % 4 != 0) Fault("Jump outside the code."); \
        pc = to_ / 4;                                                          \
    } while (0)
#define SAVE()                                         \
    do {                                               \
        s->pc = pc;                                    \
        s->lastData = s->dataBase + lastData;          \
        s->lastAddress = s->addressBase + lastAddress; \
        s->lastKind = lastKind;                        \
    } while (0)
#define LOAD()                                                         \
    do {                                                               \
        s = slot;                                                      \
        pc = s->pc;                                                    \
        d = D;                                                         \
        a = A;                                                         \
        lastData = s->lastData - s->dataBase;                          \
        lastAddress = s->lastAddress - s->addressBase;                 \
        lastKind = s->lastKind;                                        \
        stackLow = s->stackLow;                                        \
        stackSpan = memory.Remaining(stackLow);                        \
        stackHost = stackSpan != 0 ? memory.At(stackLow, 0) : nullptr; \
    } while (0)
#define GLOBAL(offset) \
    ((offset) <= MachineMemory::kOffsetMask ? MachineMemory::Address(MachineMemory::kGlobals, (offset)) : 0)

    for (;;) {
        const uint32_t* at = words + pc;
        uint32_t op = at[0];
        uint32_t x = at[1];
        uint32_t y = at[2];
        switch (op) {
            case kOpQuickCopy: {
                pc += 4;
                uint32_t bytes = at[3];
                uint8_t* to = MEM(REG(x), bytes);
                const uint8_t* from = MEM(REG(y), bytes);
                std::memmove(to, from, bytes);
                TRACK(x);
                break;
            }
            case kOpPlusEqual: {
                pc += 3;
                uint8_t* cell = MEM(REG(x), 4);
                StoreCell(cell, LoadCell(cell) + REG(y));
                TRACK(x);
                break;
            }
            case kOpJmp:
                JUMP(x);
                break;
            case kOpJz:
                pc += 2;
                if (s->flag == 0) JUMP(x);
                break;
            case kOpJnz:
                pc += 2;
                if (s->flag != 0) JUMP(x);
                break;
            case kOpOrl:
                pc += 3;
                s->flag = REG(x) = Truth(REG(x) != 0 || REG(y) != 0);
                TRACK(x);
                break;
            case kOpCmpBool:
                pc += 2;
                s->flag = REG(x) = Truth(REG(x) != 0);
                TRACK(x);
                break;
            case kOpMovr:
                pc += 3;
                REG(x) = y;
                TRACK(x);
                break;
            case kOpGMovr:
                pc += 3;
                REG(x) = GLOBAL(y);
                TRACK(x);
                break;
            case kOpFAdd:
            case kOpFSub:
            case kOpFMul:
            case kOpFDiv: {
                pc += 3;
                float l = AsFloat(REG(x));
                float r = AsFloat(REG(y));
                float value = op == kOpFAdd ? l + r : op == kOpFSub ? l - r : op == kOpFMul ? l * r : l / r;
                REG(x) = Bits(value);
                TRACK(x);
                break;
            }
            case kOpFNeg:
                pc += 2;
                REG(x) ^= 0x80000000u;
                TRACK(x);
                break;
            case kOpSub:
                pc += 3;
                REG(x) -= REG(y);
                TRACK(x);
                break;
            case kOpAdd:
                pc += 3;
                REG(x) += REG(y);
                TRACK(x);
                break;
            case kOpMul:
                pc += 3;
                REG(x) *= REG(y);
                TRACK(x);
                break;
            case kOpDiv: {
                pc += 3;
                int32_t l = static_cast<int32_t>(REG(x));
                int32_t r = static_cast<int32_t>(REG(y));
                if (r == 0) Fault("Error -> Cannot Divide by 0.");
                if (l == INT32_MIN && r == -1) Fault("Error -> Division overflow.");
                REG(x) = static_cast<uint32_t>(l / r);
                TRACK(x);
                break;
            }
            case kOpNeg:
                pc += 2;
                REG(x) = 0u - REG(x);
                TRACK(x);
                break;
            case kOpMod: {
                pc += 3;
                uint32_t r = REG(y);
                if (r == 0) Fault("Error -> Cannot Mod 0.");
                REG(x) %= r;
                TRACK(x);
                break;
            }
            case kOpNot:
                pc += 2;
                s->flag = REG(x) = Truth(REG(x) == 0);
                TRACK(x);
                break;
            case kOpCmpEq:
                pc += 3;
                s->flag = REG(x) = Truth(REG(x) == REG(y));
                TRACK(x);
                break;
            case kOpCmpNeq:
                pc += 3;
                s->flag = REG(x) = Truth(REG(x) != REG(y));
                TRACK(x);
                break;
            case kOpCmpLt:
                pc += 3;
                s->flag = REG(x) = Truth(REG(x) < REG(y));
                TRACK(x);
                break;
            case kOpCmpGt:
                pc += 3;
                s->flag = REG(x) = Truth(REG(x) > REG(y));
                TRACK(x);
                break;
            case kOpFCmpGt:
                pc += 3;
                s->flag = REG(x) = Truth(AsFloat(REG(x)) > AsFloat(REG(y)));
                TRACK(x);
                break;
            case kOpSubr:
                pc += 3;
                REG(x) -= y;
                TRACK(x);
                break;
            case kOpAddr:
                pc += 3;
                REG(x) += y;
                TRACK(x);
                break;
            case kOpPushr: {
                pc += 2;
                uint32_t value = REG(x);
                if (s->SP - s->stackLow < 4 || s->SP > s->stackHigh) Fault("Stack overflow.");
                s->SP -= 4;
                StoreCell(STACK(s->SP, 4), value);
                TRACK(x);
                break;
            }
            case kOpPopReg: {
                pc += 2;
                if (s->SP + 4 > s->stackHigh) Fault("Stack overflow.");
                uint32_t value = LoadCell(STACK(s->SP, 4));
                s->SP += 4;
                REG(x) = value;
                TRACK(x);
                break;
            }
            case kOpCall:
                pc += 2;
                if (static_cast<int32_t>(x) >= 0) {
                    // A script routine: the same steps as Call(), on the locals. The new windows
                    // start after the caller's last registers; the return position goes on the
                    // stack and the caller's windows and last registers into the call records.
                    int depth = s->depth;
                    int dataBase = s->dataBase + lastData + 1;
                    int addressBase = s->addressBase + lastAddress + 1;
                    if (depth >= ThreadSlot::kMaxDepth || dataBase >= ThreadSlot::kBankSize ||
                        addressBase >= ThreadSlot::kBankSize)
                        Fault("Call stack overflow.");
                    if (s->SP - s->stackLow < 4 || s->SP > s->stackHigh) Fault("Stack overflow.");
                    StoreCell(STACK(s->SP - 4, 4), pc * 4);
                    s->SP -= 4;
                    s->savedData[depth] = s->dataBase;
                    s->savedAddress[depth] = s->addressBase;
                    s->savedLastData[depth] = dataBase - 1;
                    s->savedLastAddress[depth] = addressBase - 1;
                    s->depth = depth + 1;
                    s->dataBase = dataBase;
                    s->addressBase = addressBase;
                    // Relative to the new windows: the register named by the instruction before
                    // the call stays its bank's last (at -1), the other bank starts again at none.
                    lastData = lastKind == 1 ? -1 : -1 - dataBase;
                    lastAddress = lastKind == 2 ? -1 : -1 - addressBase;
                    d = D = s->data.data() + dataBase;
                    a = A = s->address.data() + addressBase;
                    JUMP(x);
                    break;
                }
                SAVE();
                if (!Builtin(static_cast<int32_t>(x))) return result;
                tick = Settle(tick);
                LOAD();
                break;
            case kOpCallThr:
                SAVE();
                CallThread(x, y, pc);
                tick = Settle(tick);
                LOAD();
                break;
            case kOpRet:
                if (s->depth > 0) {
                    // Back into the calling routine: the same steps as Return(), on the locals.
                    int depth = --s->depth;
                    int dataBase = s->savedData[depth];
                    int addressBase = s->savedAddress[depth];
                    s->dataBase = dataBase;
                    s->addressBase = addressBase;
                    lastData = s->savedLastData[depth] - dataBase;
                    lastAddress = s->savedLastAddress[depth] - addressBase;
                    d = D = s->data.data() + dataBase;
                    a = A = s->address.data() + addressBase;
                    if (s->SP + 4 > s->stackHigh) Fault("Stack overflow.");
                    uint32_t position = LoadCell(STACK(s->SP, 4));
                    s->SP += 4;
                    JUMP(position);
                    if (sliceOver) tick = Settle(tick);
                    break;
                }
                SAVE();
                if (!Return()) return result;
                if (sliceOver) tick = Settle(tick);
                LOAD();
                break;
            case kOpMovRsR:
                pc += 2;
                s->RS = REG(x);
                TRACK(x);
                break;
            case kOpMovRRs:
                pc += 2;
                REG(x) = s->RS;
                TRACK(x);
                break;
            case kOpMovRR:
                pc += 3;
                REG(x) = REG(y);
                TRACK(x);
                break;
            case kOpMovRmi:
                pc += 3;
                REG(x) = LoadCell(MEM(y, 4));
                TRACK(x);
                break;
            case kOpGMovRmi:
            case kOpGMovRmiW:
            case kOpGMovRmiW2: {
                pc += 3;
                uint32_t address = GLOBAL(y);
                if (op == kOpGMovRmi) {
                    REG(x) = LoadCell(MEM(address, 4));
                } else if (op == kOpGMovRmiW) {
                    int16_t half;
                    std::memcpy(&half, MEM(address, 2), 2);
                    REG(x) = static_cast<uint32_t>(static_cast<int32_t>(half));
                } else {
                    REG(x) = *MEM(address, 1);
                }
                TRACK(x);
                break;
            }
            case kOpMovRri:
                pc += 3;
                REG(x) = LoadCell(MEM(REG(y), 4));
                TRACK(x);
                break;
            case kOpMovRir:
                pc += 3;
                StoreCell(MEM(REG(x), 4), REG(y));
                TRACK(x);
                break;
            case kOpMovRirW: {
                pc += 3;
                uint16_t half = static_cast<uint16_t>(REG(y));
                std::memcpy(MEM(REG(x), 2), &half, 2);
                TRACK(x);
                break;
            }
            case kOpMovRirB:
                pc += 3;
                *MEM(REG(x), 1) = static_cast<uint8_t>(REG(y));
                TRACK(x);
                break;
            case kOpLeaBp:
                pc += 3;
                REG(x) = s->BP + y;
                TRACK(x);
                break;
            case kOpAddSp:
                pc += 2;
                s->SP += x;
                STACK_CHECK();
                break;
            case kOpMovRbpi:
                pc += 3;
                REG(x) = LoadCell(STACK(s->BP + y, 4));
                TRACK(x);
                break;
            case kOpMovRbpiW: {
                pc += 3;
                int16_t half;
                std::memcpy(&half, STACK(s->BP + y, 2), 2);
                REG(x) = static_cast<uint32_t>(static_cast<int32_t>(half));
                TRACK(x);
                break;
            }
            case kOpMovRbpiB:
                pc += 3;
                REG(x) = *STACK(s->BP + y, 1);
                TRACK(x);
                break;
            default:
                // Every opcode the machine does not execute, and every word above 69.
                SetScriptMessage("SoftExit: ");
                AppendScriptMessage("Unknown Opcode");
                return kRunHalted;
        }
        if (--tick == 0) {
            SAVE();
            tick = Tick();
            LOAD();
        }
    }
#undef REG
#undef TRACK
#undef MEM
#undef STACK
#undef STACK_CHECK
#undef JUMP
#undef SAVE
#undef LOAD
#undef GLOBAL
}

}  // namespace Corv
