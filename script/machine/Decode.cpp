#include <cstddef>
#include <initializer_list>
#include <utility>

#include "script/machine/internal/Decoded.h"

namespace Corv {
namespace {

constexpr uint32_t kPastTheEnd = 0xFFFFFFFF;  // an operand word behind the code reads as this
constexpr int kTail = 8;

enum class Bank { kData, kAddress, kSP, kBP };

Bank BankOf(uint32_t word) {
    if (word < kAddressRegisterBase) return Bank::kData;
    if (word < kRegisterBP) return Bank::kAddress;
    return word == kRegisterSP ? Bank::kSP : Bank::kBP;
}

// The index of a data or address register in its bank.
uint32_t Index(uint32_t word) {
    return word < kAddressRegisterBase ? word : word - kAddressRegisterBase;
}

// The operations on two registers and their handlers for two data registers.
constexpr std::pair<uint32_t, uint32_t> kBinaryOnData[] = {
    {kOpAdd, kHandlerAddDD},     {kOpSub, kHandlerSubDD},       {kOpMul, kHandlerMulDD},
    {kOpDiv, kHandlerDivDD},     {kOpMod, kHandlerModDD},       {kOpOrl, kHandlerOrlDD},
    {kOpFAdd, kHandlerFAddDD},   {kOpFSub, kHandlerFSubDD},     {kOpFMul, kHandlerFMulDD},
    {kOpFDiv, kHandlerFDivDD},   {kOpCmpEq, kHandlerCmpEqDD},   {kOpCmpNeq, kHandlerCmpNeqDD},
    {kOpCmpLt, kHandlerCmpLtDD}, {kOpCmpGt, kHandlerCmpGtDD},   {kOpFCmpGt, kHandlerFCmpGtDD},
    {kOpMovRR, kHandlerMovRRDD}, {kOpMovRri, kHandlerMovRriDD},
};

// The specialised handler of an instruction for the banks of its operands, or the opcode itself.
uint32_t Specialise(uint32_t op, Bank x, Bank y) {
    using B = Bank;
    auto pick = [&](std::initializer_list<std::pair<B, uint32_t>> rows) {
        for (const auto& [bank, handler] : rows)
            if (bank == x) return handler;
        return op;
    };
    if (x == B::kData && y == B::kData) {
        for (const auto& [binary, handler] : kBinaryOnData)
            if (binary == op) return handler;
    }
    switch (op) {
        case kOpMovr:
            return pick({{B::kData, kHandlerMovrD}});
        case kOpGMovr:
            return pick({{B::kData, kHandlerGMovrD}, {B::kAddress, kHandlerGMovrA}});
        case kOpGMovRmi:
            return pick({{B::kData, kHandlerGMovRmiD}});
        case kOpMovRbpi:
            return pick({{B::kData, kHandlerMovRbpiD}});
        case kOpLeaBp:
            return pick({{B::kAddress, kHandlerLeaBpA}});
        case kOpCmpBool:
            return pick({{B::kData, kHandlerCmpBoolD}});
        case kOpPushr:
            return pick({{B::kData, kHandlerPushrD}, {B::kBP, kHandlerPushrBP}});
        case kOpPopReg:
            return pick({{B::kData, kHandlerPopRegD}, {B::kBP, kHandlerPopRegBP}});
        case kOpMovRRs:
            return pick({{B::kData, kHandlerMovRRsD}});
        case kOpMovRsR:
            return pick({{B::kData, kHandlerMovRsRD}});
        case kOpAddr:
            return pick({{B::kData, kHandlerAddrD}, {B::kBP, kHandlerAddrBP}, {B::kSP, kHandlerAddrSP}});
        case kOpSubr:
            return pick({{B::kData, kHandlerSubrD}, {B::kSP, kHandlerSubrSP}});
        case kOpMovRR:
            return x == B::kBP && y == B::kSP ? kHandlerMovRRBpSp : op;
        case kOpMovRir:
            return x == B::kAddress && y == B::kData ? kHandlerMovRirAD : op;
        case kOpPlusEqual:
            return x == B::kAddress && y == B::kData ? kHandlerPlusEqualAD : op;
        default:
            return op;
    }
}

// Instructions that run as one step with the instruction after them: the first's handler and
// length in words, the second's handler and the pair's handler.
struct PairRow {
    uint32_t first;
    uint32_t length;
    uint32_t second;
    uint32_t paired;
};
constexpr PairRow kPairs[] = {
    {kHandlerMovrD, 3, kHandlerAddDD, kHandlerAddImm},
    {kHandlerMovrD, 3, kHandlerSubDD, kHandlerSubImm},
    {kHandlerMovrD, 3, kHandlerMulDD, kHandlerMulImm},
    {kHandlerMovrD, 3, kHandlerCmpEqDD, kHandlerCmpEqImm},
    {kHandlerMovrD, 3, kHandlerCmpNeqDD, kHandlerCmpNeqImm},
    {kHandlerMovrD, 3, kHandlerCmpLtDD, kHandlerCmpLtImm},
    {kHandlerMovrD, 3, kHandlerCmpGtDD, kHandlerCmpGtImm},
    {kHandlerCmpBoolD, 2, kOpJz, kHandlerCmpBoolJz},
    {kHandlerPushrBP, 2, kHandlerMovRRBpSp, kHandlerEnter},
    {kOpAddSp, 2, kHandlerMovRRsD, kHandlerAddSpMovRRs},
    {kHandlerMovRsRD, 2, kHandlerPopRegBP, kHandlerLeave},
};

// Joins the entry at `i` with the instruction after it when the pair has a handler. The entry
// keeps its own operands in x and y (its handler runs it alone when needed); z takes the second
// instruction's first operand.
void Pair(std::vector<DecodedInstruction>& decoded, size_t i) {
    DecodedInstruction& first = decoded[i];
    for (const PairRow& row : kPairs) {
        if (first.handler != row.first) continue;
        const DecodedInstruction& next = decoded[i + row.length];
        if (next.handler != row.second) continue;
        // A constant load pairs only with the operation that reads the register it loads.
        if (row.first == kHandlerMovrD && next.y != first.x) continue;
        first.handler = row.paired;
        first.z = next.x;
        return;
    }
}

}  // namespace

std::vector<DecodedInstruction> DecodeCode(const std::vector<uint32_t>& words) {
    size_t count = words.size();
    auto word = [&](size_t i) { return i < count ? words[i] : kPastTheEnd; };
    std::vector<DecodedInstruction> decoded(count + kTail, DecodedInstruction{kHandlerHalt, 0, 0, 0});
    for (size_t i = 0; i < count; ++i) {
        uint32_t op = words[i];
        const OpcodeInfo* row = OpcodeRow(op);
        if (row == nullptr || !row->executed) continue;
        DecodedInstruction& entry = decoded[i];
        entry = {op, word(i + 1), word(i + 2), word(i + 3)};
        entry.handler = Specialise(op, BankOf(entry.x), BankOf(entry.y));
        if (entry.handler == op) continue;
        // The operands the specialised handler reads as registers become bank indices.
        const OperandKind* kinds = row->operands;
        if (row->operandCount > 0 && kinds[0] == OperandKind::kRegister) entry.x = Index(entry.x);
        if (row->operandCount > 1 && kinds[1] == OperandKind::kRegister) entry.y = Index(entry.y);
    }
    // Every entry is decoded alone first: a pair reads what follows it as decoded. Both pairs'
    // first instructions are at most three words long, and the tail holds no pairs.
    for (size_t i = 0; i < count; ++i) Pair(decoded, i);
    return decoded;
}

}  // namespace Corv
