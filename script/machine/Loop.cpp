// The instruction loop on the decoded code: each handler runs one instruction (or a sequence of
// them, see Decoded.h) and jumps straight to the next one's handler.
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
// Whether `bytes` fit in `room` bytes.
bool Fits(uint32_t room, uint32_t bytes) {
    return bytes <= room;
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
//
// The stack checks rest on one invariant: the current slot's SP lies in [stackLow, stackHigh]
// after every instruction, because every step that moves SP checks it before the next one runs,
// and the slot's stack region covers [stackLow, stackHigh). So a push needs only its room above
// stackLow and a pop its bytes below stackHigh: one check covers the cells they touch, and a step
// of several pushes or pops checks once for all of them.
int CScriptMachine::Loop::Run(int entry) {
    slot = machine.slots[0].get();
    Jump(static_cast<uint32_t>(entry));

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
    handlers[kHandlerFrameCopy] = &&H_FrameCopy;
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
    handlers[kHandlerFrameAddImm] = &&H_FrameAddImm;
    handlers[kHandlerSubImm] = &&H_SubImm;
    handlers[kHandlerFrameSubImm] = &&H_FrameSubImm;
    handlers[kHandlerMulImm] = &&H_MulImm;
    handlers[kHandlerFrameMulImm] = &&H_FrameMulImm;
    handlers[kHandlerCmpEqImm] = &&H_CmpEqImm;
    handlers[kHandlerFrameCmpEqImm] = &&H_FrameCmpEqImm;
    handlers[kHandlerFrameCmpEqJz] = &&H_FrameCmpEqJz;
    handlers[kHandlerCmpNeqImm] = &&H_CmpNeqImm;
    handlers[kHandlerFrameCmpNeqImm] = &&H_FrameCmpNeqImm;
    handlers[kHandlerFrameCmpNeqJz] = &&H_FrameCmpNeqJz;
    handlers[kHandlerCmpLtImm] = &&H_CmpLtImm;
    handlers[kHandlerFrameCmpLtImm] = &&H_FrameCmpLtImm;
    handlers[kHandlerFrameCmpLtJz] = &&H_FrameCmpLtJz;
    handlers[kHandlerCmpGtImm] = &&H_CmpGtImm;
    handlers[kHandlerFrameCmpGtImm] = &&H_FrameCmpGtImm;
    handlers[kHandlerFrameCmpGtJz] = &&H_FrameCmpGtJz;
    handlers[kHandlerCmpBoolJz] = &&H_CmpBoolJz;
    handlers[kHandlerEnter] = &&H_Enter;
    handlers[kHandlerEnterArguments] = &&H_EnterArguments;
    handlers[kHandlerEnterLocals] = &&H_EnterLocals;
    handlers[kHandlerPushCall] = &&H_PushCall;
    handlers[kHandlerCallEnterLocals] = &&H_CallEnterLocals;
    handlers[kHandlerCallEnterArguments] = &&H_CallEnterArguments;
    handlers[kHandlerAddSpMovRRs] = &&H_AddSpMovRRs;
    handlers[kHandlerDropLoad] = &&H_DropLoad;
    handlers[kHandlerLeave] = &&H_Leave;
    handlers[kHandlerLeaveRet] = &&H_LeaveRet;
    handlers[kHandlerReturn] = &&H_Return;
    handlers[kHandlerPopRet] = &&H_PopRet;

    // Each entry jumps to its handler's address directly.
    for (DecodedInstruction& entry : machine.decoded) entry.label = handlers[entry.handler];

    const DecodedInstruction* const decoded = machine.decoded.data();
    const MachineMemory& memory = machine.memory;
    ThreadSlot* s = nullptr;
    const DecodedInstruction* ins = nullptr;  // the instruction running, at the slot's pc
    uint32_t* d = nullptr;
    uint32_t* a = nullptr;
    // Where a call's windows would start: after the last data and address registers named (at
    // the bank's start when none was), and the bank of the last register tracked (ThreadSlot.h).
    uint32_t* nextData = nullptr;
    uint32_t* nextAddress = nullptr;
    int lastKind = 0;
    // The current slot's stack: its bounds and its region from stackLow to the region's end (which
    // holds at least the stack itself, see LOAD), for the cheap check of stack and frame accesses;
    // the region stays mapped while the slot runs.
    uint32_t stackLow = 0;
    uint32_t stackCellEnd = 0;  // a cell at an offset below this from stackLow lies in the region
    uint8_t* stackHost = nullptr;

#define REG(word)                                                        \
    (*((word) < kAddressRegisterBase ? d + (word)                        \
       : (word) < kRegisterBP        ? a + ((word)-kAddressRegisterBase) \
       : (word) == kRegisterSP       ? &s->SP                            \
                                     : &s->BP))
    // Step 3 of the loop: the first operand of an instruction whose first operand is a register.
#define TRACK(word)                                              \
    do {                                                         \
        if ((word) < kAddressRegisterBase) {                     \
            nextData = d + (word) + 1;                           \
            lastKind = 1;                                        \
        } else if ((word) < kRegisterBP) {                       \
            nextAddress = a + ((word)-kAddressRegisterBase) + 1; \
            lastKind = 2;                                        \
        } else {                                                 \
            lastKind = 0;                                        \
            if ((word) == kRegisterSP) STACK_CHECK();            \
        }                                                        \
    } while (0)
#define TRACK_D()                  \
    do {                           \
        nextData = d + ins->x + 1; \
        lastKind = 1;              \
    } while (0)
#define TRACK_A()                     \
    do {                              \
        nextAddress = a + ins->x + 1; \
        lastKind = 2;                 \
    } while (0)
    // Any bytes of the machine's memory.
#define MEM(address, bytes)                                                 \
    ({                                                                      \
        uint8_t* at_ = memory.At((address), (bytes));                       \
        if (at_ == nullptr) Fault("Address outside the machine's memory."); \
        at_;                                                                \
    })
    // A cell that is most often on the current stack (a frame cell, a local): there with one
    // comparison, elsewhere through the full check.
#define CELL(address)                                                     \
    ({                                                                    \
        uint32_t off_ = (address)-stackLow;                               \
        off_ < stackCellEnd ? stackHost + off_ : MEM(stackLow + off_, 4); \
    })
    // Keeps the invariant above after SP moved.
#define STACK_CHECK()                                                           \
    do {                                                                        \
        if (s->SP < stackLow || s->SP > s->stackHigh) Fault("Stack overflow."); \
    } while (0)
    // The stack cell at a stack address known to lie in [stackLow, stackHigh).
#define STACK_AT(address) (stackHost + ((address)-stackLow))
#define PUSH(value)                                         \
    do {                                                    \
        uint32_t pushed_ = (value);                         \
        if (s->SP - stackLow < 4) Fault("Stack overflow."); \
        s->SP -= 4;                                         \
        StoreCell(STACK_AT(s->SP), pushed_);                \
    } while (0)
#define POP()                                                   \
    ({                                                          \
        if (s->stackHigh - s->SP < 4) Fault("Stack overflow."); \
        uint32_t popped_ = LoadCell(STACK_AT(s->SP));           \
        s->SP += 4;                                             \
        popped_;                                                \
    })
    // The byte offset of an entry's instruction: a return position.
#define POSITION(entry) (static_cast<uint32_t>((entry)-decoded) * 4)
    // The entry of a code position known to lie in the code on a word.
#define ENTRY_AT(position)                                                                  \
    reinterpret_cast<const DecodedInstruction*>(reinterpret_cast<const uint8_t*>(decoded) + \
                                                size_t{(position)} * (sizeof(DecodedInstruction) / 4))
#define JUMP(target)                                                           \
    do {                                                                       \
        uint32_t to_ = (target);                                               \
        if (to_ >= codeBytes || to_ % 4 != 0) Fault("Jump outside the code."); \
        ins = ENTRY_AT(to_);                                                   \
    } while (0)
    // A jump to its instruction's constant target, whose check was made when the code was decoded.
#define JUMP_TO_TARGET()                                             \
    do {                                                             \
        if (ins->target == nullptr) Fault("Jump outside the code."); \
        ins = ins->target;                                           \
    } while (0)
#define SAVE()                                                                  \
    do {                                                                        \
        s->pc = static_cast<uint32_t>(ins - decoded);                           \
        s->dataBase = static_cast<int>(d - s->data.data());                     \
        s->addressBase = static_cast<int>(a - s->address.data());               \
        s->lastData = static_cast<int>(nextData - s->data.data()) - 1;          \
        s->lastAddress = static_cast<int>(nextAddress - s->address.data()) - 1; \
        s->lastKind = lastKind;                                                 \
    } while (0)
    // The slot's stack region must hold its whole stack for the checks above: a slot whose region
    // does not ends the run before any of its instructions runs.
#define LOAD()                                                                                             \
    do {                                                                                                   \
        s = slot;                                                                                          \
        ins = decoded + s->pc;                                                                             \
        d = s->data.data() + s->dataBase;                                                                  \
        a = s->address.data() + s->addressBase;                                                            \
        nextData = s->data.data() + s->lastData + 1;                                                       \
        nextAddress = s->address.data() + s->lastAddress + 1;                                              \
        lastKind = s->lastKind;                                                                            \
        stackLow = s->stackLow;                                                                            \
        const uint32_t span_ = memory.Remaining(stackLow);                                                 \
        if (s->stackHigh < stackLow || s->stackHigh - stackLow > span_ || span_ < 4 || s->SP < stackLow || \
            s->SP > s->stackHigh)                                                                          \
            Fault("Stack overflow.");                                                                      \
        stackCellEnd = span_ - 3;                                                                          \
        stackHost = memory.At(stackLow, 0);                                                                \
    } while (0)
    // A call into a script routine needs a call record and its windows (which start at nextData
    // and nextAddress) inside their banks.
#define WINDOWS_FIT(depth, dataWindow, addressWindow)                                            \
    ((depth) < ThreadSlot::kMaxDepth && (dataWindow) < s->data.data() + ThreadSlot::kBankSize && \
     (addressWindow) < s->address.data() + ThreadSlot::kBankSize)
    // A call into a script routine whose checks have passed (WINDOWS_FIT, the stack): the
    // caller's windows and next windows go into the call record at `depth`, and the new windows
    // start at the next ones. The register named by the instruction before the call stays its
    // bank's last; the other bank's next window is at its start again.
#define ENTER_WINDOWS(depth)                                \
    do {                                                    \
        s->calls[depth] = {d, a, nextData, nextAddress};    \
        s->depth = (depth) + 1;                             \
        d = nextData;                                       \
        a = nextAddress;                                    \
        if (lastKind != 1) nextData = s->data.data();       \
        if (lastKind != 2) nextAddress = s->address.data(); \
    } while (0)
    // A return into the calling routine (`level`, the depth before it, above 0): its windows and
    // next windows from the call record.
#define LEAVE_WINDOWS(level)                                         \
    do {                                                             \
        const ThreadSlot::CallRecord& record_ = s->calls[(level)-1]; \
        d = record_.data;                                            \
        a = record_.address;                                         \
        nextData = record_.nextData;                                 \
        nextAddress = record_.nextAddress;                           \
        s->depth = (level)-1;                                        \
    } while (0)
#define GLOBAL(offset) \
    ((offset) <= MachineMemory::kOffsetMask ? MachineMemory::Address(MachineMemory::kGlobals, (offset)) : 0)

    // Each handler ends by counting its instruction and going straight to the next one's handler;
    // STEP first moves past the handler's words.
#define NEXT()             \
    do {                   \
        if (--tick == 0) { \
            SAVE();        \
            tick = Tick(); \
            LOAD();        \
        }                  \
        goto * ins->label; \
    } while (0)
#define STEP(words)     \
    do {                \
        ins += (words); \
        NEXT();         \
    } while (0)
    // The handlers of an operation for any registers (on the operand words) and for data
    // registers only (on bank indices).
#define BINARY(op, special, expression) \
    H_##op : {                          \
        uint32_t& X = REG(ins->x);      \
        uint32_t Y = REG(ins->y);       \
        expression;                     \
        TRACK(ins->x);                  \
        STEP(3);                        \
    }                                   \
    H_##special : {                     \
        uint32_t& X = d[ins->x];        \
        uint32_t Y = d[ins->y];         \
        expression;                     \
        nextData = d + ins->x + 1;      \
        lastKind = 1;                   \
        STEP(3);                        \
    }
    // The same operation after `movr dY, imm` (x: dY, y: imm, z: dX), when two instructions fit
    // in the countdown.
