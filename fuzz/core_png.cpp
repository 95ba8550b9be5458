// PNG data of any content through the PNG reader from memory. A picture declaring more pixels than
// the readers take is refused by the reader itself before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Corv::CPng reader;
    Corv::CBitmap bitmap;
    bool ok = false;
    reader.ReadMemory(bitmap, data, static_cast<int64_t>(size), &ok);
    if (ok && (bitmap.isInvalid() || !bitmap.mask)) abort();
    return 0;
}
