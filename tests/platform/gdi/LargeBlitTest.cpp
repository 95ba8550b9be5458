// Copies large enough to be shared with the helper thread: every pixel lands where the row-by-row
// copy puts it, from 32-bit bitmaps and 24-bit pictures in either colour order, in either row order
// of source and target, partly off the target, through a clip box; a large move
// within one bitmap whose rows overlap stays intact, in either direction.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GdiTestSupport.h"

using namespace GdiTest;

namespace {

// 4.8 MB of target pixels: well past the size from which copies are shared.
constexpr int kWidth = 1500, kHeight = 800;

// The picture's pixel (x, y) (y from the top) as 0x00RRGGBB: no two pixels alike, so a row or
// column out of place shows.
uint32_t PictureColour(int x, int y) {
    return uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t(100 + (x >> 8) * 16 + (y >> 8));
}

// What a target pixel holds (0x00RRGGBB), read from a DIB section's memory.
uint32_t PixelAt(const CMemoryDc& dc, bool topDown, int x, int y) {
    return dc.bits()[size_t(topDown ? y : kHeight - 1 - y) * kWidth + x] & 0xFFFFFFu;
}

void FillWithPicture(const CMemoryDc& dc, bool topDown) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            dc.bits()[size_t(topDown ? y : kHeight - 1 - y) * kWidth + x] = 0xFF000000u | PictureColour(x, y);
}

// A 24-bit picture of kWidth x kHeight: blue, green, red or (redFirst) red, green, blue.
struct CPicture24 {
    CPicture24(bool topDown, bool redFirst) : bits(size_t(kStride) * kHeight) {
        header = {40, kWidth, topDown ? -kHeight : kHeight, 1, 24, redFirst ? BI_BITFIELDS : BI_RGB, 0, 0, 0,
                  0,  0};
        masks[0] = 0x0000FF, masks[1] = 0x00FF00, masks[2] = 0xFF0000;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t c = PictureColour(x, y);
                uint8_t* p = &bits[size_t(topDown ? y : kHeight - 1 - y) * kStride + size_t(x) * 3];
                p[0] = uint8_t(redFirst ? c >> 16 : c);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(redFirst ? c : c >> 16);
            }
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&header); }

    static constexpr int kStride = (kWidth * 3 + 3) & ~3;
    BITMAPINFOHEADER header{};
    DWORD masks[3];  // follow the header
    std::vector<uint8_t> bits;
};

}  // namespace

TEST(LargeBlit, CopiesAreExactInEveryRowOrderPlacementAndClip) {
    struct Source {
        const char* name;
        int bitCount;  // 32: a bitmap copied with BitBlt; 24: a picture set with SetDIBitsToDevice
        bool topDown;
        bool redFirst;
    };
    const Source sources[] = {
        {"32-bit top-down", 32, true, false},          {"32-bit bottom-up", 32, false, false},
        {"24-bit top-down", 24, true, false},          {"24-bit bottom-up", 24, false, false},
        {"24-bit red first top-down", 24, true, true}, {"24-bit red first bottom-up", 24, false, true}};
    struct Place {
        int x, y, srcX;  // the whole height from the picture's top row, width kWidth - srcX
    };
    const Place places[] = {{0, 0, 0}, {-7, 5, 3}, {9, -4, 11}};
    // No clip; a clip box inset on every side, large enough to be shared; one the caller copies
    // alone.
    const RECT kClips[] = {{0, 0, 0, 0}, {40, 30, 1460, 770}, {600, 500, 900, 540}};
    for (const Source& source : sources) {
        CMemoryDc bitmap(kWidth, kHeight, source.topDown);
        if (source.bitCount == 32) FillWithPicture(bitmap, source.topDown);
        const CPicture24 picture(source.topDown, source.redFirst);
        for (bool targetTopDown : {true, false})
            for (const Place& place : places)
                for (const RECT& clip : kClips) {
                    const bool clipped = clip.right > 0;
                    SCOPED_TRACE(std::string(source.name) +
                                 (targetTopDown ? " to top-down" : " to bottom-up") + " at " +
                                 std::to_string(place.x) + "," + std::to_string(place.y) +
                                 (clipped ? ", clipped at " + std::to_string(clip.left) : ""));
                    CMemoryDc target(kWidth, kHeight, targetTopDown);
                    if (clipped) {
                        HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
                        SelectClipRgn(target.dc(), region);
                        DeleteObject(region);
                    }
                    const int w = kWidth - place.srcX;
                    if (source.bitCount == 32)
                        ASSERT_TRUE(BitBlt(target.dc(), place.x, place.y, w, kHeight, bitmap.dc(), place.srcX,
                                           0, SRCCOPY));
                    else
                        ASSERT_EQ(
                            SetDIBitsToDevice(target.dc(), place.x, place.y, w, kHeight, place.srcX, 0, 0,
                                              kHeight, picture.bits.data(), picture.Info(), DIB_RGB_COLORS),
                            kHeight);
                    for (int y = 0; y < kHeight; ++y)
                        for (int x = 0; x < kWidth; ++x) {
                            const int sx = x - place.x + place.srcX, sy = y - place.y;
                            const bool inClip = !clipped || (x >= clip.left && x < clip.right &&
                                                             y >= clip.top && y < clip.bottom);
                            const bool copied =
                                x >= place.x && sx < kWidth && sy >= 0 && sy < kHeight && inClip;
                            ASSERT_EQ(PixelAt(target, targetTopDown, x, y),
                                      copied ? PictureColour(sx, sy) : 0xFFFFFFu)
                                << x << "," << y;
                        }
                }
    }
}

TEST(LargeBlit, MovesWithinOneBitmapStayIntact) {
    struct Move {
        const char* name;
        int x, y, srcX, srcY, w, h;
    };
    const Move moves[] = {{"down and right, rows overlapping", 2, 3, 0, 0, kWidth - 2, kHeight - 3},
                          {"up and left, rows overlapping", 0, 0, 2, 3, kWidth - 2, kHeight - 3},
                          {"one row down", 0, 1, 0, 0, kWidth, kHeight - 1},
                          {"the top half onto the bottom half", 0, kHeight / 2, 0, 0, kWidth, kHeight / 2}};
    for (bool topDown : {true, false})
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(move.name) + (topDown ? ", top-down" : ", bottom-up"));
            CMemoryDc bitmap(kWidth, kHeight, topDown);
            FillWithPicture(bitmap, topDown);
            ASSERT_TRUE(BitBlt(bitmap.dc(), move.x, move.y, move.w, move.h, bitmap.dc(), move.srcX, move.srcY,
                               SRCCOPY));
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool moved =
                        x >= move.x && x < move.x + move.w && y >= move.y && y < move.y + move.h;
                    ASSERT_EQ(PixelAt(bitmap, topDown, x, y),
                              moved ? PictureColour(x - move.x + move.srcX, y - move.y + move.srcY)
                                    : PictureColour(x, y))
                        << x << "," << y;
                }
        }
}
