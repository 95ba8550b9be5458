// Widening a row of 24-bit pixels (blue, green, red) into 32-bit target pixels (the fourth byte
// 0xFF), the step every 24-bit blit spends its time in. Internal to the platform layer's GDI.
#pragma once

#include <cstdint>

namespace Corv::Platform {

// Writes `count` pixels to `out` from `count * 3` bytes at `in`; reads no byte past them. The two
// ranges must not overlap.
void WidenRow24(const uint8_t* in, uint32_t* out, int count);

}  // namespace Corv::Platform
