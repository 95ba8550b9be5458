// Blending a colour through a row of coverage: every path this processor runs, at every row length,
// against the per-channel definition (each of the two products rounded to nearest on its own), with
// the coverage row ending where a readable page ends, so a vector step that read past it would
// fault, and a pixel past the row that must stay as it was.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/CoverageBlend.h"

namespace Corv::Platform {
namespace {

// a * b / 255 rounded to nearest (never a tie: 255 is odd).
uint32_t Product(uint32_t a, uint32_t b) {
    return (2 * a * b + 255) / 510;
}

uint32_t Expected(uint32_t target, uint32_t colour, uint32_t m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (Product((colour >> shift) & 0xFF, m) + Product((target >> shift) & 0xFF, 255 - m)) << shift;
    return out;
}

TEST(CoverageBlend, EveryPathGivesEachChannelsRoundedProductsAtEveryLength) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* base = static_cast<uint8_t*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base, MAP_FAILED);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
    std::mt19937 random(7);
    std::vector<int> counts;
    for (int count = 0; count <= 100; ++count) counts.push_back(count);
    counts.insert(counts.end(), {257, 1000, static_cast<int>(page)});
    for (const CoverageBlendPath& path : CoverageBlendPaths()) {
        SCOPED_TRACE(path.name);
        for (int count : counts) {
            // Coverage as glyphs give it: runs without ink, runs fully covered, and edges between.
            uint8_t* coverage = base + page - count;
            for (int i = 0; i < count; ++i) {
                const uint32_t kind = (i / 9 + count) % 4;
                coverage[i] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random());
            }
            std::vector<uint32_t> pixels(static_cast<size_t>(count) + 1);
            for (uint32_t& p : pixels) p = random();
            const std::vector<uint32_t> before = pixels;
            const uint32_t colour = 0xFF000000u | (random() & 0xFFFFFF);
            path.blend(pixels.data(), coverage, count, colour);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(pixels[i], Expected(before[i], colour, coverage[i]))
                    << "pixel " << i << " of " << count << " through " << int{coverage[i]};
            EXPECT_EQ(pixels[count], before[count]) << "past a row of " << count;
        }
    }
    munmap(base, 2 * page);
}

}  // namespace
}  // namespace Corv::Platform
