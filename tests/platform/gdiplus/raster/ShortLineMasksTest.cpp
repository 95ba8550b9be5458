// Short round-capped lines drawn from kept masks: a line drawn again anywhere (whole pixels away,
// across the canvas's and the clip's sides, at negative coordinates) gets the same pixels as the
// same line drawn by a rasteriser that never met it; the kept masks stay bounded however many
// lines come; and blending 8-bit masks is blending the coverage they were made from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "platform/gdiplus/raster/AxisLineRaster.h"
#include "platform/gdiplus/raster/ShortLineMasks.h"
#include "platform/gdiplus/raster/ShortLineRaster.h"
#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform::Testing {
namespace {

constexpr int kMaskCanvasWidth = 64, kMaskCanvasHeight = 48;
constexpr uint32_t kMaskBackground = 0xFF203040u;

// What draws short lines: the kept masks and the rasteriser of lines along an axis.
struct CShortLiner {
    CShortLineMasks kept;
    CAxisLineRaster axisLines;
};

// A canvas of one background colour that a short line is drawn on.
struct CMaskCanvas {
    std::vector<uint32_t> pixels =
        std::vector<uint32_t>(kMaskCanvasWidth * kMaskCanvasHeight, kMaskBackground);

    void Draw(CShortLiner& liner, const CRasterClip& clip, uint32_t color, double x0, double y0, double dx,
              double dy, double half) {
        const CRasterTarget target{reinterpret_cast<uint8_t*>(pixels.data()), kMaskCanvasWidth * 4,
                                   kMaskCanvasWidth, kMaskCanvasHeight, clip};
        CSpanBlender blender(target, color);
        StrokeShortRound(target, blender, liner.kept, liner.axisLines, x0, y0, x0 + dx, y0 + dy, half);
    }
};

struct CShortLineCase {
    double x0, y0, dx, dy, half;
    uint32_t color;
    CRasterClip clip;
    bool shows = true;
};

// Each line is first drawn elsewhere until its mask is kept (the first lines met are not noted,
// the next notes the key, the one after keeps the mask), then at its place; the pixels must be
// those of a rasteriser meeting the line for the first time there.
TEST(ShortLineMasks, AKeptMaskDrawsTheSamePixelsAsAFreshLine) {
    const CRasterClip whole{0, 0, kMaskCanvasWidth, kMaskCanvasHeight}, part{10, 8, 50, 40};
    // Coordinates in 1/64 steps: moved by whole pixels, a line keeps its key exactly.
    const CShortLineCase cases[] = {
        {20, 20, 5, 0.625, 0.5, 0xFFFFFFFFu, whole},                       // a turtle's step, opaque
        {20.5, 20.5, 4, -3, 0.5, 0x80FF0000u, whole},                      // translucent, pixel centres
        {31.25, 17.75, -2.5, 4.125, 1.5, 0xFF00FF00u, whole},              // wide
        {30.296875, 22.90625, 0.703125, -9.59375, 1, 0x40FFFFFFu, whole},  // steep
        {-2.203125, 10.59375, 5, 2, 1, 0xFFFFFF00u, whole},                // from beyond the left side
        {3.40625, -1.296875, 3, 4, 0.75, 0xC00000FFu, whole},              // from beyond the top
        {61.5, 45.5, 3, 2, 1.5, 0xFF808080u, whole},                       // across the right and bottom
        {8.59375, 20.09375, 4, 1, 0.5, 0xFFFFFFFFu, part},                 // across the clip's left side
        {30.203125, 6.59375, -2, 3, 1, 0x90FF8000u, part},                 // across the clip's top
        {48.09375, 38.703125, 6, 5, 1.25, 0xFF00FFFFu, part},              // across the clip's bottom right
        {-9.5, -7.5, 5, 3, 1, 0xFFFFFFFFu, whole, false},                  // wholly outside the canvas
        {55.5, 30.5, -4, 2, 1, 0xFFFFFFFFu, part, false},                  // wholly outside the clip
        {20.984375, 20.015625, 15.5, 3.25, 1.5, 0xFFFFFFFFu, whole},       // about the longest drawn so
    };
    for (const CShortLineCase& c : cases) {
        CShortLiner kept, fresh;
        CMaskCanvas elsewhere, warm, cold;
        // Whole pixels away from the case's place: the same key.
        for (int n = 0; n < CShortLineMasks::kUnnoted + 2; ++n)
            elsewhere.Draw(kept, whole, c.color, c.x0 - std::floor(c.x0) + 20 + 5 * (n % 3),
                           c.y0 - std::floor(c.y0) + 16 + 3 * (n % 3), c.dx, c.dy, c.half);
        ASSERT_EQ(kept.kept.KeptCount(), 1);
        warm.Draw(kept, c.clip, c.color, c.x0, c.y0, c.dx, c.dy, c.half);
        cold.Draw(fresh, c.clip, c.color, c.x0, c.y0, c.dx, c.dy, c.half);
        ASSERT_EQ(fresh.kept.KeptCount(), 0);
        EXPECT_EQ(warm.pixels, cold.pixels) << c.x0 << ", " << c.y0 << " + " << c.dx << ", " << c.dy;
        // Along an axis: the pixels of the axis line rasteriser drawing the line itself.
        if (c.dx == 0 || c.dy == 0) {
            CMaskCanvas direct;
            const CRasterTarget target{reinterpret_cast<uint8_t*>(direct.pixels.data()), kMaskCanvasWidth * 4,
                                       kMaskCanvasWidth, kMaskCanvasHeight, c.clip};
            CSpanBlender blender(target, c.color);
            CAxisLineRaster axisLines;
            if (axisLines.Stroke(target, blender, c.x0, c.y0, c.x0 + c.dx, c.y0 + c.dy, c.half)) {
                EXPECT_EQ(direct.pixels, cold.pixels)
                    << c.x0 << ", " << c.y0 << " + " << c.dx << ", " << c.dy;
            }
        }
        int changed = 0;
        for (int i = 0; i < kMaskCanvasWidth * kMaskCanvasHeight; ++i) {
            const int x = i % kMaskCanvasWidth, y = i / kMaskCanvasWidth;
            const bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
            if (cold.pixels[i] == kMaskBackground) continue;
            ++changed;
            EXPECT_TRUE(inClip) << "drawn outside the clip at " << x << ", " << y;
        }
        EXPECT_EQ(changed > 0, c.shows) << c.x0 << ", " << c.y0;
    }
}

// A turtle's path: thousands of steps whose vectors repeat, drawn on one canvas by a rasteriser
// that keeps masks and by one that starts afresh for every line.
TEST(ShortLineMasks, ATurtlesPathDrawsTheSameWithKeptMasks) {
    CShortLiner kept;
    CMaskCanvas warm, cold;
    const CRasterClip clip{0, 0, kMaskCanvasWidth, kMaskCanvasHeight};
    double x = 32, y = 24, heading = 0;
    for (int step = 0; step < 3000; ++step) {
        const double nx = std::round(x + 5 * std::cos(heading)), ny = std::round(y + 5 * std::sin(heading));
        const uint32_t color = step % 3 ? 0xFFE0C020u : 0x6020A0F0u;
        warm.Draw(kept, clip, color, x, y, nx - x, ny - y, 0.5);
        CShortLiner fresh;
        cold.Draw(fresh, clip, color, x, y, nx - x, ny - y, 0.5);
        x = nx, y = ny, heading += 7 * std::numbers::pi / 180;
        if (step % 97 == 0) x = 32 + step % 11, y = 20 + step % 7;  // wander back onto the canvas
    }
    EXPECT_GT(kept.kept.KeptCount(), 10);
    EXPECT_EQ(warm.pixels, cold.pixels);
}

CShortLineKey KeyOf(int n) {
    return {5, static_cast<double>(n % 97) / 8, 0.25, 0.5, 0.5 + n / 97 * 0.001};
}

// Masks are kept for keys met twice, found again by the same key only, and however many distinct
// lines come the entries and their bytes stay bounded while recent keys are still found.
TEST(ShortLineMasks, KeptMasksAreFoundByTheirKeyAndStayBounded) {
    CShortLineMasks kept;
    bool keep = true;
    for (int n = 0; n < CShortLineMasks::kUnnoted; ++n) {
        EXPECT_EQ(kept.Find(KeyOf(0), &keep), nullptr);
        EXPECT_FALSE(keep);
    }
    EXPECT_EQ(kept.KeptBytes(), 0u);  // a few lines allocate nothing
    const auto meet = [&](const CShortLineKey& key) {
        if (const CShortLineMaskView* view = kept.Find(key, &keep)) return view;
        if (keep) kept.Keep(CShortLineMask(key).View());
        return static_cast<const CShortLineMaskView*>(nullptr);
    };
    EXPECT_EQ(meet(KeyOf(1)), nullptr);
    EXPECT_FALSE(keep);
    EXPECT_EQ(meet(KeyOf(1)), nullptr);
    EXPECT_TRUE(keep);
    const CShortLineMaskView* found = meet(KeyOf(1));
    ASSERT_NE(found, nullptr);
    EXPECT_GT(found->size, 0);
    // A key differing in any part (a last bit, the sign of zero) is another line.
    CShortLineKey near = KeyOf(1);
    near.fx = std::nextafter(near.fx, 1.0);
    EXPECT_EQ(meet(near), nullptr);
    near = KeyOf(1);
    near.dx = -near.dx;
    EXPECT_EQ(meet(near), nullptr);

    for (int n = 2; n < 20000; ++n) meet(KeyOf(n)), meet(KeyOf(n));
    EXPECT_LE(kept.KeptCount(), 512);
    EXPECT_LE(kept.KeptBytes(), 512u * 1024);
    // The last few dozen keys are all still there.
    for (int n = 20000 - 40; n < 20000; ++n) EXPECT_NE(meet(KeyOf(n)), nullptr) << n;
}

// Masks made by ToMasks and blended by Masked give Cells' pixels, over every kind of pixel, for
// coverage outside [0, 1], NaN and at the rounding steps, in runs of every length.
TEST(ShortLineMasks, BlendingMasksIsBlendingTheirCoverage) {
    std::mt19937 random(4711);
    const float edges[] = {0.5f / 255, std::nextafter(0.5f / 255, 1.0f),       254.5f / 255, 1, 1.5f, -0.25f,
                           0,          std::numeric_limits<float>::quiet_NaN()};
    for (const uint32_t color : {0xFFC08040u, 0x7F10E0A0u, 0x01FFFFFFu}) {
        for (int n = 1; n <= 11; ++n) {
            std::vector<float> coverage(n);
            for (int i = 0; i < n; ++i)
                coverage[i] = random() % 3 == 0 ? edges[random() % std::size(edges)]
                                                : std::uniform_real_distribution<float>(0, 1)(random);
            std::vector<uint32_t> byCells(n + 2), byMasks;
            for (uint32_t& p : byCells) {
                const uint32_t alpha = random() % 2 ? 0xFF : random() % 256;
                p = alpha << 24 | CSpanBlender::Scale(random() & 0xFFFFFF, alpha);
            }
            byMasks = byCells;
            std::vector<uint8_t> masks(n);
            CSpanBlender::ToMasks(coverage.data(), n, masks.data());
            const CRasterTarget cellsTarget{
                reinterpret_cast<uint8_t*>(byCells.data()), 0, n + 2, 1, {0, 0, n + 2, 1}};
            const CRasterTarget masksTarget{
                reinterpret_cast<uint8_t*>(byMasks.data()), 0, n + 2, 1, {0, 0, n + 2, 1}};
            CSpanBlender cells(cellsTarget, color), masked(masksTarget, color);
            cells.SetRow(0), masked.SetRow(0);
            cells.Cells(1, n, coverage.data());
            masked.Masked(1, n, masks.data());
            EXPECT_EQ(byCells, byMasks) << "run of " << n << " in colour " << std::hex << color;
        }
    }
}

// Every mask value through Masked and MaskedRows, opaque and translucent, over opaque and
// translucent pixels: the 8-bit arithmetic of Over(Scale(source, mask), pixel), exactly.
TEST(ShortLineMasks, EveryMaskBlendsAsEightBitArithmetic) {
    std::mt19937 random(99);
    for (const uint32_t color : {0xFF3C9DE1u, 0xFFFFFFFFu, 0x80FF4020u, 0x0A102030u}) {
        const uint32_t source = CSpanBlender::Scale(color | 0xFF000000u, color >> 24);
        std::vector<uint8_t> masks(256), spans;
        for (int m = 0; m < 256; ++m) masks[m] = static_cast<uint8_t>(m);
        for (int r = 0; r < 64; ++r) spans.insert(spans.end(), {0, 4});
        std::vector<uint32_t> background(256);
        for (uint32_t& p : background) {
            const uint32_t alpha = random() % 2 ? 0xFF : random() % 256;
            p = alpha << 24 | CSpanBlender::Scale(random() & 0xFFFFFF, alpha);
        }
        std::vector<uint32_t> run = background, rows = background;
        const CRasterTarget runTarget{reinterpret_cast<uint8_t*>(run.data()), 0, 256, 1, {0, 0, 256, 1}};
        const CRasterTarget rowsTarget{reinterpret_cast<uint8_t*>(rows.data()), 16, 4, 64, {0, 0, 4, 64}};
        CSpanBlender runBlender(runTarget, color), rowsBlender(rowsTarget, color);
        runBlender.SetRow(0);
        runBlender.Masked(0, 256, masks.data());
        rowsBlender.MaskedRows(0, 0, 64, spans.data(), masks.data());
        for (uint32_t m = 0; m < 256; ++m) {
            const uint32_t expected =
                m == 0 ? background[m] : CSpanBlender::Over(CSpanBlender::Scale(source, m), background[m]);
            EXPECT_EQ(run[m], expected) << "mask " << m << " colour " << std::hex << color;
            EXPECT_EQ(rows[m], expected) << "mask " << m << " colour " << std::hex << color;
        }
    }
}

}  // namespace
}  // namespace Corv::Platform::Testing
