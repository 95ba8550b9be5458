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
    // Two instructions in one handler: `movr dY, imm` followed by the operation on dX, dY;
    // `cmpbool dX` and `jz`; a routine's `pushr BP` and `movrr BP, SP`; `addsp` and `movrrs dX`
    // after a call; `movrsr dX` and `popreg BP` before a return. Each still counts as two
    // instructions; when fewer than two remain before the next time slice or budget check, the
    // first runs alone.
    kHandlerAddImm,
    kHandlerSubImm,
    kHandlerMulImm,
    kHandlerCmpEqImm,
    kHandlerCmpNeqImm,
    kHandlerCmpLtImm,
    kHandlerCmpGtImm,
    kHandlerCmpBoolJz,
    kHandlerEnter,
    kHandlerAddSpMovRRs,
    kHandlerLeave,
    kHandlerCount,
};

struct DecodedInstruction {
    uint32_t handler;
    uint32_t x;  // the operand words (register indices for the specialised handlers)
    uint32_t y;
    uint32_t z;  // for a pair: the second instruction's register or target
};

// Entries for every word of `words` and for a tail of halting entries behind them, so that an
// instruction ending at the last word is followed by one.
std::vector<DecodedInstruction> DecodeCode(const std::vector<uint32_t>& words);

}  // namespace Corv
