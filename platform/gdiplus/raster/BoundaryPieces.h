// The exact coverage of one row of a convex polygon, from the straight pieces of its left and
// right boundaries within the row: each pixel takes the area between the two boundaries within
// its square, in closed form (the part of the square left of each piece is a trapezoid's), so no
// sub-scanlines are needed where a corner of the polygon falls in the row.
#pragma once

namespace Corv::Platform {

class CSpanBlender;

// A straight piece of a boundary: x runs linearly from x0 (at y0) to x1 (at y1); empty unless
// y0 < y1.
struct CBoundaryPiece {
    double y0, y1, x0, x1;
};

// One row's boundaries, gathered piece by piece (x clip-relative), then blended. Both boundaries
// must cover the same heights of the row, the left one never right of the right one.
class CBoundaryRow {
public:
    static constexpr int kMaxPieces = 3;  // per boundary

    // Starts row y (heights [y, y + 1]) over columns [0, width).
    void Begin(int y, int width);
    // The part of a left or right boundary's piece within the row, if any.
    void AddLeft(const CBoundaryPiece& piece) { Add(piece, m_left, m_leftCount); }
    void AddRight(const CBoundaryPiece& piece) { Add(piece, m_right, m_rightCount); }
    // Blends the row into the blender's current row, offset by `left`; `coverage` holds at least
    // width + 4 floats of scratch.
    void Blend(CSpanBlender& blender, int left, float* coverage) const;

    // A piece's part of the row: the columns it reaches [lo, hi) (within [0, width]), the height
    // it spans, and its x from xLo to xLo + spread over that height.
    struct Part {
        int lo, hi;
        double height, xLo, spread;
    };

private:
    void Add(const CBoundaryPiece& piece, Part* parts, int& count);

    double m_top = 0, m_bottom = 0;
    int m_width = 0;
    Part m_left[kMaxPieces], m_right[kMaxPieces];
    int m_leftCount = 0, m_rightCount = 0;
};

}  // namespace Corv::Platform
