/*
 * Turns arcs, ellipses, cardinal curves and polygons into two parallel arrays, points and type
 * bytes, and reads them back for Cairo, flattening and range tests. The shape maths runs in
 * double; CPathData narrows to float in Push, while CPrecisePath keeps doubles. Open shapes enter
 * through BeginJoin, which may link them to the current figure; closed ones run from
 * BeginClosedFigure to CloseFigure. m_newFigure carries the choice between linking and starting
 * afresh from call to call, and m_soleEllipse remembers that the path is one ellipse and nothing
 * else.
 */
#include "platform/gdiplus/internal/PathData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Corv::Platform {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

struct Rect4 {
    double x, y, w, h;
};

// Boxes with a negative width or height describe the same box from its other corner.
Rect4 Normalized(double x, double y, double w, double h) {
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}

// The cross product of the chord and the vector from a to p, divided by the chord's length. For p
// (1, 2) and a chord from (0, 0) to (4, 0) that is |1 * 0 - 2 * 4| / 4 = 2.
double DistanceToChord(const CPointD& p, const CPointD& a, const CPointD& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    // A curve that ends where it starts has no chord, so the distance to that point is used and
    // nothing is divided by zero.
    if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// Halves the curve until both control points lie within `tolerance` of the chord, then appends
// just the end point, so the caller must already have p0 in `out`. Depth 16 caps one curve at
// 65,536 points even if the tolerance is not met.
void FlattenBezier(const CPointD& p0, const CPointD& p1, const CPointD& p2, const CPointD& p3,
                   double tolerance, int depth, std::vector<CPointD>* out) {
    if (depth >= 16 || std::max(DistanceToChord(p1, p0, p3), DistanceToChord(p2, p0, p3)) <= tolerance) {
        out->push_back(p3);
        return;
    }
    auto mid = [](const CPointD& a, const CPointD& b) { return CPointD{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    CPointD p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
    CPointD p012 = mid(p01, p12), p123 = mid(p12, p23);
    CPointD m = mid(p012, p123);
    FlattenBezier(p0, p01, p012, m, tolerance, depth + 1, out);
    FlattenBezier(m, p123, p23, p3, tolerance, depth + 1, out);
}

CPointD ToD(const GpPointF& p) {
    return {p.X, p.Y};
}

}  // namespace

// Gives the start and signed sweep in the ellipse's own parameter, as AppendArcBeziers needs them.
// With rx 2 and ry 1, 45 degrees becomes atan2(2, 1), about 63.4 degrees: the point (0.89, 0.89),
// which lies on the 45 degree ray.
void ArcParameters(double rx, double ry, double startDeg, double sweepDeg, double* t0, double* dt) {
    // The parametric angle t of the point (rx cos t, ry sin t) that lies on the ray at `deg`.
    auto parametric = [rx, ry](double deg) {
        double a = deg * kDegToRad;
        if (rx <= 0 || ry <= 0) return a;
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    *t0 = parametric(startDeg);
    // A full turn ends on its start, where the difference below would come out near zero. Longer
    // sweeps are cut to one turn and keep their sign.
    if (std::fabs(sweepDeg) >= 360.0) {
        *dt = std::copysign(2 * kPi, sweepDeg);
        return;
    }
    double d = parametric(startDeg + sweepDeg) - *t0;
    // atan2 answers within half a turn either way, so the difference can be off by a full turn. On
    // a circle, 170 degrees plus a sweep of 20 ends at -170; the difference of -340 is brought
    // back to 20.
    if (sweepDeg > 0 && d < 0) d += 2 * kPi;
    if (sweepDeg < 0 && d > 0) d -= 2 * kPi;
    if (sweepDeg == 0) d = 0;
    *dt = d;
}

// Returns the first point, then three points for each segment: four input points give 10 open and
// 13 closed. Fewer than two give an empty vector, which the callers take as nothing to add.
std::vector<CPointD> CardinalToBeziers(const GpPointF* points, size_t count, double tension, bool closed) {
    std::vector<CPointD> out;
    if (count < 2) return out;
    size_t segments = closed ? count : count - 1;
    out.reserve(segments * 3 + 1);
    // The tangent at a point is the tension times the vector between its neighbours, and a Bezier
    // handle is a third of the tangent. With tension 0.5, neighbours at x 0 and 12 and the point
    // at 6, the handle lies at 6 + 12 / 6 = 8.
    double k = tension / 3.0;
    // Open ends reuse the end point as the missing neighbour.
    auto at = [&](ptrdiff_t i) {
        ptrdiff_t n = static_cast<ptrdiff_t>(count);
        // In C++ -1 % n is -1, so n is added before the second remainder: with four points, index
        // -1 gives 3.
        if (closed) return ToD(points[((i % n) + n) % n]);
        return ToD(points[std::clamp<ptrdiff_t>(i, 0, n - 1)]);
    };
    out.push_back(ToD(points[0]));
    for (size_t s = 0; s < segments; ++s) {
        ptrdiff_t i = static_cast<ptrdiff_t>(s);
        CPointD prev = at(i - 1), p = at(i), next = at(i + 1), after = at(i + 2);
        out.push_back({p.x + k * (next.x - prev.x), p.y + k * (next.y - prev.y)});
        out.push_back({next.x - k * (after.x - p.x), next.y - k * (after.y - p.y)});
        out.push_back(next);
    }
    return out;
}

void EllipseBezierPoints(double x, double y, double width, double height, CPointD (&out)[13]) {
    const Rect4 r = Normalized(x, y, width, height);
    const double rx = r.w / 2, ry = r.h / 2, cx = r.x + rx, cy = r.y + ry;
    // Four quarter arcs from the rightmost point, clockwise on the screen (what AppendArcBeziers
    // gives for a full turn, without the trigonometry).
    const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1);  // 4/3 tan(pi/8)
    const double kx = k * rx, ky = k * ry;
    out[0] = {cx + rx, cy};
    const CPointD quarters[12] = {
        {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},  //
        {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy},  //
        {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry},  //
        {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy},
    };
    for (int i = 0; i < 12; ++i) out[i + 1] = quarters[i];
}

void CPrecisePath::BezierTo(const CPointD& c1, const CPointD& c2, const CPointD& end) {
    Push(c1, kBezier);
    Push(c2, kBezier);
    Push(end, kBezier);
}

void CPrecisePath::Close() {
    if (!m_types.empty()) m_types.back() |= kCloseFlag;
}

void CPrecisePath::AddEllipse(double x, double y, double width, double height) {
    CPointD points[13];
    EllipseBezierPoints(x, y, width, height, points);
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < 13; i += 3) BezierTo(points[i], points[i + 1], points[i + 2]);
    Close();
}

void CPathData::Clear() {
    m_points.clear();
    m_types.clear();
    m_newFigure = true;
    m_soleEllipse = false;
}

// Keeps both arrays the same length, as the readers index them together. It leaves m_newFigure and
// m_soleEllipse to the caller.
void CPathData::Push(double x, double y, uint8_t type) {
    m_points.push_back({static_cast<float>(x), static_cast<float>(y)});
    m_types.push_back(type);
}

void CPathData::CloseFigure() {
    if (m_types.empty()) return;
    m_types.back() |= kCloseFlag;
    m_newFigure = true;
}

// Starts an open shape. After a close or on an empty path the point opens a figure; otherwise a
// line links it to the last point, unless the two are equal. Lines ending at (5, 5) and a curve
// starting there thus share one point.
void CPathData::BeginJoin(const GpPointF& first) {
    m_soleEllipse = false;
    if (m_newFigure || m_points.empty()) {
        Push(first.X, first.Y, kStart);
        m_newFigure = false;
        return;
    }
    const GpPointF& last = m_points.back();
    if (last.X != first.X || last.Y != first.Y) Push(first.X, first.Y, kLine);
}

void CPathData::BeginClosedFigure(const GpPointF& first) {
    m_soleEllipse = false;
    Push(first.X, first.Y, kStart);
    m_newFigure = false;
}

void CPathData::AddLines(const GpPointF* points, size_t count) {
    if (count == 0) return;
    BeginJoin(points[0]);
    for (size_t i = 1; i < count; ++i) Push(points[i].X, points[i].Y, kLine);
}

void CPathData::AddBeziers(const GpPointF* points, size_t count) {
    if (count == 0) return;
    BeginJoin(points[0]);
    for (size_t i = 1; i < count; ++i) Push(points[i].X, points[i].Y, kBezier);
}

// Appends the curves without their start point, which the caller must have put in place: AddArc
// through BeginJoin, AddPie as the line from the centre. A sweep of 100 degrees becomes two curves
// of 50.
void CPathData::AppendArcBeziers(double cx, double cy, double rx, double ry, double t0, double dt) {
    if (dt == 0) return;
    // Curves of at most a quarter turn stay close to the ellipse. The small subtraction keeps
    // rounding from splitting an exact quarter in two.
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / (kPi / 2) - 1e-9)));
    double seg = dt / n;
    double k = 4.0 / 3.0 * std::tan(seg / 4);
    for (int i = 0; i < n; ++i) {
        double t1 = t0 + i * seg, t2 = t1 + seg;
        double c1 = std::cos(t1), s1 = std::sin(t1), c2 = std::cos(t2), s2 = std::sin(t2);
        Push(cx + rx * c1 - k * rx * s1, cy + ry * s1 + k * ry * c1, kBezier);
        Push(cx + rx * c2 + k * rx * s2, cy + ry * s2 - k * ry * c2, kBezier);
        Push(cx + rx * c2, cy + ry * s2, kBezier);
    }
}

