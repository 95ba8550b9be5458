// The instruction set of the script machine: opcodes 0 to 69 with their mnemonics and operand
// forms, and the operand words that name registers. An instruction is its opcode word followed by
// its operand words; jump and call targets are byte offsets of the code area, and a forward target
// is written as 0 and patched when the target is reached.
#pragma once

#include <cstdint>

namespace Corv {

enum Opcode : uint32_t {
    kOpQuickCopy = 0,  // xQuickCopy x, y, imm: imm bytes from addr(y) to addr(x)
    kOpPlusEqual = 1,  // the cell at addr(x) += v(y)
    kOpJmp = 2,
    kOpJz = 3,  // jump when the condition flag is 0
    kOpJnz = 4,
    kOpCmpZr = 5,
    kOpOrl = 6,
    kOpCmpBool = 7,  // x = (v(x) != 0); flag = x
    kOpMovrB = 8,
    kOpMovrW = 11,
    kOpMovr = 12,   // x = imm
    kOpGMovr = 13,  // x = address of the global data at off
    kOpFAdd = 14,
    kOpFSub = 15,
    kOpFMul = 16,
    kOpFDiv = 17,
    kOpFNeg = 18,
    kOpSub = 19,
    kOpAdd = 20,
    kOpMul = 21,
    kOpDiv = 22,
    kOpXor = 23,
    kOpAnd = 24,
    kOpOr = 25,
    kOpNeg = 26,
    kOpMod = 27,
    kOpNot = 28,
    kOpCmpEq = 29,
    kOpCmpNeq = 30,
    kOpCmpLe = 31,
    kOpCmpLt = 32,
    kOpCmpGt = 33,
    kOpFCmpGt = 34,
    kOpCmpGe = 35,
    kOpSubr = 36,
    kOpAddr = 37,
    kOpPushr = 38,
    kOpPushImm = 39,
    kOpPopReg = 40,
    kOpCall = 41,
    kOpCallThr = 42,
    kOpRet = 43,
    kOpMovRsR = 44,  // RS = v(x)
    kOpMovRRs = 45,  // x = RS
    kOpMovRR = 46,
    kOpMovRmi = 47,
    kOpGMovRmi = 48,
    kOpGMovRmiW = 49,
    kOpGMovRmiW2 = 50,
    kOpMovMri = 51,
    kOpMovRri = 54,  // x = the cell at addr(y)
    kOpMovRir = 55,  // the cell at addr(x) = v(y)
    kOpMovRirW = 56,
    kOpMovRirB = 57,
    kOpLeaAbp = 58,
    kOpLeaBp = 59,  // x = BP + off
    kOpLeaDpb = 60,
    kOpLeaAsp = 61,
    kOpLeaDsp = 62,
    kOpAddSp = 63,
    kOpMovRbp = 64,
    kOpMovRbpi = 65,  // x = the cell at BP + off
    kOpMovRbpiW = 66,
    kOpMovRbpiB = 67,
    kOpMovRsp = 68,
    kOpMovRspin = 69,
    kOpcodeCount = 70,
};

// What an operand word holds.
enum class OperandKind : uint8_t {
    kRegister,
    kImmediate,
    kGlobalOffset,  // an offset into the program's global data
    kFrameOffset,   // an offset from BP
    kTarget,        // a code offset (a call target may be a negative built-in code)
};

struct OpcodeInfo {
    const char* mnemonic;  // null: the opcode has none
    int operandCount;
    OperandKind operands[3];
    bool executed;  // false: the machine stops the run when it meets the opcode
};

// The row of an opcode, or null for a word above 69.
const OpcodeInfo* OpcodeRow(uint32_t opcode);

// Register operand words: d(n) for 0 .. 0x3FFF, a(n) from 0x4000, SP at 0x8001, BP for 0x8000 and
// every other word from 0x8000.
constexpr uint32_t kAddressRegisterBase = 0x4000;
constexpr uint32_t kRegisterBP = 0x8000;
constexpr uint32_t kRegisterSP = 0x8001;

constexpr uint32_t DataRegister(int n) {
    return static_cast<uint32_t>(n);
}
constexpr uint32_t AddressRegister(int n) {
    return kAddressRegisterBase + static_cast<uint32_t>(n);
}

}  // namespace Corv
