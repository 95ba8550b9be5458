// The instruction loop on the decoded code: each handler runs one instruction and jumps to the
// next one's handler.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/machine/internal/Decoded.h"
#include "script/machine/internal/MachineLoop.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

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
    : machine(owner),
      frame(runFrame),
      budget(limit),
      codeBytes(static_cast<uint32_t>(owner.program.code.Words().size() * 4)) {}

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
    const DecodedInstruction* const decoded = machine.decoded.data();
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

    // Each handler ends by counting its instruction and going straight to the next one's handler.
    const DecodedInstruction* ins = nullptr;
#define NEXT()                        \
    do {                              \
        if (--tick == 0) {            \
            SAVE();                   \
            tick = Tick();            \
            LOAD();                   \
        }                             \
        ins = decoded + pc;           \
        goto* handlers[ins->handler]; \
    } while (0)
    // The handlers of an operation for any registers (on the operand words) and for data
    // registers only (on bank indices).
#define BINARY(op, special, expression)      \
    H_##op : {                               \
        pc += 3;                             \
        uint32_t& X = REG(ins->x);           \
        uint32_t Y = REG(ins->y);            \
        expression;                          \
        TRACK(ins->x);                       \
        NEXT();                              \
    }                                        \
    H_##special : {                          \
        pc += 3;                             \
        uint32_t& X = d[ins->x];             \
        uint32_t Y = d[ins->y];              \
        expression;                          \
        lastData = static_cast<int>(ins->x); \
        lastKind = 1;                        \
        NEXT();                              \
    }
    // The same operation after `movr dY, imm` (x: dY, y: imm, z: dX), when two instructions fit
    // in the countdown.
#define WITH_CONSTANT(paired, expression)    \
    H_##paired : {                           \
        if (tick < 2) goto H_MovrD;          \
        pc += 6;                             \
        d[ins->x] = ins->y;                  \
        uint32_t& X = d[ins->z];             \
        uint32_t Y = ins->y;                 \
        expression;                          \
        lastData = static_cast<int>(ins->z); \
        lastKind = 1;                        \
        --tick;                              \
        NEXT();                              \
    }
#define BINARY_AND_CONSTANT(op, special, paired, expression) \
    BINARY(op, special, expression)                          \
    WITH_CONSTANT(paired, expression)
#define TRACK_D()                            \
    do {                                     \
        lastData = static_cast<int>(ins->x); \
        lastKind = 1;                        \
    } while (0)
#define TRACK_A()                               \
    do {                                        \
        lastAddress = static_cast<int>(ins->x); \
        lastKind = 2;                           \
    } while (0)
#define PUSH(value)                                                                    \
    do {                                                                               \
        uint32_t pushed_ = (value);                                                    \
        if (s->SP - s->stackLow < 4 || s->SP > s->stackHigh) Fault("Stack overflow."); \
        s->SP -= 4;                                                                    \
        StoreCell(STACK(s->SP, 4), pushed_);                                           \
    } while (0)