void CPathData::AddArc(double x, double y, double width, double height, double startDeg, double sweepDeg) {
    Rect4 r = Normalized(x, y, width, height);
    double rx = r.w / 2, ry = r.h / 2, cx = r.x + rx, cy = r.y + ry;
    double t0, dt;
    ArcParameters(rx, ry, startDeg, sweepDeg, &t0, &dt);
    BeginJoin({static_cast<float>(cx + rx * std::cos(t0)), static_cast<float>(cy + ry * std::sin(t0))});
    AppendArcBeziers(cx, cy, rx, ry, t0, dt);
}

void CPathData::AddCurve(const GpPointF* points, size_t count, double tension) {
    std::vector<CPointD> chain = CardinalToBeziers(points, count, tension, false);
    if (chain.empty()) return;
    BeginJoin({static_cast<float>(chain[0].x), static_cast<float>(chain[0].y)});
    for (size_t i = 1; i < chain.size(); ++i) Push(chain[i].x, chain[i].y, kBezier);
}

void CPathData::AddClosedCurve(const GpPointF* points, size_t count, double tension) {
    std::vector<CPointD> chain = CardinalToBeziers(points, count, tension, true);
    if (chain.empty()) return;
    BeginClosedFigure({static_cast<float>(chain[0].x), static_cast<float>(chain[0].y)});
    for (size_t i = 1; i < chain.size(); ++i) Push(chain[i].x, chain[i].y, kBezier);
    CloseFigure();
}

