/*
 * Tests the calls that move pixels between memory DCs, DIBs in plain memory and monochrome
 * bitmaps. One colour formula ties most of them together: a source is filled so that its pixel (x,
 * y) holds Colour(x, y), the call under test copies it, and the expectations name the source pixel
 * that must land at a target position. Mistakes in row order, byte order, scaling or mirroring
 * then show up as a wrong coordinate or channel. White marks target pixels that must stay
 * untouched, and refused arguments are checked by the return value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "GdiTestSupport.h"

using namespace GdiTest;

namespace {

// A 24 bpp DIB of w x h whose logical pixel (x, y) (y from the top) is Colour(x, y).
struct CDib24 {
    // Rows are padded to a multiple of four bytes: w = 5 gives 15 colour bytes and a stride of 16,
    // w = 7 gives 21 and 24. The vector starts zeroed, so the padding is known to be 0, which the
    // GetDIBits round trip relies on when it compares whole buffers.
    CDib24(int w, int h, bool topDown) : stride((w * 3 + 3) & ~3), bits(size_t(stride) * h) {
        // A negative biHeight marks the rows as top-down; a positive one means the bottom row
        // comes first in memory.
        info.bmiHeader = {44, w, topDown ? -h : h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        for (int y = 0; y < h; ++y) {
            // With h = 4 and bottom-up storage, logical row 0 is written to memory row 3.
            int row = topDown ? y : h - 1 - y;
            for (int x = 0; x < w; ++x) {
                COLORREF c = Colour(x, y);
                uint8_t* p = &bits[size_t(row) * stride + x * 3];
                // 24 bpp DIB pixels store blue first, the reverse of the byte order in a COLORREF.
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        }
    }
    // Coordinates up to 25 fit a byte after the multiplication, so the pixels of a small picture
    // all differ. Blue is fixed at 77, which is not a multiple of 10 and not 255: swapping red and
    // blue changes the colour, and no picture pixel can be mistaken for white.
    static COLORREF Colour(int x, int y) { return RGB(x * 10, y * 10, 77); }
    // Must stay declared before bits: members are initialised in declaration order, and the size
    // of bits is computed from stride.
    int stride;
    std::vector<uint8_t> bits;
    BITMAPINFO info{};
};

// Gives a memory DC the same picture as CDib24, so that expectations for both kinds of source use
// one formula.
void Paint(const CMemoryDc& m) {
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) SetPixel(m.dc(), x, y, CDib24::Colour(x, y));
}

}  // namespace

TEST(Blit, BitBltCopiesBetweenEveryKindOfBitmapInEitherRowOrder) {
    CMemoryDc plain(6, 5), topDown(6, 5, true), bottomUp(6, 5, false);
    const CMemoryDc* kinds[] = {&plain, &topDown, &bottomUp};
    for (const CMemoryDc* from : kinds) {
        // Repeated for each source, because an earlier round may have whitened this bitmap as a
        // target.
        Paint(*from);
        for (const CMemoryDc* to : kinds) {
            if (to == from) continue;
            to->Fill(kWhite);
            // The target covers columns 1 to 4 and rows 1 to 3. Its source starts at (2, 1), so
            // target (x, y) takes source (x + 1, y), and the far corner (4, 3) takes (5, 3). The
            // two white checks lie diagonally just outside opposite corners.
            ASSERT_TRUE(BitBlt(to->dc(), 1, 1, 4, 3, from->dc(), 2, 1, SRCCOPY | CAPTUREBLT));
            EXPECT_EQ(to->at(1, 1), CDib24::Colour(2, 1));
            EXPECT_EQ(to->at(4, 3), CDib24::Colour(5, 3));
            EXPECT_EQ(to->at(0, 0), kWhite);
            EXPECT_EQ(to->at(5, 4), kWhite);
        }
    }
    EXPECT_FALSE(BitBlt(plain.dc(), 0, 0, 2, 2, topDown.dc(), 0, 0, 0x00EE0086))
        << "other operations refused";
    EXPECT_FALSE(BitBlt(plain.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(Blit, OverlappingBitBltOnOneBitmapMovesThePixelsIntact) {
    CMemoryDc m(8, 8, false);
    Paint(m);
    // Target rows 3 to 6 read source rows 1 to 4, so rows 3 and 4 are both read and written.
    // Copied from the top down, row 3 would be overwritten before target row 5 read it; the result
    // must look as if the source had been saved first.
    ASSERT_TRUE(BitBlt(m.dc(), 2, 3, 5, 4, m.dc(), 1, 1, SRCCOPY));
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 7; ++x) EXPECT_EQ(m.at(x, y), CDib24::Colour(x - 1, y - 2)) << x << "," << y;
}

TEST(Blit, StretchBltCopiesTheNearestPixelAndMirrorsOnNegativeSizes) {
    CMemoryDc from(2, 2), to(6, 4);
    Paint(from);
    // Each source pixel becomes a 2 x 2 block: target (2, 1) maps to column 2 / 2 = 1 and row 1 /
    // 2 = 0. Column 4 lies past the target width and stays white.
    ASSERT_TRUE(StretchBlt(to.dc(), 0, 0, 4, 4, from.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(to.at(1, 1), CDib24::Colour(0, 0));
    EXPECT_EQ(to.at(2, 1), CDib24::Colour(1, 0));
    EXPECT_EQ(to.at(3, 3), CDib24::Colour(1, 1));
    EXPECT_EQ(to.at(4, 0), kWhite);
    // A width of -2 from x = 5 covers columns 4 and 3, running leftwards, so source column 0 lands
    // in column 4 and source column 1 in column 3.
    ASSERT_TRUE(StretchBlt(to.dc(), 5, 0, -2, 2, from.dc(), 0, 0, 2, 2, SRCCOPY));
    // Extreme sizes and positions, where negating INT32_MIN or adding to INT32_MAX would overflow
    // an int. The calls must still report success, and since the mirror checks come after the
    // loop, the mirrored pixels at (3, 0) and (4, 0) have to survive them.
    for (int huge : {INT32_MIN, INT32_MAX}) {
        EXPECT_TRUE(StretchBlt(to.dc(), 0, 0, huge, 4, from.dc(), 0, 0, 2, huge, SRCCOPY)) << huge;
        EXPECT_TRUE(StretchBlt(to.dc(), huge, huge, 4, 4, from.dc(), huge, 0, 2, 2, SRCCOPY)) << huge;
    }
    EXPECT_EQ(to.at(4, 0), CDib24::Colour(0, 0)) << "mirrored: the left source column lands right";
    EXPECT_EQ(to.at(3, 0), CDib24::Colour(1, 0));
}

TEST(Blit, StretchDibitsReadsEitherRowOrderWithSubRectanglesNearestNeighbour) {
    for (bool topDown : {true, false}) {
        CDib24 dib(5, 4, topDown);
        CMemoryDc m(10, 10);
        // COLORONCOLOR selects pixels instead of combining them, so the result can be compared
        // with exact source colours.
        SetStretchBltMode(m.dc(), COLORONCOLOR);
        // The source rectangle (1, y0) 2 x 2 covers logical rows 1 and 2 either way: a
        // bottom-up DIB counts its source y from the bottom.
        int y0 = topDown ? 1 : 1;
        // In the bottom-up DIB of height 4, source y = 1 with height 2 spans logical rows 4 - 1 -
        // 2 = 1 to 2, the same as top-down. Doubling puts source column 1 in target columns 0 and
        // 1, and column 2 in columns 2 and 3.
        int lines = StretchDIBits(m.dc(), 0, 0, 4, 4, 1, y0, 2, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS,
                                  SRCCOPY);
        // The count is of source lines, not of the 4 target rows they were stretched over.
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(m.at(0, 0), CDib24::Colour(1, topDown ? 1 : 1)) << topDown;
        EXPECT_EQ(m.at(1, 1), CDib24::Colour(1, 1));
        EXPECT_EQ(m.at(2, 0), CDib24::Colour(2, 1));
        EXPECT_EQ(m.at(3, 3), CDib24::Colour(2, 2));
        EXPECT_EQ(m.at(4, 4), kWhite);
        // The whole DIB, upright.
        StretchDIBits(m.dc(), 0, 0, 5, 4, 0, 0, 5, 4, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(m.at(0, 0), CDib24::Colour(0, 0)) << topDown;
        EXPECT_EQ(m.at(4, 3), CDib24::Colour(4, 3)) << topDown;
    }
}

TEST(Blit, SetDibitsToDeviceAndGetDibitsRoundTrip) {
    for (bool topDown : {true, false}) {
        CDib24 dib(7, 3, topDown);
        CMemoryDc m(7, 3);
        EXPECT_EQ(
            SetDIBitsToDevice(m.dc(), 0, 0, 7, 3, 0, 0, 0, 3, dib.bits.data(), &dib.info, DIB_RGB_COLORS), 3);
        EXPECT_EQ(m.at(0, 0), CDib24::Colour(0, 0)) << topDown;
        EXPECT_EQ(m.at(6, 2), CDib24::Colour(6, 2)) << topDown;
        // Read back as 24 bpp in the same row order: the same bytes.
        BITMAPINFO back = dib.info;
        // Prefilled with 0xCD so that a byte GetDIBits leaves out is noticed. The comparison
        // includes the 3 padding bytes after the 21 colour bytes of each row, so they must be
        // written as 0.
        std::vector<uint8_t> read(dib.bits.size(), 0xCD);
        EXPECT_EQ(GetDIBits(m.dc(), m.bitmap(), 0, 3, read.data(), &back, DIB_RGB_COLORS), 3);
        EXPECT_EQ(read, dib.bits) << topDown;
    }
    // 32 bpp bottom-up: the first row in memory is the bottom one.
    CMemoryDc m(2, 2);
    Paint(m);
    BITMAPINFO info{};
    info.bmiHeader = {40, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t pixels[4] = {};
    EXPECT_EQ(GetDIBits(m.dc(), m.bitmap(), 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
    COLORREF bottomLeft = CDib24::Colour(0, 1);
    // A 32 bpp pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Colour(0, 1)
    // is RGB(0, 10, 77), which gives 0x000A4D. The top byte carries no colour and is masked off.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, uint32_t(GetRValue(bottomLeft)) << 16 |
                                        uint32_t(GetGValue(bottomLeft)) << 8 | GetBValue(bottomLeft));
    // A null buffer only fills in the format.
    BITMAPINFO query{};
    // With biBitCount left at 0, GetDIBits is asked to describe the bitmap rather than copy it.
    query.bmiHeader.biSize = 40;
    EXPECT_NE(GetDIBits(m.dc(), m.bitmap(), 0, 2, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biWidth, 2);
    EXPECT_EQ(query.bmiHeader.biHeight, 2);
}

// 24 bpp pixels stored red first, told by BI_BITFIELDS masks after the header: drawn in the right
// colours by the row copy and by the stretch, in either row order; other masks are refused.
TEST(Blit, RedFirstDibsDrawTheirColoursAndOtherMasksAreRefused) {
    // BITMAPINFO has room for a single colour entry after its header, too little for three masks,
    // so this wider struct is filled in and passed through a cast.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    for (bool topDown : {true, false}) {
        CDib24 dib(5, 4, topDown);
        // Swaps the first and third byte of each pixel in place. It walks memory rows, so it needs
        // no case for the row order.
        for (size_t row = 0; row < 4; ++row)
            for (size_t x = 0; x < 5; ++x)
                std::swap(dib.bits[row * dib.stride + x * 3], dib.bits[row * dib.stride + x * 3 + 2]);
        info.header = dib.info.bmiHeader;
        info.header.biCompression = BI_BITFIELDS;
        const auto* asInfo = reinterpret_cast<const BITMAPINFO*>(&info);
        // A red mask of 0x0000FF selects the lowest byte, the first in memory. The second set puts
        // red in the third byte, and both calls must refuse it with 0 lines.
        for (const auto& masks : {std::array<DWORD, 3>{0x0000FF, 0x00FF00, 0xFF0000},
                                  std::array<DWORD, 3>{0xFF0000, 0x00FF00, 0x0000FF}}) {
            const bool redFirst = masks[0] == 0x0000FF;
            std::copy(masks.begin(), masks.end(), info.masks);
            CMemoryDc m(10, 10);
            EXPECT_EQ(
                SetDIBitsToDevice(m.dc(), 0, 0, 5, 4, 0, 0, 0, 4, dib.bits.data(), asInfo, DIB_RGB_COLORS),
                redFirst ? 4 : 0);
            // Placed in columns 5 to 9, beside the unscaled copy. Height 4 becomes 8, so picture
            // row y fills target rows 2y and 2y + 1, and the loop below checks the second of them:
            // y = 3 is looked up in row 7.
            EXPECT_EQ(StretchDIBits(m.dc(), 5, 0, 5, 8, 0, 0, 5, 4, dib.bits.data(), asInfo, DIB_RGB_COLORS,
                                    SRCCOPY),
                      redFirst ? 4 : 0);
            if (!redFirst) {
                EXPECT_EQ(m.at(0, 0), kWhite);
                continue;
            }
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) {
                    EXPECT_EQ(m.at(x, y), CDib24::Colour(x, y)) << topDown << " copy " << x << "," << y;
                    EXPECT_EQ(m.at(5 + x, 2 * y + 1), CDib24::Colour(x, y)) << topDown << " stretch " << x;
                }
        }
    }
}

TEST(Blit, DibCallsRefuseBadHeaders) {
    uint8_t bits[64] = {};
    // The last case has a height of INT32_MIN, whose negation does not fit in a LONG. Headers have
    // to be rejected before pixels are read: one row of 100000 pixels would need 300000 bytes, and
    // bits has 64.
    struct Case {
        LONG w, h;
        WORD bpp;
        DWORD compression;
    } cases[] = {{0, 2, 24, BI_RGB}, {2, 0, 24, BI_RGB},      {-2, 2, 24, BI_RGB},       {2, 2, 8, BI_RGB},
                 {2, 2, 32, 1},      {100000, 2, 24, BI_RGB}, {2, INT32_MIN, 24, BI_RGB}};
    CMemoryDc m(4, 4);
    for (const auto& c : cases) {
        BITMAPINFO info{};
        info.bmiHeader = {40, c.w, c.h, 1, c.bpp, c.compression, 0, 0, 0, 0, 0};
        EXPECT_EQ(StretchDIBits(m.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0)
            << c.w;
        EXPECT_EQ(SetDIBitsToDevice(m.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS), 0) << c.w;
    }
    // A 2 x 2 picture at 24 bpp needs two rows of 8 bytes, which bits can hold, so the null
    // argument is what makes each of these calls fail.
    BITMAPINFO good{};
    good.bmiHeader = {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(StretchDIBits(m.dc(), 0, 0, 2, 2, 0, 0, 2, 2, nullptr, &good, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(m.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(GetDIBits(m.dc(), nullptr, 0, 2, bits, &good, DIB_RGB_COLORS), 0);
}

TEST(Blit, MonochromeBitmapsPadRowsTo16BitsMostSignificantBitFirst) {
    // 3 x 2: row 0 = 1 0 1, row 1 = 0 1 0; each row two bytes.
    const uint8_t rows[] = {0xA0, 0x00, 0x40, 0x00};
    // 0xA0 is 1010 0000 in binary: the leftmost pixel is the top bit, and the bits after the third
    // are padding. Three bits round up to one 16-bit word, hence the row width of 2 bytes.
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, rows);
    ASSERT_NE(mono, nullptr);
    BITMAP bm{};
    GetObjectW(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    // A set bit reads back as white and a clear one as black.
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 2, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 2, 1), kBlack);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
    EXPECT_EQ(CreateBitmap(3, 2, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, 2, 2, 1, nullptr), nullptr);
}

TEST(Blit, PlgBltMapsOntoTheParallelogramAndHonoursTheMask) {
    CMemoryDc from(4, 2), to(12, 12);
    Paint(from);
    // Upright copy at (2, 3), doubled in size.
    POINT upright[3] = {{2, 3}, {10, 3}, {2, 7}};
    // The three points say where the source's top-left, top-right and bottom-left corners go. Here
    // 4 x 2 spreads over 8 x 4, so target (9, 6) is offset (7, 3), halved to source (3, 1). Column
    // 10 and row 7 are exclusive edges.
    ASSERT_TRUE(PlgBlt(to.dc(), upright, from.dc(), 0, 0, 4, 2, nullptr, 0, 0));
    EXPECT_EQ(to.at(2, 3), CDib24::Colour(0, 0));
    EXPECT_EQ(to.at(9, 6), CDib24::Colour(3, 1));
    EXPECT_EQ(to.at(4, 5), CDib24::Colour(1, 1));
    EXPECT_EQ(to.at(10, 3), kWhite);
    EXPECT_EQ(to.at(2, 7), kWhite);
    // Quarter turn clockwise: the source's top row runs down the right-hand column.
    to.Fill(kWhite);
    // The source's top edge runs from (6, 0) down to (6, 4), and its left edge runs left to (4,
    // 0). Source x therefore grows with target y and source y grows leftwards: target (4, 3) is
    // source (3, 1).
    POINT turned[3] = {{6, 0}, {6, 4}, {4, 0}};
    ASSERT_TRUE(PlgBlt(to.dc(), turned, from.dc(), 0, 0, 4, 2, nullptr, 0, 0));
    EXPECT_EQ(to.at(5, 0), CDib24::Colour(0, 0));
    EXPECT_EQ(to.at(5, 3), CDib24::Colour(3, 0));
    EXPECT_EQ(to.at(4, 3), CDib24::Colour(3, 1));
    // Mask: only the left half of the source (bits 1100) is drawn.
    to.Fill(kWhite);
    const uint8_t maskRows[] = {0xC0, 0, 0xC0, 0};
    HBITMAP mask = CreateBitmap(4, 2, 1, 1, maskRows);
    POINT same[3] = {{0, 0}, {4, 0}, {0, 2}};
    // Set mask bits are drawn and clear ones leave the target alone, so columns 0 and 1 are copied
    // and columns 2 and 3 stay white.
    ASSERT_TRUE(PlgBlt(to.dc(), same, from.dc(), 0, 0, 4, 2, mask, 0, 0));
    EXPECT_EQ(to.at(1, 1), CDib24::Colour(1, 1));
    EXPECT_EQ(to.at(2, 1), kWhite);
    EXPECT_EQ(to.at(3, 0), kWhite);
    DeleteObject(mask);
    // The points lie on one line, so the area is zero and target positions cannot be mapped back
    // to the source.
    POINT flat[3] = {{0, 0}, {4, 0}, {8, 0}};
    EXPECT_FALSE(PlgBlt(to.dc(), flat, from.dc(), 0, 0, 4, 2, nullptr, 0, 0)) << "degenerate parallelogram";
    EXPECT_FALSE(PlgBlt(to.dc(), nullptr, from.dc(), 0, 0, 4, 2, nullptr, 0, 0));
    // Unlike the negative target width in StretchBlt, a negative source width is refused here.
    EXPECT_FALSE(PlgBlt(to.dc(), same, from.dc(), 0, 0, -4, 2, nullptr, 0, 0));
}

// A picture drawn onto two DCs at once (a back buffer and its window) leaves each as drawing it on
// that DC alone does: targets of different sizes, a clip on one of them, pictures hanging over
// every edge, either row order, both 24-bit colour orders and 32-bit rows.
TEST(Blit, SetDibitsToTwoDcsLeavesEachAsDrawingOnItAlone) {
    struct Picture {
        const char* name;
        int bitCount;
        bool redFirst;
    };
    const Picture pictures[] = {{"24-bit", 24, false}, {"24-bit red first", 24, true}, {"32-bit", 32, false}};
    struct Case {
        const char* name;
        int x, y;
        SIZE firstSize, secondSize;
        bool clipSecond;
    };
    // The picture is 9 x 7. At (-4, -3) its pixel (4, 3) lands on target (0, 0) and 5 x 4 pixels
    // remain visible.
    const Case cases[] = {
        {"same size, inside", 2, 1, {12, 9}, {12, 9}, false},
        {"first larger (a back buffer past its window)", 3, 2, {16, 12}, {10, 7}, false},
        {"second larger", -2, 3, {9, 6}, {14, 11}, false},
        {"over the top-left corner", -4, -3, {12, 9}, {12, 9}, false},
        {"over the bottom-right corner", 8, 6, {12, 9}, {11, 8}, false},
        {"a clip box on the second", 1, 1, {12, 9}, {12, 9}, true},
        {"wholly outside the second", 1, 1, {30, 20}, {6, 4}, false},
    };
    constexpr int kW = 9, kH = 7;
    for (const Picture& picture : pictures)
        for (bool topDown : {true, false})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(picture.name) + (topDown ? ", top-down, " : ", bottom-up, ") +
                             c.name);
                // The picture: pixel (x, y) from the top is CDib24::Colour(x, y) in every format.
                struct {
                    BITMAPINFOHEADER header;
                    DWORD masks[3];
                } info{};
                info.header = {40,
                               kW,
                               topDown ? -kH : kH,
                               1,
                               WORD(picture.bitCount),
                               picture.redFirst ? BI_BITFIELDS : BI_RGB,
                               0,
                               0,
                               0,
                               0,
                               0};
                info.masks[0] = 0x0000FF, info.masks[1] = 0x00FF00, info.masks[2] = 0xFF0000;
                // Rows round up to whole 32-bit words: 9 pixels at 24 bpp are 27 bytes in a stride
                // of 28, at 32 bpp exactly 36.
                const int stride = ((kW * picture.bitCount + 31) / 32) * 4;
                // 0xEE remains in the row padding and in the fourth byte of 32-bit pixels, which
                // the loop below does not write.
                std::vector<uint8_t> bits(size_t(stride) * kH, 0xEE);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const COLORREF colour = CDib24::Colour(x, y);
                        uint8_t* p =
                            &bits[size_t(topDown ? y : kH - 1 - y) * stride + x * (picture.bitCount / 8)];
                        p[0] = picture.redFirst ? GetRValue(colour) : GetBValue(colour);
                        p[1] = GetGValue(colour);
                        p[2] = picture.redFirst ? GetBValue(colour) : GetRValue(colour);
                    }
                const auto* asInfo = reinterpret_cast<const BITMAPINFO*>(&info);
                CMemoryDc first(c.firstSize.cx, c.firstSize.cy, true),
                    second(c.secondSize.cx, c.secondSize.cy);
                CMemoryDc firstAlone(c.firstSize.cx, c.firstSize.cy),
                    secondAlone(c.secondSize.cx, c.secondSize.cy);
                // The second DC of both pairs gets the same clip, or the comparison would differ
                // for that reason alone.
                if (c.clipSecond) {
                    HRGN clip = CreateRectRgn(2, 1, 8, 6);
                    SelectClipRgn(second.dc(), clip);
                    SelectClipRgn(secondAlone.dc(), clip);
                    DeleteObject(clip);
                }
                // The return value counts the lines supplied, not the visible ones: it stays 7
                // even where three rows hang off the top.
                EXPECT_EQ(
                    Corv::Platform::SetDIBitsToDeviceTwice(first.dc(), second.dc(), c.x, c.y, kW, kH, 0, 0, 0,
                                                           kH, bits.data(), asInfo, DIB_RGB_COLORS),
                    kH);
                for (HDC alone : {firstAlone.dc(), secondAlone.dc()})
                    EXPECT_EQ(SetDIBitsToDevice(alone, c.x, c.y, kW, kH, 0, 0, 0, kH, bits.data(), asInfo,
                                                DIB_RGB_COLORS),
                              kH);
                // Guards against a vacuous pass: surfaces left white would compare equal, so some
                // pixel must have changed.
                int drawn = 0;
                for (auto [both, alone] : {std::pair{&first, &firstAlone}, std::pair{&second, &secondAlone}})
                    for (int y = 0; y < both->height(); ++y)
                        for (int x = 0; x < both->width(); ++x) {
                            ASSERT_EQ(both->at(x, y), alone->at(x, y)) << x << "," << y;
                            drawn += both->at(x, y) != kWhite;
                        }
                EXPECT_GT(drawn, 0);
            }
    // One DC twice is drawn once; a bad DC or source draws nothing and fails.
    CDib24 dib(3, 2, true);
    CMemoryDc m(4, 4);
    // The picture starts at (1, 1), so target (3, 2) holds its last pixel, (2, 1).
    EXPECT_EQ(Corv::Platform::SetDIBitsToDeviceTwice(m.dc(), m.dc(), 1, 1, 3, 2, 0, 0, 0, 2, dib.bits.data(),
                                                     &dib.info, DIB_RGB_COLORS),
              2);
    EXPECT_EQ(m.at(3, 2), CDib24::Colour(2, 1));
    EXPECT_EQ(Corv::Platform::SetDIBitsToDeviceTwice(m.dc(), nullptr, 0, 0, 3, 2, 0, 0, 0, 2, dib.bits.data(),
                                                     &dib.info, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(Corv::Platform::SetDIBitsToDeviceTwice(m.dc(), m.dc(), 0, 0, 3, 2, 0, 0, 0, 2, nullptr,
                                                     &dib.info, DIB_RGB_COLORS),
              0);
}
