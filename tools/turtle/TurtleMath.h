// The turtle's numbers: its pi (single precision, as its angles are) and the truncation of a
// coordinate to an int, held at the ends of the int range (a NaN gives 0).
#pragma once

#include <cmath>
#include <cstdint>

namespace Corv {

inline constexpr float kTurtlePi = 3.1415927f;
inline constexpr float kTurtleHalfPi = 1.5707964f;

inline int32_t TruncatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace Corv
