// Bitmaps a window makes and reads: image files of each format (fixtures written at test time) shown
// upright in a window, files that are short, truncated or lie about their size refused with their
// outcome, JPEG data in memory, new and resized bitmaps, and the bitmap items of a resource
// container.
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// libjpeg needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "BitmapOpsSupport.h"
#include "controls/resources/BuiltinContainers.h"

namespace CorvTest {
namespace {

using namespace Corv;
using Bytes = std::vector<uint8_t>;

// A 24-bit row takes 64 * 3 = 192 bytes, already a multiple of four, so Bmp needs no row padding;
// the even side gives two bands of 32 rows each.
constexpr int kSide = 64;  // the fixtures: 64 x 64, the top half red, the bottom half blue

bool TopHalf(int y) {
    return y < kSide / 2;
}

// Builds the file by hand: 14 bytes of file header, 40 of info header, then 64 rows of 192 bytes,
// 12342 bytes in all. Header fields not set below stay zero, the compression field among them,
// which means plain pixels.
Bytes Bmp() {
    const int stride = kSide * 3;
    Bytes file(54 + stride * kSide, 0);
    // Low byte first whatever the host's own order, as BMP headers store their numbers.
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    // Where the pixels start, the size of the info header, the width and the height; the positive
    // height is what declares the rows bottom-up.
    put32(10, 54), put32(14, 40), put32(18, kSide), put32(22, kSide);
    file[26] = 1, file[28] = 24;
    for (int row = 0; row < kSide; ++row)  // bottom-up: the first row is the picture's last
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &file[54 + row * stride + x * 3];
            // Stored row 0 is picture row 63 and blue; stored row 32 is picture row 31, the first
            // red one. The bytes of a pixel go blue, green, red.
            const bool red = TopHalf(kSide - 1 - row);
            p[0] = red ? 30 : 220, p[1] = 30, p[2] = red ? 220 : 30;
        }
    return file;
}

// cairo may hand the PNG over in pieces, so each call adds to what is already there; closure is
// the Bytes that Png passes in.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

Bytes Png() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 220 / 255.0, 30 / 255.0, 30 / 255.0);
    // The bands meet at y = 32, a whole pixel edge, so no row is antialiased into a mixed colour
    // and the test can ask for exact colours.
    cairo_rectangle(cr, 0, 0, kSide, kSide / 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 30 / 255.0, 30 / 255.0, 220 / 255.0);
    cairo_rectangle(cr, 0, kSide / 2, kSide, kSide / 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    Bytes out;
    cairo_surface_write_to_png_stream(surface, Append, &out);
    cairo_surface_destroy(surface);
    return out;
}