#define WITH_CONSTANT(paired, expression) \
    H_##paired : {                        \
        if (tick < 2) goto H_MovrD;       \
        d[ins->x] = ins->y;               \
        uint32_t& X = d[ins->z];          \
        uint32_t Y = ins->y;              \
        expression;                       \
        nextData = d + ins->z + 1;        \
        lastKind = 1;                     \
        --tick;                           \
        STEP(6);                          \
    }
    // The same operation on a frame cell loaded first: `movrbpi dX, bp+r; movr dY, imm; op dX,
    // dY` (x: dX, y: r; the constant's entry follows), the cell on the stack. FRAME_OP runs the
    // three in a step `instructions` long (they and the ones after them) and leaves the result
    // in X.
#define FRAME_OP(instructions, expression)                               \
    const uint32_t cell_ = s->BP + ins->y - stackLow;                    \
    if (tick < (instructions) || cell_ >= stackCellEnd) goto H_MovRbpiD; \
    const DecodedInstruction& constant_ = ins[3];                        \
    d[constant_.x] = constant_.y;                                        \
    uint32_t X = LoadCell(stackHost + cell_);                            \
    const uint32_t Y = constant_.y;                                      \
    expression;                                                          \
    d[ins->x] = X;                                                       \
    nextData = d + ins->x + 1;                                           \
    lastKind = 1;                                                        \
    tick -= (instructions)-1