void CPathData::AddEllipse(double x, double y, double width, double height) {
    bool wasEmpty = m_points.empty();
    CPointD points[13];
    EllipseBezierPoints(x, y, width, height, points);
    BeginClosedFigure({static_cast<float>(points[0].x), static_cast<float>(points[0].y)});
    for (int i = 1; i < 13; ++i) Push(points[i].x, points[i].y, kBezier);
    CloseFigure();
    const Rect4 r = Normalized(x, y, width, height);
    // Set after BeginClosedFigure, which clears the flag, and from the emptiness read before the
    // ellipse's own points went in.
    m_soleEllipse = wasEmpty;
    m_ellipseBox = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                    static_cast<float>(r.h)};
}

void CPathData::AddRectangle(double x, double y, double width, double height) {
    BeginClosedFigure({static_cast<float>(x), static_cast<float>(y)});
    Push(x + width, y, kLine);
    Push(x + width, y + height, kLine);
    Push(x, y + height, kLine);
    CloseFigure();
}

void CPathData::AddPolygon(const GpPointF* points, size_t count) {
    if (count == 0) return;
    BeginClosedFigure(points[0]);
    for (size_t i = 1; i < count; ++i) Push(points[i].X, points[i].Y, kLine);
    CloseFigure();
}

// Runs from the centre to the arc's start and along the arc; closing the figure draws the second
// straight edge.
void CPathData::AddPie(double x, double y, double width, double height, double startDeg, double sweepDeg) {
    Rect4 r = Normalized(x, y, width, height);
    double rx = r.w / 2, ry = r.h / 2, cx = r.x + rx, cy = r.y + ry;
    double t0, dt;
    ArcParameters(rx, ry, startDeg, sweepDeg, &t0, &dt);
    BeginClosedFigure({static_cast<float>(cx), static_cast<float>(cy)});
    Push(cx + rx * std::cos(t0), cy + ry * std::sin(t0), kLine);
    AppendArcBeziers(cx, cy, rx, ry, t0, dt);
    CloseFigure();
}

