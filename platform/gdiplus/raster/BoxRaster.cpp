#include "platform/gdiplus/raster/BoxRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

// The length of [lo, hi] within [at, at + 1].
double Overlap(double at, double lo, double hi) {
    return std::max(0.0, std::min(hi, at + 1) - std::max(lo, at));
}

// A stretch of columns [lo, hi) of equal horizontal coverage by the outer box and by the hole.
struct Piece {
    int lo, hi;
    float outerX, holeX;
};

// The columns of the boxes within [left, right) as pieces: a column holding a side alone, and the
// runs between such columns, from left to right. At most seven.
int Pieces(const CRasterBox& outer, const CRasterBox* hole, int left, int right, Piece* out) {
    int sides[4];
    int count = 0;
    sides[count++] = static_cast<int>(std::floor(outer.x0));
    if (hole) {
        sides[count++] = static_cast<int>(std::floor(hole->x0));
        sides[count++] = static_cast<int>(std::floor(hole->x1));
    }
    sides[count++] = static_cast<int>(std::floor(outer.x1));
    const auto piece = [&](int lo, int hi) {
        const float outerX = static_cast<float>(Overlap(lo, outer.x0, outer.x1));
        const float holeX = hole ? static_cast<float>(Overlap(lo, hole->x0, hole->x1)) : 0.0f;
        return Piece{lo, hi, outerX, holeX};
    };
    int pieces = 0;
    int cursor = std::max(left, sides[0]);
    const int end = std::min(right, static_cast<int>(std::ceil(outer.x1)));
    for (int i = 0; i < count && cursor < end; ++i) {
        const int side = std::min(sides[i], end);
        if (side < cursor) continue;
        if (side > cursor) out[pieces++] = piece(cursor, side);
        if (side < end) out[pieces++] = piece(side, side + 1);
        cursor = side + 1;
    }
    if (cursor < end) out[pieces++] = piece(cursor, end);
    return pieces;
}

}  // namespace

void FillBoxes(const CRasterTarget& target, CSpanBlender& blender, const CRasterBox& outer,
               const CRasterBox* hole) {
    const CRasterClip& clip = target.clip;
    const int top = std::max(clip.top, static_cast<int>(std::floor(outer.y0)));
    const int bottom = std::min(clip.bottom, static_cast<int>(std::ceil(outer.y1)));
    if (top >= bottom) return;
    Piece pieces[7];
    const int count = Pieces(outer, hole, clip.left, clip.right, pieces);
    // Each piece's source at the row's coverage, worked out again only when the row's vertical
    // coverage changes: once for all the middle rows.
    uint32_t sources[7];
    float lastOuterY = -1, lastHoleY = -1;
    for (int y = top; y < bottom; ++y) {
        const float outerY = static_cast<float>(Overlap(y, outer.y0, outer.y1));
        const float holeY = hole ? static_cast<float>(Overlap(y, hole->y0, hole->y1)) : 0.0f;
        if (outerY != lastOuterY || holeY != lastHoleY) {
            for (int i = 0; i < count; ++i)
                sources[i] = blender.Scaled(outerY * pieces[i].outerX - holeY * pieces[i].holeX);
            lastOuterY = outerY;
            lastHoleY = holeY;
        }
        blender.SetRow(y);
        for (int i = 0; i < count; ++i) {
            const Piece& p = pieces[i];
            if (p.hi - p.lo == 1)
                blender.CellScaled(p.lo, sources[i]);
            else
                blender.RunScaled(p.lo, p.hi, sources[i]);
        }
    }
}

}  // namespace Corv::Platform
