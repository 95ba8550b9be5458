// The toolkit's own BMP reader: uncompressed 24-bit and 32-bit pictures held in memory, stored
// bottom-up (positive height). A 32-bit picture's fourth bytes become the bitmap's mask. Every read
// stays inside the given length; anything else, or a picture of more than kMaxReadPixels pixels
// (core/PictureLimit.h), gives an empty bitmap.
#pragma once

#include <cstddef>

#include "core/Bitmap.h"

namespace Corv {

CBitmap ReadBMPMemory(const void* data, size_t length);
// Replaces (and releases) the target's picture when the data decodes; otherwise the target stays.
bool ReadBMPMemoryTo(const void* data, size_t length, CBitmap& target);

}  // namespace Corv
