// IEEE 754 binary16 (numpy's float16) to float, without relying on the processor's conversion.
#pragma once

#include <cstdint>
#include <cstring>

namespace Corv {

// Builds the float's bits with integer operations, one branch per exponent class; nothing rounds,
// since floats hold all half values exactly.
inline float HalfToFloat(uint16_t half) {
    const uint32_t sign = uint32_t{half & 0x8000u} << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    if (exponent == 0x1F) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else if (exponent != 0) {
        // Rebias from 15 to 127: 0x3C00 has exponent 15, giving 127, so 1.0.
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else {  // subnormal: normalise
        int shift = 0;
        while ((mantissa & 0x400) == 0) {
            mantissa <<= 1;
            ++shift;
        }
        // The mask drops the now implicit leading bit; 0x0001 shifts 10 times, giving exponent
        // 103, 2^-24.
        bits = sign | ((113 - shift) << 23) | ((mantissa & 0x3FF) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace Corv