#define POP()                                                   \
    ({                                                          \
        if (s->SP + 4 > s->stackHigh) Fault("Stack overflow."); \
        uint32_t popped_ = LoadCell(STACK(s->SP, 4));           \
        s->SP += 4;                                             \
        popped_;                                                \
    })

    const void* handlers[kHandlerCount];
    for (const void*& handler : handlers) handler = &&H_Halt;
    handlers[kOpQuickCopy] = &&H_QuickCopy;
    handlers[kOpPlusEqual] = &&H_PlusEqual;
    handlers[kOpJmp] = &&H_Jmp;
    handlers[kOpJz] = &&H_Jz;
    handlers[kOpJnz] = &&H_Jnz;
    handlers[kOpOrl] = &&H_Orl;
    handlers[kOpCmpBool] = &&H_CmpBool;
    handlers[kOpMovr] = &&H_Movr;
    handlers[kOpGMovr] = &&H_GMovr;
    handlers[kOpFAdd] = &&H_FAdd;
    handlers[kOpFSub] = &&H_FSub;
    handlers[kOpFMul] = &&H_FMul;
    handlers[kOpFDiv] = &&H_FDiv;
    handlers[kOpFNeg] = &&H_FNeg;
    handlers[kOpSub] = &&H_Sub;
    handlers[kOpAdd] = &&H_Add;
    handlers[kOpMul] = &&H_Mul;
    handlers[kOpDiv] = &&H_Div;
    handlers[kOpNeg] = &&H_Neg;
    handlers[kOpMod] = &&H_Mod;
    handlers[kOpNot] = &&H_Not;
    handlers[kOpCmpEq] = &&H_CmpEq;
    handlers[kOpCmpNeq] = &&H_CmpNeq;
    handlers[kOpCmpLt] = &&H_CmpLt;
    handlers[kOpCmpGt] = &&H_CmpGt;
    handlers[kOpFCmpGt] = &&H_FCmpGt;
    handlers[kOpSubr] = &&H_Subr;
    handlers[kOpAddr] = &&H_Addr;
    handlers[kOpPushr] = &&H_Pushr;
    handlers[kOpPopReg] = &&H_PopReg;
    handlers[kOpCall] = &&H_Call;
    handlers[kOpCallThr] = &&H_CallThr;
    handlers[kOpRet] = &&H_Ret;
    handlers[kOpMovRsR] = &&H_MovRsR;
    handlers[kOpMovRRs] = &&H_MovRRs;
    handlers[kOpMovRR] = &&H_MovRR;
    handlers[kOpMovRmi] = &&H_MovRmi;
    handlers[kOpGMovRmi] = &&H_GMovRmi;
    handlers[kOpGMovRmiW] = &&H_GMovRmiW;
    handlers[kOpGMovRmiW2] = &&H_GMovRmiW2;
    handlers[kOpMovRri] = &&H_MovRri;
    handlers[kOpMovRir] = &&H_MovRir;
    handlers[kOpMovRirW] = &&H_MovRirW;
    handlers[kOpMovRirB] = &&H_MovRirB;
    handlers[kOpLeaBp] = &&H_LeaBp;
    handlers[kOpAddSp] = &&H_AddSp;
    handlers[kOpMovRbpi] = &&H_MovRbpi;
    handlers[kOpMovRbpiW] = &&H_MovRbpiW;
    handlers[kOpMovRbpiB] = &&H_MovRbpiB;
    handlers[kHandlerMovrD] = &&H_MovrD;
    handlers[kHandlerGMovrD] = &&H_GMovrD;
    handlers[kHandlerGMovrA] = &&H_GMovrA;
    handlers[kHandlerGMovRmiD] = &&H_GMovRmiD;
    handlers[kHandlerMovRbpiD] = &&H_MovRbpiD;
    handlers[kHandlerLeaBpA] = &&H_LeaBpA;
    handlers[kHandlerCmpBoolD] = &&H_CmpBoolD;
    handlers[kHandlerPushrD] = &&H_PushrD;
    handlers[kHandlerPushrBP] = &&H_PushrBP;
    handlers[kHandlerPopRegD] = &&H_PopRegD;
    handlers[kHandlerPopRegBP] = &&H_PopRegBP;
    handlers[kHandlerMovRRsD] = &&H_MovRRsD;
    handlers[kHandlerMovRsRD] = &&H_MovRsRD;
    handlers[kHandlerAddrD] = &&H_AddrD;
    handlers[kHandlerAddrBP] = &&H_AddrBP;
    handlers[kHandlerAddrSP] = &&H_AddrSP;
    handlers[kHandlerSubrD] = &&H_SubrD;
    handlers[kHandlerSubrSP] = &&H_SubrSP;
    handlers[kHandlerAddDD] = &&H_AddDD;
    handlers[kHandlerSubDD] = &&H_SubDD;
    handlers[kHandlerMulDD] = &&H_MulDD;
    handlers[kHandlerCmpEqDD] = &&H_CmpEqDD;
    handlers[kHandlerCmpNeqDD] = &&H_CmpNeqDD;
    handlers[kHandlerCmpLtDD] = &&H_CmpLtDD;
    handlers[kHandlerCmpGtDD] = &&H_CmpGtDD;
    handlers[kHandlerMovRRDD] = &&H_MovRRDD;
    handlers[kHandlerMovRRBpSp] = &&H_MovRRBpSp;
    handlers[kHandlerMovRriDD] = &&H_MovRriDD;
    handlers[kHandlerOrlDD] = &&H_OrlDD;
    handlers[kHandlerFAddDD] = &&H_FAddDD;
    handlers[kHandlerFSubDD] = &&H_FSubDD;
    handlers[kHandlerFMulDD] = &&H_FMulDD;
    handlers[kHandlerFDivDD] = &&H_FDivDD;
    handlers[kHandlerDivDD] = &&H_DivDD;
    handlers[kHandlerModDD] = &&H_ModDD;
    handlers[kHandlerFCmpGtDD] = &&H_FCmpGtDD;
    handlers[kHandlerMovRirAD] = &&H_MovRirAD;
    handlers[kHandlerPlusEqualAD] = &&H_PlusEqualAD;
    handlers[kHandlerAddImm] = &&H_AddImm;
    handlers[kHandlerSubImm] = &&H_SubImm;
    handlers[kHandlerMulImm] = &&H_MulImm;
    handlers[kHandlerCmpEqImm] = &&H_CmpEqImm;
    handlers[kHandlerCmpNeqImm] = &&H_CmpNeqImm;
    handlers[kHandlerCmpLtImm] = &&H_CmpLtImm;
    handlers[kHandlerCmpGtImm] = &&H_CmpGtImm;
    handlers[kHandlerCmpBoolJz] = &&H_CmpBoolJz;
    handlers[kHandlerEnter] = &&H_Enter;
    handlers[kHandlerAddSpMovRRs] = &&H_AddSpMovRRs;
    handlers[kHandlerLeave] = &&H_Leave;

    ins = decoded + pc;
    goto* handlers[ins->handler];

