/*
 * Tests the BMP, PNG and JPEG readers, which fill a CBitmap with its bottom row first and its
 * bytes in blue, green, red order. The input comes from fixture files, from pictures encoded here
 * with libjpeg, or from small files built or patched to declare a chosen size. The tests compare
 * pixels through Top and AlphaTop, which turn the row order round so that expectations can be
 * written top row first. Failure cases start from flags and bitmaps holding the opposite of the
 * expected result, to show that the reader really set them. The last tests measure time and peak
 * memory for oversized pictures and decode from several threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <sys/mman.h>

#include "core/BmpReader.h"
#include "core/JpegReader.h"
#include "core/PictureLimit.h"
#include "core/PngReader.h"

using namespace Corv;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that can't be opened yields an empty vector, not an error, so a missing fixture shows up
// as a failure in the test that uses it.
Bytes Fixture(const char* name) {
    std::ifstream in(std::string(CORV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Pixel (x, y) counted from the top of the picture, as (r, g, b).
RgbColor Top(const CBitmap& b, int x, int y) {
    // In a 3 x 2 picture with stride 12, pixel (1, 0) of the top row lies at 1 * 12 + 3 = 15. The
    // row offset is computed in 64 bits, and the bytes are swapped back to red, green, blue on
    // return.
    const uint8_t* p = b.pixels + int64_t{b.height - 1 - y} * b.stride + x * 3;
    return {p[2], p[1], p[0]};
}
// Mask rows have no padding, so the row step is the width and not the stride: in a 3 x 2 picture,
// (2, 0) is index 5. The mask must not be null.
int AlphaTop(const CBitmap& b, int x, int y) {
    return b.mask[(b.height - 1 - y) * b.width + x];
}

// The 3 x 2 picture of the BMP and PNG fixtures, top row first.
const RgbColor kPicture[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                 {{255, 255, 255}, {0, 0, 0}, {10, 20, 30}}};
// All six values differ, so a mask that is flipped or shifted by a pixel can't match.
const int kAlpha[2][3] = {{255, 128, 0}, {64, 32, 16}};

// The assertions on the size come before the pixel loop because Top does no bounds check. They
// leave only this function, so a caller carries on after a failure here.
void ExpectPicture(const CBitmap& b, bool withAlpha, const std::string& label) {
    ASSERT_FALSE(b.isInvalid()) << label;
    ASSERT_EQ(b.width, 3) << label;
    ASSERT_EQ(b.height, 2) << label;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Top(b, x, y), kPicture[y][x]) << label << " at " << x << "," << y;
            if (withAlpha) {
                EXPECT_EQ(AlphaTop(b, x, y), kAlpha[y][x]) << label << " at " << x << "," << y;
            }
        }
    }
}

// Encodes a picture with libjpeg: width x height, 1 or 3 (RGB) or 4 (CMYK) components.
Bytes EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                 int quality = 95) {
    // The samples must hold width * height * components bytes, rows top first and without padding.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the compressor is created, since creation
    // already reports through it. The standard handler ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer of size zero makes libjpeg allocate the output itself, which is why it is
    // released with free below.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first; the quality comes after
    // because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The encoder moves next_scanline on with each row written. For a 16-pixel RGB picture,
        // row 2 starts at 2 * 16 * 3 = 96. The cast only satisfies the non-const row type.
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + info.next_scanline * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer pointer and size are final only once compression has finished, and the bytes must
    // be copied before the buffer is freed.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// 16 x 16: left half red, right half blue, top 8 rows; bottom 8 rows green.
Bytes ColourJpeg() {
    // Compression blurs colours near the borders between the areas, so the tests sample points
    // away from them, such as (2, 2), (13, 2) and (5, 13).
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const RgbColor c = y >= 8  ? RgbColor{0, 255, 0}
                               : x < 8 ? RgbColor{255, 0, 0}
                                       : RgbColor{0, 0, 255};
            rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        }
    }
    return EncodeJpeg(16, 16, 3, rgb);
}

// JPEG is lossy, so each channel may differ by up to the tolerance, inclusive: against 255, a
// value of 243 passes and 242 does not.
bool Near(const RgbColor& a, const RgbColor& b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}


// ---- Pictures that declare a huge size -------------------------------------------------------------

// The process's peak resident size in kB since the last ResetPeak.
long PeakKb() {
    // Linux reports the peak on the VmHWM line; the number starts after that six-character label,
    // and atol skips the blanks and stops at the unit. The result is -1 when the line is not
    // there.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}
// Writing 5 to this Linux file lowers the recorded peak to the current resident size. The flush
// forces the write out, so that the returned state tells whether the kernel accepted it.
bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return refs.good();
}

uint32_t Crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
        // mixed in only when the bit shifted out was set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// For example, 26000 is written as the bytes 00 00 65 90 in hexadecimal.
void PutBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written. The type must have at least four characters; a chunk without data
    // takes 12 bytes.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// An 8-bit RGB PNG declaring width x height whose data holds four zero bytes.
Bytes PngDeclaring(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    // The checksum is computed over the size already filled in, so a refusal can't be blamed on a
    // damaged header chunk.
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", {120, 156, 99, 96, 96, 96, 0, 0, 0, 4, 0, 1});
    PutChunk(png, "IEND", {});
    return png;
}

// An 8 x 8 colour JPEG whose frame header is patched to declare width x height.
Bytes JpegDeclaring(uint16_t width, uint16_t height) {
    Bytes jpeg = EncodeJpeg(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 128));
    // The frame header starts with the marker FF C0, followed by two length bytes and one
    // precision byte; the height comes next at offset 5 and the width at offset 7, high byte
    // first. Testing i + 8 keeps the patch inside the data without an unsigned underflow.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    // This records a failure but does not stop, so the caller gets the unpatched 8 x 8 picture.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace

TEST(BmpReader, Reads24And32BitPicturesInFileRowOrder) {
    const Bytes rgb24 = Fixture("rgb24.bmp");
    const CBitmap b24 = ReadBMPMemory(rgb24.data(), rgb24.size());
    ExpectPicture(b24, false, "rgb24.bmp");
    // Three pixels take 9 bytes, and rows are padded to a multiple of four, hence 12.
    EXPECT_EQ(b24.stride, 12);
    EXPECT_EQ(b24.mask, nullptr);
    // The first row in memory is the file's first row: the picture's bottom row.
    EXPECT_EQ(std::memcmp(b24.pixels, rgb24.data() + 54, 9), 0);
    for (int row = 0; row < 2; ++row) {
        for (int i = 9; i < 12; ++i) EXPECT_EQ(b24.pixels[row * 12 + i], 0) << "padding of row " << row;
    }

    for (const char* name : {"rgba32.bmp", "rgba32_v5.bmp"}) {
        const Bytes data = Fixture(name);
        const CBitmap b = ReadBMPMemory(data.data(), data.size());
        // ExpectPicture reads the mask without checking it, so a null mask has to stop the test
        // here.
        ASSERT_NE(b.mask, nullptr) << name;
        ExpectPicture(b, true, name);
    }
}

TEST(BmpReader, RefusesForeignAndHostileData) {
    const Bytes good = Fixture("rgb24.bmp");
    ASSERT_EQ(good.size(), 78u);  // the 54-byte headers and two rows of 12 bytes the cases patch
    // The fixture with `bytes` written over it from `at`.
    const auto patched = [&](size_t at, const std::vector<uint8_t>& bytes) {
        // Each case patches its own copy. A patch that doesn't fit is reported and leaves the copy
        // unchanged.
        Bytes b = good;
        if (at + bytes.size() > b.size())
            ADD_FAILURE() << "a patch at " << at << " runs past the fixture's end";
        else
            std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // Gives the value low byte first, as BMP headers store it: -2 becomes FE FF FF FF.
    const auto le32 = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    // The patches hit the data offset at 10, the width at 18, the height at 22, the bit depth at
    // 28 and the compression at 30, leaving the other fields valid. The data offset 0xFFFFFFF0
    // catches 32-bit sums: adding the 24 bytes of rows would wrap round to 8 and seem to fit.
    struct Case {
        const char* label;
        Bytes data;
    } cases[] = {
        {"BX signature", patched(0, {'B', 'X'})},
        {"XM signature", patched(0, {'X', 'M'})},
        {"truncated rows", Bytes(good.begin(), good.end() - 1)},
        {"header only", Bytes(good.begin(), good.begin() + 54)},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 30)},
        {"negative height", patched(22, le32(static_cast<uint32_t>(-2)))},
        {"zero width", patched(18, le32(0))},
        {"huge size", patched(18, le32(0x7FFFFFFF))},
        {"huge width and height", patched(18, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"8-bit", patched(28, {8, 0})},
        {"compressed", patched(30, le32(1))},
        {"data offset past the end", patched(10, le32(0xFFFFFFF0))},
        {"data offset inside the header", patched(10, le32(20))},
    };
    for (const Case& c : cases) {
        const CBitmap b = ReadBMPMemory(c.data.data(), c.data.size());
        EXPECT_TRUE(b.isEmpty()) << c.label;
    }
    // The length alone looks plausible, so the null pointer itself has to be refused.
    EXPECT_TRUE(ReadBMPMemory(nullptr, 100).isEmpty());

    // A 1 x 1 target differs in width from the 3-pixel fixture, which shows whether a read
    // replaced it.
    CBitmap target = CBitmap::Create(1, 1);
    EXPECT_FALSE(ReadBMPMemoryTo(cases[0].data.data(), cases[0].data.size(), target));
    EXPECT_EQ(target.width, 1);  // untouched on failure
    EXPECT_TRUE(ReadBMPMemoryTo(good.data(), good.size(), target));
    EXPECT_EQ(target.width, 3);
}

TEST(PngReader, DecodesEveryColourTypeIntoBlueGreenRedWithAMask) {
    for (const char* name : {"rgb.png", "rgba.png"}) {
        const Bytes data = Fixture(name);
        CPng png;
        CBitmap b;
        bool ok = false;
        EXPECT_TRUE(png.ReadMemory(b, data.data(), static_cast<int64_t>(data.size()), &ok))
            << png.errorText.GetText();
        EXPECT_TRUE(ok);
        const bool alpha = std::string(name) == "rgba.png";
        ExpectPicture(b, alpha, name);
        // Unlike the 24-bit BMP, a PNG without alpha still gets a mask.
        ASSERT_NE(b.mask, nullptr);
        if (!alpha) {
            EXPECT_EQ(AlphaTop(b, 2, 1), 255);  // opaque where the file has no alpha
        }
        EXPECT_EQ(png.hasAlpha, alpha);
        // The reader remembers the address of the caller's bitmap.
        EXPECT_EQ(png.lastBitmap, &b);
    }

    const auto decode = [](const char* name) {
        const Bytes data = Fixture(name);
        CPng png;
        CBitmap b;
        bool ok = false;
        png.ReadMemory(b, data.data(), static_cast<int64_t>(data.size()), &ok);
        // A fatal assertion can't be used in a lambda that returns a value, so a failed decode is
        // recorded and the bitmap returned anyway.
        EXPECT_TRUE(ok) << name << ": " << png.errorText.GetText();
        return b;
    };
    const CBitmap grey = decode("grey.png");
    EXPECT_EQ(Top(grey, 1, 0), (RgbColor{100, 100, 100}));
    EXPECT_EQ(Top(grey, 2, 1), (RgbColor{7, 7, 7}));

    const CBitmap palette = decode("palette.png");
    EXPECT_EQ(Top(palette, 0, 0), (RgbColor{255, 0, 0}));
    EXPECT_EQ(Top(palette, 0, 1), (RgbColor{0, 0, 255}));
    EXPECT_EQ(AlphaTop(palette, 0, 0), 255);
    EXPECT_EQ(AlphaTop(palette, 1, 0), 0);  // entry 1 is transparent
    EXPECT_EQ(AlphaTop(palette, 2, 0), 255);

    const CBitmap bits = decode("grey1.png");
    // Ten pixels at one bit each need two bytes per row, so the checks at x = 9 reach the second
    // bit of the second byte.
    EXPECT_EQ(bits.width, 10);
    EXPECT_EQ(Top(bits, 0, 0), (RgbColor{255, 255, 255}));
    EXPECT_EQ(Top(bits, 1, 0), (RgbColor{0, 0, 0}));
    EXPECT_EQ(Top(bits, 9, 0), (RgbColor{255, 255, 255}));
    EXPECT_EQ(Top(bits, 9, 1), (RgbColor{0, 0, 0}));

    const CBitmap deep = decode("rgb16.png");
    EXPECT_EQ(Top(deep, 0, 0), (RgbColor{255, 128, 0}));
    EXPECT_EQ(Top(deep, 1, 0), (RgbColor{18, 0, 255}));

    // Interlacing works on 8 x 8 tiles, so a 9 x 9 picture makes the passes spill into a second
    // tile in both directions. Since y stays below 28, each pixel has its own value, at most 8 *
    // 28 + 8 = 232, and a misplaced one is noticed.
    const CBitmap interlaced = decode("interlaced.png");
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int v = (x * 28 + y) % 256;
            EXPECT_EQ(Top(interlaced, x, y), (RgbColor{v, v, v})) << x << "," << y;
        }
    }
    const CBitmap interlacedAlpha = decode("interlaced_rgba.png");
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Green encodes the column and blue the row, so a wrong pixel also tells where it came
            // from.
            EXPECT_EQ(Top(interlacedAlpha, x, y), (RgbColor{(x * 28 + y) % 256, x * 20, y * 20}))
                << x << "," << y;
            EXPECT_EQ(AlphaTop(interlacedAlpha, x, y), (x * 7 + y * 23) % 256) << x << "," << y;
        }
    }
}

TEST(PngReader, RefusesShortTruncatedAndCorruptData) {
    const Bytes good = Fixture("rgb.png");
    CPng png;
    CBitmap b;
    bool ok = true;
    EXPECT_FALSE(png.ReadMemory(b, good.data(), 10, &ok));
    EXPECT_FALSE(ok);
    EXPECT_STREQ(png.errorText.GetText(), "Memory input was too small");
    EXPECT_FALSE(png.ReadMemory(b, nullptr, 100, &ok));
    EXPECT_STREQ(png.errorText.GetText(), "Memory input was nullptr");
    EXPECT_EQ(png.lastBitmap, nullptr);

    // The 33 bytes are the 8-byte signature and the 25-byte header chunk, so nothing of the pixel
    // data is left. Cutting 13 bytes removes the 12-byte end chunk and one byte of the checksum
    // before it.
    for (size_t cut : {11ul, 33ul, good.size() - 13}) {  // in the header, the pixel data, the last CRC
        EXPECT_FALSE(png.ReadMemory(b, good.data(), static_cast<int64_t>(cut), &ok)) << cut;
        EXPECT_STRNE(png.errorText.GetText(), "") << cut;
        // Each cut starts from an empty bitmap, whatever the failed read left behind.
        b.Free();
    }
    Bytes corrupt = good;
    corrupt[40] ^= 0x55;  // inside the compressed data: the CRC no longer matches
    EXPECT_FALSE(png.ReadMemory(b, corrupt.data(), static_cast<int64_t>(corrupt.size()), &ok));
    Bytes notPng = good;
    notPng[1] = 'X';
    EXPECT_FALSE(png.ReadMemory(b, notPng.data(), static_cast<int64_t>(notPng.size()), &ok));

    MemBuffer empty;
    EXPECT_FALSE(png.ReadBuffer(b, empty, &ok));
    EXPECT_TRUE(b.isEmpty());
}

TEST(JpegReader, DecodesColourAndGreyBottomUp) {
    const Bytes colour = ColourJpeg();
    bool ok = false;
    const CBitmap b = DecodeJpegBitmap(colour.data(), colour.size(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(b.width, 16);
    EXPECT_EQ(b.mask, nullptr);
    EXPECT_TRUE(Near(Top(b, 2, 2), {255, 0, 0})) << Top(b, 2, 2).r;
    EXPECT_TRUE(Near(Top(b, 13, 2), {0, 0, 255}));
    EXPECT_TRUE(Near(Top(b, 5, 13), {0, 255, 0}));
    // The top scanline is the last memory row: blue, green, red bytes.
    const uint8_t* lastRow = b.pixels + 15 * b.stride;
    // Checks the byte order directly, without Top, on the red pixel in the top left corner; the
    // bounds are loose because of the compression.
    EXPECT_GT(lastRow[2], 200);
    EXPECT_LT(lastRow[0], 60);

    std::vector<uint8_t> greySamples(8 * 8);
    // The first 32 of the 64 samples are the upper four rows, which is what the check on y below
    // relies on.
    for (int i = 0; i < 64; ++i) greySamples[i] = static_cast<uint8_t>(i < 32 ? 40 : 220);
    const Bytes grey = EncodeJpeg(8, 8, 1, greySamples);
    // Starts as true so that the call has to clear it.
    bool unexpected = true;
    const CBitmap g = JpegToBitmap(grey.data(), grey.size(), &unexpected);
    EXPECT_FALSE(unexpected);
    ASSERT_EQ(g.width, 8);
    for (int y = 0; y < 8; ++y) {
        const RgbColor c = Top(g, 3, y);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_NEAR(c.r, y < 4 ? 40 : 220, 12);
    }
}

TEST(JpegReader, TruncatedDataEndsWithAMadeUpEndAndBadDataFails) {
    const Bytes colour = ColourJpeg();
    int status = -1;
    bool ok = false;
    CBitmap b;
    // The cut takes at least the end marker with it, yet the read counts as a success and the
    // bitmap keeps the full width declared in the header.
    ReadJpegMemory(&status, b, colour.data(), colour.size() - 40, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(b.width, 16);

    std::vector<uint8_t> cmykSamples(8 * 8 * 4, 100);
    // This is a valid JPEG, so it is refused for its four components and not for damage.
    const Bytes cmyk = EncodeJpeg(8, 8, 4, cmykSamples);
    const Bytes garbage(200, 0x5A);
    struct Case {
        const char* label;
        const uint8_t* data;
        size_t length;
    } cases[] = {
        {"empty", colour.data(), 0},
        {"header cut", colour.data(), 20},
        {"not a JPEG", garbage.data(), garbage.size()},
        {"CMYK", cmyk.data(), cmyk.size()},
    };
    for (const Case& c : cases) {
        // The target starts non-empty, so an empty one afterwards shows that a failed read clears
        // it; ReadBMPMemoryTo, by contrast, leaves its target alone.
        CBitmap target = CBitmap::Create(2, 2);
        ReadJpegMemory(&status, target, c.data, c.length, &ok);
        EXPECT_FALSE(ok) << c.label;
        // The status is 0 for these failures too, so a caller has to look at ok to learn whether a
        // picture was read.
        EXPECT_EQ(status, 0) << c.label;
        EXPECT_TRUE(target.isEmpty()) << c.label;
    }
    bool unexpected = true;
    EXPECT_TRUE(JpegToBitmap(nullptr, 10, &unexpected).isEmpty());
    EXPECT_FALSE(unexpected);
}

TEST(PictureReaders, RefuseADeclaredSizeAboveTheLimitBeforeAllocating) {
    // The limit is on the number of pixels, not on a side: 16384 * 16384 is 2^28, the same as 1 x
    // 2^28 below.
    EXPECT_TRUE(ReadablePictureSize(16384, 16384));  // exactly the limit
    EXPECT_TRUE(ReadablePictureSize(1, 1u << 28));
    EXPECT_FALSE(ReadablePictureSize(16385, 16384));
    EXPECT_FALSE(ReadablePictureSize(1u << 28, 2));
    // In 32 bits this product would wrap round to 1 and pass, so the size has to be computed in a
    // wider type.
    EXPECT_FALSE(ReadablePictureSize(0xFFFFFFFFu, 0xFFFFFFFFu));

    // A 24-bit BMP just over the limit with all its rows present: the data is a mapping of zero pages
    // that costs no memory until written, so only a decode would make the process grow.
    constexpr int32_t kBmpWidth = 16385, kBmpHeight = 16384;
    // A row of 16385 * 3 = 49155 bytes is padded to 49156, which makes the whole file about 768
    // MB.
    const size_t bmpLength = 54 + size_t{(kBmpWidth * 3 + 3) & ~3} * kBmpHeight;
    void* mapped = mmap(nullptr, bmpLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const Bytes bmpHeader = [] {
        // Only the width and height of a good header are replaced, so the size is the only reason
        // left to refuse the data.
        Bytes good = Fixture("rgb24.bmp");
        Bytes header(good.begin(), good.begin() + 54);
        for (int i = 0; i < 4; ++i) {
            header[18 + i] = static_cast<uint8_t>(kBmpWidth >> (8 * i));
            header[22 + i] = static_cast<uint8_t>(kBmpHeight >> (8 * i));
        }
        return header;
    }();
    std::memcpy(mapped, bmpHeader.data(), bmpHeader.size());

    // Each format gets one picture far above the limit, with 676 million pixels, and one only
    // 16384 pixels above it.
    const Bytes pngHuge = PngDeclaring(26000, 26000), pngOver = PngDeclaring(16385, 16384);
    const Bytes jpegHuge = JpegDeclaring(26000, 26000), jpegOver = JpegDeclaring(16384, 16385);
    EXPECT_LT(pngHuge.size(), 100u);
    EXPECT_LT(jpegHuge.size(), 1000u);
    const auto png = [](const Bytes& data) {
        // The returned function keeps a reference to the data, so the byte vectors must outlive
        // the cases that call it.
        return [&data] {
            CPng reader;
            CBitmap b;
            bool ok = true;
            const bool read = reader.ReadMemory(b, data.data(), static_cast<int64_t>(data.size()), &ok);
            EXPECT_STRNE(reader.errorText.GetText(), "");
            // Any sign of success counts: the return value, the flag or a bitmap that is not
            // empty.
            return read || ok || !b.isEmpty();
        };
    };
    const auto jpeg = [](const Bytes& data) {
        return [&data] {
            int status = -1;
            bool ok = true;
            CBitmap b = CBitmap::Create(2, 2);
            ReadJpegMemory(&status, b, data.data(), data.size(), &ok);
            return ok || status != 0 || !b.isEmpty();
        };
    };
    struct Case {
        const char* label;
        std::function<bool()> read;  // true when the reader took the picture (or failed unexpectedly)
    } cases[] = {
        {"BMP 16385 x 16384", [&] { return !ReadBMPMemory(mapped, bmpLength).isEmpty(); }},
        {"PNG 26000 x 26000", png(pngHuge)},
        {"PNG 16385 x 16384", png(pngOver)},
        {"JPEG 26000 x 26000", jpeg(jpegHuge)},
        {"JPEG 16384 x 16385", jpeg(jpegOver)},
    };
    for (const Case& c : cases) {
        // The peak only ever rises by itself, so without a reset before each case an earlier peak
        // could hide the growth caused by this one.
        ASSERT_TRUE(ResetPeak());
        const long before = PeakKb();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(c.read()) << c.label;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(ms, 500) << c.label;
        // The allowance is 32 MB, while the pixels of even the smallest case would take about 768
        // MB.
        EXPECT_LT(PeakKb() - before, 32 * 1024) << c.label << ": the peak grew by kB";
    }
    // The BMP case reads the mapping, so it is released only after the loop.
    munmap(mapped, bmpLength);
}

TEST(JpegReader, ConcurrentDecodesEachGetTheirOwnPicture) {
    // Each thread decodes its own picture (a different flat grey) many times at once with the others.
    std::vector<Bytes> pictures;
    for (int t = 0; t < 6; ++t) {
        // The greys run from 20 to 220 in steps of 40, far more than the tolerance of 3 below, so
        // a picture from another thread can't pass as the right one.
        std::vector<uint8_t> samples(64 * 48, static_cast<uint8_t>(20 + 40 * t));
        pictures.push_back(EncodeJpeg(64, 48, 1, samples));
    }
    // Each thread counts in its own element, so no lock is needed, and the counts are read only
    // after the threads have been joined.
    std::vector<int> failures(pictures.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < pictures.size(); ++t) {
        // The index is copied because the loop goes on changing it; the vectors are shared by
        // reference and stay alive until the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round) {
                bool ok = false;
                const CBitmap b = DecodeJpegBitmap(pictures[t].data(), pictures[t].size(), &ok);
                if (!ok || b.width != 64 ||
                    std::abs(Top(b, 10, 10).r - (20 + 40 * static_cast<int>(t))) > 3) {
                    ++failures[t];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (size_t t = 0; t < failures.size(); ++t) EXPECT_EQ(failures[t], 0) << t;
}
