#include "platform/gdiplus/internal/FarClip.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdiplus/internal/Stroker.h"

namespace Corv::Platform {
namespace {

// How far (surface pixels) a curve piece may stray from its chord to be cut as a straight edge:
// well below what anti-aliasing shows.
constexpr double kFlatEnough = 0.025;
// More halvings than a curve within kGpCurveClipRange needs to become flat enough.
constexpr int kMaxHalvings = 64;

// Every point is a world point; the box tests go through the frame's surface points.

CPointD Mix(const CPointD& a, const CPointD& b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

bool FinitePoint(const CPointD& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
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

// Whether a surface point lies beyond the side (the box's edges themselves are inside).
bool Beyond(Side side, const CPointD& p, const CClipBox& box) {
    switch (side) {
        case Side::Left:
            return p.x < box.left;
        case Side::Top:
            return p.y < box.top;
        case Side::Right:
            return p.x > box.right;
        case Side::Bottom:
            return p.y > box.bottom;
    }
    return false;
}

// The curve strays from its chord by at most 3/4 of the larger distance of a control point from
// where the chord, written as a cubic, has it (surface points).
bool FlatEnough(const CPointD (&c)[4]) {
    const auto offset = [&](int i, double wa, double wb) {
        const double dx = c[i].x - (wa * c[0].x + wb * c[3].x) / 3;
        const double dy = c[i].y - (wa * c[0].y + wb * c[3].y) / 3;
        return dx * dx + dy * dy;
    };
    const double most = std::max(offset(1, 2, 1), offset(2, 1, 2));
    return 0.5625 * most <= kFlatEnough * kFlatEnough;
}

// A Bezier (world points) as edges: whole when inside the box, its chord when it lies wholly beyond
// one side (the chord and the curve enclose nothing inside the box, so fills keep every winding
// number there) or is flat enough, and halved otherwise.
void AddCurve(const CPointD (&c)[4], const CSurfaceFrame& frame, int halvings,
              std::vector<CClipEdge>* edges) {
    CPointD s[4];
    for (int i = 0; i < 4; ++i) s[i] = frame.Surface(c[i]);
    const CClipBox& box = frame.Box();
    bool inside = true, apart = false;
    for (Side side : kSides) {
        int beyond = 0;
        for (const CPointD& p : s) beyond += Beyond(side, p, box);
        inside = inside && beyond == 0;
        apart = apart || beyond == 4;
    }
    if (inside) {
        edges->push_back({c[3], true, c[1], c[2]});
        return;
    }
    if (apart || halvings == kMaxHalvings || FlatEnough(s)) {
        edges->push_back({c[3]});
        return;
    }
    const CPointD p01 = Mix(c[0], c[1], 0.5), p12 = Mix(c[1], c[2], 0.5), p23 = Mix(c[2], c[3], 0.5);
    const CPointD p012 = Mix(p01, p12, 0.5), p123 = Mix(p12, p23, 0.5);
    const CPointD mid = Mix(p012, p123, 0.5);
    const CPointD first[4] = {c[0], p01, p012, mid}, second[4] = {mid, p123, p23, c[3]};
    AddCurve(first, frame, halvings + 1, edges);
    AddCurve(second, frame, halvings + 1, edges);
}

bool WithinCurveRange(const CPointD& surface) {
    return std::fabs(surface.x) <= kGpCurveClipRange && std::fabs(surface.y) <= kGpCurveClipRange;
}

struct FigureSpan {
    size_t begin;  // index of the start point
    size_t end;    // one past the last point
    bool closed;
};

std::vector<FigureSpan> FiguresOf(const CPrecisePath& path) {
    const std::vector<uint8_t>& types = path.Types();
    std::vector<FigureSpan> figures;
    for (size_t i = 0; i < types.size(); ++i) {
        if ((types[i] & CPrecisePath::kTypeMask) == CPrecisePath::kStart || figures.empty())
            figures.push_back({i, i, false});
        figures.back().end = i + 1;
        if (types[i] & CPrecisePath::kCloseFlag) figures.back().closed = true;
    }
    return figures;
}

// One figure of a path made ready for clipping: its start point and its edges, curves split.
class CFigureEdges {
public:
    explicit CFigureEdges(const CSurfaceFrame& frame) : m_frame(frame) {}

    // False when a point is not finite or a curve reaches past kGpCurveClipRange. `closing` adds
    // the straight edge back to the start when the last point is elsewhere.
    bool Read(const CPrecisePath& path, const FigureSpan& figure, bool closing) {
        m_edges.clear();
        const std::vector<CPointD>& points = path.Points();
        const std::vector<uint8_t>& types = path.Types();
        for (size_t i = figure.begin; i < figure.end; ++i)
            if (!FinitePoint(points[i])) return false;
        m_start = points[figure.begin];
        CPointD last = m_start;
        for (size_t i = figure.begin + 1; i < figure.end; ++i) {
            if ((types[i] & CPrecisePath::kTypeMask) == CPrecisePath::kBezier && i + 2 < figure.end) {
                const CPointD c[4] = {last, points[i], points[i + 1], points[i + 2]};
                for (const CPointD& p : c)
                    if (!WithinCurveRange(m_frame.Surface(p))) return false;
                AddCurve(c, m_frame, 0, &m_edges);
                last = c[3];
                i += 2;
            } else {
                last = points[i];
                m_edges.push_back({last});
            }
        }
        if (closing && (last.x != m_start.x || last.y != m_start.y)) m_edges.push_back({m_start});
        return true;
    }

    const CPointD& Start() const { return m_start; }
    const std::vector<CClipEdge>& Edges() const { return m_edges; }

private:
    const CSurfaceFrame& m_frame;
    CPointD m_start{};
    std::vector<CClipEdge> m_edges;
};

// Writes world points into the clipped path less its origin (the world point at the box's centre):
// what is written lies in or on the box, so its offsets keep their precision as floats.
class CPathWriter {
public:
    CPathWriter(const CPointD& origin, CPathData* out) : m_origin(origin), m_out(out) {}

    void MoveTo(const CPointD& p) { m_out->MoveTo(p.x - m_origin.x, p.y - m_origin.y); }
    void LineTo(const CPointD& p) { m_out->LineTo(p.x - m_origin.x, p.y - m_origin.y); }
    void Edge(const CClipEdge& e) {
        if (!e.curve) return LineTo(e.end);
        m_out->BezierTo(e.c1.x - m_origin.x, e.c1.y - m_origin.y, e.c2.x - m_origin.x, e.c2.y - m_origin.y,
                        e.end.x - m_origin.x, e.end.y - m_origin.y);
    }
    void Close() { m_out->CloseFigure(); }

private:
    CPointD m_origin;
    CPathData* m_out;
};

// The part of the segment a-b inside the box, if any; `cutFrom` and `cutTo` tell which ends moved.
struct CSegmentCut {
    bool visible = false;
    CPointD from{}, to{};
    bool cutFrom = false, cutTo = false;
};

CSegmentCut CutSegment(const CPointD& a, const CPointD& b, const CSurfaceFrame& frame) {
    const bool aIn = frame.InBox(a), bIn = frame.InBox(b);
    if (aIn && bIn) return {true, a, b, false, false};
    const CNearLine line(frame, a, b);
    double s0, s1;
    if (!line.InBox(&s0, &s1)) return {};
    const double sa = line.StartAt(), sb = line.EndAt();
    const double lo = std::max(s0, std::min(sa, sb)), hi = std::min(s1, std::max(sa, sb));
    if (!(lo <= hi)) return {};
    const bool forward = sb >= sa;
    CSegmentCut cut{true, a, b, !aIn, !bIn};
    if (!aIn) cut.from = line.WorldAt(forward ? lo : hi);
    if (!bIn) cut.to = line.WorldAt(forward ? hi : lo);
    return cut;
}

// Stroked figures: the edges from `from`, in order from `first` (wrapping round), as open pieces
// cut where they leave the box.
void AddStrokePieces(CPointD from, const std::vector<CClipEdge>& edges, size_t first,
                     const CSurfaceFrame& frame, CPathWriter* out) {
    bool open = false;  // a piece is under way, ending at `from`
    for (size_t k = 0; k < edges.size(); ++k) {
        const CClipEdge& e = edges[(first + k) % edges.size()];
        if (e.curve) {
            if (!open) out->MoveTo(from);
            open = true;
            out->Edge(e);
        } else {
            const CSegmentCut cut = CutSegment(from, e.end, frame);
            if (!cut.visible) {
                open = false;
            } else {
                if (!open || cut.cutFrom) out->MoveTo(cut.from);
                out->LineTo(cut.to);
                open = !cut.cutTo;
            }
        }
        from = e.end;
    }
}

// A closed figure is cut open at a point outside the box, so that its pieces join where it turns
// inside the box; one with no point outside stays whole and closed.
void AddClosedStroke(const CFigureEdges& figure, const CSurfaceFrame& frame, CPathWriter* out) {
    const std::vector<CClipEdge>& edges = figure.Edges();
    if (edges.empty() && !frame.InBox(figure.Start())) return;
    for (size_t k = 0; k < edges.size(); ++k) {
        if (!frame.InBox(edges[k].end)) {
            AddStrokePieces(edges[k].end, edges, k + 1, frame, out);
            return;
        }
    }
    out->MoveTo(figure.Start());
    for (const CClipEdge& e : edges) out->Edge(e);
    out->Close();
}

// A straight edge of a filled figure moved onto the box: every point of it goes to the box point
// nearest it, which makes a path through the edge's part inside the box and along the box's edges
// elsewhere, bending where the edge crosses the line of a side. Nothing of the edge moves across
// the box's inside on its way, so the winding number of every point inside the box is kept.
void AddClampedEdge(const CPointD& from, const CPointD& to, const CSurfaceFrame& frame, CPathWriter* out) {
    if (!frame.InBox(from) || !frame.InBox(to)) {
        const CNearLine line(frame, from, to);
        double crossings[4];
        const int count = line.SideCrossings(crossings);
        const double sa = line.StartAt(), sb = line.EndAt();
        // The crossings within the edge, in order from `from` (as distances along it).
        const double sign = sb >= sa ? 1 : -1;
        double along[4];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (!(crossings[i] > std::min(sa, sb) && crossings[i] < std::max(sa, sb))) continue;
            int j = kept++;
            for (; j > 0 && sign * along[j - 1] > sign * crossings[i]; --j) along[j] = along[j - 1];
            along[j] = crossings[i];
        }
        for (int i = 0; i < kept; ++i) out->LineTo(frame.ClampedSurface(line.SurfaceAt(along[i])));
    }
    out->LineTo(frame.Clamped(to));
}

void AddFilledFigure(const CFigureEdges& figure, const CSurfaceFrame& frame, CPathWriter* out) {
    CPointD from = figure.Start();
    out->MoveTo(frame.Clamped(from));
    for (const CClipEdge& e : figure.Edges()) {
        // Curves lie inside the box, and so do their ends.
        if (e.curve)
            out->Edge(e);
        else
            AddClampedEdge(from, e.end, frame, out);
        from = e.end;
    }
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

bool ClipFarPath(const CPrecisePath& path, const cairo_matrix_t& total, const CClipBox& box, FarClipUse use,
                 CClippedPath* out) {
    out->path.Clear();
    const CSurfaceFrame frame(total, box);
    if (!frame.Usable()) return false;
    out->origin = frame.World({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    if (!FinitePoint(out->origin)) return false;

    CFigureEdges edges(frame);
    CPathWriter writer(out->origin, &out->path);
    for (const FigureSpan& figure : FiguresOf(path)) {
        // A filled figure is closed whether or not it was closed.
        const bool closed = use == FarClipUse::Fill || figure.closed;
        if (!edges.Read(path, figure, closed)) return false;
        if (use == FarClipUse::Fill)
            AddFilledFigure(edges, frame, &writer);
        else if (closed)
            AddClosedStroke(edges, frame, &writer);
        else
            AddStrokePieces(edges.Start(), edges.Edges(), 0, frame, &writer);
    }
    return true;
}

bool ClipFarPath(const CPathData& path, const cairo_matrix_t& total, const CClipBox& box, FarClipUse use,
                 CClippedPath* out) {
    CPrecisePath precise;
    const std::vector<GpPointF>& points = path.Points();
    const std::vector<uint8_t>& types = path.Types();
    for (size_t i = 0; i < points.size(); ++i) precise.Append({points[i].X, points[i].Y}, types[i]);
    return ClipFarPath(precise, total, box, use, out);
}

}  // namespace Corv::Platform
