// A window's pixel surface: its pixels are made when first needed, white at the size it has by then;
// resizing keeps the overlapping top-left part, every other pixel takes the fill colour (never stale
// pixels of an earlier, larger size), and the Cairo surface follows the new size.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/display/WindowSurface.h"

using Corv::Platform::CWindowSurface;

namespace {

constexpr uint32_t kFill = 0x123456;

uint32_t Pixel(CWindowSurface& s, int x, int y) {
    return reinterpret_cast<uint32_t*>(s.Bits() + static_cast<size_t>(y) * s.Stride())[x] & 0xFFFFFF;
}

// Each pixel gets a value of its own, so a row or column moved by a resize shows.
uint32_t Pattern(int x, int y) {
    return static_cast<uint32_t>((y << 12) | x) & 0xFFFFFF;
}

void Paint(CWindowSurface& s) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            reinterpret_cast<uint32_t*>(s.Bits() + static_cast<size_t>(y) * s.Stride())[x] = Pattern(x, y);
}

// Every pixel inside keptWidth x keptHeight still holds the pattern; every other one the fill.
void ExpectKeptAndFilled(CWindowSurface& s, int keptWidth, int keptHeight) {
    int wrong = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const uint32_t want = x < keptWidth && y < keptHeight ? Pattern(x, y) : kFill;
            if (Pixel(s, x, y) != want && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << Pixel(s, x, y)
                              << ", want " << want;
        }
    EXPECT_EQ(wrong, 0);
    // Cairo keeps at least one pixel: an empty surface is 1 x 1 for it.
    EXPECT_EQ(cairo_image_surface_get_width(s.Surface()), std::max(s.Width(), 1));
    EXPECT_EQ(cairo_image_surface_get_height(s.Surface()), std::max(s.Height(), 1));
    EXPECT_EQ(cairo_image_surface_get_data(s.Surface()), s.Bits());
}

struct ResizeCase {
    int width, height, newWidth, newHeight;
};

TEST(WindowSurface, ResizeKeepsTheOverlapAndFillsTheRest) {
    const ResizeCase cases[] = {
        {40, 30, 40, 90},  // taller, same width: grows in place
        {40, 30, 40, 10},  // shorter, same width
        {40, 30, 70, 30},  // wider
        {40, 30, 25, 50},  // narrower and taller
        {40, 30, 0, 0},    // empty
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " -> " << c.newWidth << "x" << c.newHeight);
        CWindowSurface surface(c.width, c.height);
        std::lock_guard guard(surface.Lock());
        Paint(surface);
        surface.Resize(c.newWidth, c.newHeight, kFill);
        EXPECT_EQ(surface.Width(), c.newWidth);
        EXPECT_EQ(surface.Height(), c.newHeight);
        ExpectKeptAndFilled(surface, std::min(c.width, c.newWidth), std::min(c.height, c.newHeight));
    }
}

// A surface that grows a row at a time (as a panel does per control) keeps its first rows, and
// rows given up by a shrink come back filled, not with what they held before.
TEST(WindowSurface, GrowingStepByStepAfterAShrinkShowsNoStalePixels) {
    CWindowSurface surface(50, 20);
    std::lock_guard guard(surface.Lock());
    Paint(surface);
    for (int height = 21; height <= 400; height += 7) surface.Resize(50, height, kFill);
    ExpectKeptAndFilled(surface, 50, 20);

    Paint(surface);
    surface.Resize(50, 5, kFill);
    surface.Resize(50, 60, kFill);
    ExpectKeptAndFilled(surface, 50, 5);
}

constexpr uint32_t kWhite = 0xFFFFFF;

// Every pixel is `colour`; the Cairo surface matches the size.
void ExpectAll(CWindowSurface& s, uint32_t colour) {
    int wrong = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (Pixel(s, x, y) != colour) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(cairo_image_surface_get_width(s.Surface()), std::max(s.Width(), 1));
    EXPECT_EQ(cairo_image_surface_get_height(s.Surface()), std::max(s.Height(), 1));
}

// Made at one size and resized (a window laid out before anyone looks at it), a surface holds no
// pixels until they are read or drawn; they are then white at the latest size. A fill of another
// colour must show, so it makes the pixels first; a released surface restored for a size waits again.
TEST(WindowSurface, PixelsAreMadeWhenFirstNeededWhiteAtTheLatestSize) {
    {
        CWindowSurface surface(800, 600);
        std::lock_guard guard(surface.Lock());
        surface.Resize(440, 24);
        surface.Resize(300, 50);
        EXPECT_FALSE(surface.HasPixels());
        EXPECT_EQ(surface.Width(), 300);
        EXPECT_TRUE(surface.HasPixels());
        EXPECT_EQ(surface.Height(), 50);
        ExpectAll(surface, kWhite);
    }
    {
        CWindowSurface surface(20, 10);
        std::lock_guard guard(surface.Lock());
        surface.Resize(30, 10, kFill);
        EXPECT_TRUE(surface.HasPixels());
        for (int y : {0, 9}) {
            EXPECT_EQ(Pixel(surface, 19, y), kWhite);
            EXPECT_EQ(Pixel(surface, 20, y), kFill);
        }
    }
    {
        CWindowSurface surface(20, 10);
        std::lock_guard guard(surface.Lock());
        surface.ReleasePixels();
        EXPECT_EQ(surface.Width(), 0);
        surface.Restore(64, 32);
        EXPECT_FALSE(surface.HasPixels());
        ExpectAll(surface, kWhite);
        EXPECT_EQ(surface.Width(), 64);
    }
}

}  // namespace
