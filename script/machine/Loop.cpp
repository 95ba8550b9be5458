// The instruction loop: one opcode dispatch per instruction, operands resolved by range.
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

void CScriptMachine::Loop::CheckStack() {
    if (slot->SP < slot->stackLow || slot->SP > slot->stackHigh) Fault("Stack overflow.");
}

void CScriptMachine::Loop::Jump(uint32_t target) {
    if (target >= codeBytes || target % 4 != 0) Fault("Jump outside the code.");
    slot->pc = target / 4;
}

void CScriptMachine::Loop::Push(uint32_t value) {
    if (slot->SP - slot->stackLow < 4 || slot->SP > slot->stackHigh) Fault("Stack overflow.");
    slot->SP -= 4;
    StoreCell(Mem(slot->SP, 4), value);
}

int CScriptMachine::Loop::Run(int entry) {
    slot = machine.slots[0].get();
    Jump(static_cast<uint32_t>(entry));
    Windows();
    uint64_t executed = 0;
    for (;;) {
        if (budget != 0 && ++executed > budget) Fault("Instruction budget used up.");
        const uint32_t* at = code.data() + slot->pc;
        uint32_t op = at[0];
        uint32_t x = at[1];
        uint32_t y = at[2];
        switch (op) {
            case kOpQuickCopy: {
                slot->pc += 4;
                uint32_t bytes = at[3];
                uint8_t* to = Mem(Reg(x), bytes);
                const uint8_t* from = Mem(Reg(y), bytes);
                std::memmove(to, from, bytes);
                Track(x);
                break;
            }
            case kOpPlusEqual: {
                slot->pc += 3;
                uint8_t* cell = Mem(Reg(x), 4);
                StoreCell(cell, LoadCell(cell) + Reg(y));
                Track(x);
                break;
            }
            case kOpJmp:
                Jump(x);
                break;
            case kOpJz:
                slot->pc += 2;
                if (slot->flag == 0) Jump(x);
                break;
            case kOpJnz:
                slot->pc += 2;
                if (slot->flag != 0) Jump(x);
                break;
            case kOpOrl:
                slot->pc += 3;
                slot->flag = Reg(x) = Truth(Reg(x) != 0 || Reg(y) != 0);
                Track(x);
                break;
            case kOpCmpBool:
                slot->pc += 2;
                slot->flag = Reg(x) = Truth(Reg(x) != 0);
                Track(x);
                break;
            case kOpMovr:
                slot->pc += 3;
                Reg(x) = y;
                Track(x);
                break;
            case kOpGMovr:
                slot->pc += 3;
                Reg(x) =
                    y <= MachineMemory::kOffsetMask ? MachineMemory::Address(MachineMemory::kGlobals, y) : 0;
                Track(x);
                break;
            case kOpFAdd:
            case kOpFSub:
            case kOpFMul:
            case kOpFDiv: {
                slot->pc += 3;
                float a = AsFloat(Reg(x));
                float b = AsFloat(Reg(y));
                float r = op == kOpFAdd ? a + b : op == kOpFSub ? a - b : op == kOpFMul ? a * b : a / b;
                Reg(x) = Bits(r);
                Track(x);
                break;
            }
            case kOpFNeg:
                slot->pc += 2;
                Reg(x) ^= 0x80000000u;
                Track(x);
                break;
            case kOpSub:
                slot->pc += 3;
                Reg(x) -= Reg(y);
                Track(x);
                break;
            case kOpAdd:
                slot->pc += 3;
                Reg(x) += Reg(y);
                Track(x);
                break;
            case kOpMul:
                slot->pc += 3;
                Reg(x) *= Reg(y);
                Track(x);
                break;
            case kOpDiv: {
                slot->pc += 3;
                int32_t a = static_cast<int32_t>(Reg(x));
                int32_t b = static_cast<int32_t>(Reg(y));
                if (b == 0) Fault("Error -> Cannot Divide by 0.");
                if (a == INT32_MIN && b == -1) Fault("Error -> Division overflow.");
                Reg(x) = static_cast<uint32_t>(a / b);
                Track(x);
                break;
            }
            case kOpNeg:
                slot->pc += 2;
                Reg(x) = 0u - Reg(x);
                Track(x);
                break;
            case kOpMod: {
                slot->pc += 3;
                uint32_t b = Reg(y);
                if (b == 0) Fault("Error -> Cannot Mod 0.");
                Reg(x) %= b;
                Track(x);
                break;
            }
            case kOpNot:
                slot->pc += 2;
                slot->flag = Reg(x) = Truth(Reg(x) == 0);
                Track(x);
                break;
            case kOpCmpEq:
                slot->pc += 3;
                slot->flag = Reg(x) = Truth(Reg(x) == Reg(y));
                Track(x);
                break;
            case kOpCmpNeq:
                slot->pc += 3;
                slot->flag = Reg(x) = Truth(Reg(x) != Reg(y));
                Track(x);
                break;
            case kOpCmpLt:
                slot->pc += 3;
                slot->flag = Reg(x) = Truth(Reg(x) < Reg(y));
                Track(x);
                break;
            case kOpCmpGt:
                slot->pc += 3;
                slot->flag = Reg(x) = Truth(Reg(x) > Reg(y));
                Track(x);
                break;
            case kOpFCmpGt:
                slot->pc += 3;
                slot->flag = Reg(x) = Truth(AsFloat(Reg(x)) > AsFloat(Reg(y)));
                Track(x);
                break;
            case kOpSubr:
                slot->pc += 3;
                Reg(x) -= y;
                Track(x);
                break;
            case kOpAddr:
                slot->pc += 3;
                Reg(x) += y;
                Track(x);
                break;
            case kOpPushr:
                slot->pc += 2;
                Push(Reg(x));
                Track(x);
                break;
            case kOpPopReg: {
                slot->pc += 2;
                if (slot->SP + 4 > slot->stackHigh) Fault("Stack overflow.");
                uint32_t value = LoadCell(Mem(slot->SP, 4));
                slot->SP += 4;
                Reg(x) = value;
                Track(x);
                break;
            }
            case kOpCall:
                slot->pc += 2;
                if (static_cast<int32_t>(x) < 0) {
                    if (!Builtin(static_cast<int32_t>(x))) return result;
                } else {
                    Call(x);
                }
                Retrack();
                break;
            case kOpCallThr:
                CallThread(x, y, slot->pc);
                break;
            case kOpRet:
                if (!Return()) return result;
                Retrack();
                break;
            case kOpMovRsR:
                slot->pc += 2;
                slot->RS = Reg(x);
                Track(x);
                break;
            case kOpMovRRs:
                slot->pc += 2;
                Reg(x) = slot->RS;
                Track(x);
                break;
            case kOpMovRR:
                slot->pc += 3;
                Reg(x) = Reg(y);
                Track(x);
                break;
            case kOpMovRmi:
                slot->pc += 3;
                Reg(x) = LoadCell(Mem(y, 4));
                Track(x);
                break;
            case kOpGMovRmi:
            case kOpGMovRmiW:
            case kOpGMovRmiW2: {
                slot->pc += 3;
                uint32_t address =
                    y <= MachineMemory::kOffsetMask ? MachineMemory::Address(MachineMemory::kGlobals, y) : 0;
                if (op == kOpGMovRmi) {
                    Reg(x) = LoadCell(Mem(address, 4));
                } else if (op == kOpGMovRmiW) {
                    int16_t half;
                    std::memcpy(&half, Mem(address, 2), 2);
                    Reg(x) = static_cast<uint32_t>(static_cast<int32_t>(half));
                } else {
                    Reg(x) = *Mem(address, 1);
                }
                Track(x);
                break;
            }
            case kOpMovRri:
                slot->pc += 3;
                Reg(x) = LoadCell(Mem(Reg(y), 4));
                Track(x);
                break;
            case kOpMovRir:
                slot->pc += 3;
                StoreCell(Mem(Reg(x), 4), Reg(y));
                Track(x);
                break;
            case kOpMovRirW: {
                slot->pc += 3;
                uint16_t half = static_cast<uint16_t>(Reg(y));
                std::memcpy(Mem(Reg(x), 2), &half, 2);
                Track(x);
                break;
            }
            case kOpMovRirB:
                slot->pc += 3;
                *Mem(Reg(x), 1) = static_cast<uint8_t>(Reg(y));
                Track(x);
                break;
            case kOpLeaBp:
                slot->pc += 3;
                Reg(x) = slot->BP + y;
                Track(x);
                break;
            case kOpAddSp:
                slot->pc += 2;
                slot->SP += x;
                CheckStack();
                break;
            case kOpMovRbpi:
                slot->pc += 3;
                Reg(x) = LoadCell(Mem(slot->BP + y, 4));
                Track(x);
                break;
            case kOpMovRbpiW: {
                slot->pc += 3;
                int16_t half;
                std::memcpy(&half, Mem(slot->BP + y, 2), 2);
                Reg(x) = static_cast<uint32_t>(static_cast<int32_t>(half));
                Track(x);
                break;
            }
            case kOpMovRbpiB:
                slot->pc += 3;
                Reg(x) = *Mem(slot->BP + y, 1);
                Track(x);
                break;
            default:
                // Every opcode the machine does not execute, and every word above 69.
                SetScriptMessage("SoftExit: ");
                AppendScriptMessage("Unknown Opcode");
                return kRunHalted;
        }
        if (running > 0 && (++counter >= kTimeSlice || sliceOver)) Switch();
    }
}

}  // namespace Corv
