#include "platform/gdiplus/raster/ShortLineRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/ShortLineMasks.h"
#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

// The longest line and the widest half pen drawn here: a side of such a line's box holds at most
// length + 2 * half + 2 = 21 pixels, room for CShortLineMask's groups of four.
constexpr double kShortLength = 16;
constexpr double kShortHalf = 1.5;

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

bool IsShortThinLine(double length, double half) {
    return length > 0 && length <= kShortLength && half > 0 && half <= kShortHalf;
}

void StrokeShortRound(const CRasterTarget& target, CSpanBlender& blender, CShortLineMasks& kept, double x0,
                      double y0, double x1, double y1, double half) {
    const CRasterClip& clip = target.clip;
    // A line whose box (its ends, the pen and the pixels they touch) misses the clip shows
    // nothing; past this the coordinates are small enough for whole pixels in int.
    if (std::min(x0, x1) - half - 1 >= clip.right || std::max(x0, x1) + half + 1 <= clip.left ||
        std::min(y0, y1) - half - 1 >= clip.bottom || std::max(y0, y1) + half + 1 <= clip.top)
        return;
    const int x = WholePixel(x0), y = WholePixel(y0);
    const CShortLineKey key{x1 - x0, y1 - y0, x0 - x, y0 - y, half};
    bool keep = false;
    if (const CShortLineMaskView* mask = kept.Find(key, &keep))
        return BlendMask(target, blender, x, y, *mask);
    const CShortLineMask mask(key);
    if (keep) kept.Keep(mask.View());
    BlendMask(target, blender, x, y, mask.View());
}

}  // namespace Corv::Platform
