// Argument checks shared by the flat functions.
#pragma once

#include <cmath>
#include <initializer_list>

#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv::Platform {

// Point lists longer than this are refused before anything is allocated.
constexpr INT kGpMaxPoints = 1 << 24;

inline bool Finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Ok, or InvalidParameter for a null list, too few points or a non-finite coordinate, or
// OutOfMemory for more than kGpMaxPoints.
inline GpStatus CheckPoints(const GpPointF* points, INT count, INT minCount) {
    if (!points || count < minCount) return Gdiplus::InvalidParameter;
    if (count > kGpMaxPoints) return Gdiplus::OutOfMemory;
    for (INT i = 0; i < count; ++i)
        if (!std::isfinite(points[i].X) || !std::isfinite(points[i].Y)) return Gdiplus::InvalidParameter;
    return Gdiplus::Ok;
}

}  // namespace Corv::Platform
