// The instruction words that the statement parser writes itself around the generated code: the
// truth test of a condition and the jumps of If, For and Repeat. Jump targets are byte offsets of
// the code area; a forward target is written as 0 and patched when the target is reached.
#pragma once

#include <cstdint>

namespace Corv {

enum Opcode : uint32_t {
    kOpJmp = 2,      // jmp t
    kOpJz = 3,       // jz t: jump when the condition flag is 0
    kOpJnz = 4,      // jnz t: jump when the condition flag is 1
    kOpCmpBool = 7,  // cmpbool x: x = (v(x) != 0); flag = x
};

// The operand word of data register d(n).
constexpr uint32_t DataRegister(int n) {
    return static_cast<uint32_t>(n);
}

}  // namespace Corv