void CPathData::MoveTo(double x, double y) {
    m_soleEllipse = false;
    Push(x, y, kStart);
    m_newFigure = false;
}

void CPathData::LineTo(double x, double y) {
    Push(x, y, kLine);
}

void CPathData::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    Push(x1, y1, kBezier);
    Push(x2, y2, kBezier);
    Push(x3, y3, kBezier);
}

std::vector<CPathData::Figure> CPathData::Figures() const {
    std::vector<Figure> figures;
    for (size_t i = 0; i < m_types.size(); ++i) {
        // The first point opens a figure whatever its type, so that back() below has an element to
        // refer to.
        if ((m_types[i] & kTypeMask) == kStart || figures.empty()) figures.push_back({i, i, false});
        figures.back().end = i + 1;
        if (m_types[i] & kCloseFlag) figures.back().closed = true;
    }
    return figures;
}

// A figure is judged when the next one starts, and the last one after the loop. A lone point
// counts as open, an empty path does not.
bool CPathData::HasOpenFigure() const {
    bool closed = false;
    for (size_t i = 0; i < m_types.size(); ++i) {
        if (i > 0 && (m_types[i] & kTypeMask) == kStart) {
            if (!closed) return true;
            closed = false;
        }
        if (m_types[i] & kCloseFlag) closed = true;
    }
    return !m_types.empty() && !closed;
}

bool CPathData::IsSoleEllipse(GpRectF* box) const {
    if (m_soleEllipse && box) *box = m_ellipseBox;
    return m_soleEllipse;
}

void CPathData::Emit(cairo_t* cr) const {
    cairo_new_path(cr);
    const size_t n = m_points.size();
    for (size_t i = 0; i < n; ++i) {
        const GpPointF& p = m_points[i];
        uint8_t type = m_types[i] & kTypeMask;
        if (type == kStart) {
            cairo_move_to(cr, p.X, p.Y);
        } else if (type == kBezier && i + 2 < n) {
            const GpPointF& p2 = m_points[i + 1];
            const GpPointF& p3 = m_points[i + 2];
            cairo_curve_to(cr, p.X, p.Y, p2.X, p2.Y, p3.X, p3.Y);
            // Stepping to the curve's last point makes the close test below read the type byte
            // that carries the flag.
            i += 2;
        } else {
            cairo_line_to(cr, p.X, p.Y);
        }
        if (m_types[i] & kCloseFlag) cairo_close_path(cr);
    }
}

// Testing the control points is enough, since a Bezier stays inside their hull. An empty path
// passes.
bool CPathData::WithinRange(const cairo_matrix_t& m, double limit) const {
    for (const GpPointF& p : m_points) {
        double x = m.xx * p.X + m.xy * p.Y + m.x0;
        double y = m.yx * p.X + m.yy * p.Y + m.y0;
        // Written so that NaN fails too.
        if (!(std::fabs(x) <= limit && std::fabs(y) <= limit)) return false;
    }
    return true;
}

void CPathData::Flatten(const Figure& figure, double tolerance, std::vector<CPointD>* out) const {
    out->clear();
    for (size_t i = figure.begin; i < figure.end; ++i) {
        uint8_t type = m_types[i] & kTypeMask;
        if (type == kBezier && i + 2 < figure.end && !out->empty()) {
            // A copy, because FlattenBezier appends to the same vector and a reference could
            // dangle when it grows.
            CPointD p0 = out->back();
            FlattenBezier(p0, ToD(m_points[i]), ToD(m_points[i + 1]), ToD(m_points[i + 2]), tolerance, 0,
                          out);
            i += 2;
        } else {
            out->push_back(ToD(m_points[i]));
        }
    }
}

// Control points count too, so the box holds the curves but may be larger than they are. With no
// points the outputs are left untouched.
bool CPathData::Bounds(double* minX, double* minY, double* maxX, double* maxY) const {
    if (m_points.empty()) return false;
    *minX = *maxX = m_points[0].X;
    *minY = *maxY = m_points[0].Y;
    for (const GpPointF& p : m_points) {
        *minX = std::min<double>(*minX, p.X);
        *maxX = std::max<double>(*maxX, p.X);
        *minY = std::min<double>(*minY, p.Y);
        *maxY = std::max<double>(*maxY, p.Y);
    }
    return true;
}

}  // namespace Corv::Platform
