// Bitmaps made, resized and read by a window: a new bitmap of a size, a resampled copy, image files
// (BMP, PNG, JPEG, told apart by their first bytes) and JPEG data in memory (the bitmap items of
// resource containers: controls/resources/WindowPgrBitmap.cpp).
//
// Runs on the caller's thread and touches no window state beyond the validity guard, so these calls
// take no lock. Every decoder stays inside the bytes it is given; a file that is truncated or lies
// about its size gives an empty bitmap.
#include <strings.h>
#include <cstdint>
#include <cstring>

#include "core/BmpReader.h"
#include "core/JpegReader.h"
#include "core/MemBuffer.h"
#include "core/PngReader.h"
#include "core/Resample.h"
#include "window/Window.h"
#include "window/bitmapops/ResizeModes.h"

namespace Corv {

namespace {

constexpr const char* kBuiltInIcon = "{CorvIcon}";
// Shorter files hold no picture any of the decoders reads.
constexpr int32_t kShortestImageFile = 56;

// Why a file gave no picture (0: it did).
enum ImageFileOutcome : int32_t {
    kImageRead = 0,
    kImageNoPath = 1,
    kImageUnreadable = 2,
    kImageUnknownFormat = 4,
    kImageTooShort = 5,
    kImageNotDecoded = 7,
};

bool StartsWith(const uint8_t* data, int32_t length, const uint8_t* signature, int32_t count) {
    return length >= count && std::memcmp(data, signature, static_cast<size_t>(count)) == 0;
}

CBitmap DecodePng(const uint8_t* data, int32_t length) {
    CBitmap image;
    CPngReader reader;
    bool success = false;
    reader.ReadMemory(image, data, length, &success);
    if (!success) image.Free();  // a failed decode may leave a partly written picture
    return image;
}

// The decoder chosen by the file's first bytes; the outcome of the decode.
int32_t DecodeImage(const MemBuffer& file, CBitmap& image) {
    static constexpr uint8_t kBmp[] = {'B', 'M'};
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    if (file.size < kShortestImageFile) return kImageTooShort;
    const auto length = static_cast<size_t>(file.size);
    if (StartsWith(file.data, file.size, kBmp, sizeof kBmp)) {
        image = ReadBMPMemory(file.data, length);
    } else if (StartsWith(file.data, file.size, kPng, sizeof kPng)) {
        image = DecodePng(file.data, file.size);
    } else if (StartsWith(file.data, file.size, kJpeg, sizeof kJpeg)) {
        bool unexpectedError = false;
        image = JpegToBitmap(file.data, length, &unexpectedError);
    } else {
        return kImageUnknownFormat;
    }
    return image.isInvalid() ? kImageNotDecoded : kImageRead;
}

}  // namespace

CBitmap CWindow::CreateBitmap(PackedPair size) {
    if (!Usable()) return CBitmap();
    CBitmap bitmap;
    if (!CBitmap::Alloc(PackedLow(size), PackedHigh(size), bitmap)) bitmap.Free();
    return bitmap;
}

CBitmap CWindow::ResizeBitmap(const CBitmap& bitmap, int32_t width, int32_t height, int32_t mode, bool* ok) {
    if (ok != nullptr) *ok = false;
    if (!Usable() || bitmap.isInvalid()) return CBitmap();
    const ResizedSize size = ComputeResizedSize(bitmap.width, bitmap.height, width, height, mode);
    if (!size.Usable()) return CBitmap();
    return ResampleBitmap(bitmap, size.width, size.height, ok);
}

CBitmap CWindow::ReadImageFile(const char* path, bool* ok, int32_t* outcome) {
    if (outcome != nullptr) *outcome = kImageRead;
    if (!Usable()) return CBitmap();
    if (path != nullptr && strcasecmp(path, kBuiltInIcon) == 0) {
        CBitmap icon;
        CBitmap::InitDefault(icon);
        if (!icon.isInvalid()) return icon;
    }
    CBitmap image;
    int32_t result = kImageNoPath;
    if (path != nullptr && path[0] != 0) {
        int code = 0;
        MemBuffer file = ReadWholeFile(path, 0, &code);
        result =
            code != 0 || file.data == nullptr || file.size <= 0 ? kImageUnreadable : DecodeImage(file, image);
        FreeMemBuffer(file);
    }
    if (result != kImageRead) image.Free();
    if (ok != nullptr) *ok = result == kImageRead;
    if (outcome != nullptr) *outcome = result;
    return image;
}

CBitmap CWindow::ReadJpegMemory(const void* memory, size_t size, bool* unexpectedError) {
    if (unexpectedError != nullptr) *unexpectedError = false;
    if (!Usable() || memory == nullptr || size == 0) return CBitmap();
    return JpegToBitmap(memory, size, unexpectedError);
}

}  // namespace Corv
