// The listing: instructions rendered as text, for a person reading what the generator wrote.
#include <algorithm>
#include <cstdio>
#include <string>

#include "script/code/Opcode.h"
#include "script/code/ScriptCodeGenerator.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

// The added 0 keeps the text from starting with a letter: 255 gives "0ffh".
std::string Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0%xh", value);
    return text;
}

// The tests run upwards through the register numbers, so they depend on that order; a word that
// fits none of them prints as BP.
std::string Register(uint32_t word) {
    if (word < kAddressRegisterBase) return "d" + std::to_string(word);
    if (word < kRegisterBP) return "a" + std::to_string(word - kAddressRegisterBase);
    return word == kRegisterSP ? "SP" : "BP";
}

std::string RoutineName(const CompileContext& program, int32_t target) {
    for (int i = 0; i < program.functions.Count(); ++i) {
        const FunctionRecord& function = program.functions.At(i);
        // Compared as signed numbers, because built-ins have negative codes. A target without a
        // record adds no name.
        if (function.code == target) return " (" + function.name + "())";
    }
    return "";
}

std::string Operand(OperandKind kind, uint32_t word) {
    switch (kind) {
        case OperandKind::kRegister:
            return Register(word);
        case OperandKind::kFrameOffset: {
            int32_t offset = static_cast<int32_t>(word);
            // Only the plus must be added: 12 gives "bp+12", while 0xFFFFFFF8 reads as -8 and
            // gives "bp-8".
            return offset < 0 ? "bp" + std::to_string(offset) : "bp+" + std::to_string(offset);
        }
        case OperandKind::kTarget:
            return Hex(word);
        default:
            return Hex(word);
    }
}

}  // namespace

// `from` and `to` are byte offsets, and `from` must be the start of an instruction, or operands
// would be read as opcodes.
std::vector<std::string> RenderInstructions(const CompileContext& program, int from, int to) {
    std::vector<std::string> lines;
    const std::vector<uint32_t>& words = program.code.Words();
    size_t end = std::min(words.size(), static_cast<size_t>(to) / 4);
    for (size_t i = static_cast<size_t>(from) / 4; i < end;) {
        const OpcodeInfo* row = OpcodeRow(words[i]);
        if (row == nullptr || row->mnemonic == nullptr) {
            ++i;  // a word without a mnemonic is skipped alone
            continue;
        }
        std::string line = row->mnemonic;
        for (int k = 0; k < row->operandCount; ++k) {
            // An instruction cut off by the end of the range shows 0 for its missing operands.
            uint32_t word = i + 1 + k < end ? words[i + 1 + k] : 0;
            line += (k == 0 ? " " : ", ") + Operand(row->operands[k], word);
        }
        if (words[i] == kOpCall || words[i] == kOpCallThr) {
            line += RoutineName(program, static_cast<int32_t>(i + 1 < end ? words[i + 1] : 0));
        }
        lines.push_back(line);
        i += 1 + row->operandCount;
    }
    return lines;
}

void CScriptCodeGenerator::ListInstructions(CompileContext& program, int words) {
    if (!listing) return;
    int to = program.code.Size();
    // With 48 bytes written and `words` at 3, the range is 36 to 48. The lines are kept as text,
    // so patching a jump later does not change them.
    for (std::string& line : RenderInstructions(program, to - 4 * words, to))
        listed.push_back(std::move(line));
}

}  // namespace Corv
