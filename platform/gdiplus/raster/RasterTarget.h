// What the coverage rasteriser draws into: 32-bit premultiplied pixels (blue, green, red, alpha in
// memory), seen top-down whatever their order in memory, and the one clip rectangle nothing is
// written outside of. Filled in by the caller for one drawing call, under the lock of the pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Corv::Platform {

struct CRasterClip {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels [left, right) x [top, bottom)

    bool Empty() const { return left >= right || top >= bottom; }
};

struct CRasterTarget {
    uint8_t* firstRow = nullptr;  // row 0 of the picture (the last row in memory when bottom-up)
    ptrdiff_t rowStep = 0;        // bytes from one row to the next below it (negative when bottom-up)
    int width = 0;
    int height = 0;
    CRasterClip clip;  // within [0, width) x [0, height)

    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(firstRow + rowStep * y); }
};

}  // namespace Corv::Platform