H_QuickCopy : {
    pc += 4;
    uint32_t bytes = ins->z;
    uint8_t* to = MEM(REG(ins->x), bytes);
    const uint8_t* from = MEM(REG(ins->y), bytes);
    std::memmove(to, from, bytes);
    TRACK(ins->x);
    NEXT();
}
H_PlusEqual : {
    pc += 3;
    uint8_t* cell = MEM(REG(ins->x), 4);
    StoreCell(cell, LoadCell(cell) + REG(ins->y));
    TRACK(ins->x);
    NEXT();
}
H_PlusEqualAD : {
    pc += 3;
    uint8_t* cell = MEM(a[ins->x], 4);
    StoreCell(cell, LoadCell(cell) + d[ins->y]);
    TRACK_A();
    NEXT();
}
H_Jmp:
    JUMP(ins->x);
    NEXT();
H_Jz:
    pc += 2;
    if (s->flag == 0) JUMP(ins->x);
    NEXT();
H_Jnz:
    pc += 2;
    if (s->flag != 0) JUMP(ins->x);
    NEXT();
    BINARY(Orl, OrlDD, s->flag = X = Truth(X != 0 || Y != 0))
H_CmpBool:
    pc += 2;
    s->flag = REG(ins->x) = Truth(REG(ins->x) != 0);
    TRACK(ins->x);
    NEXT();
H_CmpBoolD:
    pc += 2;
    s->flag = d[ins->x] = Truth(d[ins->x] != 0);
    TRACK_D();
    NEXT();
H_CmpBoolJz:
    // cmpbool dX (x) and jz (target z).
    if (tick < 2) goto H_CmpBoolD;
    pc += 4;
    s->flag = d[ins->x] = Truth(d[ins->x] != 0);
    TRACK_D();
    --tick;
    if (s->flag == 0) JUMP(ins->z);
    NEXT();
H_Movr:
    pc += 3;
    REG(ins->x) = ins->y;
    TRACK(ins->x);
    NEXT();
H_MovrD:
    pc += 3;
    d[ins->x] = ins->y;
    TRACK_D();
    NEXT();
