#include "platform/gdiplus/raster/ShortLineRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/AxisLineRaster.h"
#include "platform/gdiplus/raster/ShortLineMasks.h"
#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

// The longest line and the widest half pen drawn here: a side of such a line's box holds at most
// length + 2 * half + 2 = 21 pixels, room for CShortLineMask's groups of four.
constexpr double kShortLength = 16;
constexpr double kShortHalf = 1.5;

// The picture a line along an axis is drawn into: its pixel (0, 0) is the whole pixel of the
// line's start, kScratchReach pixels from every side (more than a short line's box reaches).
constexpr int kScratchReach = 20, kScratchSide = 2 * kScratchReach;

// The masks of a line along an axis as the axis line rasteriser draws it, from the key alone:
// opaque white drawn over transparent pixels leaves each pixel's 8-bit mask as its alpha. False
// when the rasteriser leaves the line to others (ends sharing a pixel).
bool DrawAxisMask(CAxisLineRaster& axisLines, const CShortLineKey& key, CShortLineMask& mask) {
    uint32_t pixels[kScratchSide * kScratchSide] = {};
    CRasterTarget scratch;
    scratch.firstRow = reinterpret_cast<uint8_t*>(pixels + kScratchReach * kScratchSide + kScratchReach);
    scratch.rowStep = kScratchSide * sizeof(uint32_t);
    // Pixels left of and above pixel 0 are the picture's too: the clip reaches them (the axis line
    // rasteriser and the blender go by the clip and the rows alone).
    scratch.width = scratch.height = kScratchReach;
    scratch.clip = {-kScratchReach, -kScratchReach, kScratchReach, kScratchReach};
    CSpanBlender white(scratch, 0xFFFFFFFFu);
    if (!axisLines.Stroke(scratch, white, key.fx, key.fy, key.fx + key.dx, key.fy + key.dy, key.half))
        return false;
    uint8_t alpha[kScratchSide];
    for (int y = 0; y < kScratchSide; ++y) {
        const uint32_t* row = pixels + y * kScratchSide;
        int first = 0, last = kScratchSide;
        while (first < last && row[first] == 0) ++first;
        while (last > first && row[last - 1] == 0) --last;
        for (int x = first; x < last; ++x) alpha[x] = static_cast<uint8_t>(row[x] >> 24);
        if (!mask.AddMasks(alpha + first, first, last - first)) return false;
    }
    return true;
}

// The whole pixel holding v (a value well within the int range).
int WholePixel(double v) {
    const int i = static_cast<int>(v);
    return i - (v < i);
}

// Blends a mask placed with its origin at pixel (x, y), within the clip.
void BlendMask(const CRasterTarget& target, CSpanBlender& blender, int x, int y,
               const CShortLineMaskView& mask) {
    const CRasterClip& clip = target.clip;
    x += mask.left;
    y += mask.top;
    // Most lines lie well within the clip, their rows blended a group of four pixels at a time.
    if (x + mask.first >= clip.left && x + mask.end <= clip.right && y >= clip.top &&
        y + mask.rows <= clip.bottom)
        return blender.MaskedRows(x, y, mask.rows, mask.spans, mask.masks);
    const uint8_t* masks = mask.masks;
    for (int r = 0; r < mask.rows; ++r, ++y) {
        const int from = x + mask.spans[2 * r], count = mask.spans[2 * r + 1];
        const uint8_t* row = masks;
        masks += (count + 3) & ~3;
        if (y < clip.top || y >= clip.bottom) continue;
        const int x0 = std::max(from, clip.left), x1 = std::min(from + count, clip.right);
        if (x0 >= x1) continue;
        blender.SetRow(y);
        blender.Masked(x0, x1 - x0, row + (x0 - from));
    }
}

}  // namespace

bool IsShortThinLine(double dx, double dy, double half) {
    if (!(half > 0 && half <= kShortHalf)) return false;
    // Clear of the longest length the square tells; near it (or when it underflows) the length.
    const double square = dx * dx + dy * dy;
    if (square > 1e-300 && square < 0.999 * kShortLength * kShortLength) return true;
    if (square > 1.001 * kShortLength * kShortLength) return false;
    const double length = std::hypot(dx, dy);
    return length > 0 && length <= kShortLength;
}

void StrokeShortRound(const CRasterTarget& target, CSpanBlender& blender, CShortLineMasks& kept,
                      CAxisLineRaster& axisLines, double x0, double y0, double x1, double y1, double half) {
    const CRasterClip& clip = target.clip;
    // A line whose box (its ends, the pen and the pixels they touch) misses the clip shows
    // nothing; past this the coordinates are small enough for whole pixels in int.
    if (clip.Empty() || std::min(x0, x1) - half - 1 >= clip.right ||
        std::max(x0, x1) + half + 1 <= clip.left || std::min(y0, y1) - half - 1 >= clip.bottom ||
        std::max(y0, y1) + half + 1 <= clip.top)
        return;
    const int x = WholePixel(x0), y = WholePixel(y0);
    const CShortLineKey key{x1 - x0, y1 - y0, x0 - x, y0 - y, half};
    bool keep = false;
    if (const CShortLineMaskView* mask = kept.Find(key, &keep))
        return BlendMask(target, blender, x, y, *mask);
    CShortLineMask mask(-kScratchReach, -kScratchReach);
    if (!((key.dx == 0 || key.dy == 0) && DrawAxisMask(axisLines, key, mask))) mask = CShortLineMask(key);
    if (keep) kept.Keep(mask.View());
    BlendMask(target, blender, x, y, mask.View());
}

}  // namespace Corv::Platform
