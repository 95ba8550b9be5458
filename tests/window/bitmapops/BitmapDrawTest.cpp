// Bitmaps on a window as a person sees them: shown upright and mirrored, from raw rows, stretched,
// blended through masks, turned, read back; the clip limiting every blit, and the GDI+ transform
// moving what is drawn. Refusals of bad input return a clear failure and draw nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "BitmapOpsSupport.h"
#include "engine/windows/EngineWindow.h"

namespace CorvTest {
namespace {

using namespace Corv;

class BitmapDraw : public BitmapOpsTest {
protected:
    // Whether two pictures of the same window are the same everywhere.
    static bool Same(const Platform::CPixelImage& a, const Platform::CPixelImage& b) {
        if (a.width != b.width || a.height != b.height) return false;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    }
    static void ExpectBox(const RECT& box, LONG left, LONG top, LONG right, LONG bottom, int slack = 0) {
        EXPECT_NEAR(box.left, left, slack);
        EXPECT_NEAR(box.top, top, slack);
        EXPECT_NEAR(box.right, right, slack);
        EXPECT_NEAR(box.bottom, bottom, slack);
    }
};

TEST_F(BitmapDraw, BitmapsShowUprightOrMirroredAndReadBackUnchanged) {
    CWindow* w = Open();
    const CBitmap bands = Bands(40, 30);
    ASSERT_TRUE(w->DisplayBitmap(PackPair(10, 20), bands));
    ASSERT_TRUE(w->DisplayBitmapR(100, 20, bands));
    const auto image = Shown(w);
    ExpectBox(InkBoxIn(image, kWhite, RECT{0, 0, 90, 160}), 10, 20, 49, 49);
    EXPECT_EQ(At(image, 12, 22), kBandRed);
    EXPECT_EQ(At(image, 12, 47), kBandBlue);
    EXPECT_EQ(At(image, 102, 22), kBandBlue);  // the R form: the bottom band on top
    EXPECT_EQ(At(image, 102, 47), kBandRed);

    const CBitmap back = w->GetWindowBitmap(PackPair(10, 20), PackPair(40, 30));
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 30);
    for (int y : {0, 14, 15, 29})
        for (int x : {0, 39}) EXPECT_EQ(PixelAt(back, x, y), PixelAt(bands, x, y)) << x << "," << y;
}

// Rows are widened from 24 to 32 bits in blocks of pixels with a remainder; every row length from
// 1 to 70 must show each pixel where it belongs and leave the pixel after the row alone.
TEST_F(BitmapDraw, EveryRowLengthShowsEachPixelAndNothingPastIt) {
    CWindow* w = Open(240, 160);
    const auto colour = [](int x, int width) { return RGB(x * 3, 255 - width, (x * 7 + width) & 0xFF); };
    for (int width = 1; width <= 70; ++width) {
        CBitmap row = CBitmap::Create(width, 1);
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, width);
            row.pixels[x * 3] = GetBValue(c), row.pixels[x * 3 + 1] = GetGValue(c),
                           row.pixels[x * 3 + 2] = GetRValue(c);
        }
        const int left = 1 + width % 5, top = (width - 1) * 2;
        ASSERT_TRUE(w->DisplayBitmap(left, top, row));
    }
    const auto image = Shown(w);
    for (int width = 1; width <= 70; ++width) {
        const int left = 1 + width % 5, top = (width - 1) * 2;
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(At(image, left + x, top), colour(x, width)) << width << ":" << x;
        EXPECT_EQ(At(image, left + width, top), kWhite) << width;
        EXPECT_EQ(At(image, left - 1, top), kWhite) << width;
    }
}

