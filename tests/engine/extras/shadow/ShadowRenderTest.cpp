#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/windows/WndShadow.h"
#include "platform/win32.h"

using namespace Corv;

namespace {

// The shadow picture of a rectangular owner of the given size (no window region), bottom-up rows.
struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(height - 1 - y) * width + x]; }
    int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
};

Picture Render(int width, int height, COLORREF colour = 0) {
    CWndShadow shadow;
    shadow.colour = colour;
    Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)};
    RECT owner{100, 200, 100 + width, 200 + height};
    shadow.RenderShadow(p.pixels.data(), nullptr, owner);
    return p;
}

// Alpha at distance t from the shadow's eroded core: 200 fading to 33 over five pixels.
int FadeAt(double t) {
    return t > 5 ? 0 : static_cast<int>((1.0 - t / 6.0) * 200);
}

TEST(ShadowRender, AlphaFadesOverFivePixelsRightOfAndBelowTheOwner) {
    Picture p = Render(100, 80);
    // Across the right strip on a middle row, and down the bottom strip on a middle column.
    const int expected[5] = {166, 133, 100, 66, 33};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.Alpha(95 + i, 40), expected[i]) << "x " << 95 + i;
        EXPECT_EQ(p.Alpha(50, 75 + i), expected[i]) << "y " << 75 + i;
    }
    // Where the owner lies over the shadow the picture is fully transparent.
    EXPECT_EQ(p.At(50, 40), 0u);
    EXPECT_EQ(p.At(94, 74), 0u);
    EXPECT_EQ(p.At(0, 0), 0u);
}

TEST(ShadowRender, EveryPixelFollowsTheDistanceToTheErodedCore) {
    // The picture sits 5 pixels right of and below the owner; the owner covers x < 95, y < 75. The
    // rest is the kernel laid along the core [5, 94] x [5, 74] (five erosion passes).
    Picture p = Render(100, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            int expected = 0;
            if (x >= 95 || y >= 75) {
                double dx = x - std::clamp(x, 5, 94), dy = y - std::clamp(y, 5, 74);
                expected = FadeAt(std::sqrt(dx * dx + dy * dy));
            }
            ASSERT_EQ(p.At(x, y), static_cast<uint32_t>(expected) << 24) << x << "," << y;
        }
    // The corner fades along the diagonal: distance sqrt(18) from (94, 74).
    EXPECT_EQ(p.Alpha(97, 77), 58);
}

TEST(ShadowRender, ColourIsPremultipliedByTheAlpha) {
    Picture p = Render(100, 80, 0x0000FF);  // red
    EXPECT_EQ(p.At(97, 40), 100u << 24 | 100u << 16);
    Picture q = Render(100, 80, 0x804020);  // r 0x20, g 0x40, b 0x80
    uint32_t v = q.At(95, 40);
    EXPECT_EQ(v >> 24, 166u);
    EXPECT_EQ((v >> 16) & 0xFF, 0x20u * 166 / 255);
    EXPECT_EQ((v >> 8) & 0xFF, 0x40u * 166 / 255);
    EXPECT_EQ(v & 0xFF, 0x80u * 166 / 255);
}

TEST(ShadowRender, OwnersTenPixelsOrLessAcrossGetNoShadow) {
    struct Case {
        int width, height;
        bool any;
    };
    for (Case c : {Case{10, 60, false}, Case{60, 10, false}, Case{3, 3, false}, Case{1, 1, false},
                   Case{11, 11, true}, Case{12, 40, true}}) {
        Picture p = Render(c.width, c.height);
        bool any = std::any_of(p.pixels.begin(), p.pixels.end(), [](uint32_t v) { return v != 0; });
        EXPECT_EQ(any, c.any) << c.width << " x " << c.height;
    }
}

TEST(ShadowRender, RowsAreStoredBottomUp) {
    Picture p = Render(100, 80);
    // The bottom strip is the first memory rows: memory row 0 is the picture's last row (alpha 33).
    EXPECT_EQ(p.pixels[50] >> 24, 33u);
    EXPECT_EQ(p.pixels[static_cast<size_t>(79) * 100 + 50], 0u);
}

}  // namespace
