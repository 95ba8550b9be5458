// Widening a row of 24-bit pixels (blue, green, red, or red first) into 32-bit target pixels (blue,
// green, red, then 0xFF), the step every 24-bit blit spends its time in. Internal to the platform layer's
// GDI.
#pragma once

#include <cstdint>
#include <vector>

namespace Corv::Platform {

// Writes `count` pixels to `out` from `count * 3` bytes at `in`; reads no byte past them. The two
// ranges must not overlap.
void WidenRow24(const uint8_t* in, uint32_t* out, int count);
// The same for pixels stored red, green, blue: the order is turned in the same pass.
void WidenRow24RedFirst(const uint8_t* in, uint32_t* out, int count);

// One way of widening a row; WidenRow24 (and its red-first form) takes the fastest this processor runs.
// Listed so tests check each one, not only the one the test machine picks.
struct RowWidenPath {
    using Function = void (*)(const uint8_t* in, uint32_t* out, int count);
    const char* name;
    Function widen;
    Function widenRedFirst;
};
// The paths this processor can run, fastest first; the last is the plain per-pixel one.
const std::vector<RowWidenPath>& RowWidenPaths();

}  // namespace Corv::Platform