H_GMovr:
    pc += 3;
    REG(ins->x) = GLOBAL(ins->y);
    TRACK(ins->x);
    NEXT();
H_GMovrD:
    pc += 3;
    d[ins->x] = GLOBAL(ins->y);
    TRACK_D();
    NEXT();
H_GMovrA:
    pc += 3;
    a[ins->x] = GLOBAL(ins->y);
    TRACK_A();
    NEXT();
    BINARY(FAdd, FAddDD, X = Bits(AsFloat(X) + AsFloat(Y)))
    BINARY(FSub, FSubDD, X = Bits(AsFloat(X) - AsFloat(Y)))
    BINARY(FMul, FMulDD, X = Bits(AsFloat(X) * AsFloat(Y)))
    BINARY(FDiv, FDivDD, X = Bits(AsFloat(X) / AsFloat(Y)))
H_FNeg:
    pc += 2;
    REG(ins->x) ^= 0x80000000u;
    TRACK(ins->x);
    NEXT();
    BINARY_AND_CONSTANT(Sub, SubDD, SubImm, X -= Y)
    BINARY_AND_CONSTANT(Add, AddDD, AddImm, X += Y)
    BINARY_AND_CONSTANT(Mul, MulDD, MulImm, X *= Y)
    BINARY(Div, DivDD, {
        int32_t l = static_cast<int32_t>(X);
        int32_t r = static_cast<int32_t>(Y);
        if (r == 0) Fault("Error -> Cannot Divide by 0.");
        if (l == INT32_MIN && r == -1) Fault("Error -> Division overflow.");
        X = static_cast<uint32_t>(l / r);
    })
H_Neg:
    pc += 2;
    REG(ins->x) = 0u - REG(ins->x);
    TRACK(ins->x);
    NEXT();
    BINARY(Mod, ModDD, {
        if (Y == 0) Fault("Error -> Cannot Mod 0.");
        X %= Y;
    })
H_Not:
    pc += 2;
    s->flag = REG(ins->x) = Truth(REG(ins->x) == 0);
    TRACK(ins->x);
    NEXT();
    BINARY_AND_CONSTANT(CmpEq, CmpEqDD, CmpEqImm, s->flag = X = Truth(X == Y))
    BINARY_AND_CONSTANT(CmpNeq, CmpNeqDD, CmpNeqImm, s->flag = X = Truth(X != Y))
    BINARY_AND_CONSTANT(CmpLt, CmpLtDD, CmpLtImm, s->flag = X = Truth(X < Y))
    BINARY_AND_CONSTANT(CmpGt, CmpGtDD, CmpGtImm, s->flag = X = Truth(X > Y))
    BINARY(FCmpGt, FCmpGtDD, s->flag = X = Truth(AsFloat(X) > AsFloat(Y)))
H_Subr:
    pc += 3;
    REG(ins->x) -= ins->y;
    TRACK(ins->x);
    NEXT();
H_SubrD:
    pc += 3;
    d[ins->x] -= ins->y;
    TRACK_D();
    NEXT();
H_SubrSP:
    pc += 3;
    s->SP -= ins->y;
    lastKind = 0;
    STACK_CHECK();
    NEXT();
H_Addr:
    pc += 3;
    REG(ins->x) += ins->y;
    TRACK(ins->x);
    NEXT();
H_AddrD:
    pc += 3;
    d[ins->x] += ins->y;
    TRACK_D();
    NEXT();
H_AddrBP:
    pc += 3;
    s->BP += ins->y;
    lastKind = 0;
    NEXT();
H_AddrSP:
    pc += 3;
    s->SP += ins->y;
    lastKind = 0;
    STACK_CHECK();
    NEXT();
H_Pushr:
    pc += 2;
    PUSH(REG(ins->x));
    TRACK(ins->x);
    NEXT();
H_PushrD:
    pc += 2;
    PUSH(d[ins->x]);
    TRACK_D();
    NEXT();
H_PushrBP:
    pc += 2;
    PUSH(s->BP);
    lastKind = 0;
    NEXT();
