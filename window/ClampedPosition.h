// A position combined from a caller's place and an offset (a parent's screen origin, a pad, the
// size of what lies before it), kept within the int range: a place near either end of the range
// lands at that end instead of wrapping around to the other.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Corv {

inline int32_t ClampedPosition(int64_t position, int64_t offset) {
    return static_cast<int32_t>(std::clamp<int64_t>(position + offset, INT32_MIN, INT32_MAX));
}

}  // namespace Corv
