// The offscreen surface on a toolkit window: captures of the window's pixels (24-bit and 32-bit,
// negative positions taken as 0), caption text drawn white on black and measured, and the empty
// results of a surface without engine, source or size.
#include <gtest/gtest.h>

#include "tests/controls/skins/SkinFixture.h"
#include "tests/controls/styles/StyleTestSupport.h"
#include "window/OffscreenDC.h"

namespace Corv {
namespace {

using SkinTest::Engine;
using SkinTest::kBackdrop;
using StyleTest::PixelAt;

// The pixel at (x, y from the top) of a 32-bit image.
RgbColor PixelAt32(const Bitmap32& b, int x, int y) {
    const uint8_t* p = b.data + int64_t{b.height - 1 - y} * b.stride + int64_t{x} * 4;
    return {p[2], p[1], p[0]};
}

// The count of pixels of a 32-bit image in columns [x0, x1) that are not black.
int Lit(const Bitmap32& b, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = x0; x < x1; ++x) n += !(PixelAt32(b, x, y) == RgbColor{0, 0, 0});
    return n;
}

struct Image32 {
    Bitmap32 image;
    ~Image32() { image.Free(); }
};

class Offscreen : public SkinTest::SkinWindow {
protected:
    static HDC Source() { return window->Surface().CurrentDc(); }
    // Paints a 4 x 4 red square at the window's top-left and a green one at (20, 10).
    static void PaintMarks() {
        CDrawLock lock(*window, kLockBlit);
        const RECT red{0, 0, 4, 4}, green{20, 10, 24, 14};
        HBRUSH r = CreateSolidBrush(RGB(255, 0, 0)), g = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(Source(), &red, r);
        FillRect(Source(), &green, g);
        DeleteObject(r);
        DeleteObject(g);
    }
};

TEST_F(Offscreen, WithoutEngineSourceOrSizeEveryResultIsEmpty) {
    OffscreenDC orphan(nullptr, Source(), 10, 10);
    EXPECT_TRUE(orphan.Failed());
    EXPECT_FALSE(orphan.CaptureFrom(Source(), 0, 0).pixels);
    Image32 a{orphan.CaptureImage(Source(), 0, 0)}, b{orphan.GetImage()};
    EXPECT_FALSE(a.image.data);
    EXPECT_FALSE(b.image.data);
    EXPECT_FALSE(orphan.Resize(10, 10));

    OffscreenDC sourceless(Engine(), nullptr, 10, 10, hwnd);
    EXPECT_FALSE(sourceless.Failed());
    EXPECT_EQ(sourceless.MemoryDC(), nullptr);
    EXPECT_FALSE(sourceless.Resize(10, 10));

    // Made at size 0: a memory DC but no bitmap until a resize succeeds.
    OffscreenDC later(Engine(), Source(), 0, 0, hwnd);
    ASSERT_NE(later.MemoryDC(), nullptr);
    Image32 none{later.GetImage()};
    EXPECT_FALSE(none.image.data);
    EXPECT_FALSE(later.CaptureFrom(Source(), 0, 0).pixels);
    EXPECT_FALSE(later.Resize(0, 5));
    EXPECT_FALSE(later.Resize(5, -1));
    ASSERT_TRUE(later.Resize(12, 7));
    Image32 black{later.GetImage()};
    ASSERT_EQ(black.image.width, 12);
    ASSERT_EQ(black.image.height, 7);
    EXPECT_EQ(Lit(black.image, 0, 12), 0);
}

TEST_F(Offscreen, CapturesCopyTheWindowsPixelsAtAPosition) {
    PaintMarks();
    OffscreenDC surface(Engine(), Source(), 8, 6, hwnd);
    CBitmap at = surface.CaptureFrom(Source(), 18, 9);
    ASSERT_EQ(at.width, 8);
    ASSERT_EQ(at.height, 6);
    EXPECT_EQ(PixelAt(at, 1, 0), kBackdrop);
    EXPECT_EQ(PixelAt(at, 2, 1), (RgbColor{0, 255, 0}));
    EXPECT_EQ(PixelAt(at, 5, 4), (RgbColor{0, 255, 0}));
    EXPECT_EQ(PixelAt(at, 6, 5), kBackdrop);
    at.Free();

    Image32 origin{surface.CaptureImage(Source(), 0, 0)}, negative{surface.CaptureImage(Source(), -5, -3)};
    ASSERT_TRUE(origin.image.data && negative.image.data);
    EXPECT_EQ(PixelAt32(negative.image, 0, 0), (RgbColor{255, 0, 0}));
    EXPECT_EQ(PixelAt32(negative.image, 4, 0), kBackdrop);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(PixelAt32(negative.image, x, y), PixelAt32(origin.image, x, y));

    surface.Clear();
    Image32 cleared{surface.GetImage()};
    EXPECT_EQ(Lit(cleared.image, 0, 8), 0);
}

TEST_F(Offscreen, TextIsDrawnWhiteOnBlackAndMeasured) {
    HFONT font = window->GetFont("Arial,15", nullptr, 1);
    ASSERT_NE(font, nullptr);
    OffscreenDC surface(Engine(), Source(), 60, 20, hwnd);
    const TextExtent none = surface.GetTextExtent(L"", font), noFont = surface.GetTextExtent(L"Ab", nullptr);
    EXPECT_EQ(none.width + none.height + noFont.width + noFont.height, 0);
    const TextExtent ab = surface.GetTextExtent(L"Ab", font);
    EXPECT_GT(ab.width, 10);
    EXPECT_GE(ab.height, 15);

    Image32 first{surface.DrawText(L"A", 0, 0, font)};
    ASSERT_EQ(first.image.width, 60);
    EXPECT_GT(Lit(first.image, 0, 20), 10);
    EXPECT_EQ(Lit(first.image, 30, 60), 0);
    bool white = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) white = white || PixelAt32(first.image, x, y) == RgbColor{255, 255, 255};
    EXPECT_TRUE(white);
    // A second text without clearing keeps the first one's pixels.
    Image32 second{surface.DrawText(L"A", 35, 0, font)};
    EXPECT_EQ(Lit(second.image, 0, 20), Lit(first.image, 0, 20));
    EXPECT_EQ(Lit(second.image, 35, 55), Lit(first.image, 0, 20));
}

}  // namespace
}  // namespace Corv
