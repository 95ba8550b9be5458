// The geometry of a GDI+ path: points with type bytes (start, line, Bezier; close flag), built with
// GDI+'s rules, and what the renderer needs from it (figures, Cairo path, flattening, range).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/PrecisePath.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace Corv::Platform {

class CPathData : public PathPointTypes {
public:

    struct Figure {
        size_t begin;  // index of the start point
        size_t end;    // one past the last point
        bool closed;
    };

    void Clear();
    size_t Size() const { return m_points.size(); }
    bool Empty() const { return m_points.empty(); }
    const std::vector<GpPointF>& Points() const { return m_points; }
    const std::vector<uint8_t>& Types() const { return m_types; }

    // Ends the current figure open: the next add starts a new one.
    void StartFigure() { m_newFigure = true; }
    // Closes the current figure (no effect on an empty path or a closed figure).
    void CloseFigure();

    // Joining adds: connect to the open figure's last point with a straight edge.
    void AddLines(const GpPointF* points, size_t count);
    void AddBeziers(const GpPointF* points, size_t count);  // count = 1 + 3k
    void AddArc(double x, double y, double width, double height, double startDeg, double sweepDeg);
    void AddCurve(const GpPointF* points, size_t count, double tension);  // count >= 2

    // Closed figures of their own.
    void AddEllipse(double x, double y, double width, double height);
    void AddRectangle(double x, double y, double width, double height);
    void AddPolygon(const GpPointF* points, size_t count);
    void AddPie(double x, double y, double width, double height, double startDeg, double sweepDeg);
    void AddClosedCurve(const GpPointF* points, size_t count, double tension);  // count >= 3

    // Plain appends for paths made from pieces of another: a new figure at a point, then lines and
    // Beziers from the last point.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);

    // Moves every point through `map` (CPointD -> CPointD).
    template <class F>
    void MapPoints(F&& map) {
        for (GpPointF& p : m_points) {
            CPointD q = map(CPointD{p.X, p.Y});
            p = {static_cast<float>(q.x), static_cast<float>(q.y)};
        }
        m_soleEllipse = false;
    }

    std::vector<Figure> Figures() const;
    // True when some figure is not closed (what Figures() would say, without building the list).
    bool HasOpenFigure() const;
    // True when the path is one ellipse and nothing else (its bounding box in `box`).
    bool IsSoleEllipse(GpRectF* box) const;

    // Replaces Cairo's current path with this one (user space = path coordinates).
    void Emit(cairo_t* cr) const;
    // True when every point, mapped by `m`, lies within +-limit on both axes.
    bool WithinRange(const cairo_matrix_t& m, double limit) const;
    // The figure as a polyline, Beziers flattened to within `tolerance`.
    void Flatten(const Figure& figure, double tolerance, std::vector<CPointD>* out) const;
    // Bounding box of the points (control points included); false for an empty path.
    bool Bounds(double* minX, double* minY, double* maxX, double* maxY) const;

private:
    // Begins a joining add at `first`: a new figure, or a line from the open figure's last point.
    void BeginJoin(const GpPointF& first);
    void BeginClosedFigure(const GpPointF& first);
    void Push(double x, double y, uint8_t type);
    void AppendArcBeziers(double cx, double cy, double rx, double ry, double t0, double dt);

    std::vector<GpPointF> m_points;
    std::vector<uint8_t> m_types;
    bool m_newFigure = true;
    bool m_soleEllipse = false;
    GpRectF m_ellipseBox{};
};

// GDI+ arc angles are polar (the ray at that angle meets the ellipse); these give the parametric
// angles of the arc's start and its signed parametric sweep, in radians. |sweep| >= 360 is a full turn.
void ArcParameters(double rx, double ry, double startDeg, double sweepDeg, double* t0, double* dt);

// Cardinal spline as a Bezier chain (3 * segments + 1 points), GDI+ tension convention.
std::vector<CPointD> CardinalToBeziers(const GpPointF* points, size_t count, double tension, bool closed);

}  // namespace Corv::Platform
