// The turtle's numbers: its pi (single precision, as its angles are), the truncation of a
// coordinate to an int, held at the ends of the int range (a NaN gives 0), and the step's target,
// which first snaps to a whole pixel it misses by a rounding error.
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

// Single-precision sines and cosines leave a step that should end on a whole pixel a hair short of
// it (99.99999 for 100 after a right turn), and truncation would then lose the pixel: a target
// within this of an integer is that integer.
inline constexpr double kTurtleSnap = 1e-3;

inline int32_t TargetInt(double value) {
    const double nearest = std::round(value);
    return TruncatedInt(std::fabs(value - nearest) <= kTurtleSnap ? nearest : value);
}

}  // namespace Corv
