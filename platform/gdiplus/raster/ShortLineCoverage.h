// The coverage of a short, thin line with round caps (a turtle's steps, the segments of a curve
// drawn stroke by stroke), worked out pixel by pixel over the line's small box instead of row
// spans. A pixel the two ends leave alone (its square lies between the lines across the ends)
// takes the exact area of the band between the two long sides within it, in closed form; a pixel
// an end reaches is sampled on sub-scanlines, each giving the exact horizontal coverage of the
// pixel, as the general line path samples the rows its round ends reach.
//
// Everything is worked out relative to the whole pixel holding the line's start, from the few
// numbers in CShortLineKey alone: the same line drawn anywhere gets the same masks, bit for bit,
// which lets a kept mask stand in for working it out again.
#pragma once

#include <cstdint>

namespace Corv::Platform {

// What a short line's coverage depends on, in target coordinates: its direction (end minus start),
// the fractional parts of its start (in [0, 1)) and half the pen's width.
struct CShortLineKey {
    double dx = 0, dy = 0, fx = 0, fy = 0, half = 0;
};

// Where a mask lies and how its rows are laid out: row r (target row top + r from the whole pixel
// of the start) holds spans[2r + 1] masks for the pixels from left + spans[2r] on, stored after the
// rows above it in groups of four (the last group padded with masks of zero). The groups of every
// row lie within pixels [left + first, left + end).
struct CShortLineMaskView {
    int left = 0, top = 0, rows = 0;
    int first = 0, end = 0;
    const uint8_t* spans = nullptr;
    const uint8_t* masks = nullptr;
    int size = 0;  // of masks, padding included
};

// A short line's coverage as the 8-bit masks the blender rounds it to, by target row, each row
// without the masks of zero at its ends.
class CShortLineMask {
public:
    // A side of a short line's box holds at most length + 2 * half + 2 pixels (see IsShortThinLine).
    static constexpr int kRoom = 24;

    // The mask of a line IsShortThinLine accepts, worked out from its key alone.
    explicit CShortLineMask(const CShortLineKey& key);
    // An empty mask whose first row lies `top` rows and whose pixels are counted from `left`
    // pixels from the whole pixel of the start.
    CShortLineMask(int left, int top) : m_left(left), m_top(top) {}

    // Appends the next row: `length` masks (at most kRoom - 3) for the pixels from left + from on
    // (from < 256); false, adding nothing, past kRoom - 3 rows or pixels.
    bool AddMasks(const uint8_t* masks, int from, int length);

    CShortLineMaskView View() const;

private:
    void AddRow(const float* coverage, int from, int length);

    int m_left = 0, m_top = 0, m_rows = 0, m_size = 0;
    int m_first = kRoom, m_end = 0;
    uint8_t m_spans[2 * kRoom];
    uint8_t m_masks[kRoom * kRoom];  // rows of at most kRoom - 3 pixels, padded to kRoom
};

}  // namespace Corv::Platform
