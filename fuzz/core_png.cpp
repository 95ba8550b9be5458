// PNG data of any content through the PNG reader from memory. Pictures declaring more than 16
// million pixels are skipped so that the run measures the decoder, not the allocator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/PngReader.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 24 && uint64_t{BigEndian32(data + 16)} * BigEndian32(data + 20) > (uint64_t{1} << 24))
        return 0;
    Corv::CPng reader;
    Corv::CBitmap bitmap;
    bool ok = false;
    reader.ReadMemory(bitmap, data, static_cast<int64_t>(size), &ok);
    if (ok && (bitmap.isInvalid() || !bitmap.mask)) abort();
    return 0;
}
