// The program's instructions decoded once for the instruction loop. Every word position of the
// code gets an entry, as if an instruction started there (a jump may land on any word): the
// handler that executes it and its operand words. The handlers below kHandlerHalt are the opcodes
// themselves, with their register operand words resolved at run time; the others are the same
// opcodes for the operand registers most instructions name (a data register dN, an address
// register aN, SP or BP), with a register operand held as its index in its bank.
#pragma once

#include <cstdint>
#include <vector>

#include "script/code/Opcode.h"

namespace Corv {

enum Handler : uint32_t {
    kHandlerHalt = kOpcodeCount,  // no opcode the machine executes
    kHandlerMovrD,
    kHandlerGMovrD,
    kHandlerGMovrA,
    kHandlerGMovRmiD,
    kHandlerMovRbpiD,
    kHandlerLeaBpA,
    kHandlerCmpBoolD,
    kHandlerPushrD,
    kHandlerPushrBP,
    kHandlerPopRegD,
    kHandlerPopRegBP,
    kHandlerMovRRsD,
    kHandlerMovRsRD,
    kHandlerAddrD,
    kHandlerAddrBP,
    kHandlerAddrSP,
    kHandlerSubrD,
    kHandlerSubrSP,
    kHandlerAddDD,
    kHandlerSubDD,
    kHandlerMulDD,
    kHandlerCmpEqDD,
    kHandlerCmpNeqDD,
    kHandlerCmpLtDD,
    kHandlerCmpGtDD,
    kHandlerMovRRDD,
    kHandlerOrlDD,
    kHandlerFAddDD,
    kHandlerFSubDD,
    kHandlerFMulDD,
    kHandlerFDivDD,
    kHandlerDivDD,
    kHandlerModDD,
    kHandlerFCmpGtDD,
    kHandlerMovRRBpSp,
    kHandlerMovRriDD,
    kHandlerMovRirAD,
    kHandlerPlusEqualAD,
    // Several instructions in one handler (the rows of the decoder's fusion table):
    // - `movr dY, imm` and the operation on dX, dY; the same after a frame cell's `movrbpi dX`,
    //   and for a comparison also with the `cmpbool dX` and `jz` after it;
    // - `cmpbool dX` and `jz`;
    // - a frame cell's copy into another: `lea_bp aX`, `movrbpi dY`, `movrir aX, dY`;
    // - a routine's entry: `pushr BP`, `movrr BP, SP`, then `addr BP, k` for its arguments and
    //   `subr SP, m` for its locals;
    // - an argument's `pushr dX` and the `call` of a script routine, also together with the
    //   routine's entry at the call's target;
    // - `addsp` and `movrrs dX` after a call;
    // - a routine's exit: `addr SP, m` and the result's `movrbpi dX`, then `movrsr dX`,
    //   `popreg BP` and `ret`, or the last two or three of them.
    // Each still counts as all its instructions. Its handler runs the first instruction alone
    // (and the others one by one after it) when fewer instructions remain before the next time
    // slice or budget check, or when any of them would fail: the one that fails then ends the
    // run with its own error.
    kHandlerAddImm,
    kHandlerSubImm,
    kHandlerMulImm,
    kHandlerCmpEqImm,
    kHandlerCmpNeqImm,
    kHandlerCmpLtImm,
    kHandlerCmpGtImm,
    kHandlerFrameAddImm,
    kHandlerFrameSubImm,
    kHandlerFrameMulImm,
    kHandlerFrameCmpEqImm,
    kHandlerFrameCmpNeqImm,
    kHandlerFrameCmpLtImm,
    kHandlerFrameCmpGtImm,
    kHandlerFrameCmpEqJz,
    kHandlerFrameCmpNeqJz,
    kHandlerFrameCmpLtJz,
    kHandlerFrameCmpGtJz,
    kHandlerFrameCopy,
    kHandlerCmpBoolJz,
    kHandlerEnter,
    kHandlerEnterArguments,
    kHandlerEnterLocals,
    kHandlerPushCall,
    kHandlerCallEnterLocals,
    kHandlerCallEnterArguments,
    kHandlerAddSpMovRRs,
    kHandlerDropLoad,
    kHandlerLeave,
    kHandlerLeaveRet,
    kHandlerReturn,
    kHandlerPopRet,
    kHandlerCount,
};

// x and y are always the entry's own instruction's operands, so that a handler of several
// instructions finds the later ones' operands in their own entries. The size is a power of two, so
// that entries and code positions convert by shifts.
struct DecodedInstruction {
    uint32_t handler;
    uint32_t x;  // the operand words (register indices for the specialised handlers)
    uint32_t y;
    // For several instructions: the second one's first operand (for an argument's push and a call:
    // the call's return position).
    uint32_t z;
    // For a jump, a conditional jump or a call of a script routine (alone or ending a sequence):
    // the entry of its target when the target lies in the code on a word, else null. The target's
    // check is made here once; a handler that meets null ends the run as the check would.
    const DecodedInstruction* target = nullptr;
    const void* label = nullptr;  // the handler's address in the instruction loop, set by the loop
};
static_assert(sizeof(DecodedInstruction) == 32);

// Entries for every word of `words` and for a tail of halting entries behind them, so that an
// instruction ending at the last word is followed by one. A `call` of a script routine joins the
// `pushr` before it only when its target lies in the code on a word.
std::vector<DecodedInstruction> DecodeCode(const std::vector<uint32_t>& words);

}  // namespace Corv
