// The coverage rasteriser: the exact area of each pixel covered by a region whose boundary is given
// as a few y-monotone polylines (chains). A chain with sign +1 has the region on its right (a left
// boundary), one with sign -1 on its left; a ring is two outer chains and two inner ones with the
// signs turned. Curves reach it already flattened (ShapeChains.h), so the only error is theirs.
//
// Each row accumulates, per chain, the area each segment piece leaves to its right in the pixels it
// crosses; a running sum along the row turns that into coverage. Only the pixels the chains cross
// are visited: the runs between them take the running sum as a constant (a full run is a fill).
// Work is bounded by the clip: rows outside it are skipped, and a chain beyond its left or right
// edge costs one add per piece.
//
// Not thread-safe: each drawing call uses the raster of its own graphics, under that graphics' lock.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdiplus/raster/RasterTarget.h"

namespace Corv::Platform {

class CSpanBlender;

class CChainRaster {
public:
    static constexpr int kMaxChains = 8;

    void Clear();
    // A chain runs from top to bottom: each point's y is at least the previous one's. Points of a
    // chain whose y goes back are dropped. Returns false when kMaxChains are already there.
    bool BeginChain(float sign);
    void Add(double x, double y);
    // Rasterises every chain through the clip into the blender, then clears.
    void Fill(const CRasterClip& clip, CSpanBlender& blender);

private:
    struct Point {
        double x, y;
    };
    struct Chain {
        size_t begin, end;  // points [begin, end)
        float sign;
        size_t cursor;  // first segment not yet finished above the current row
        int touchedLo, touchedHi;
    };
    struct Span {
        int lo, hi;  // inclusive, clip-relative columns
    };

    void RasterRow(int y, const CRasterClip& clip, CSpanBlender& blender);
    void AddRowPieces(Chain& chain, int y, int left, int width);
    void AddPiece(Chain& chain, double x0, double x1, double dy, int width);
    void AddColumns(Chain& chain, double u0, double u1, double dy);
    void AddCell(Chain& chain, int column, double xInColumn, double dy);
    void Sweep(int y, const CRasterClip& clip, CSpanBlender& blender);

    std::vector<Point> m_points;
    Chain m_chains[kMaxChains];
    int m_chainCount = 0;
    std::vector<float> m_cells;  // clip width + 2, all zero between rows
};

}  // namespace Corv::Platform