// 32-bit rows go to the window as they are, top-down or bottom-up by the sign of the height.
TEST_F(BitmapDraw, ThirtyTwoBitRowsShowInEitherRowOrder) {
    CWindow* w = Open();
    const uint32_t red = 0x00DC1E1E, blue = 0x001E1EDC;  // blue, green, red, unused in memory
    std::vector<uint32_t> rows(size_t{37} * 20, red);
    std::fill(rows.begin() + 37 * 10, rows.end(), blue);  // the second half of memory
    CEngineWindow* data = w->GetWindowData();
    ASSERT_TRUE(data->BlitDIB(10, 10, 37, -20, rows.data(), 32));
    ASSERT_TRUE(data->BlitDIB(60, 10, 37, 20, rows.data(), 32));
    EXPECT_FALSE(data->BlitDIB(110, 10, 37, 20, rows.data(), 16));
    const auto image = Shown(w);
    EXPECT_EQ(At(image, 10, 10), kBandRed);
    EXPECT_EQ(At(image, 46, 29), kBandBlue);
    EXPECT_EQ(At(image, 60, 10), kBandBlue);  // bottom-up: the first stored row is the bottom
    EXPECT_EQ(At(image, 96, 29), kBandRed);
    ExpectBox(InkBox(image, kWhite), 10, 10, 96, 29);
}

TEST_F(BitmapDraw, EmptyOrBrokenBitmapsDrawNothing) {
    CWindow* w = Open();
    const auto before = Shown(w);
    CBitmap broken = Bands(20, 10);
    broken.stride = 7;  // rows that do not match the width: never read
    EXPECT_TRUE(w->DisplayBitmap(CBitmap()));
    EXPECT_TRUE(w->DisplayBitmap(5, 5, broken));
    EXPECT_TRUE(w->DisplayBitmapR(5, 5, CBitmap()));
    EXPECT_TRUE(w->DisplayBitmapMasked(5, 5, CBitmap()));
    EXPECT_FALSE(w->StretchBitmap(CBitmap(), PackPair(0, 0), PackPair(50, 50)));
    EXPECT_FALSE(w->StretchBitmapR(broken, PackPair(0, 0), PackPair(50, 50)));
    EXPECT_FALSE(w->BlendBitmap(5, 5, broken, broken));
    EXPECT_FALSE(w->TransformBitmap(50, 50, CBitmap(), 0.0, 1.0));
    EXPECT_TRUE(Same(before, Shown(w)));
}

TEST_F(BitmapDraw, RawRowsShowAsABottomUpBitmapAndBadRowsAreRefused) {
    CWindow* w = Open();
    const CBitmap bands = Bands(40, 30);
    ASSERT_TRUE(w->DisplayBitmapRaw(10, 10, 40, 30, bands.pixels));
    const auto image = Shown(w);
    EXPECT_EQ(At(image, 12, 12), kBandRed);
    EXPECT_EQ(At(image, 12, 37), kBandBlue);
    ExpectBox(InkBox(image, kWhite), 10, 10, 49, 39);

    struct Case {
        int32_t width, height;
        const void* pixels;
    } refused[] = {{40, 30, nullptr},
                   {0, 30, bands.pixels},
                   {40, 0, bands.pixels},
                   {-40, 30, bands.pixels},
                   {100000, 100000, bands.pixels}};  // more than a bitmap holds
    for (const Case& c : refused)
        EXPECT_FALSE(w->DisplayBitmapRaw(0, 0, c.width, c.height, c.pixels)) << c.width << "x" << c.height;
    EXPECT_TRUE(Same(image, Shown(w)));
}

TEST_F(BitmapDraw, StretchRShowsTheStretchedBitmapUpsideDown) {
    CWindow* w = Open();
    const CBitmap bands = Bands(40, 30);
    ASSERT_TRUE(w->StretchBitmap(bands, PackPair(10, 10), PackPair(80, 60)));
    ASSERT_TRUE(w->StretchBitmapR(bands, PackPair(120, 10), PackPair(80, 60)));
    const auto image = Shown(w);
    ExpectBox(InkBoxIn(image, kWhite, RECT{0, 0, 110, 160}), 10, 10, 89, 69);
    ExpectBox(InkBoxIn(image, kWhite, RECT{110, 0, 240, 160}), 120, 10, 199, 69);
    EXPECT_EQ(At(image, 15, 15), kBandRed);
    EXPECT_EQ(At(image, 15, 65), kBandBlue);
    EXPECT_EQ(At(image, 125, 15), kBandBlue);
    EXPECT_EQ(At(image, 125, 65), kBandRed);
}