#define FRAME_WITH_CONSTANT(framed, expression) \
    H_##framed : {                              \
        FRAME_OP(3, expression);                \
        STEP(9);                                \
    }
#define BINARY_AND_CONSTANT(op, special, paired, framed, expression) \
    BINARY(op, special, expression)                                  \
    WITH_CONSTANT(paired, expression)                                \
    FRAME_WITH_CONSTANT(framed, expression)
    // A comparison of a frame cell with a constant, then `cmpbool dX; jz` on its truth (the
    // comparison's result is already 0 or 1: cmpbool leaves it and the flag as they are).
#define FRAME_COMPARE_JUMP(jumping, expression) \
    H_##jumping : {                             \
        FRAME_OP(5, expression);                \
        if (X == 0)                             \
            JUMP_TO_TARGET();                   \
        else                                    \
            ins += 13;                          \
        NEXT();                                 \
    }
#define COMPARISON(op, special, paired, framed, jumping, expression)                  \
    BINARY_AND_CONSTANT(op, special, paired, framed, s->flag = X = Truth(expression)) \
    FRAME_COMPARE_JUMP(jumping, s->flag = X = Truth(expression))

    LOAD();
    uint32_t tick = NextWindow();
    goto * ins->label;

H_QuickCopy : {
    uint32_t bytes = ins->z;
    uint8_t* to = MEM(REG(ins->x), bytes);
    const uint8_t* from = MEM(REG(ins->y), bytes);
    std::memmove(to, from, bytes);
    TRACK(ins->x);
    STEP(4);
}
H_PlusEqual : {
    uint8_t* cell = MEM(REG(ins->x), 4);
    StoreCell(cell, LoadCell(cell) + REG(ins->y));
    TRACK(ins->x);
    STEP(3);
}
H_PlusEqualAD : {
    uint8_t* cell = CELL(a[ins->x]);
    StoreCell(cell, LoadCell(cell) + d[ins->y]);
    TRACK_A();
    STEP(3);
}
H_Jmp:
    JUMP_TO_TARGET();
    NEXT();
