// Decoding a 1920 x 1080 PNG and JPEG into a CBitmap, each next to the library's own decode of the
// same data into a plain buffer, and CBitmap blends of 1920 x 1080 pictures. The images are made
// here: a smooth picture with mild noise, so that both formats compress as photographs do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "core/Bitmap.h"
#include "core/JpegReader.h"
#include "core/PngReader.h"

namespace {

// Every buffer, row offset and encoder header below is sized from these two. At three bytes a
// pixel a row is 5,760 bytes and a whole picture 6,220,800.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The generator's seed is fixed, so every run encodes and decodes the same picture.
std::vector<uint8_t> MakeRgb() {
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            // The remainder 0 to 8 less 4 gives noise from -4 to 4, and the same value goes into
            // all three channels of the pixel.
            const int noise = static_cast<int>(random() % 9) - 4;
            // The clamp stops the cast from wrapping at the edges: at x = 1919 the ramp is 254,
            // and with noise 4 the sum 258 becomes 255 rather than 2.
            p[0] = static_cast<uint8_t>(std::clamp(x * 255 / kWidth + noise, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(y * 255 / kHeight + noise, 0, 255));
            // Diagonal bands 8 pixels wide climb in steps of 4 from 0 to 252, then start again
            // every 512 pixels of x + y.
            p[2] = static_cast<uint8_t>(std::clamp(((x + y) / 8 % 64) * 4 + noise, 0, 255));
        }
    }
    return rgb;
}

const std::vector<uint8_t>& Rgb() {
    static const std::vector<uint8_t> rgb = MakeRgb();
    return rgb;
}

// libpng hands over its output in pieces of varying length; each is appended to the vector that
// EncodePng registered as the io pointer.
void AppendPng(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::vector<uint8_t> EncodePng() {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go in from top to bottom, tightly packed, between png_write_info and png_write_end.
    for (int y = 0; y < kHeight; ++y) png_write_row(png, Rgb().data() + static_cast<size_t>(y) * kWidth * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeJpeg() {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes jpeg_mem_dest allocate the memory itself and enlarge it as
    // needed; the caller then owns it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from the input colour space, so that is set before this call, and
    // the quality after it, since the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is not a pointer to const, hence the cast; the compressor only reads the row.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row =
            const_cast<uint8_t*>(Rgb().data()) + static_cast<size_t>(info.next_scanline) * kWidth * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer pointer and size are final only after jpeg_finish_compress. Destroying the
    // compressor does not release this memory, so it is copied and then freed here.
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Encoded on the first call and kept. The benchmarks call this before their timed loops, so
// encoding is not measured.
const std::vector<uint8_t>& PngData() {
    static const std::vector<uint8_t> data = EncodePng();
    return data;
}

const std::vector<uint8_t>& JpegData() {
    static const std::vector<uint8_t> data = EncodeJpeg();
    return data;
}

// A read cursor over encoded bytes it does not own; ReadPngSource moves it forward.
struct PngSource {
    const uint8_t* data;
    size_t remaining;
};

void ReadPngSource(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below cannot run past the end of the data.
    if (length > source->remaining) png_error(png, "short");
    std::memcpy(out, source->data, length);
    source->data += length;
    source->remaining -= length;
}

void PngIntoCBitmap(benchmark::State& state) {
    const auto& data = PngData();
    for (auto _ : state) {
        // Reader and bitmap are made inside the loop, so their construction and release count
        // towards the time.
        Corv::CPng reader;
        Corv::CBitmap bitmap;
        bool ok = false;
        reader.ReadMemory(bitmap, data.data(), static_cast<int64_t>(data.size()), &ok);
        if (!ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bitmap.pixels);
    }
}

// libpng's own decode of the same data into a plain RGB buffer of its own.
void PngLibraryPlain(benchmark::State& state) {
    const auto& data = PngData();
    // The row table is allocated once, outside the timing, but refilled on each pass because the
    // pixel buffer may move.
    std::vector<png_bytep> rows(kHeight);
    for (auto _ : state) {
        // A fresh buffer each time, as a decode of a file into memory gets one.
        auto* pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(kWidth) * kHeight * 3));
        for (int y = 0; y < kHeight; ++y) rows[y] = pixels + static_cast<size_t>(y) * kWidth * 3;
        // Decoding uses up the cursor, so each pass starts a new one at the first byte.
        PngSource source{data.data(), data.size()};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &source, ReadPngSource);
        png_read_info(png, info);
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

void JpegIntoCBitmap(benchmark::State& state) {
    const auto& data = JpegData();
    for (auto _ : state) {
        bool ok = false;
        Corv::CBitmap bitmap = Corv::DecodeJpegBitmap(data.data(), data.size(), &ok);
        if (!ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bitmap.pixels);
    }
}

// libjpeg's own decode of the same data into a plain RGB buffer of its own.
void JpegLibraryPlain(benchmark::State& state) {
    const auto& data = JpegData();
    for (auto _ : state) {
        auto* pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(kWidth) * kHeight * 3));
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data.data(), data.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // output_height is known only after jpeg_start_decompress, and each read advances
        // output_scanline. The rows fit the buffer because EncodeJpeg wrote the same dimensions
        // and a three-component JPEG comes out as RGB by default.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels + static_cast<size_t>(info.output_scanline) * kWidth * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

Corv::CBitmap Picture(uint8_t seed) {
    Corv::CBitmap b = Corv::CBitmap::Create(kWidth, kHeight);
    // The cast keeps the low byte, so values run through all 256 levels: with seed 1, byte 9 is
    // 280, stored as 24. Different seeds shift the pattern, so the pictures differ.
    for (int64_t i = 0; i < b.size; ++i) b.pixels[i] = static_cast<uint8_t>(i * 31 + seed);
    return b;
}

// Two pictures through a mask bitmap into a third; output bytes per second.
void BlendMaskRect(benchmark::State& state) {
    const Corv::CBitmap a = Picture(1), b = Picture(2), mask = Picture(3);
    Corv::CBitmap out = Corv::CBitmap::Create(kWidth, kHeight);
    for (auto _ : state) {
        if (!a.BlendMaskRect(b, out, mask)) state.SkipWithError("blend refused");
        benchmark::DoNotOptimize(out.pixels);
    }
    // Only the bytes of the output picture are counted, not those read from the two sources and
    // the mask.
    state.SetBytesProcessed(state.iterations() * out.size);
}

// A picture over a background through its own 8-bit mask.
void BlendOverOwnMask(benchmark::State& state) {
    Corv::CBitmap top = Picture(4);
    top.AllocMask();
    // One mask byte per pixel. As 7 is odd, each run of 256 pixels takes every level from 0 to 255
    // once, so the blend meets clear, partial and opaque pixels alike.
    for (int i = 0; i < kWidth * kHeight; ++i) top.mask[i] = static_cast<uint8_t>(i * 7);
    const Corv::CBitmap background = Picture(5);
    Corv::CBitmap out = Corv::CBitmap::Create(kWidth, kHeight);
    for (auto _ : state) {
        if (!top.BlendOver(background, out)) state.SkipWithError("blend refused");
        benchmark::DoNotOptimize(out.pixels);
    }
    state.SetBytesProcessed(state.iterations() * out.size);
}

}  // namespace

// Each CBitmap decode is registered just before its plain library counterpart, so the two times
// appear next to each other in the report.
BENCHMARK(PngIntoCBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(PngLibraryPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegIntoCBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegLibraryPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendMaskRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendOverOwnMask)->Unit(benchmark::kMillisecond);
