// BMP data of any content through the BMP reader: it must stay inside the data and either refuse it
// or produce a usable bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Corv::CBitmap bitmap = Corv::ReadBMPMemory(data, size);
    if (!bitmap.isEmpty() && bitmap.isInvalid()) abort();
    if (bitmap.pixels) {
        volatile uint8_t sink = bitmap.pixels[bitmap.size - 1];  // the whole block is there
        (void)sink;
    }
    return 0;
}
