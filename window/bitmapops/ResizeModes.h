// The size a bitmap is resized to, from the requested width W and height H and a mode:
//   1 fit inside W x H without growing     2 fit inside W x H
//   3 width W (H when W is 0)              4 height H (W when H is 0)
//   5 percentage (W when above 0, else H)  6 width given, not growing
//   7 height given, not growing            other: exactly W x H
// Arithmetic in doubles, truncated toward zero, as the fitting has always rounded.
#pragma once

#include <cstdint>

namespace Corv {

struct ResizedSize {
    int32_t width = 0;
    int32_t height = 0;
    // Whether a bitmap of this size can be made: both sides at least 1.
    bool Usable() const { return width > 0 && height > 0; }
};

// (0, 0) when W and H are both 0 or less, when the bitmap's size is below 1, or when a side would
// not fit in 32 bits.
ResizedSize ComputeResizedSize(int32_t bitmapWidth, int32_t bitmapHeight, int32_t width, int32_t height,
                               int32_t mode);

}  // namespace Corv
