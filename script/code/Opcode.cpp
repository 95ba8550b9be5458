/*
 * Maps an opcode word to its mnemonic, operand forms and executed flag through one constant table.
 * The word itself is the index, so the rows must stand in the order of the Opcode enum, and a
 * number without an instruction keeps a filler row. OpcodeRow checks the range before it touches
 * the table.
 */
#include "script/code/Opcode.h"

namespace Corv {
namespace {

using K = OperandKind;
// Register is also the zero value of OperandKind, so operand slots that a row leaves out read as
// registers. Go by operandCount: for jmp it is 1, so T counts and the two kRegister slots after it
// mean nothing.
constexpr K R = K::kRegister;
constexpr K I = K::kImmediate;
constexpr K G = K::kGlobalOffset;
constexpr K F = K::kFrameOffset;
constexpr K T = K::kTarget;

// Operand counts of the opcodes the machine does not execute come from the listing.
constexpr OpcodeInfo kRows[kOpcodeCount] = {
    {"xQuickCopy", 3, {R, R, I}, true},
    {"PlusEqual", 2, {R, R}, true},
    {"jmp", 1, {T}, true},
    {"jz", 1, {T}, true},
    {"jnz", 1, {T}, true},
    {"cmpzr", 1, {R}, false},
    {"orl", 2, {R, R}, true},
    {"cmpbool", 1, {R}, true},
    {"movr_b", 2, {R, R}, false},
    {nullptr, 0, {}, false},
    {nullptr, 0, {}, false},
    {"movr_w", 2, {R, R}, false},
    {"movr", 2, {R, I}, true},
    {"gmovr", 2, {R, G}, true},
    {"fadd", 2, {R, R}, true},
    {"fsub", 2, {R, R}, true},
    {"fmul", 2, {R, R}, true},
    {"fdiv", 2, {R, R}, true},
    {"fneg", 1, {R}, true},
    {"sub", 2, {R, R}, true},
    {"add", 2, {R, R}, true},
    {"mul", 2, {R, R}, true},
    {"div", 2, {R, R}, true},
    {"xor", 2, {R, R}, false},
    {"and", 2, {R, R}, false},
    {"or", 2, {R, R}, false},
    {"neg", 1, {R}, true},
    {"mod", 2, {R, R}, true},
    {"not", 1, {R}, true},
    {"cmpeq", 2, {R, R}, true},
    {"cmpneq", 2, {R, R}, true},
    {"cmple", 2, {R, R}, false},
    {"cmplt", 2, {R, R}, true},
    {"cmpgt", 2, {R, R}, true},
    {"cmpgt", 2, {R, R}, true},
    {"cmpge", 2, {R, R}, false},
    {"subr", 2, {R, I}, true},
    {"addr", 2, {R, I}, true},
    {"pushr", 1, {R}, true},
    {"pushimm", 1, {I}, false},
    {"popreg", 1, {R}, true},
    {"call", 1, {T}, true},
    {"callThr", 2, {T, I}, true},
    {"ret", 0, {}, true},
    {"movrsr", 1, {R}, true},
    {"movrrs", 1, {R}, true},
    {"movrr", 2, {R, R}, true},
    {"movrmi", 2, {R, I}, true},
    {"gmovrmi", 2, {R, G}, true},
    {"gmovrmiw", 2, {R, G}, true},
    {"gmovrmiw", 2, {R, G}, true},
    {"movmri", 2, {R, R}, false},
    {nullptr, 0, {}, false},
    {nullptr, 0, {}, false},
    {"movrri", 2, {R, R}, true},
    {"movrir", 2, {R, R}, true},
    {"movrirw", 2, {R, R}, true},
    {"movrirb", 2, {R, R}, true},
    {"lea_abp", 1, {R}, false},
    {"lea_bp", 2, {R, F}, true},
    {"lea_dpb", 0, {}, false},
    {"lea_asp", 0, {}, false},
    {"lea_dsp", 0, {}, false},
    {"addsp", 1, {I}, true},
    {"movrbp", 0, {}, false},
    {"movrbpi", 2, {R, F}, true},
    {"movrbpiw", 2, {R, F}, true},
    {"movrbpib", 2, {R, F}, true},
    {"movrsp", 0, {}, false},
    {"movrspin", 0, {}, false},
};

}  // namespace

const OpcodeInfo* OpcodeRow(uint32_t opcode) {
    // The word is unsigned, so one test covers both ends: 69 gives the last row, 70 and 0xFFFFFFFF
    // give null. Opcode 9 gives a row whose mnemonic is null, so a caller that prints has to check
    // both pointers.
    return opcode < kOpcodeCount ? &kRows[opcode] : nullptr;
}

}  // namespace Corv
