// The range window positions and sizes are kept in. A window's rectangle is stored as its corners
// and its screen place is the sum of its ancestors' positions, so the values a caller passes (any
// int) are brought into a range where those sums cannot overflow: positions within +-2^27, sizes
// up to 2^27, which leaves room for sixteen nested levels at the extremes.
#pragma once

#include <algorithm>

namespace Corv::Platform {

inline constexpr int kCoordinateLimit = 1 << 27;

inline int ClampPosition(int value) {
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

inline int ClampExtent(int value) {
    return std::clamp(value, 0, kCoordinateLimit);
}

}  // namespace Corv::Platform
