// JPEG data of any content through the JPEG decoder from memory. Pictures whose frame header declares
// more than 16 million pixels are skipped so that the run measures the decoder, not the allocator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/JpegReader.h"

namespace {

// True when any start-of-frame marker in the data declares a picture above the limit.
bool DeclaresHugePicture(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 9 < size; ++i) {
        if (data[i] != 0xFF) continue;
        const uint8_t marker = data[i + 1];
        if (marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 || marker == 0xCC) continue;
        const uint64_t height = (uint64_t{data[i + 5]} << 8) | data[i + 6];
        const uint64_t width = (uint64_t{data[i + 7]} << 8) | data[i + 8];
        if (width * height > (uint64_t{1} << 24)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (DeclaresHugePicture(data, size)) return 0;
    int status = 0;
    bool ok = false;
    Corv::CBitmap bitmap;
    Corv::ReadJpegMemory(&status, bitmap, data, size, &ok);
    if (ok != !bitmap.isEmpty() || (ok && bitmap.isInvalid())) abort();
    return 0;
}
