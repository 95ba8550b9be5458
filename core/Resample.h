// Resampling of 24-bit pictures to another size by area averaging: every destination pixel is the
// weighted mean of the source pixels it covers (fractional edge pixels weigh their covered part).
#pragma once

#include <cstdint>

#include "core/Bitmap.h"

namespace Corv {

// A new bitmap of the given size. A size below 1 or an unusable source gives an empty bitmap and
// *ok false; when the work memory cannot be had the result is a copy of the source and *ok false.
CBitmap ResampleBitmap(const CBitmap& source, int width, int height, bool* ok = nullptr);

// Resamples pixel rows of (width * 3 + 3) & ~3 bytes; false (destination untouched) for a size below 1,
// a null buffer, or when the work memory cannot be had.
bool ResamplePixels(int sourceWidth, int sourceHeight, int width, int height, const uint8_t* source,
                    uint8_t* destination);

}  // namespace Corv
