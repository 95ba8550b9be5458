#include <cstddef>
#include <initializer_list>
#include <utility>

#include "script/machine/internal/Decoded.h"

namespace Corv {
namespace {

constexpr uint32_t kPastTheEnd = 0xFFFFFFFF;  // an operand word behind the code reads as this
constexpr int kTail = 8;
constexpr size_t kLongestFused = 5;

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

// Instructions that run as one step: the handlers of the sequence's instructions as decoded
// alone, and the sequence's handler. A longer sequence comes before the shorter ones it starts
// with.
struct FusedRow {
    std::initializer_list<uint32_t> parts;
    uint32_t fused;
};
const FusedRow kFused[] = {
    {{kHandlerMovrD, kHandlerAddDD}, kHandlerAddImm},
    {{kHandlerMovrD, kHandlerSubDD}, kHandlerSubImm},
    {{kHandlerMovrD, kHandlerMulDD}, kHandlerMulImm},
    {{kHandlerMovrD, kHandlerCmpEqDD}, kHandlerCmpEqImm},
    {{kHandlerMovrD, kHandlerCmpNeqDD}, kHandlerCmpNeqImm},
    {{kHandlerMovrD, kHandlerCmpLtDD}, kHandlerCmpLtImm},
    {{kHandlerMovrD, kHandlerCmpGtDD}, kHandlerCmpGtImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpEqDD, kHandlerCmpBoolD, kOpJz}, kHandlerFrameCmpEqJz},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpNeqDD, kHandlerCmpBoolD, kOpJz}, kHandlerFrameCmpNeqJz},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpLtDD, kHandlerCmpBoolD, kOpJz}, kHandlerFrameCmpLtJz},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpGtDD, kHandlerCmpBoolD, kOpJz}, kHandlerFrameCmpGtJz},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerAddDD}, kHandlerFrameAddImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerSubDD}, kHandlerFrameSubImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerMulDD}, kHandlerFrameMulImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpEqDD}, kHandlerFrameCmpEqImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpNeqDD}, kHandlerFrameCmpNeqImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpLtDD}, kHandlerFrameCmpLtImm},
    {{kHandlerMovRbpiD, kHandlerMovrD, kHandlerCmpGtDD}, kHandlerFrameCmpGtImm},
    {{kHandlerCmpBoolD, kOpJz}, kHandlerCmpBoolJz},
    {{kHandlerLeaBpA, kHandlerMovRbpiD, kHandlerMovRirAD}, kHandlerFrameCopy},
    {{kHandlerPushrBP, kHandlerMovRRBpSp, kHandlerAddrBP, kHandlerSubrSP}, kHandlerEnterLocals},
    {{kHandlerPushrBP, kHandlerMovRRBpSp, kHandlerAddrBP}, kHandlerEnterArguments},
    {{kHandlerPushrBP, kHandlerMovRRBpSp}, kHandlerEnter},
    {{kHandlerPushrD, kOpCall}, kHandlerPushCall},
    {{kOpAddSp, kHandlerMovRRsD}, kHandlerAddSpMovRRs},
    {{kHandlerAddrSP, kHandlerMovRbpiD, kHandlerMovRsRD, kHandlerPopRegBP, kOpRet}, kHandlerReturn},
    {{kHandlerAddrSP, kHandlerMovRbpiD}, kHandlerDropLoad},
    {{kHandlerMovRsRD, kHandlerPopRegBP, kOpRet}, kHandlerLeaveRet},
    {{kHandlerMovRsRD, kHandlerPopRegBP}, kHandlerLeave},
    {{kHandlerPopRegBP, kOpRet}, kHandlerPopRet},
};

// The entry a jump or a call (of a script routine) with the target operand `x` lands on, or null
// when the target lies outside the code or inside a word.
const DecodedInstruction* Target(const std::vector<DecodedInstruction>& decoded, uint32_t op, uint32_t x,
                                 size_t count) {
    bool jumps = op == kOpJmp || op == kOpJz || op == kOpJnz || op == kOpCall;
    if (!jumps || x % 4 != 0 || x / 4 >= count) return nullptr;
    return &decoded[x / 4];
}