// 30 x 10 of one colour; its mask bitmap's first bytes are 255, 128 and 0 in thirds from the left.
TEST_F(BitmapDraw, BlendMixesBitmapAndWindowThroughTheMaskBitmap) {
    CWindow* w = Open();
    CBitmap picture = CBitmap::Create(30, 10);
    picture.Fill(RgbColor{200, 100, 0});
    CBitmap mask = CBitmap::Create(30, 10);
    mask.FillRect(255 << 16, 0, 0, 10, 10);  // the first byte of a pixel is its blue
    mask.FillRect(128 << 16, 10, 0, 10, 10);
    ASSERT_TRUE(w->BlendBitmap(20, 20, picture, mask));
    const auto image = Shown(w);
    const auto mix = [](int b, int m) { return (b * m + 255 * (255 - m)) / 255; };
    EXPECT_EQ(At(image, 25, 25), RGB(200, 100, 0));
    EXPECT_EQ(At(image, 35, 25), RGB(mix(200, 128), mix(100, 128), mix(0, 128)));
    EXPECT_EQ(At(image, 45, 25), kWhite);

    // A mask bitmap of another size, or none for a bitmap without its own mask, is refused.
    const CBitmap small = CBitmap::Create(10, 10), tall = CBitmap::Create(10, 11);
    EXPECT_FALSE(w->BlendBitmap(60, 60, small, tall));
    EXPECT_FALSE(w->BlendBitmap(60, 60, small, CBitmap()));
    EXPECT_TRUE(Same(image, Shown(w)));
}

// The window shows a picture whose every pixel differs (red = x, green = y); a half-opaque bitmap
// hanging over an edge, through a mask bitmap or its own mask, must mix with the window pixels
// right under it, not with ones shifted in from the window's corner.
TEST_F(BitmapDraw, BlendsHangingOverAnEdgeMixWithThePixelsUnderThem) {
    CWindow* w = Open(120, 100);
    CBitmap ramp = CBitmap::Create(120, 100);
    for (int row = 0; row < 100; ++row)
        for (int x = 0; x < 120; ++x) {
            uint8_t* p = ramp.pixels + int64_t{row} * ramp.stride + x * 3;
            p[0] = 40, p[1] = static_cast<uint8_t>(99 - row), p[2] = static_cast<uint8_t>(x);
        }
    const auto mix = [](int b, int window) { return (b * 128 + window * 127) / 255; };
    struct Case {
        int x, y, width, height;
        bool ownMask;
    } cases[] = {{-10, -5, 30, 20, false}, {-25, 40, 30, 20, true},   {50, -15, 30, 20, false},
                 {100, 90, 30, 20, true},  {-29, -19, 30, 20, false}, {-10, 30, 140, 20, true}};
    for (const Case& c : cases) {
        CBitmap picture = CBitmap::Create(c.width, c.height);
        picture.Fill(RgbColor{250, 0, 200});
        CBitmap mask = CBitmap::Create(c.width, c.height);
        mask.FillRect(128 << 16);
        if (c.ownMask) {
            ASSERT_TRUE(picture.AllocMask());
            std::fill(picture.mask, picture.mask + c.width * c.height, uint8_t{128});
        }
        ASSERT_TRUE(w->DisplayBitmap(0, 0, ramp));
        ASSERT_TRUE(c.ownMask ? w->DisplayBitmapMasked(c.x, c.y, picture)
                              : w->BlendBitmap(c.x, c.y, picture, mask));
        const auto image = Shown(w);
        for (int y = std::max(c.y, 0); y < std::min(c.y + c.height, 100); ++y)
            for (int x = std::max(c.x, 0); x < std::min(c.x + c.width, 120); ++x)
                ASSERT_EQ(At(image, x, y), RGB(mix(250, x), mix(0, y), mix(200, 40)))
                    << "blend at " << c.x << "," << c.y << ", pixel " << x << "," << y;
        const int outsideX = c.x + c.width < 120 ? c.x + c.width : std::max(c.x - 1, 0);
        const int outsideY = c.y > 0 ? c.y - 1 : c.y + c.height;
        EXPECT_EQ(At(image, outsideX, outsideY), RGB(outsideX, outsideY, 40)) << c.x << "," << c.y;
    }
}

