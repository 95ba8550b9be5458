// The largest bitmap the layer makes: sides up to kMaxBitmapSide pixels and at most kMaxBitmapBytes
// of 32-bit pixels; larger sizes are refused without allocating. The toolkit's windows take their
// size limit from it (a window's drawing area is held to what a bitmap can be).
#pragma once

#include <cstdint>

namespace Corv::Platform {

inline constexpr int kMaxBitmapSide = 32767;
inline constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

}  // namespace Corv::Platform
