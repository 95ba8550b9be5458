// JPEG decoding from memory through libjpeg. Each decode keeps its own data source and error
// manager, so decodes may run on several threads at once. Pictures with other than 1 (grey) or 3
// (colour) components are refused, and so are pictures whose header declares more than
// kMaxReadPixels pixels (before anything is allocated for them). The bitmap is stored bottom-up
// (the top scanline in the last memory row), blue, green, red.
#pragma once

#include <cstddef>

#include "core/Bitmap.h"

namespace Corv {

// *status: 0, or 4 when the decode ended by an unexpected failure; *success: a picture was decoded.
// The target's previous picture is released first; it stays empty on failure.
void ReadJpegMemory(int* status, CBitmap& target, const void* data, size_t length, bool* success);

// ReadJpegMemory into a new bitmap; *unexpectedError tells whether the status was non-zero.
CBitmap JpegToBitmap(const void* data, size_t length, bool* unexpectedError);

// ReadJpegMemory into a new bitmap; *ok tells whether a picture was decoded.
CBitmap DecodeJpegBitmap(const void* data, size_t length, bool* ok);

}  // namespace Corv