H_Jz:
    if (s->flag == 0)
        JUMP_TO_TARGET();
    else
        ins += 2;
    NEXT();
H_Jnz:
    if (s->flag != 0)
        JUMP_TO_TARGET();
    else
        ins += 2;
    NEXT();
    BINARY(Orl, OrlDD, s->flag = X = Truth(X != 0 || Y != 0))
H_CmpBool:
    s->flag = REG(ins->x) = Truth(REG(ins->x) != 0);
    TRACK(ins->x);
    STEP(2);
H_CmpBoolD:
    s->flag = d[ins->x] = Truth(d[ins->x] != 0);
    TRACK_D();
    STEP(2);
H_CmpBoolJz:
    // cmpbool dX (x) and jz (its target is the entry's).
    if (tick < 2) goto H_CmpBoolD;
    s->flag = d[ins->x] = Truth(d[ins->x] != 0);
    TRACK_D();
    --tick;
    if (s->flag == 0)
        JUMP_TO_TARGET();
    else
        ins += 4;
    NEXT();
H_Movr:
    REG(ins->x) = ins->y;
    TRACK(ins->x);
    STEP(3);
H_MovrD:
    d[ins->x] = ins->y;
    TRACK_D();
    STEP(3);
H_GMovr:
    REG(ins->x) = GLOBAL(ins->y);
    TRACK(ins->x);
    STEP(3);
H_GMovrD:
    d[ins->x] = GLOBAL(ins->y);
    TRACK_D();
    STEP(3);
H_GMovrA:
    a[ins->x] = GLOBAL(ins->y);
    TRACK_A();
    STEP(3);
    BINARY(FAdd, FAddDD, X = Bits(AsFloat(X) + AsFloat(Y)))
    BINARY(FSub, FSubDD, X = Bits(AsFloat(X) - AsFloat(Y)))
    BINARY(FMul, FMulDD, X = Bits(AsFloat(X) * AsFloat(Y)))
    BINARY(FDiv, FDivDD, X = Bits(AsFloat(X) / AsFloat(Y)))
