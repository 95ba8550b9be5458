// JPEG data of any content through the JPEG decoder from memory. A picture whose frame header
// declares more pixels than the readers take is refused by the decoder itself before anything is
// allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int status = 0;
    bool ok = false;
    Corv::CBitmap bitmap;
    Corv::ReadJpegMemory(&status, bitmap, data, size, &ok);
    if (ok != !bitmap.isEmpty() || (ok && bitmap.isInvalid())) abort();
    return 0;
}
