// Copying pixels to what a display shows, keeping only what changed: the rectangles handed back
// are the ones the display must be sent. Pure memory work, any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace Corv::Platform {

struct CChangedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A 32-bit xRGB picture (the layer's BGRX in memory), `stride` in pixels.
struct CPixelView {
    uint32_t* pixels = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// Copies `source` into `target` at (x, y), clipped to the target, row by row: rows that match are
// skipped, and of a row that differs only the span from its first to its last differing pixel is
// copied. Changed rows next to each other are merged into rectangles (target coordinates) added
// to `changed`. With `all`, everything is copied and reported, compared or not (the target's
// contents are not known to be on the display).
void CopyChanged(const CPixelView& source, const CPixelView& target, int x, int y, bool all,
                 std::vector<CChangedRect>* changed);

}  // namespace Corv::Platform