H_FNeg:
    REG(ins->x) ^= 0x80000000u;
    TRACK(ins->x);
    STEP(2);
    BINARY_AND_CONSTANT(Sub, SubDD, SubImm, FrameSubImm, X -= Y)
    BINARY_AND_CONSTANT(Add, AddDD, AddImm, FrameAddImm, X += Y)
    BINARY_AND_CONSTANT(Mul, MulDD, MulImm, FrameMulImm, X *= Y)
    BINARY(Div, DivDD, {
        int32_t l = static_cast<int32_t>(X);
        int32_t r = static_cast<int32_t>(Y);
        if (r == 0) Fault("Error -> Cannot Divide by 0.");
        if (l == INT32_MIN && r == -1) Fault("Error -> Division overflow.");
        X = static_cast<uint32_t>(l / r);
    })
H_Neg:
    REG(ins->x) = 0u - REG(ins->x);
    TRACK(ins->x);
    STEP(2);
    BINARY(Mod, ModDD, {
        if (Y == 0) Fault("Error -> Cannot Mod 0.");
        X %= Y;
    })
H_Not:
    s->flag = REG(ins->x) = Truth(REG(ins->x) == 0);
    TRACK(ins->x);
    STEP(2);
    COMPARISON(CmpEq, CmpEqDD, CmpEqImm, FrameCmpEqImm, FrameCmpEqJz, X == Y)
    COMPARISON(CmpNeq, CmpNeqDD, CmpNeqImm, FrameCmpNeqImm, FrameCmpNeqJz, X != Y)
    COMPARISON(CmpLt, CmpLtDD, CmpLtImm, FrameCmpLtImm, FrameCmpLtJz, X < Y)
    COMPARISON(CmpGt, CmpGtDD, CmpGtImm, FrameCmpGtImm, FrameCmpGtJz, X > Y)
    BINARY(FCmpGt, FCmpGtDD, s->flag = X = Truth(AsFloat(X) > AsFloat(Y)))
H_Subr:
    REG(ins->x) -= ins->y;
    TRACK(ins->x);
    STEP(3);
H_SubrD:
    d[ins->x] -= ins->y;
    TRACK_D();
    STEP(3);
H_SubrSP:
    s->SP -= ins->y;
    lastKind = 0;
    STACK_CHECK();
    STEP(3);
H_Addr:
    REG(ins->x) += ins->y;
    TRACK(ins->x);
    STEP(3);
H_AddrD:
    d[ins->x] += ins->y;
    TRACK_D();
    STEP(3);
H_AddrBP:
    s->BP += ins->y;
    lastKind = 0;
    STEP(3);
H_AddrSP:
    s->SP += ins->y;
    lastKind = 0;
    STACK_CHECK();
    STEP(3);
H_Pushr:
    PUSH(REG(ins->x));
    TRACK(ins->x);
    STEP(2);
H_PushrD:
    PUSH(d[ins->x]);
    TRACK_D();
    STEP(2);
H_PushrBP:
    PUSH(s->BP);
    lastKind = 0;
    STEP(2);
H_PopReg : {
    uint32_t value = POP();
    REG(ins->x) = value;
    TRACK(ins->x);
    STEP(2);
}
H_PopRegD:
    d[ins->x] = POP();
    TRACK_D();
    STEP(2);
H_PopRegBP:
    s->BP = POP();
    lastKind = 0;
    STEP(2);
H_Call:
    if (static_cast<int32_t>(ins->x) >= 0) {
        // A script routine: the new windows start after the caller's last registers; the return
        // position goes on the stack.
        const int depth = s->depth;
        if (!WINDOWS_FIT(depth, nextData, nextAddress)) Fault("Call stack overflow.");
        PUSH(POSITION(ins + 2));
        ENTER_WINDOWS(depth);
        JUMP_TO_TARGET();
        NEXT();
    }
    ins += 2;
    SAVE();
    if (!Builtin(static_cast<int32_t>(ins[-2].x))) return result;
    tick = Settle(tick);
    LOAD();
    NEXT();
H_CallThr:
    SAVE();
    CallThread(ins->x, ins->y, s->pc);
    tick = Settle(tick);
    LOAD();
    NEXT();
H_Ret:
    if (const int depth = s->depth; depth > 0) {
        LEAVE_WINDOWS(depth);
        JUMP(POP());
        if (sliceOver) tick = Settle(tick);
        NEXT();
    }
    SAVE();
    if (!Return()) return result;
    // A thread ended (the main routine's end ended the run above) and its stack is gone. It is
    // still counted as running, so Settle ends the window here and the switch to another slot
    // comes before any instruction runs: the ended slot is not loaded again.
    tick = Settle(tick);
    NEXT();