H_Enter:
    // pushr BP; movrr BP, SP
    if (tick < 2) goto H_PushrBP;
    pc += 5;
    PUSH(s->BP);
    s->BP = s->SP;
    lastKind = 0;
    --tick;
    NEXT();
H_PopReg : {
    pc += 2;
    uint32_t value = POP();
    REG(ins->x) = value;
    TRACK(ins->x);
    NEXT();
}
H_PopRegD:
    pc += 2;
    d[ins->x] = POP();
    TRACK_D();
    NEXT();
H_PopRegBP:
    pc += 2;
    s->BP = POP();
    lastKind = 0;
    NEXT();
H_Call:
    pc += 2;
    if (static_cast<int32_t>(ins->x) >= 0) {
        // A script routine: the new windows start after the caller's last registers; the return
        // position goes on the stack and the caller's windows and last registers into the call
        // records.
        int depth = s->depth;
        int dataBase = s->dataBase + lastData + 1;
        int addressBase = s->addressBase + lastAddress + 1;
        if (depth >= ThreadSlot::kMaxDepth || dataBase >= ThreadSlot::kBankSize ||
            addressBase >= ThreadSlot::kBankSize)
            Fault("Call stack overflow.");
        PUSH(pc * 4);
        s->savedData[depth] = s->dataBase;
        s->savedAddress[depth] = s->addressBase;
        s->savedLastData[depth] = dataBase - 1;
        s->savedLastAddress[depth] = addressBase - 1;
        s->depth = depth + 1;
        s->dataBase = dataBase;
        s->addressBase = addressBase;
        // Relative to the new windows: the register named by the instruction before the call
        // stays its bank's last (at -1), the other bank starts again at none.
        lastData = lastKind == 1 ? -1 : -1 - dataBase;
        lastAddress = lastKind == 2 ? -1 : -1 - addressBase;
        d = D = s->data.data() + dataBase;
        a = A = s->address.data() + addressBase;
        JUMP(ins->x);
        NEXT();
    }
    SAVE();
    if (!Builtin(static_cast<int32_t>(ins->x))) return result;
    tick = Settle(tick);
    LOAD();
    NEXT();
H_CallThr:
    SAVE();
    CallThread(ins->x, ins->y, pc);
    tick = Settle(tick);
    LOAD();
    NEXT();
H_Ret:
    if (s->depth > 0) {
        // Back into the calling routine: its windows and last registers from the call records.
        int depth = --s->depth;
        int dataBase = s->savedData[depth];
        int addressBase = s->savedAddress[depth];
        s->dataBase = dataBase;
        s->addressBase = addressBase;
        lastData = s->savedLastData[depth] - dataBase;
        lastAddress = s->savedLastAddress[depth] - addressBase;
        d = D = s->data.data() + dataBase;
        a = A = s->address.data() + addressBase;
        JUMP(POP());
        if (sliceOver) tick = Settle(tick);
        NEXT();
    }
    SAVE();
    if (!Return()) return result;
    if (sliceOver) tick = Settle(tick);
    LOAD();
    NEXT();
H_MovRsR:
    pc += 2;
    s->RS = REG(ins->x);
    TRACK(ins->x);
    NEXT();
H_MovRsRD:
    pc += 2;
    s->RS = d[ins->x];
    TRACK_D();
    NEXT();
H_Leave:
    // movrsr dX (x); popreg BP
    if (tick < 2) goto H_MovRsRD;
    pc += 4;
    s->RS = d[ins->x];
    lastData = static_cast<int>(ins->x);
    s->BP = POP();
    lastKind = 0;
    --tick;
    NEXT();
H_MovRRs:
    pc += 2;
    REG(ins->x) = s->RS;
    TRACK(ins->x);
    NEXT();
H_MovRRsD:
    pc += 2;
    d[ins->x] = s->RS;
    TRACK_D();
    NEXT();
    BINARY(MovRR, MovRRDD, X = Y)
H_MovRRBpSp:
    pc += 3;
    s->BP = s->SP;
    lastKind = 0;
    NEXT();
