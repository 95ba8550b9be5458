/*
 * Checks the bitmap resampler against pixels that can be worked out by hand. A reduction must
 * average the source area under each target pixel, an enlargement must pick a single source pixel,
 * and an equal size must copy. The helpers read and write pixel bytes directly, so the expected
 * values do not depend on the resampler. Failure is seen in two ways, the ok flag and an empty
 * bitmap.
 */
#include <gtest/gtest.h>

#include "core/Resample.h"

using namespace Corv;

namespace {

// Bytes lie in the order blue, green, red. Rows are stepped by stride, which may exceed width * 3,
// and the offset is computed in 64 bits so that a large bitmap cannot overflow int.
RgbColor At(const CBitmap& b, int x, int y) {
    const uint8_t* p = b.pixels + int64_t{y} * b.stride + x * 3;
    return {p[2], p[1], p[0]};
}

void Set(CBitmap& b, int x, int y, RgbColor c) {
    uint8_t* p = b.pixels + int64_t{y} * b.stride + x * 3;
    p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
}

// Pixel (x, y) = (10 * x + y, 100 + x, 200 - y).
CBitmap Pattern(int w, int h) {
    CBitmap b = CBitmap::Create(w, h);
    for (int y = 0; y < h; ++y) {
        // The channels follow x and y differently, so swapped axes or channels show: pixel (2, 1)
        // is (21, 102, 199). Set cuts each channel to a byte, so keep the sizes small; at x = 26
        // red would be 260 and wrap.
        for (int x = 0; x < w; ++x) Set(b, x, y, {10 * x + y, 100 + x, 200 - y});
    }
    return b;
}

}  // namespace

TEST(Resample, SameSizeCopiesThePixels) {
    const CBitmap source = Pattern(5, 3);
    bool ok = false;
    const CBitmap copy = ResampleBitmap(source, 5, 3, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(copy.pixels, source.pixels);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(copy, x, y), At(source, x, y));
    }
}

TEST(Resample, HalvingAveragesEachTwoByTwoBlock) {
    const CBitmap source = Pattern(4, 4);
    bool ok = false;
    const CBitmap half = ResampleBitmap(source, 2, 2, &ok);
    ASSERT_TRUE(ok);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const RgbColor c = At(source, 2 * x + dx, 2 * y + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            }
            // The division drops the fraction: the reds of the first block are 0, 10, 1 and 11,
            // whose sum 22 gives 5, not 6.
            EXPECT_EQ(At(half, x, y), (RgbColor{sum[0] / 4, sum[1] / 4, sum[2] / 4})) << x << "," << y;
        }
    }
}

TEST(Resample, UnevenReductionWeighsPartlyCoveredPixels) {
    // Three columns into two: the first covers column 0 and half of column 1, the second the other half
    // of column 1 and column 2.
    CBitmap source = CBitmap::Create(3, 1);
    Set(source, 0, 0, {0, 0, 0});
    Set(source, 1, 0, {90, 90, 90});
    Set(source, 2, 0, {240, 240, 240});
    const CBitmap two = ResampleBitmap(source, 2, 1);
    EXPECT_EQ(At(two, 0, 0).r, 30);   // (0 * 1 + 90 * 0.5) / 1.5
    EXPECT_EQ(At(two, 1, 0).r, 190);  // (90 * 0.5 + 240 * 1) / 1.5
}

TEST(Resample, EnlargingPicksTheCoveringSourcePixel) {
    const CBitmap source = Pattern(3, 2);
    const CBitmap big = ResampleBitmap(source, 7, 5);
    // Truncation picks the source pixel: j = 2 gives 0.86 and column 0, j = 3 gives 1.29 and
    // column 1.
    const double sx = 3.0 / 7.0, sy = 2.0 / 5.0;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(At(big, j, i), At(source, static_cast<int>(j * sx), static_cast<int>(i * sy)))
                << j << "," << i;
        }
    }
}

TEST(Resample, LargeReductionsStayInsideTheSource) {
    // A factor of about 700 in both directions (more than the old fixed table held) into 1 x 1 and 3 x 2.
    CBitmap source = CBitmap::Create(2100, 1400);
    source.Fill({60, 120, 180});
    bool ok = false;
    const CBitmap one = ResampleBitmap(source, 1, 1, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(At(one, 0, 0), (RgbColor{60, 120, 180}));
    const CBitmap few = ResampleBitmap(source, 3, 2, &ok);
    // The last target pixel covers source columns 1400 to 2099 and rows 700 to 1399, up to the far
    // corner.
    EXPECT_EQ(At(few, 2, 1), (RgbColor{60, 120, 180}));
}

TEST(Resample, BadSizesAndSourcesGiveAnEmptyBitmap) {
    const CBitmap source = Pattern(3, 3);
    // Starts true, so the first false proves that the call wrote it.
    bool ok = true;
    EXPECT_TRUE(ResampleBitmap(source, 0, 3, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ResampleBitmap(source, 3, -1, &ok).isEmpty());
    EXPECT_TRUE(ResampleBitmap(CBitmap{}, 3, 3, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// The weights of a reduction are fractions that floating point rarely holds exactly; the mean of one
// colour must still be that colour, in every pixel and for any pair of sizes.
TEST(Resample, AnAreaOfOneColourAveragesToThatColour) {
    const RgbColor colour{10, 120, 230};
    struct Sizes {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {100, 80, 60, 30}, {100, 80, 33, 44}, {97, 61, 13, 7}, {640, 480, 333, 211}, {50, 50, 49, 3}};
    for (const Sizes& c : cases) {
        CBitmap source = CBitmap::Create(c.fromWidth, c.fromHeight);
        for (int y = 0; y < c.fromHeight; ++y)
            for (int x = 0; x < c.fromWidth; ++x) Set(source, x, y, colour);
        const CBitmap resized = ResampleBitmap(source, c.toWidth, c.toHeight);
        // Must hold before the loop below, which would otherwise read pixels outside the result.
        ASSERT_EQ(resized.width, c.toWidth);
        // Mismatches are counted so that a bad size pair prints one message, not one per pixel.
        int wrong = 0;
        for (int y = 0; y < c.toHeight; ++y)
            for (int x = 0; x < c.toWidth; ++x) wrong += At(resized, x, y) == colour ? 0 : 1;
        EXPECT_EQ(wrong, 0) << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth << "x" << c.toHeight;
    }
}