H_MovRsR:
    s->RS = REG(ins->x);
    TRACK(ins->x);
    STEP(2);
H_MovRsRD:
    s->RS = d[ins->x];
    TRACK_D();
    STEP(2);
H_MovRRs:
    REG(ins->x) = s->RS;
    TRACK(ins->x);
    STEP(2);
H_MovRRsD:
    d[ins->x] = s->RS;
    TRACK_D();
    STEP(2);
    BINARY(MovRR, MovRRDD, X = Y)
H_MovRRBpSp:
    s->BP = s->SP;
    lastKind = 0;
    STEP(3);
H_MovRmi:
    REG(ins->x) = LoadCell(MEM(ins->y, 4));
    TRACK(ins->x);
    STEP(3);
H_GMovRmi:
    REG(ins->x) = LoadCell(MEM(GLOBAL(ins->y), 4));
    TRACK(ins->x);
    STEP(3);
H_GMovRmiD:
    d[ins->x] = LoadCell(MEM(GLOBAL(ins->y), 4));
    TRACK_D();
    STEP(3);
H_GMovRmiW : {
    int16_t half;
    std::memcpy(&half, MEM(GLOBAL(ins->y), 2), 2);
    REG(ins->x) = static_cast<uint32_t>(static_cast<int32_t>(half));
    TRACK(ins->x);
    STEP(3);
}
H_GMovRmiW2:
    REG(ins->x) = *MEM(GLOBAL(ins->y), 1);
    TRACK(ins->x);
    STEP(3);
    BINARY(MovRri, MovRriDD, X = LoadCell(MEM(Y, 4)))
H_MovRir:
    StoreCell(MEM(REG(ins->x), 4), REG(ins->y));
    TRACK(ins->x);
    STEP(3);
H_MovRirAD:
    StoreCell(CELL(a[ins->x]), d[ins->y]);
    TRACK_A();
    STEP(3);
H_MovRirW : {
    uint16_t half = static_cast<uint16_t>(REG(ins->y));
    std::memcpy(MEM(REG(ins->x), 2), &half, 2);
    TRACK(ins->x);
    STEP(3);
}
H_MovRirB:
    *MEM(REG(ins->x), 1) = static_cast<uint8_t>(REG(ins->y));
    TRACK(ins->x);
    STEP(3);
H_LeaBp:
    REG(ins->x) = s->BP + ins->y;
    TRACK(ins->x);
    STEP(3);
H_LeaBpA:
    a[ins->x] = s->BP + ins->y;
    TRACK_A();
    STEP(3);
H_FrameCopy : {
    // lea_bp aX, bp+r (x, y); movrbpi dY, bp+q; movrir aX, dY: one frame cell copied to another,
    // both on the stack.
    const DecodedInstruction& load = ins[3];
    const uint32_t to = s->BP + ins->y - stackLow;
    const uint32_t from = s->BP + load.y - stackLow;
    if (tick < 3 || to >= stackCellEnd || from >= stackCellEnd) goto H_LeaBpA;
    const uint32_t value = LoadCell(stackHost + from);
    a[ins->x] = s->BP + ins->y;
    d[load.x] = value;
    StoreCell(stackHost + to, value);
    nextData = d + load.x + 1;
    nextAddress = a + ins->x + 1;
    lastKind = 2;
    tick -= 2;
    STEP(9);
}
H_AddSp:
    s->SP += ins->x;
    STACK_CHECK();
    STEP(2);
H_MovRbpi:
    REG(ins->x) = LoadCell(CELL(s->BP + ins->y));
    TRACK(ins->x);
    STEP(3);
H_MovRbpiD:
    d[ins->x] = LoadCell(CELL(s->BP + ins->y));
    TRACK_D();
    STEP(3);
H_MovRbpiW : {
    int16_t half;
    std::memcpy(&half, MEM(s->BP + ins->y, 2), 2);
    REG(ins->x) = static_cast<uint32_t>(static_cast<int32_t>(half));
    TRACK(ins->x);
    STEP(3);
}
H_MovRbpiB:
    REG(ins->x) = *MEM(s->BP + ins->y, 1);
    TRACK(ins->x);
    STEP(3);

    // The sequences of several instructions. Each checks first what all its steps need, and runs
    // its first instruction alone when a check fails (or too few instructions remain in the
    // countdown): the instructions then run one by one and the one that fails ends the run with
    // its own error. Operands of the later instructions come from their own entries.
