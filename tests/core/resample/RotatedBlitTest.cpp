#include <gtest/gtest.h>

#include <cstring>

#include "core/RotatedBlit.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTestSupport.h"

using namespace Corv;

namespace {

constexpr int kSide = 48;
const RgbColor kBackground{50, 50, 50};

// A stand-in window: a memory DC over a top-down 32-bit DIB section whose pixels the test reads.
class CanvasWindow : public IBlitWindow {
public:
    CanvasWindow() : canvas(kSide, kSide, true), dc(canvas.dc()) {
        canvas.Fill(RGB(kBackground.r, kBackground.g, kBackground.b));
    }
    bool isValid() override { return valid; }
    HDC GetHDC() override { return dc; }
    HWND GetWindowHandle() override { return nullptr; }
    void AcquireDrawLock() override { ++locks; }
    void ReleaseDrawLock() override { --locks; }

    RgbColor At(int x, int y) const {
        const uint32_t p = canvas.bits()[y * kSide + x];
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

    GdiTest::CMemoryDc canvas;
    HDC dc = nullptr;
    bool valid = true;
    int locks = 0;
};

// The asymmetric 4 x 2 fixture, top row first: red green blue white / black yellow cyan magenta.
const RgbColor kCells[2][4] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
                               {{0, 0, 0}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}}};

CBitmap Fixture(bool withMask) {
    CBitmap b = CBitmap::Create(4, 2);
    if (withMask) b.AllocMask();
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            const RgbColor c = kCells[row][col];
            uint8_t* p = b.pixels + (1 - row) * b.stride + col * 3;  // stored bottom-up
            p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
            // The mask hides the top row's green cell (127) and keeps the others (128 and up).
            if (withMask) b.mask[(1 - row) * 4 + col] = (row == 0 && col == 1) ? 127 : 128;
        }
    }
    return b;
}

// Where the centre of source cell (col, row) lands when the fixture is drawn at scale 4 about (24, 24).
struct Place {
    int x, y;
};

}  // namespace

TEST(RotatedBlit, EveryModePlacesTheCellsWhereAPersonExpects) {
    // Centres of the 4 x 4 screen cells: upright the picture spans x 16..32, y 20..28.
    const auto upright = [](int col, int row) { return Place{16 + 4 * col + 2, 20 + 4 * row + 2}; };
    const auto mirrorX = [](int col, int row) { return Place{16 + 4 * (3 - col) + 2, 20 + 4 * row + 2}; };
    const auto mirrorY = [](int col, int row) { return Place{16 + 4 * col + 2, 20 + 4 * (1 - row) + 2}; };
    // A quarter turn clockwise: the top row runs down the right-hand column, x 24..28, y 16..32.
    const auto quarter = [](int col, int row) { return Place{20 + 4 * (1 - row) + 2, 16 + 4 * col + 2}; };
    struct Case {
        int mode;
        Place (*where)(int, int);
    } cases[] = {{0, upright}, {1, mirrorX}, {2, mirrorY}, {3, quarter}, {7, upright}};
    for (const Case& c : cases) {
        CanvasWindow window;
        const CBitmap picture = Fixture(false);
        ASSERT_TRUE(DrawRotatedBitmap(&window, 24, 24, picture, 0.0, 4.0, c.mode)) << c.mode;
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 4; ++col) {
                const Place p = c.where(col, row);
                EXPECT_EQ(window.At(p.x, p.y), kCells[row][col])
                    << "mode " << c.mode << " cell " << col << "," << row;
            }
        }
        EXPECT_EQ(window.At(2, 2), kBackground);
        EXPECT_EQ(window.locks, 0);
    }
}

