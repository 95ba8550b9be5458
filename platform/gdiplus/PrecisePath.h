// Shapes given in double precision: the layer's own addition to the flat functions, for callers whose
// coordinates may lie where 32-bit floats no longer hold them exactly (past 16,777,216) or at all
// (past about 3.4e38). A precise path is cut to a box around the target in double precision, in
// world coordinates, before anything is narrowed, so that its visible part lands where the exact
// shape's does at any finite coordinates (curves while their points lie within 2^40 pixels of the
// origin after the transform). Pens, brushes, the world transform and the clip apply as to any path.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv::Platform {

struct CPointD {
    double x;
    double y;
};

// The point types of a path, as GDI+ has them: a start, lines, Beziers (three points each), and a
// close flag on a figure's last point. Shared by the float path (CPathData) and the double one.
struct PathPointTypes {
    static constexpr uint8_t kStart = 0;
    static constexpr uint8_t kLine = 1;
    static constexpr uint8_t kBezier = 3;
    static constexpr uint8_t kTypeMask = 0x07;
    static constexpr uint8_t kCloseFlag = 0x80;
};

// Figures of straight edges and cubic Beziers with double points, typed as PathPointTypes says.
class CPrecisePath : public PathPointTypes {
public:

    // A new figure at the point; the others continue the figure from its last point.
    void MoveTo(double x, double y) { Push({x, y}, kStart); }
    void LineTo(double x, double y) { Push({x, y}, kLine); }
    void BezierTo(const CPointD& c1, const CPointD& c2, const CPointD& end);
    // Closes the figure (no effect on an empty path).
    void Close();
    // A closed figure: the ellipse in the box, as four quarter Beziers from its rightmost point,
    // clockwise on the screen (the ellipse of GdipAddPathEllipse). A negative size describes the box
    // from its other corner.
    void AddEllipse(double x, double y, double width, double height);
    // A point with its type byte as it stands (a copy of another path's points).
    void Append(const CPointD& p, uint8_t type) { Push(p, type); }
    // Moves every point through `map` (CPointD -> CPointD).
    template <class F>
    void MapPoints(F&& map) {
        for (CPointD& p : m_points) p = map(p);
    }

    bool Empty() const { return m_points.empty(); }
    const std::vector<CPointD>& Points() const { return m_points; }
    const std::vector<uint8_t>& Types() const { return m_types; }

private:
    void Push(const CPointD& p, uint8_t type) {
        m_points.push_back(p);
        m_types.push_back(type);
    }

    std::vector<CPointD> m_points;
    std::vector<uint8_t> m_types;
};

// The thirteen points of the ellipse in the box as four quarter Beziers from the rightmost point,
// clockwise on the screen: the start, then three points for each quarter.
void EllipseBezierPoints(double x, double y, double width, double height, CPointD (&out)[13]);

}  // namespace Corv::Platform

// Strokes or fills the path (its open figures filled as if closed). InvalidParameter for a null or
// foreign object or a point that is not finite; ValueOverflow, with nothing drawn, for a curve
// reaching past 2^40 pixels and for a pen too wide to hide the cut ends.
GpStatus GdipDrawPrecisePath(GpGraphics* graphics, GpPen* pen, const Corv::Platform::CPrecisePath& path);
GpStatus GdipFillPrecisePath(GpGraphics* graphics, GpBrush* brush, const Corv::Platform::CPrecisePath& path,
                             GpFillMode fillMode);
