// One colour laid over a row of 32-bit target pixels through a row of 8-bit coverage values, with
// Cairo's arithmetic for an opaque colour over a pixel through a mask: every channel (the fourth
// byte too) becomes colour * m / 255 + pixel * (255 - m) / 255, each product rounded to nearest.
// The step text drawing spends its time in (GlyphBlit.h). Internal to the platform layer's GDI.
#pragma once

#include <cstdint>
#include <vector>

namespace Corv::Platform {

// Blends opaque `pixel` (0xFFRRGGBB) over `count` pixels through `coverage`; reads and writes
// nothing past them. Coverage 0 leaves a pixel as it is, 255 sets it to `pixel`.
void BlendCoverageRow(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t pixel);

// One way of blending a row; BlendCoverageRow takes the fastest this processor runs. Listed so
// tests check each one, not only the one the test machine picks.
struct CoverageBlendPath {
    using Function = void (*)(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t pixel);
    const char* name;
    Function blend;
};
// The paths this processor can run, fastest first; the last is the plain per-pixel one.
const std::vector<CoverageBlendPath>& CoverageBlendPaths();

}  // namespace Corv::Platform
