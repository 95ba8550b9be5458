/*
 * Decodes a BMP held in memory into a CBitmap. ReadLayout first checks the headers and proves that
 * all pixel rows lie inside the buffer; the row loop of ReadBMPMemory then copies without further
 * bounds checks, so the checks must come first. Failures come back as an empty bitmap, which
 * ReadBMPMemoryTo turns into false.
 */
#include "core/BmpReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/PictureLimit.h"

namespace Corv {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderEnd = 54;  // file header and the 40-byte info header
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

// Assembles little-endian bytes one by one, so p needs no alignment. The top byte is widened to
// unsigned first, since shifting it as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}
int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(U32(p));
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct BmpLayout {
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t dataOffset;
    int64_t rowBytes;
};

// Checks everything the decode relies on against the real length.
bool ReadLayout(const uint8_t* d, size_t length, BmpLayout& layout) {
    // The length test comes first: it covers every fixed header field read below.
    if (length < kInfoHeaderEnd || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t headerSize = U32(d + kFileHeaderSize);
    layout.dataOffset = U32(d + 10);
    layout.width = I32(d + 18);
    layout.height = I32(d + 22);
    layout.bitCount = U16(d + 28);
    const uint32_t compression = U32(d + 30);
    // Refusing heights below 1 turns away top-down files and also keeps the division at the end
    // from dividing by zero.
    if (headerSize < 40 || layout.width <= 0 || layout.height <= 0) return false;
    if (!ReadablePictureSize(static_cast<uint32_t>(layout.width), static_cast<uint32_t>(layout.height)))
        return false;
    if (layout.bitCount != 24 && layout.bitCount != 32) return false;
    // The three masks take 12 bytes past the basic headers, hence the second length test.
    if (compression == kBitFields && layout.bitCount == 32) {
        // Only the usual blue, green, red byte order, read from the masks behind the info header.
        if (length < kInfoHeaderEnd + 12 || U32(d + 54) != 0x00FF0000u || U32(d + 58) != 0x0000FF00u ||
            U32(d + 62) != 0x000000FFu) {
            return false;
        }
    } else if (compression != kRgb) {
        return false;
    }
    if (layout.dataOffset < kInfoHeaderEnd || layout.dataOffset > length) return false;
    // 24-bit rows are padded to 4 bytes: width 5 gives (15 + 3) & ~3 = 16.
    layout.rowBytes =
        layout.bitCount == 32 ? int64_t{layout.width} * 4 : (int64_t{layout.width} * 3 + 3) & ~3;
    // Divided rather than multiplied: rows times height of a hostile header overflow 64 bits.
    const int64_t available = static_cast<int64_t>(length) - layout.dataOffset;
    // Three 16-byte rows need 48 bytes: 48 / 3 = 16 passes, 47 / 3 = 15 fails. The last row's
    // padding must be present too.
    return layout.rowBytes <= available / layout.height;
}

}  // namespace

CBitmap ReadBMPMemory(const void* data, size_t length) {
    CBitmap bitmap;
    if (!data) return bitmap;
    const auto* d = static_cast<const uint8_t*>(data);
    BmpLayout layout;
    if (!ReadLayout(d, length, layout)) return bitmap;
    if (!CBitmap::AllocForWriting(layout.width, layout.height, bitmap)) return bitmap;
    // A 32-bit picture is returned with its mask or not at all.
    if (layout.bitCount == 32 && !bitmap.AllocMask()) {
        bitmap.Free();
        return bitmap;
    }
    const uint8_t* source = d + layout.dataOffset;
    for (int row = 0; row < layout.height; ++row, source += layout.rowBytes) {
        uint8_t* out = bitmap.pixels + int64_t{row} * bitmap.stride;
        if (layout.bitCount == 24) {
            // Copies the pixels without the file's padding, leaving the bitmap's zeroed padding
            // alone. Both sides are bottom-up, so rows keep their order.
            std::memcpy(out, source, static_cast<size_t>(layout.width) * 3);
            continue;
        }
        uint8_t* alpha = bitmap.mask + int64_t{row} * layout.width;
        const uint8_t* in = source;
        for (int col = 0; col < layout.width; ++col, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            alpha[col] = in[3];
        }
    }
    return bitmap;
}

bool ReadBMPMemoryTo(const void* data, size_t length, CBitmap& target) {
    // Decoding into a local bitmap keeps the target's picture intact until success is certain.
    CBitmap decoded = ReadBMPMemory(data, length);
    if (!decoded.pixels) return false;
    target.MoveAssign(decoded);
    return true;
}

}  // namespace Corv