// The word length of the instruction at word i (an opcode the machine executes).
size_t Length(const std::vector<uint32_t>& words, size_t i) {
    return 1 + static_cast<size_t>(OpcodeRow(words[i])->operandCount);
}

// Conditions of a row beyond its handlers, on the entries of its instructions.
bool Fits(const FusedRow& row, const DecodedInstruction* parts[]) {
    // A constant load joins only the operation that reads the register it loads.
    if (*row.parts.begin() == kHandlerMovrD) return parts[1]->y == parts[0]->x;
    // A frame cell's load joins them when the operation works on the register it loads and the
    // constant goes to another one; a truth test after them tests the operation's register.
    if (*row.parts.begin() == kHandlerMovRbpiD) {
        bool joins = parts[2]->x == parts[0]->x && parts[2]->y == parts[1]->x && parts[1]->x != parts[0]->x;
        return joins && (row.parts.size() == 3 || parts[3]->x == parts[2]->x);
    }
    // A frame cell's copy stores through the address it took, the value it loaded.
    if (row.fused == kHandlerFrameCopy) return parts[2]->x == parts[0]->x && parts[2]->y == parts[1]->x;
    // The call of a script routine whose target lies in the code.
    if (row.fused == kHandlerPushCall) return parts[1]->target != nullptr;
    return true;
}

// Gives the entry at word i the handler of the first row whose sequence starts there. The entry
// keeps its own operands in x and y (its handler runs it alone when needed); z takes the second
// instruction's first operand, and target the last one's target. The entries after it are not
// changed: a jump into the sequence runs from there.
void Fuse(std::vector<DecodedInstruction>& decoded, const std::vector<uint32_t>& words, size_t i) {
    const size_t count = words.size();
    for (const FusedRow& row : kFused) {
        const DecodedInstruction* parts[kLongestFused] = {};
        size_t at = i;
        size_t matched = 0;
        for (uint32_t handler : row.parts) {
            if (at >= count || decoded[at].handler != handler) break;
            parts[matched++] = &decoded[at];
            at += Length(words, at);
        }
        if (matched < row.parts.size()) continue;
        if (!Fits(row, parts)) continue;
        decoded[i].handler = row.fused;
        decoded[i].z = parts[1]->x;
        // A sequence ending in a jump or a call jumps to that instruction's target.
        decoded[i].target = parts[matched - 1]->target;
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
        entry.target = Target(decoded, op, entry.x, count);
        entry.handler = Specialise(op, BankOf(entry.x), BankOf(entry.y));
        if (entry.handler == op) continue;
        // The operands the specialised handler reads as registers become bank indices.
        const OperandKind* kinds = row->operands;
        if (row->operandCount > 0 && kinds[0] == OperandKind::kRegister) entry.x = Index(entry.x);
        if (row->operandCount > 1 && kinds[1] == OperandKind::kRegister) entry.y = Index(entry.y);
    }
    // Every entry is decoded alone first: a sequence reads what follows it as decoded alone (Fuse
    // changes only entries before the ones it reads). The tail holds no sequences.
    for (size_t i = 0; i < count; ++i) Fuse(decoded, words, i);
    // A call of a routine whose entry runs as one step runs with it: only now are all the entries
    // at call targets known. A call after a push keeps its return position in z.
    for (size_t i = 0; i < count; ++i) {
        DecodedInstruction& entry = decoded[i];
        if (entry.handler != kHandlerPushCall) continue;
        entry.z = static_cast<uint32_t>(i + 4) * 4;
        uint32_t callee = entry.target->handler;
        if (callee == kHandlerEnterLocals) entry.handler = kHandlerCallEnterLocals;
        if (callee == kHandlerEnterArguments) entry.handler = kHandlerCallEnterArguments;
    }
    return decoded;
}

}  // namespace Corv
