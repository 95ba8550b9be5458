/*
 * Decodes a JPEG held in memory into a bottom-up bitmap, driving libjpeg with callbacks of its
 * own. The public functions all go through ReadJpegMemory, which empties the target, runs Decode
 * and empties it again on failure. Decode feeds the library through MemorySource, and a fatal
 * library error leaves by a long jump back into Decode. All decode state sits in Decode's frame or
 * in the library's pools.
 */
#include "core/JpegReader.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#include "core/PictureLimit.h"

namespace Corv {

namespace {

constexpr size_t kInputBufferSize = 4096;

// The error manager of one decode: a fatal error jumps back into that decode.
struct ErrorManager {
    // Must stay the first member: ErrorExit casts the library's pointer to base back to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// The data source of one decode: reads the caller's memory in 4096-byte steps.
struct MemorySource {
    // Must stay first as well, since the callbacks cast info->src back to MemorySource.
    jpeg_source_mgr base;
    const uint8_t* data;
    size_t remaining;
    JOCTET* buffer;
    bool started;
};

// The library requires that this handler does not return, hence the jump to the setjmp in Decode.
void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
// Replaces the library's default message handling, so warnings about a damaged picture print
// nothing and decoding goes on.
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    const size_t n = source->remaining < kInputBufferSize ? source->remaining : kInputBufferSize;
    if (n == 0) {
        // With no input at all this raises a fatal error, which ends in ErrorExit and does not
        // come back.
        if (!source->started) ERREXIT(info, JERR_INPUT_EMPTY);
        // A picture cut short ends with a made-up end-of-image marker.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        source->base.next_input_byte = source->buffer;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    std::memcpy(source->buffer, source->data, n);
    source->data += n;
    source->remaining -= n;
    source->started = true;
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = n;
    return TRUE;
}

// Skips across refills: to skip 5000 bytes with 1000 in the buffer, it drops those, loads up to
// 4096 more and moves 4000 into them. Past the end of the data each refill supplies the two marker
// bytes, so the loop still ends.
void SkipInputData(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    if (count <= 0) return;
    while (count > static_cast<long>(source->base.bytes_in_buffer)) {
        count -= static_cast<long>(source->base.bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void UseMemorySource(j_decompress_ptr info, MemorySource& source, const void* data, size_t length) {
    source.data = static_cast<const uint8_t*>(data);
    source.remaining = length;
    source.started = false;
    // Comes from the library's permanent pool, so jpeg_create_decompress must have run before, and
    // jpeg_destroy_decompress releases it.
    source.buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kInputBufferSize));
    source.base.init_source = InitSource;
    source.base.fill_input_buffer = FillInputBuffer;
    source.base.skip_input_data = SkipInputData;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = TermSource;
    // An empty buffer makes the library call FillInputBuffer before it reads its first byte.
    source.base.bytes_in_buffer = 0;
    source.base.next_input_byte = nullptr;
    info->src = &source.base;
}

// The decode proper. Nothing with a destructor lives in this frame across the long jump: the
// bitmap is the caller's and is released by the caller when this returns false.
bool Decode(CBitmap& target, const void* data, size_t length) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    MemorySource source;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.emit_message = EmitMessage;
    errors.base.output_message = OutputMessage;
    // Passed with 0 at first; ErrorExit returns here with 1. The target may then hold some
    // finished rows, which ReadJpegMemory frees.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    UseMemorySource(&info, source, data, length);
    jpeg_read_header(&info, TRUE);
    if ((info.num_components != 1 && info.num_components != 3) ||
        !ReadablePictureSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to stand between reading the header, which sets a default output format, and starting
    // the decode, which fixes it.
    info.out_color_space = JCS_EXT_BGR;  // grey is spread into three equal bytes by the library
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width > INT32_MAX || info.output_height > INT32_MAX ||
        !CBitmap::AllocForWriting(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                  target)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // The library delivers rows from the top, memory starts at the bottom: in a picture 10
        // rows high, scanline 0 goes to row 9.
        JSAMPROW row = target.pixels +
                       int64_t{target.height - 1 - static_cast<int>(info.output_scanline)} * target.stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

void ReadJpegMemory(int* status, CBitmap& target, const void* data, size_t length, bool* success) {
    if (status) *status = 0;
    if (success) *success = false;
    target.Free();
    target.extra = 0;
    if (!data) return;
    bool decoded = false;
    try {
        decoded = Decode(target, data, length);
    } catch (...) {
        // Only a C++ exception gets status 4. Errors libjpeg reports itself come back as a false
        // result with the status still 0.
        if (status) *status = 4;
    }
    if (!decoded) target.Free();
    if (success) *success = decoded;
}

// A damaged or refused picture gives an empty bitmap while *unexpectedError stays false, so
// callers must look at the bitmap too.
CBitmap JpegToBitmap(const void* data, size_t length, bool* unexpectedError) {
    CBitmap bitmap;
    int status = 0;
    bool success = false;
    if (data) ReadJpegMemory(&status, bitmap, data, length, &success);
    if (unexpectedError) *unexpectedError = status != 0;
    return bitmap;
}

CBitmap DecodeJpegBitmap(const void* data, size_t length, bool* ok) {
    CBitmap bitmap;
    int status = 0;
    bool success = false;
    ReadJpegMemory(&status, bitmap, data, length, &success);
    if (ok) *ok = success;
    return bitmap;
}

}  // namespace Corv