H_Enter:
    // pushr BP; movrr BP, SP
    if (tick < 2 || s->SP - stackLow < 4) goto H_PushrBP;
    s->SP -= 4;
    StoreCell(STACK_AT(s->SP), s->BP);
    s->BP = s->SP;
    lastKind = 0;
    --tick;
    STEP(5);
H_EnterArguments : {
    // pushr BP; movrr BP, SP; addr BP, k: the caller's BP saved, BP on the arguments.
    const uint32_t argumentBytes = ins[5].y;
    if (tick < 3 || s->SP - stackLow < 4) goto H_PushrBP;
    const uint32_t saved = s->SP - 4;
    StoreCell(STACK_AT(saved), s->BP);
    s->BP = saved + argumentBytes;
    s->SP = saved;
    lastKind = 0;
    tick -= 2;
    STEP(8);
}
H_EnterLocals : {
    // pushr BP; movrr BP, SP; addr BP, k; subr SP, m: as above, then the locals below the saved
    // BP. One check covers the saved BP's cell and SP's place below the locals.
    const uint32_t argumentBytes = ins[5].y;
    const uint32_t localBytes = ins[8].y;
    const uint32_t room = s->SP - stackLow;
    if (tick < 4 || room < 4 || room - 4 < localBytes) goto H_PushrBP;
    const uint32_t saved = s->SP - 4;
    StoreCell(STACK_AT(saved), s->BP);
    s->BP = saved + argumentBytes;
    s->SP = saved - localBytes;
    lastKind = 0;
    tick -= 3;
    STEP(11);
}
H_PushCall : {
    // pushr dX (x); call T, T a script routine: the argument and the return position (z) with one
    // check of the stack's room. T lies in the code (see DecodeCode): target is its entry.
    const int depth = s->depth;
    uint32_t* const dataWindow = d + ins->x + 1;  // after dX, which the push names
    if (tick < 2 || s->SP - stackLow < 8 || !WINDOWS_FIT(depth, dataWindow, nextAddress)) goto H_PushrD;
    s->SP -= 8;
    uint8_t* top = STACK_AT(s->SP);
    StoreCell(top + 4, d[ins->x]);
    StoreCell(top, ins->z);
    nextData = dataWindow;
    lastKind = 1;
    ENTER_WINDOWS(depth);
    ins = ins->target;
    --tick;
    NEXT();
}
// pushr dX (x); call T; and at T the routine's entry (pushr BP; movrr BP, SP; addr BP, k;
// with locals also subr SP, m), `instructions` long with the entry's `words`: one check of
// the stack's room covers the argument, the return position, the caller's BP and the locals.
#define CALL_ENTER(handler, instructions, words, localBytes)                                     \
    H_##handler : {                                                                              \
        const DecodedInstruction* const entry = ins->target;                                     \
        const uint32_t room = s->SP - stackLow;                                                  \
        if (tick < (instructions) || room < 12 || !Fits(room - 12, (localBytes))) goto H_PushrD; \
        const int depth = s->depth;                                                              \
        uint32_t* const dataWindow = d + ins->x + 1; /* after dX, which the push names */        \
        if (!WINDOWS_FIT(depth, dataWindow, nextAddress)) goto H_PushrD;                         \
        const uint32_t saved = s->SP - 12;                                                       \
        uint8_t* top = STACK_AT(saved);                                                          \
        StoreCell(top + 8, d[ins->x]);                                                           \
        StoreCell(top + 4, ins->z);                                                              \
        StoreCell(top, s->BP);                                                                   \
        s->BP = saved + entry[5].y;                                                              \
        s->SP = saved - (localBytes);                                                            \
        nextData = dataWindow;                                                                   \
        lastKind = 1;                                                                            \
        ENTER_WINDOWS(depth);                                                                    \
        lastKind = 0;                                                                            \
        ins = entry + (words);                                                                   \
        tick -= (instructions)-1;                                                                \
        NEXT();                                                                                  \
    }
    CALL_ENTER(CallEnterLocals, 6, 11, entry[8].y)
    CALL_ENTER(CallEnterArguments, 5, 8, 0u)
H_AddSpMovRRs:
    // addsp imm (x); movrrs dX (z)
    if (tick < 2) goto H_AddSp;
    s->SP += ins->x;
    STACK_CHECK();
    d[ins->z] = s->RS;
    nextData = d + ins->z + 1;
    lastKind = 1;
    --tick;
    STEP(4);