TEST_F(BitmapDraw, MaskedBitmapsBlendThroughTheirOwnMask) {
    CWindow* w = Open();
    CBitmap picture = CBitmap::Create(20, 10);
    picture.Fill(RgbColor{0, 0, 255});
    ASSERT_TRUE(picture.AllocMask());
    for (int row = 0; row < 10; ++row)
        for (int x = 0; x < 20; ++x) picture.mask[row * 20 + x] = x < 10 ? 0 : 255;
    ASSERT_TRUE(w->DisplayBitmapMasked(PackPair(30, 30), picture));
    CBitmap plain = CBitmap::Create(20, 10);
    plain.Fill(RgbColor{0, 0, 255});
    ASSERT_TRUE(w->DisplayBitmapMasked(30, 60, plain));  // no mask: drawn as it is
    const auto image = Shown(w);
    EXPECT_EQ(At(image, 32, 35), kWhite);
    EXPECT_EQ(At(image, 45, 35), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 32, 65), RGB(0, 0, 255));
}

TEST_F(BitmapDraw, TransformBitmapTurnsAndScalesAboutTheCentre) {
    CWindow* w = Open(240, 200);
    const CBitmap bands = Bands(40, 20);
    ASSERT_TRUE(w->TransformBitmap(50, 50, bands, 0.0, 1.0, 0));
    ASSERT_TRUE(w->TransformBitmap(150, 50, bands, M_PI / 2, 1.0, 0));
    ASSERT_TRUE(w->TransformBitmap(70, 140, bands, 0.0, 2.0, 0));
    const auto image = Shown(w);
    // Upright: red above blue, centred on (50, 50).
    ExpectBox(InkBoxIn(image, kWhite, RECT{0, 0, 110, 100}), 30, 40, 69, 59, 1);
    EXPECT_EQ(At(image, 50, 43), kBandRed);
    EXPECT_EQ(At(image, 50, 56), kBandBlue);
    // A quarter turn clockwise: 20 wide, 40 tall, the top band now on the right.
    ExpectBox(InkBoxIn(image, kWhite, RECT{110, 0, 240, 100}), 140, 30, 159, 69, 1);
    EXPECT_EQ(At(image, 156, 50), kBandRed);
    EXPECT_EQ(At(image, 143, 50), kBandBlue);
    // Twice the size.
    ExpectBox(InkBoxIn(image, kWhite, RECT{0, 100, 240, 200}), 30, 120, 109, 159, 1);
}

TEST_F(BitmapDraw, TransformBitmapLeavesMaskedPixelsAndRefusesBadNumbers) {
    CWindow* w = Open();
    CBitmap bands = Bands(40, 20);
    ASSERT_TRUE(bands.AllocMask());
    for (int i = 0; i < 40 * 20; ++i) bands.mask[i] = (i % 40) < 20 ? 0 : 255;  // the left half hidden
    ASSERT_TRUE(w->TransformBitmap(60, 60, bands, 0.0, 1.0, 0));
    const auto image = Shown(w);
    ExpectBox(InkBox(image, kWhite), 60, 50, 79, 69, 1);

    const double refused[][2] = {{NAN, 1.0}, {0.0, INFINITY}, {0.0, 0.0}, {0.0, -1.0}, {0.5, 1e12}};
    for (const auto& c : refused)
        EXPECT_FALSE(w->TransformBitmap(60, 60, bands, c[0], c[1], 0)) << c[0] << " " << c[1];
    EXPECT_TRUE(Same(image, Shown(w)));
}

