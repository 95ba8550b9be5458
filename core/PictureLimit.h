// The largest picture the readers (BMP, PNG, JPEG) take from data. A header of a few bytes can
// declare any size, so each reader refuses a larger one before it allocates anything for it.
#pragma once

#include <cstdint>

namespace Corv {

inline constexpr uint64_t kMaxReadPixels = uint64_t{1} << 28;

inline bool ReadablePictureSize(uint32_t width, uint32_t height) {
    return uint64_t{width} * height <= kMaxReadPixels;
}

}  // namespace Corv