H_DropLoad : {
    // addr SP, m (y); movrbpi dX, bp+r: the locals dropped (SP stays at most at stackHigh) and
    // the result read from a frame cell on the stack.
    const DecodedInstruction& load = ins[3];
    const uint32_t cell = s->BP + load.y - stackLow;
    if (tick < 2 || ins->y > s->stackHigh - s->SP || cell >= stackCellEnd) goto H_AddrSP;
    s->SP += ins->y;
    d[load.x] = LoadCell(stackHost + cell);
    nextData = d + load.x + 1;
    lastKind = 1;
    --tick;
    STEP(6);
}
H_Leave:
    // movrsr dX (x); popreg BP
    if (tick < 2) goto H_MovRsRD;
    s->RS = d[ins->x];
    nextData = d + ins->x + 1;
    s->BP = POP();
    lastKind = 0;
    --tick;
    STEP(4);
// popreg BP; ret into a calling routine, after `first` (`instructions` long with it): the caller's
// BP and the return position popped with one check, and the return position checked before
// anything changes; a check that fails runs `fallback` (the first instruction alone).
#define POP_RETURN(handler, instructions, fallback, first)                                  \
    H_##handler : {                                                                         \
        const int depth = s->depth;                                                         \
        if (tick < (instructions) || depth == 0 || s->stackHigh - s->SP < 8) goto fallback; \
        const uint8_t* top = STACK_AT(s->SP);                                               \
        const uint32_t target = LoadCell(top + 4);                                          \
        if (target >= codeBytes || target % 4 != 0) goto fallback;                          \
        first;                                                                              \
        s->BP = LoadCell(top);                                                              \
        s->SP += 8;                                                                         \
        lastKind = 0;                                                                       \
        LEAVE_WINDOWS(depth);                                                               \
        ins = ENTRY_AT(target);                                                             \
        tick -= (instructions)-1;                                                           \
        if (sliceOver) tick = Settle(tick);                                                 \
        NEXT();                                                                             \
    }
    // movrsr dX (x); popreg BP; ret
    POP_RETURN(LeaveRet, 3, H_MovRsRD, s->RS = d[ins->x])
H_Return : {
    // addr SP, m (y); movrbpi dX, bp+r; movrsr dY; popreg BP; ret into a calling routine: the
    // locals dropped, the result read from a frame cell on the stack, and the caller's BP and the
    // return position popped, with one check of the stack for all; the return position is
    // checked before anything changes.
    const int depth = s->depth;
    const uint32_t above = s->stackHigh - s->SP;
    if (tick < 5 || depth == 0 || above < 8 || above - 8 < ins->y) goto H_AddrSP;
    const DecodedInstruction& load = ins[3];
    const uint32_t cell = s->BP + load.y - stackLow;
    if (cell >= stackCellEnd) goto H_AddrSP;
    const uint32_t dropped = s->SP + ins->y;
    const uint8_t* top = STACK_AT(dropped);
    const uint32_t target = LoadCell(top + 4);
    if (target >= codeBytes || target % 4 != 0) goto H_AddrSP;
    d[load.x] = LoadCell(stackHost + cell);
    s->RS = d[ins[6].x];
    s->BP = LoadCell(top);
    s->SP = dropped + 8;
    lastKind = 0;
    LEAVE_WINDOWS(depth);
    ins = ENTRY_AT(target);
    tick -= 4;
    if (sliceOver) tick = Settle(tick);
    NEXT();
}
    // popreg BP; ret
    POP_RETURN(PopRet, 2, H_PopRegBP, )

H_Halt:
    // Every opcode the machine does not execute, and every word above 69.
    SetScriptMessage("SoftExit: ");
    AppendScriptMessage("Unknown Opcode");
    return kRunHalted;
#undef REG
#undef TRACK
#undef TRACK_D
#undef TRACK_A
#undef MEM
#undef CELL
#undef STACK_CHECK
#undef STACK_AT
#undef PUSH
#undef POP
#undef POSITION
#undef ENTRY_AT
#undef JUMP
#undef JUMP_TO_TARGET
#undef SAVE
#undef LOAD
#undef WINDOWS_FIT
#undef ENTER_WINDOWS
#undef LEAVE_WINDOWS
#undef GLOBAL
#undef NEXT
#undef STEP
#undef BINARY
#undef WITH_CONSTANT
#undef FRAME_OP
#undef FRAME_WITH_CONSTANT
#undef BINARY_AND_CONSTANT
#undef FRAME_COMPARE_JUMP
#undef COMPARISON
#undef CALL_ENTER
#undef POP_RETURN
}

}  // namespace Corv