TEST(RotatedBlit, APositiveAngleTurnsClockwiseOnTheScreen) {
    CanvasWindow turned, quarter;
    const CBitmap picture = Fixture(false);
    ASSERT_TRUE(DrawRotatedBitmap(&turned, 24, 24, picture, 1.570795, 4.0, 0));
    ASSERT_TRUE(DrawRotatedBitmap(&quarter, 24, 24, picture, 0.0, 4.0, 3));
    EXPECT_EQ(std::memcmp(turned.canvas.bits(), quarter.canvas.bits(), kSide * kSide * 4), 0);
    EXPECT_EQ(turned.At(26, 18), kCells[0][0]);  // red, top right
}

TEST(RotatedBlit, DrawsIntoAPlainDeviceContextToo) {
    CanvasWindow window;
    ASSERT_TRUE(DrawBitmapRotated(window.dc, 24, 24, Fixture(false), 0.0, 4.0, 1));
    EXPECT_EQ(window.At(18, 22), kCells[0][3]);  // mirrored: white on the left
    EXPECT_FALSE(DrawBitmapRotated(static_cast<HDC>(nullptr), 24, 24, Fixture(false), 0.0, 4.0, 1));
}

TEST(RotatedBlit, MaskedPixelsAtOrBelowTheThresholdAreLeftOut) {
    CanvasWindow window;
    const CBitmap picture = Fixture(true);
    ASSERT_TRUE(DrawRotatedBitmap(&window, 24, 24, picture, 0.0, 4.0, 0));
    EXPECT_EQ(window.At(16 + 4 + 2, 22), kBackground);  // the green cell (mask 127)
    EXPECT_EQ(window.At(16 + 2, 22), kCells[0][0]);     // mask 128 is drawn
    EXPECT_EQ(window.At(16 + 12 + 2, 26), kCells[1][3]);
}

TEST(RotatedBlit, NothingIsDrawnForBadScalesWindowsOrBitmaps) {
    const CBitmap picture = Fixture(false);
    for (double scale : {0.0, -1.0}) {
        CanvasWindow window;
        EXPECT_FALSE(DrawRotatedBitmap(&window, 24, 24, picture, 0.0, scale, 0));
        EXPECT_EQ(window.At(18, 22), kBackground);
    }
    CanvasWindow invalid;
    invalid.valid = false;
    EXPECT_FALSE(DrawRotatedBitmap(&invalid, 24, 24, picture, 0.0, 1.0, 0));
    CanvasWindow window;
    EXPECT_FALSE(DrawRotatedBitmap(&window, 24, 24, CBitmap{}, 0.0, 1.0, 0));
    EXPECT_FALSE(DrawRotatedBitmap(nullptr, 24, 24, picture, 0.0, 1.0, 0));

    RotatedBlit unprepared;
    EXPECT_FALSE(unprepared.Draw(&window, 1, 1, 0, 1, 0));
}

TEST(RotatedBlit, MaskBitmapRowsArePaddedAndTopFirst) {
    CBitmap b = CBitmap::Create(18, 2);
    b.AllocMask();
    std::memset(b.mask, 0, 36);
    b.mask[18 + 0] = 200;                                            // top row (stored second), first pixel
    b.mask[17] = 255;                                                // bottom row, last pixel
    EXPECT_EQ(MakeMaskBitmap(CBitmap::Create(2, 2), 127), nullptr);  // no mask
    const HBITMAP mask = MakeMaskBitmap(b, 127);
    ASSERT_NE(mask, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(mask, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 18);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 4);  // 18 bits padded to 32
    // Read back top row first: set bits come out white.
    BITMAPINFO header{};
    header.bmiHeader = {40, 18, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t pixels[2][18] = {};
    const HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_EQ(GetDIBits(dc, mask, 0, 2, pixels, &header, DIB_RGB_COLORS), 2);
    DeleteDC(dc);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 18; ++col) {
            const bool set = (row == 0 && col == 0) || (row == 1 && col == 17);
            EXPECT_EQ(pixels[row][col] & 0xFFFFFF, set ? 0xFFFFFFu : 0u) << col << "," << row;
        }
    }
    DeleteObject(mask);
}