H_MovRmi:
    pc += 3;
    REG(ins->x) = LoadCell(MEM(ins->y, 4));
    TRACK(ins->x);
    NEXT();
H_GMovRmi:
    pc += 3;
    REG(ins->x) = LoadCell(MEM(GLOBAL(ins->y), 4));
    TRACK(ins->x);
    NEXT();
H_GMovRmiD:
    pc += 3;
    d[ins->x] = LoadCell(MEM(GLOBAL(ins->y), 4));
    TRACK_D();
    NEXT();
H_GMovRmiW : {
    pc += 3;
    int16_t half;
    std::memcpy(&half, MEM(GLOBAL(ins->y), 2), 2);
    REG(ins->x) = static_cast<uint32_t>(static_cast<int32_t>(half));
    TRACK(ins->x);
    NEXT();
}
H_GMovRmiW2:
    pc += 3;
    REG(ins->x) = *MEM(GLOBAL(ins->y), 1);
    TRACK(ins->x);
    NEXT();
    BINARY(MovRri, MovRriDD, X = LoadCell(MEM(Y, 4)))
H_MovRir:
    pc += 3;
    StoreCell(MEM(REG(ins->x), 4), REG(ins->y));
    TRACK(ins->x);
    NEXT();
H_MovRirAD:
    pc += 3;
    StoreCell(MEM(a[ins->x], 4), d[ins->y]);
    TRACK_A();
    NEXT();
H_MovRirW : {
    pc += 3;
    uint16_t half = static_cast<uint16_t>(REG(ins->y));
    std::memcpy(MEM(REG(ins->x), 2), &half, 2);
    TRACK(ins->x);
    NEXT();
}
H_MovRirB:
    pc += 3;
    *MEM(REG(ins->x), 1) = static_cast<uint8_t>(REG(ins->y));
    TRACK(ins->x);
    NEXT();
H_LeaBp:
    pc += 3;
    REG(ins->x) = s->BP + ins->y;
    TRACK(ins->x);
    NEXT();
H_LeaBpA:
    pc += 3;
    a[ins->x] = s->BP + ins->y;
    TRACK_A();
    NEXT();
H_AddSp:
    pc += 2;
    s->SP += ins->x;
    STACK_CHECK();
    NEXT();
H_AddSpMovRRs:
    // addsp imm (x); movrrs dX (z)
    if (tick < 2) goto H_AddSp;
    pc += 4;
    s->SP += ins->x;
    STACK_CHECK();
    d[ins->z] = s->RS;
    lastData = static_cast<int>(ins->z);
    lastKind = 1;
    --tick;
    NEXT();
H_MovRbpi:
    pc += 3;
    REG(ins->x) = LoadCell(STACK(s->BP + ins->y, 4));
    TRACK(ins->x);
    NEXT();
H_MovRbpiD:
    pc += 3;
    d[ins->x] = LoadCell(STACK(s->BP + ins->y, 4));
    TRACK_D();
    NEXT();
H_MovRbpiW : {
    pc += 3;
    int16_t half;
    std::memcpy(&half, STACK(s->BP + ins->y, 2), 2);
    REG(ins->x) = static_cast<uint32_t>(static_cast<int32_t>(half));
    TRACK(ins->x);
    NEXT();
}
H_MovRbpiB:
    pc += 3;
    REG(ins->x) = *STACK(s->BP + ins->y, 1);
    TRACK(ins->x);
    NEXT();
H_Halt:
    // Every opcode the machine does not execute, and every word above 69.
    SetScriptMessage("SoftExit: ");
    AppendScriptMessage("Unknown Opcode");
    return kRunHalted;
#undef REG
#undef TRACK
#undef MEM
#undef STACK
#undef STACK_CHECK
#undef JUMP
#undef SAVE
#undef LOAD
#undef GLOBAL
#undef NEXT
#undef BINARY
#undef WITH_CONSTANT
#undef BINARY_AND_CONSTANT
#undef TRACK_D
#undef TRACK_A
#undef PUSH
#undef POP
}

}  // namespace Corv
