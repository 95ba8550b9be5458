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
// Each of the two, storing every pixel to two rows at once (`out` and `out2`, neither overlapping
// `in`): one read of the source for a picture that goes to two targets.
void WidenRow24Twice(const uint8_t* in, uint32_t* out, uint32_t* out2, int count);
void WidenRow24RedFirstTwice(const uint8_t* in, uint32_t* out, uint32_t* out2, int count);

// One way of widening a row; WidenRow24 (and its red-first form) takes the fastest this processor runs.
// Listed so tests check each one, not only the one the test machine picks.
struct RowWidenPath {
    using Function = void (*)(const uint8_t* in, uint32_t* out, int count);
    using TwiceFunction = void (*)(const uint8_t* in, uint32_t* out, uint32_t* out2, int count);
    const char* name;
    Function widen;
    Function widenRedFirst;
    TwiceFunction widenTwice;
    TwiceFunction widenRedFirstTwice;
};
// The paths this processor can run, fastest first; the last is the plain per-pixel one.
const std::vector<RowWidenPath>& RowWidenPaths();

}  // namespace Corv::Platform
