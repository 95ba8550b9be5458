// A double narrowed to single precision without leaving float's range by accident.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

namespace Corv {

// The float nearest the value; beyond float's range the infinity of its sign (a plain cast of such a
// value is undefined); NaN stays NaN.
inline float NarrowToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace Corv