Bytes Jpeg() {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Set before the compressor is created, since creation can already report errors through it;
    // info keeps the pointer, so the manager must live as long as info does.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set first, and picks a quality of its own, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(kSide * 3);
    while (info.next_scanline < info.image_height) {
        const bool red = TopHalf(static_cast<int>(info.next_scanline));
        for (int x = 0; x < kSide; ++x)
            row[x * 3] = red ? 220 : 30, row[x * 3 + 1] = 30, row[x * 3 + 2] = red ? 30 : 220;
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The size is final only after jpeg_finish_compress. libjpeg allocated the buffer and
    // destroying the compressor does not release it, so it is copied and then freed by hand.
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

class ImageFiles : public BitmapOpsTest {
protected:
    // A file of these bytes in the test's own folder; removed with the test.
    std::string File(const char* name, const Bytes& bytes) {
        // The process id keeps test processes running at the same time from writing over each
        // other's files.
        const std::string path =
            std::string(CORV_TEST_BINARY_DIR) + "/bitmapops-" + std::to_string(getpid()) + "-" + name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a reader gets the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        m_files.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const std::string& path : m_files) std::remove(path.c_str());
        BitmapOpsTest::TearDown();
    }

private:
    std::vector<std::string> m_files;
};

TEST_F(ImageFiles, EachFormatLoadsAndShowsUprightInAWindow) {
    struct Case {
        const char* name;
        Bytes bytes;
        // JPEG is lossy, so its colours may be off by a little; the other two formats must give
        // the band colours exactly.
        int tolerance;
    } cases[] = {{"bands.bmp", Bmp(), 0}, {"bands.png", Png(), 0}, {"bands.jpg", Jpeg(), 12}};
    for (const Case& c : cases) {
        CWindow* w = Open();
        // Both results start at values a good load must change, so a call that leaves them alone
        // fails the checks.
        bool ok = false;
        int32_t outcome = -1;
        const CBitmap image = w->ReadImageFile(File(c.name, c.bytes).c_str(), &ok, &outcome);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(outcome, 0) << c.name;
        ASSERT_EQ(image.width, kSide) << c.name;
        ASSERT_EQ(image.height, kSide) << c.name;
        ASSERT_TRUE(w->DisplayBitmap(10, 10, image));
        const auto shown = Shown(w);
        // The picture starts at window row 10, so row 15 is picture row 5 and row 70 is picture
        // row 60; a flipped picture would swap the colours. Column 74 below is the first one right
        // of the picture.
        EXPECT_TRUE(Near(At(shown, 30, 15), kBandRed, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(At(shown, 30, 70), kBandBlue, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(At(shown, 10 + kSide, 40), kWhite, 0)) << c.name;
    }
}

TEST_F(ImageFiles, FilesWithoutAPictureGiveTheirOutcome) {
    CWindow* w = Open();
    const Bytes bmp = Bmp(), png = Png(), jpeg = Jpeg();
    Bytes lyingBmp = bmp;  // claims 100000 x 100000 pixels in a 12 kB file
    // 100000 is 0x000186A0, stored as A0 86 01 00 for width and height alike; the fourth byte is
    // already zero.
    lyingBmp[18] = lyingBmp[22] = 0xA0, lyingBmp[19] = lyingBmp[23] = 0x86,
    lyingBmp[20] = lyingBmp[24] = 0x01;
    Bytes text(100, 'a');
    struct Case {
        std::string path;
        // As the cases pair them: 1 for no path, 2 for a missing or empty file, 4 for bytes of no
        // known format, 5 for a BMP that ends inside its 54 header bytes, 7 for a recognised
        // picture whose pixels are not all there.
        int32_t outcome;
    } cases[] = {
        {"", 1},
        {"/nonexistent/bitmapops.png", 2},
        {File("empty.png", {}), 2},
        {File("short.bmp", Bytes(bmp.begin(), bmp.begin() + 40)), 5},
        {File("text.txt", text), 4},
        {File("cut.bmp", Bytes(bmp.begin(), bmp.begin() + 200)), 7},
        {File("cut.png", Bytes(png.begin(), png.begin() + png.size() / 2)), 7},
        {File("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + 120)), 7},
        {File("lying.bmp", lyingBmp), 7},
    };
    for (const Case& c : cases) {
        bool ok = true;
        int32_t outcome = -1;
        const CBitmap image = w->ReadImageFile(c.path.c_str(), &ok, &outcome);
        EXPECT_FALSE(ok) << c.path;
        EXPECT_EQ(outcome, c.outcome) << c.path;
        EXPECT_TRUE(image.isEmpty()) << c.path;
    }
    // A null path counts as an empty one, and a caller that passes no ok flag still gets the
    // outcome.
    int32_t outcome = -1;
    EXPECT_TRUE(w->ReadImageFile(nullptr, nullptr, &outcome).isEmpty());
    EXPECT_EQ(outcome, 1);
}

TEST_F(ImageFiles, TheIconPathGivesTheBuiltInIconAndLeavesOkAlone) {
    CWindow* w = Open();
    // Stays false although the icon arrives, so on this path a caller has to judge by the bitmap
    // and not by the flag.
    bool ok = false;
    const CBitmap icon = w->ReadImageFile("{corvICON}", &ok);
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_FALSE(icon.isInvalid());
    EXPECT_FALSE(ok);
}

TEST_F(ImageFiles, JpegMemoryDecodesAndRefusesWhatIsNoJpeg) {
    CWindow* w = Open();
    const Bytes jpeg = Jpeg();
    // Starts true because a good JPEG must clear it.
    bool unexpected = true;
    const CBitmap image = w->ReadJpegMemory(jpeg.data(), jpeg.size(), &unexpected);
    EXPECT_FALSE(unexpected);
    ASSERT_EQ(image.width, kSide);
    // PixelAt counts rows from the top while the bitmap stores them bottom-up, so a decoder that
    // forgot to turn the rows over would show blue here.
    EXPECT_TRUE(Near(PixelAt(image, 5, 5), kBandRed, 12));
    EXPECT_TRUE(Near(PixelAt(image, 5, 60), kBandBlue, 12));

    const Bytes garbage(300, 0x5A);
    EXPECT_TRUE(w->ReadJpegMemory(nullptr, 100).isEmpty());
    EXPECT_TRUE(w->ReadJpegMemory(jpeg.data(), 0).isEmpty());
    EXPECT_TRUE(w->ReadJpegMemory(garbage.data(), garbage.size()).isEmpty());
    // The headers may be whole here but the pixel data is cut, and the result is no bitmap at all,
    // not a partly filled one.
    EXPECT_TRUE(w->ReadJpegMemory(jpeg.data(), jpeg.size() / 3).isEmpty());
}

TEST_F(ImageFiles, CreateBitmapMakesBlackBitmapsOfUsableSizesOnly) {
    CWindow* w = Open();
    const CBitmap made = w->CreateBitmap(PackPair(10, 5));
    ASSERT_FALSE(made.isInvalid());
    EXPECT_EQ(made.width, 10);
    EXPECT_EQ(made.height, 5);
    // The last column of the bottom row, which is the first row in memory.
    EXPECT_EQ(PixelAt(made, 9, 4), RGB(0, 0, 0));
    // A zero side, a negative side, and a size whose 24-bit pixels would take 30 GB.
    for (PackedPair size : {PackPair(0, 5), PackPair(5, 0), PackPair(-3, 5), PackPair(100000, 100000)})
        EXPECT_TRUE(w->CreateBitmap(size).isEmpty()) << PackedLow(size) << "x" << PackedHigh(size);
}

TEST_F(ImageFiles, ResizeBitmapResamplesToTheModesSize) {
    CWindow* w = Open();
    const CBitmap bands = Bands(200, 100);
    bool ok = false;
    // Mode 2 fits the bitmap into the box and may grow it: 200 x 100 asked for width 400 doubles
    // to 400 x 200. The pixels checked lie far from the line between the bands, where resampling
    // mixes the colours.
    const CBitmap grown = w->ResizeBitmap(bands, 400, 0, 2, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(grown.width, 400);
    ASSERT_EQ(grown.height, 200);
    EXPECT_EQ(PixelAt(grown, 10, 10), kBandRed);
    EXPECT_EQ(PixelAt(grown, 390, 190), kBandBlue);
    // Mode 5 reads the number as a percentage: 50 percent of 200 x 100 is 100 x 50.
    const CBitmap half = w->ResizeBitmap(bands, 50, 0, 5);
    EXPECT_EQ(half.width, 100);
    EXPECT_EQ(half.height, 50);

    // No side is asked for, so there is no size to make; ok is still true from the first call and
    // must be cleared.
    EXPECT_TRUE(w->ResizeBitmap(bands, 0, 0, 2, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(w->ResizeBitmap(CBitmap(), 50, 50, 0).isEmpty());
}

TEST_F(ImageFiles, ContainerItemsLoadAndUnknownItemsGiveNothing) {
    CWindow* w = Open();
    const BuiltinContainer* arrows = FindBuiltinContainer("ArrowBox");
    ASSERT_NE(arrows, nullptr);
    bool ok = false;
    const CBitmap up = w->ReadPgrBitmap("Bitmaps:UpMask", arrows->data, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(up.width, 12);
    EXPECT_EQ(up.height, 9);
    // Set back to true before each refusal, so that the false afterwards comes from that call.
    ok = true;
    EXPECT_TRUE(w->ReadPgrBitmap("Bitmaps:Nothing", arrows->data, &ok).isEmpty());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(w->ReadPgrBitmap("Bitmaps:UpMask", nullptr, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(w->ReadPgrBitmap(nullptr, arrows->data).isEmpty());
}

}  // namespace
}  // namespace CorvTest