TEST_F(BitmapDraw, ClipLimitsEveryBlitUntilReset) {
    const CBitmap big = Bands(240, 160);
    const std::vector<std::function<bool(CWindow*)>> blits = {
        [&](CWindow* w) { return w->DisplayBitmap(big); },
        [&](CWindow* w) { return w->StretchBitmap(big, PackPair(0, 0), PackPair(240, 160)); },
        [&](CWindow* w) { return w->TransformBitmap(120, 80, big, 0.0, 1.0, 0); },
    };
    for (size_t i = 0; i < blits.size(); ++i) {
        CWindow* w = Open();
        Shown(w);  // the white clear reaches the screen before the clip limits the screen too
        ASSERT_TRUE(w->ClipWindow(20, 30, 50, 40));
        EXPECT_FALSE(w->ClipWindow(0, 0, 240, 160));  // a second clip is refused; the first holds
        ASSERT_TRUE(blits[i](w));
        ExpectBox(InkBox(Shown(w), kWhite), 20, 30, 69, 69);
        ASSERT_TRUE(w->ResetClip());
        ASSERT_TRUE(blits[i](w));
        ExpectBox(InkBox(Shown(w), kWhite), 0, 0, 239, 159);
    }
}

TEST_F(BitmapDraw, TheTransformMovesWhatIsDrawnUntilReset) {
    CWindow* w = Open();
    const RgbColor2 black = RgbColor2::Init(0, 0, 0);
    ASSERT_TRUE(w->TranslateTransform(50, 30));
    ASSERT_TRUE(w->FillRectangle(10, 10, 20, 20, black));
    ExpectBox(InkBox(Shown(w), kWhite), 60, 40, 79, 59, 1);

    // Prepended: the rotation turns the rectangle first, then the translation moves it.
    w->Cls(RgbColor{255, 255, 255});
    ASSERT_TRUE(w->ResetTransform());
    ASSERT_TRUE(w->TranslateTransform(100.0f, 20.0f));
    ASSERT_TRUE(w->RotateTransform(90));
    ASSERT_TRUE(w->FillRectangle(0, 0, 40, 10, black));
    ExpectBox(InkBox(Shown(w), kWhite), 90, 20, 99, 59, 1);

    w->Cls(RgbColor{255, 255, 255});
    ASSERT_TRUE(w->ResetTransform());
    ASSERT_TRUE(w->FillRectangle(10, 10, 20, 20, black));
    ExpectBox(InkBox(Shown(w), kWhite), 10, 10, 29, 29, 1);
}

TEST_F(BitmapDraw, AnUnusableWindowRefusesEveryOperation) {
    CWindow& w = EmptyWindow();
    const CBitmap bands = Bands(10, 10);
    EXPECT_FALSE(w.DisplayBitmap(PackPair(0, 0), bands));
    EXPECT_FALSE(w.DisplayBitmapR(0, 0, bands));
    EXPECT_FALSE(w.DisplayBitmapRaw(0, 0, 10, 10, bands.pixels));
    EXPECT_FALSE(w.DisplayBitmapMasked(0, 0, bands));
    EXPECT_FALSE(w.BlendBitmap(0, 0, bands, bands));
    EXPECT_FALSE(w.StretchBitmapR(bands, PackedPair{}, PackPair(5, 5)));
    EXPECT_FALSE(w.TransformBitmap(0, 0, bands, 0.0, 1.0));
    EXPECT_FALSE(w.RotateTransform(10));
    EXPECT_FALSE(w.TranslateTransform(1, 1));
    EXPECT_FALSE(w.ResetTransform());
    EXPECT_TRUE(w.CreateBitmap(PackPair(4, 4)).isEmpty());
    EXPECT_TRUE(w.ResizeBitmap(bands, 5, 5, 0).isEmpty());
    EXPECT_TRUE(w.ReadImageFile("{CorvIcon}").isEmpty());
}

}  // namespace
}  // namespace CorvTest
