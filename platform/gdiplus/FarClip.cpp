#include "platform/gdiplus/internal/FarClip.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdiplus/internal/Stroker.h"

namespace Corv::Platform {
namespace {

// How far (surface pixels) a curve piece may stray from its chord to be clipped as a straight edge:
// well below what anti-aliasing shows.
constexpr double kFlatEnough = 0.025;
// More halvings than a curve within kGpCurveClipRange needs to become flat enough.
constexpr int kMaxHalvings = 64;

// Clipping works on surface points (CPointD); only what is kept goes back into the world.

CPointD Mix(const CPointD& a, const CPointD& b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// An edge of a figure, from the end of the one before it: straight, or a Bezier that lies inside
// the box (every curve that does not is split into pieces that do or into straight edges).
struct CClipEdge {
    CPointD end;
    bool curve = false;
    CPointD c1{}, c2{};
};

enum class Side { Left, Top, Right, Bottom };
constexpr Side kSides[] = {Side::Left, Side::Top, Side::Right, Side::Bottom};

// Greater than 0 for a point beyond the side (the box's edges themselves are inside).
double Beyond(Side side, const CPointD& p, const CClipBox& box) {
    switch (side) {
        case Side::Left:
            return box.left - p.x;
        case Side::Top:
            return box.top - p.y;
        case Side::Right:
            return p.x - box.right;
        case Side::Bottom:
            return p.y - box.bottom;
    }
    return 0;
}

// Where the edge from `in` (not beyond the side) to `out` (beyond it) crosses the side's line: on
// the line exactly, the other coordinate found from `in`, so that an edge from a point near the
// target to one far away keeps the precision of the near one, however far the other lies.
CPointD Crossing(Side side, const CPointD& in, const CPointD& out, const CClipBox& box) {
    switch (side) {
        case Side::Left:
        case Side::Right: {
            const double x = side == Side::Left ? box.left : box.right;
            return {x, in.y + (x - in.x) / (out.x - in.x) * (out.y - in.y)};
        }
        case Side::Top:
        case Side::Bottom: {
            const double y = side == Side::Top ? box.top : box.bottom;
            return {in.x + (y - in.y) / (out.y - in.y) * (out.x - in.x), y};
        }
    }
    return in;
}

// Cuts the segment a-b down to the box; false when none of it is inside. *cutA and *cutB tell
// which ends moved.
bool ClipSegment(CPointD* a, CPointD* b, const CClipBox& box, bool* cutA, bool* cutB) {
    *cutA = *cutB = false;
    for (Side side : kSides) {
        const bool aBeyond = Beyond(side, *a, box) > 0, bBeyond = Beyond(side, *b, box) > 0;
        if (aBeyond && bBeyond) return false;
        if (aBeyond) {
            *a = Crossing(side, *b, *a, box);
            *cutA = true;
        } else if (bBeyond) {
            *b = Crossing(side, *a, *b, box);
            *cutB = true;
        }
    }
    return true;
}

bool InBox(const CPointD& p, const CClipBox& box) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The curve strays from its chord by at most 3/4 of the larger distance of a control point from
// where the chord, written as a cubic, has it.
bool FlatEnough(const CPointD (&c)[4]) {
    const auto offset = [&](int i, double wa, double wb) {
        const double dx = c[i].x - (wa * c[0].x + wb * c[3].x) / 3;
        const double dy = c[i].y - (wa * c[0].y + wb * c[3].y) / 3;
        return dx * dx + dy * dy;
    };
    const double most = std::max(offset(1, 2, 1), offset(2, 1, 2));
    return 0.5625 * most <= kFlatEnough * kFlatEnough;
}

// A Bezier as edges: whole when inside the box, its chord when it lies wholly outside (the chord
// and the curve enclose nothing inside the box, so fills keep every winding number there) or is
// flat enough, and halved otherwise.
void AddCurve(const CPointD (&c)[4], const CClipBox& box, int halvings, std::vector<CClipEdge>* edges) {
    double minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
    for (const CPointD& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (minX >= box.left && maxX <= box.right && minY >= box.top && maxY <= box.bottom) {
        edges->push_back({c[3], true, c[1], c[2]});
        return;
    }
    const bool apart = maxX < box.left || minX > box.right || maxY < box.top || minY > box.bottom;
    if (apart || halvings == kMaxHalvings || FlatEnough(c)) {
        edges->push_back({c[3]});
        return;
    }
    const CPointD p01 = Mix(c[0], c[1], 0.5), p12 = Mix(c[1], c[2], 0.5), p23 = Mix(c[2], c[3], 0.5);
    const CPointD p012 = Mix(p01, p12, 0.5), p123 = Mix(p12, p23, 0.5);
    const CPointD mid = Mix(p012, p123, 0.5);
    const CPointD first[4] = {c[0], p01, p012, mid}, second[4] = {mid, p123, p23, c[3]};
    AddCurve(first, box, halvings + 1, edges);
    AddCurve(second, box, halvings + 1, edges);
}

bool FinitePoint(const CPointD& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool WithinCurveRange(const CPointD& p) {
    return std::fabs(p.x) <= kGpCurveClipRange && std::fabs(p.y) <= kGpCurveClipRange;
}

// One figure of a path on the surface, made ready for clipping: its start point and its edges,
// curves split.
class CFigureEdges {
public:
    CFigureEdges(const cairo_matrix_t& total, const CClipBox& box) : m_total(total), m_box(box) {}

    // False when a point is not finite or a curve reaches past kGpCurveClipRange. `closing` adds
    // the straight edge back to the start when the last point is elsewhere.
    bool Read(const CPathData& path, const CPathData::Figure& figure, bool closing) {
        m_edges.clear();
        const auto& points = path.Points();
        const auto& types = path.Types();
        bool finite = true;
        const auto point = [&](size_t i) {
            CPointD p{points[i].X, points[i].Y};
            cairo_matrix_transform_point(&m_total, &p.x, &p.y);
            finite = finite && FinitePoint(p);
            return p;
        };
        m_start = point(figure.begin);
        CPointD last = m_start;
        for (size_t i = figure.begin + 1; i < figure.end; ++i) {
            if ((types[i] & CPathData::kTypeMask) == CPathData::kBezier && i + 2 < figure.end) {
                const CPointD c[4] = {last, point(i), point(i + 1), point(i + 2)};
                if (!finite) return false;
                for (const CPointD& p : c)
                    if (!WithinCurveRange(p)) return false;
                AddCurve(c, m_box, 0, &m_edges);
                last = c[3];
                i += 2;
            } else {
                last = point(i);
                m_edges.push_back({last});
            }
        }
        if (!finite) return false;
        if (closing && (last.x != m_start.x || last.y != m_start.y)) m_edges.push_back({m_start});
        return true;
    }

    const CPointD& Start() const { return m_start; }
    const std::vector<CClipEdge>& Edges() const { return m_edges; }

private:
    const cairo_matrix_t& m_total;
    CClipBox m_box;
    CPointD m_start{};
    std::vector<CClipEdge> m_edges;
};

// Writes surface points into the clipped path as world offsets from its origin (the world point
// at the box's centre): through the inverse transform's linear part, from offsets no larger than
// the box, so that they keep their precision however large the world coordinates are.
class CWorldWriter {
public:
    CWorldWriter(const cairo_matrix_t& inverse, const CPointD& centre, CPathData* out)
        : m_inverse(inverse), m_centre(centre), m_out(out) {}

    void MoveTo(const CPointD& p) {
        const CPointD w = World(p);
        m_out->MoveTo(w.x, w.y);
    }
    void Edge(const CClipEdge& e) {
        const CPointD end = World(e.end);
        if (!e.curve) {
            m_out->LineTo(end.x, end.y);
            return;
        }
        const CPointD c1 = World(e.c1), c2 = World(e.c2);
        m_out->BezierTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    }
    void Close() { m_out->CloseFigure(); }

private:
    CPointD World(const CPointD& p) const {
        const double dx = p.x - m_centre.x, dy = p.y - m_centre.y;
        return {m_inverse.xx * dx + m_inverse.xy * dy, m_inverse.yx * dx + m_inverse.yy * dy};
    }

    const cairo_matrix_t& m_inverse;
    CPointD m_centre;
    CPathData* m_out;
};

// Stroked figures: the edges from `from`, in order from `first` (wrapping round), as open pieces
// cut where they leave the box.
void AddStrokePieces(CPointD from, const std::vector<CClipEdge>& edges, size_t first, const CClipBox& box,
                     CWorldWriter* out) {
    bool open = false;  // a piece is under way, ending at `from`
    for (size_t k = 0; k < edges.size(); ++k) {
        const CClipEdge& e = edges[(first + k) % edges.size()];
        if (e.curve) {
            if (!open) out->MoveTo(from);
            open = true;
            out->Edge(e);
        } else {
            CPointD a = from, b = e.end;
            bool cutA, cutB;
            if (!ClipSegment(&a, &b, box, &cutA, &cutB)) {
                open = false;
            } else {
                if (!open || cutA) out->MoveTo(a);
                out->Edge({b});
                open = !cutB;
            }
        }
        from = e.end;
    }
}

// A closed figure is cut open at a point outside the box, so that its pieces join where it turns
// inside the box; one with no point outside stays whole and closed.
void AddClosedStroke(const CFigureEdges& figure, const CClipBox& box, CWorldWriter* out) {
    const std::vector<CClipEdge>& edges = figure.Edges();
    if (edges.empty() && !InBox(figure.Start(), box)) return;
    for (size_t k = 0; k < edges.size(); ++k) {
        if (!InBox(edges[k].end, box)) {
            AddStrokePieces(edges[k].end, edges, k + 1, box, out);
            return;
        }
    }
    out->MoveTo(figure.Start());
    for (const CClipEdge& e : edges) out->Edge(e);
    out->Close();
}

// Filled figures: the closed polygon clipped against each side in turn. Each pass swaps what lies
// beyond the side for a run along the side's line: the loop this takes away lies beyond the side,
// so the winding number of every point inside is kept, self-crossing figures included.
void AddFilledPolygon(const std::vector<CClipEdge>& edges, const CClipBox& box, CWorldWriter* out) {
    // ring[i] is the edge from ring[i - 1].end (round the ring) to ring[i].end.
    std::vector<CClipEdge> ring = edges, next;
    for (Side side : kSides) {
        next.clear();
        for (size_t i = 0; i < ring.size(); ++i) {
            const CClipEdge& prev = ring[(i + ring.size() - 1) % ring.size()];
            const CClipEdge& cur = ring[i];
            const bool prevIn = !(Beyond(side, prev.end, box) > 0), curIn = !(Beyond(side, cur.end, box) > 0);
            if (curIn) {
                // Curves lie inside the box, so an edge that comes in is straight.
                if (!prevIn) next.push_back({Crossing(side, cur.end, prev.end, box)});
                next.push_back(cur);
            } else if (prevIn) {
                next.push_back({Crossing(side, prev.end, cur.end, box)});
            }
        }
        ring.swap(next);
        if (ring.empty()) return;
    }
    out->MoveTo(ring.back().end);
    for (const CClipEdge& e : ring) out->Edge(e);
    out->Close();
}

}  // namespace

bool FarClipBox(cairo_t* cr, double margin, CClipBox* box) {
    cairo_surface_t* surface = cairo_get_target(cr);
    const double width = cairo_image_surface_get_width(surface);
    const double height = cairo_image_surface_get_height(surface);
    *box = {-margin, -margin, width + margin, height + margin};
    return margin + std::max(width, height) <= kGpDrawableRange;
}

bool ClipFarPath(const CPathData& path, const cairo_matrix_t& total, const CClipBox& box, FarClipUse use,
                 CClippedPath* out) {
    out->path.Clear();
    cairo_matrix_t inverse = total;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
    const CPointD centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    out->origin = centre;
    cairo_matrix_transform_point(&inverse, &out->origin.x, &out->origin.y);
    if (!FinitePoint(out->origin)) return false;

    CFigureEdges edges(total, box);
    CWorldWriter writer(inverse, centre, &out->path);
    for (const CPathData::Figure& figure : path.Figures()) {
        // A filled figure is closed whether or not it was closed.
        const bool closed = use == FarClipUse::Fill || figure.closed;
        if (!edges.Read(path, figure, closed)) return false;
        if (use == FarClipUse::Fill)
            AddFilledPolygon(edges.Edges(), box, &writer);
        else if (closed)
            AddClosedStroke(edges, box, &writer);
        else
            AddStrokePieces(edges.Start(), edges.Edges(), 0, box, &writer);
    }
    return true;
}

}  // namespace Corv::Platform
