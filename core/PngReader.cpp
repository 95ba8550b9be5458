#include "core/PngReader.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <png.h>

#include "core/PictureLimit.h"

namespace Corv {

namespace {

void OnError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<CPng*>(png_get_error_ptr(png));
    if (reader) reader->errorText = (message && *message) ? message : "Unknown Error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<CPng*>(png_get_io_ptr(png));
    if (!reader) png_error(png, "No CPng Object in PngRead.");
    reader->Read(png, out, count);
}

}  // namespace

void CPng::Init() {
    status = 1;
    readStruct = infoStruct = nullptr;
    fileName.Init();
    errorText.Init();
    file = nullptr;
    fileMode = false;
    hasAlpha = false;
    start = current = nullptr;
    length = 0;
    lastBitmap = nullptr;
}

void CPng::Read(void* libraryState, uint8_t* out, size_t count) {
    auto* png = static_cast<png_structp>(libraryState);
    if (fileMode) {
        if (!file) png_error(png, "PNG Input file was empty (nullptr)");
        if (std::fread(out, 1, count, file) != count) png_error(png, "Read Error in PNG input file");
        return;
    }
    if (!start || !current || length == 0) png_error(png, "Memory corruption in PngRead().");
    if (static_cast<uint64_t>(current - start) + count > static_cast<uint64_t>(length)) {
        png_error(png, "Memory overrun in PngRead().");
    }
    std::memcpy(out, current, count);
    current += count;
}

bool CPng::ReadMemory(CBitmap& target, const void* data, int64_t size, bool* success) {
    start = current = static_cast<const uint8_t*>(data);
    length = size;
    fileMode = false;
    target.Free();
    target.extra = 0;
    bool ok = false;
    if (!data) {
        errorText = "Memory input was nullptr";
    } else if (size <= 10) {
        errorText = "Memory input was too small";
    } else {
        ok = Decode(target);
    }
    lastBitmap = ok && !target.isInvalid() ? &target : nullptr;
    if (success) *success = ok;
    return ok;
}

bool CPng::ReadBuffer(CBitmap& target, const MemBuffer& buffer, bool* success) {
    if (!buffer.data) {
        target.Free();
        target.extra = 0;
        if (success) *success = false;
        return false;
    }
    return ReadMemory(target, buffer.data, buffer.size, success);
}

// libpng reports fatal errors by a long jump back here, so nothing with a destructor may live in this
// frame: the row buffers are plain heap memory freed on both paths.
bool CPng::Decode(CBitmap& target) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    if (!png) return false;  // "Could not create PNG Read structure."
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;  // "Could not create PNG Info structure."
    }
    uint8_t* volatile rowBuffer = nullptr;
    png_bytep* volatile rowPointers = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rowBuffer);
        std::free(rowPointers);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, this, PngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!ReadablePictureSize(width, height)) png_error(png, "Picture too large (over 268435456 pixels).");
    const int colourType = png_get_color_type(png, info);
    hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;

    // Every picture arrives as 8-bit blue, green, red, followed by an alpha byte when it has one
    // (its colour type, or a transparency chunk).
    const bool opaque = !hasAlpha && !png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (!opaque) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) {
        png_error(png, "Width or Height was <= 0.");
    }
    const size_t channels = opaque ? 3 : 4;
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * channels) {
        png_error(png, "Unexpected PNG row layout.");
    }
    if (!CBitmap::AllocForWriting(static_cast<int>(width), static_cast<int>(height), target) ||
        !target.AllocMask()) {
        png_error(png, "Bitmap is invalid (probably memory error).");
    }
    // Rows arrive top first; memory rows are bottom-up, so picture row i goes to memory row h - 1 - i.
    const auto memoryRow = [&](png_uint_32 row) { return int64_t{target.height} - 1 - row; };
    if (opaque) {
        // Decoded straight into the bitmap's rows; the mask is opaque everywhere.
        std::memset(target.mask, 255, static_cast<size_t>(width) * height);
    } else {
        // Decoded as blue, green, red, alpha into a buffer of one row (the whole picture when
        // interlaced), then spread into the pixels and the mask.
        const int64_t bgraBytes = static_cast<int64_t>(width) * 4 * (passes > 1 ? height : 1);
        rowBuffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bgraBytes)));
        if (!rowBuffer) png_error(png, "Could not allocate memory for PNG read.");
    }
    const auto landing = [&](png_uint_32 row) -> uint8_t* {
        if (opaque) return target.pixels + memoryRow(row) * target.stride;
        return rowBuffer + (passes > 1 ? int64_t{row} * width * 4 : 0);
    };
    // Spreads a buffered row into the pixels and the mask (an opaque row is already in place).
    const auto store = [&](png_uint_32 row) {
        if (opaque) return;
        const uint8_t* in = landing(row);
        uint8_t* out = target.pixels + memoryRow(row) * target.stride;
        uint8_t* alpha = target.mask + memoryRow(row) * target.width;
        for (png_uint_32 col = 0; col < width; ++col, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            alpha[col] = in[3];
        }
    };
    if (passes > 1) {
        // Interlaced: every pass revisits every row, so the whole picture is read first.
        rowPointers = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
        if (!rowPointers) png_error(png, "Memory error creating row pointers in PNG.");
        for (png_uint_32 row = 0; row < height; ++row) rowPointers[row] = landing(row);
        png_read_image(png, rowPointers);
        for (png_uint_32 row = 0; row < height; ++row) store(row);
    } else {
        for (png_uint_32 row = 0; row < height; ++row) {
            png_read_row(png, landing(row), nullptr);
            store(row);
        }
    }
    std::free(rowBuffer);
    std::free(rowPointers);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace Corv
