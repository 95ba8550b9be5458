#include "platform/gdiplus/internal/Stroker.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdiplus/internal/FarClip.h"
#include "platform/gdiplus/internal/GpPen.h"
#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {
namespace {

using namespace Gdiplus;

bool IsStandardCap(LineCap cap) {
    return cap == LineCapFlat || cap == LineCapSquare || cap == LineCapRound;
}

cairo_line_cap_t CairoCap(LineCap cap) {
    if (cap == LineCapSquare) return CAIRO_LINE_CAP_SQUARE;
    if (cap == LineCapRound) return CAIRO_LINE_CAP_ROUND;
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t CairoJoin(LineJoin join) {
    if (join == LineJoinBevel) return CAIRO_LINE_JOIN_BEVEL;
    if (join == LineJoinRound) return CAIRO_LINE_JOIN_ROUND;
    // Miter falls back to a bevel beyond the limit, as Cairo does; the clipped miter is drawn the
    // same way.
    return CAIRO_LINE_JOIN_MITER;
}

// One end of an open figure: where it is, which way is outward, and the pen width there.
struct CapFrame {
    CPointD end;
    CPointD out;  // unit vector pointing away from the line
    double unit;  // world length of one cap-space unit

    // Cap space: +y outward along the line, x across it.
    CPointD Map(double cx, double cy) const {
        return {end.x + unit * (cx * out.y + cy * out.x), end.y + unit * (-cx * out.x + cy * out.y)};
    }
};

// The drawing pieces that a stroke with special caps is made of (all in world coordinates).
struct StrokePieces {
    std::vector<std::vector<CPointD>> fills;    // closed polygons, filled
    std::vector<std::vector<CPointD>> strokes;  // open polylines, stroked with the pen
    std::vector<CPathData> fillPaths;           // custom cap paths already in world space
    std::vector<CPathData> strokePaths;
    std::vector<CPointD> disks;  // centres of disks of radius diskRadius[i]
    std::vector<double> diskRadius;
};

struct EndGeometry {
    double inset = 0;  // how much of the line the cap replaces
};

double Length(const CPointD& a, const CPointD& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

void AddPolygon(StrokePieces* pieces, const CapFrame& f, std::initializer_list<CPointD> capPoints) {
    std::vector<CPointD> polygon;
    for (const CPointD& p : capPoints) polygon.push_back(f.Map(p.x, p.y));
    pieces->fills.push_back(std::move(polygon));
}

// A cap path (cap space, pen units) moved to the end of the line.
CPathData PlaceCapPath(const CPathData& shape, const CapFrame& f) {
    CPathData placed = shape;
    placed.MapPoints([&f](const CPointD& p) { return f.Map(p.x, p.y); });
    return placed;
}

// Adds the pieces of a standard cap (flat, square, round, triangle) at an end; `overlap` reaches
// back under the line so that the two do not leave a seam.
void AddBasicCap(StrokePieces* pieces, LineCap cap, const CapFrame& f, double halfWidth, double overlap) {
    double o = overlap / f.unit;
    if (cap == LineCapSquare) {
        AddPolygon(pieces, f, {{-0.5, -o}, {0.5, -o}, {0.5, 0.5}, {-0.5, 0.5}});
    } else if (cap == LineCapRound) {
        pieces->disks.push_back(f.end);
        pieces->diskRadius.push_back(halfWidth);
    } else if (cap == LineCapTriangle) {
        AddPolygon(pieces, f, {{-0.5, -o}, {0.5, -o}, {0.5, 0}, {0, 0.5}, {-0.5, 0}});
    }
}

// Builds one end's cap and returns how far the line must stop short of the end point.
EndGeometry AddCap(StrokePieces* pieces, LineCap cap, const CCapShape* custom, const CPointD& end,
                   const CPointD& out, double width, double overlap, double anchorHalf) {
    EndGeometry geometry;
    CapFrame f{end, out, width};
    switch (cap) {
        case LineCapSquare:
        case LineCapRound:
        case LineCapTriangle:
            AddBasicCap(pieces, cap, f, width / 2, overlap);
            break;
        case LineCapSquareAnchor: {
            CapFrame a{end, out, anchorHalf};
            AddPolygon(pieces, a, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
            break;
        }
        case LineCapRoundAnchor:
            pieces->disks.push_back(end);
            pieces->diskRadius.push_back(anchorHalf);
            break;
        case LineCapDiamondAnchor: {
            CapFrame a{end, out, anchorHalf};
            AddPolygon(pieces, a, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
            break;
        }
        case LineCapArrowAnchor: {
            CapFrame a{end, out, anchorHalf};
            AddPolygon(pieces, a, {{0, 0}, {-1, -2}, {1, -2}});
            geometry.inset = std::max(0.0, 2 * anchorHalf - overlap);
            break;
        }
        case LineCapCustom: {
            if (!custom) break;
            if (custom->kind == CCapShape::Kind::Arrow) {
                double h = custom->arrowHeight, w2 = custom->arrowWidth / 2;
                if (custom->arrowFilled) {
                    AddPolygon(pieces, f, {{0, 0}, {-w2, -h}, {w2, -h}});
                    geometry.inset = std::max(0.0, h * width - overlap);
                } else {
                    pieces->strokes.push_back({f.Map(-w2, -h), f.Map(0, 0), f.Map(w2, -h)});
                }
                break;
            }
            CapFrame scaled{end, out, width * custom->widthScale};
            if (!custom->fillPath.Empty())
                pieces->fillPaths.push_back(PlaceCapPath(custom->fillPath, scaled));
            if (!custom->strokePath.Empty())
                pieces->strokePaths.push_back(PlaceCapPath(custom->strokePath, scaled));
            geometry.inset = std::max(0.0, static_cast<double>(custom->baseInset) * width);
            if (custom->baseCap != LineCapFlat) {
                CPointD base{end.x - out.x * geometry.inset, end.y - out.y * geometry.inset};
                AddBasicCap(pieces, custom->baseCap, CapFrame{base, out, width}, width / 2, overlap);
            }
            break;
        }
        default:  // flat, no anchor
            break;
    }
    return geometry;
}

// How far from an open end (world units) what AddCap draws there may reach, the line's own end
// included.
double CustomCapReach(const CCapShape& cap, double width) {
    if (cap.kind == CCapShape::Kind::Arrow)
        return width * (std::hypot(cap.arrowHeight, cap.arrowWidth / 2) + 1);
    double extent = 0;
    for (const CPathData* shape : {&cap.fillPath, &cap.strokePath}) {
        double minX, minY, maxX, maxY;
        if (shape->Bounds(&minX, &minY, &maxX, &maxY))
            extent = std::max({extent, std::fabs(minX), std::fabs(minY), std::fabs(maxX), std::fabs(maxY)});
    }
    // The shape turned any way, half the pen around its outline, and the base cap behind the inset.
    return width * (std::sqrt(2.0) * extent * std::fabs(cap.widthScale) + std::fabs(cap.baseInset) + 1);
}

double CapReach(LineCap cap, const CCapShape* custom, double width, double anchorHalf) {
    switch (cap) {
        case LineCapSquareAnchor:
        case LineCapRoundAnchor:
        case LineCapDiamondAnchor:
        case LineCapArrowAnchor:
            return 3 * anchorHalf;  // the arrow's corners lie sqrt(5) half-sizes from the end
        case LineCapCustom:
            return custom ? CustomCapReach(*custom, width) : width;
        default:  // flat, square, round and triangle caps stay within sqrt(2) / 2 widths
            return width;
    }
}

// Unit vector from `from` towards `to`; false when they coincide.
bool Direction(const CPointD& from, const CPointD& to, CPointD* out) {
    double len = Length(from, to);
    if (len == 0 || !std::isfinite(len)) return false;
    *out = {(to.x - from.x) / len, (to.y - from.y) / len};
    return true;
}

// Removes `startCut` of length from the start of the polyline and `endCut` from its end.
std::vector<CPointD> Trim(const std::vector<CPointD>& line, double startCut, double endCut) {
    std::vector<double> along(line.size(), 0);
    for (size_t i = 1; i < line.size(); ++i) along[i] = along[i - 1] + Length(line[i - 1], line[i]);
    double total = along.back();
    double from = startCut, to = total - endCut;
    std::vector<CPointD> out;
    if (to <= from) return out;
    auto at = [&](double s) {
        size_t i = std::upper_bound(along.begin(), along.end(), s) - along.begin();
        i = std::clamp<size_t>(i, 1, line.size() - 1);
        double seg = along[i] - along[i - 1];
        double t = seg > 0 ? (s - along[i - 1]) / seg : 0;
        return CPointD{line[i - 1].x + t * (line[i].x - line[i - 1].x),
                       line[i - 1].y + t * (line[i].y - line[i - 1].y)};
    };
    out.push_back(at(from));
    for (size_t i = 0; i < line.size(); ++i)
        if (along[i] > from && along[i] < to) out.push_back(line[i]);
    out.push_back(at(to));
    return out;
}

void EmitFigure(cairo_t* cr, const CPathData& path, const CPathData::Figure& figure) {
    const auto& points = path.Points();
    const auto& types = path.Types();
    for (size_t i = figure.begin; i < figure.end; ++i) {
        const GpPointF& p = points[i];
        uint8_t type = types[i] & CPathData::kTypeMask;
        if (i == figure.begin) {
            cairo_move_to(cr, p.X, p.Y);
        } else if (type == CPathData::kBezier && i + 2 < figure.end) {
            cairo_curve_to(cr, p.X, p.Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
            i += 2;
        } else {
            cairo_line_to(cr, p.X, p.Y);
        }
    }
    if (figure.closed) cairo_close_path(cr);
}

void EmitPolyline(cairo_t* cr, const std::vector<CPointD>& line, bool closed) {
    if (line.empty()) return;
    cairo_move_to(cr, line[0].x, line[0].y);
    for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
    if (closed) cairo_close_path(cr);
}

// Outward directions at both ends of an open figure, from the nearest distinct points (control
// points give the tangent of a Bezier end).
bool EndDirections(const CPathData& path, const CPathData::Figure& figure, CPointD* startOut,
                   CPointD* endOut) {
    const auto& pts = path.Points();
    CPointD first{pts[figure.begin].X, pts[figure.begin].Y};
    CPointD last{pts[figure.end - 1].X, pts[figure.end - 1].Y};
    bool haveStart = false, haveEnd = false;
    for (size_t i = figure.begin + 1; i < figure.end && !haveStart; ++i)
        haveStart = Direction({pts[i].X, pts[i].Y}, first, startOut);
    for (size_t i = figure.end - 1; i-- > figure.begin && !haveEnd;)
        haveEnd = Direction({pts[i].X, pts[i].Y}, last, endOut);
    return haveStart && haveEnd;
}

void SetStrokeStyle(cairo_t* cr, const CPenState& pen, double width, cairo_line_cap_t cap) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, CairoJoin(pen.join));
    cairo_set_miter_limit(cr, std::max(1.0f, pen.miterLimit));
}

// Extents in device space of everything a complex stroke draws, for sizing its group.
void ClipToPieces(cairo_t* cr, const CPathData& path, const StrokePieces& pieces, double margin) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    path.Bounds(&minX, &minY, &maxX, &maxY);
    auto grow = [&](const CPointD& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const auto& polygon : pieces.fills)
        for (const CPointD& p : polygon) grow(p);
    for (const auto& line : pieces.strokes)
        for (const CPointD& p : line) grow(p);
    for (const auto* list : {&pieces.fillPaths, &pieces.strokePaths})
        for (const CPathData& p : *list) {
            double a, b, c, d;
            if (p.Bounds(&a, &b, &c, &d)) {
                grow({a, b});
                grow({c, d});
            }
        }
    for (size_t i = 0; i < pieces.disks.size(); ++i) {
        grow({pieces.disks[i].x - pieces.diskRadius[i], pieces.disks[i].y - pieces.diskRadius[i]});
        grow({pieces.disks[i].x + pieces.diskRadius[i], pieces.disks[i].y + pieces.diskRadius[i]});
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin);
    cairo_clip(cr);
}

// The pen's paint, placed in the world: `world` is given when the user space of `cr` is not the
// world (a clipped path's own space); the path already made keeps its place.
void ApplyPen(cairo_t* cr, const CPenState& pen, const cairo_matrix_t* world) {
    if (!world) {
        pen.fill->Apply(cr);
        return;
    }
    cairo_matrix_t own;
    cairo_get_matrix(cr, &own);
    cairo_set_matrix(cr, world);
    pen.fill->Apply(cr);
    cairo_set_matrix(cr, &own);
}

void DrawPieces(cairo_t* cr, const CPenState& pen, double width, const StrokePieces& pieces) {
    cairo_new_path(cr);
    for (const auto& polygon : pieces.fills) EmitPolyline(cr, polygon, true);
    for (const CPathData& p : pieces.fillPaths) {
        for (const CPathData::Figure& figure : p.Figures()) EmitFigure(cr, p, figure);
    }
    for (size_t i = 0; i < pieces.disks.size(); ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, pieces.disks[i].x, pieces.disks[i].y, pieces.diskRadius[i], 0, 2 * M_PI);
        cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    if (pieces.strokes.empty() && pieces.strokePaths.empty()) return;
    for (const auto& line : pieces.strokes) EmitPolyline(cr, line, false);
    for (const CPathData& p : pieces.strokePaths) {
        for (const CPathData::Figure& figure : p.Figures()) EmitFigure(cr, p, figure);
    }
    SetStrokeStyle(cr, pen, width, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

// Strokes `path`, given in the user space of `cr` and within the drawable range there; `world`,
// when given, is the world's transform for the pen's paint.
void StrokeInRange(cairo_t* cr, const CPathData& path, const CPenState& pen, double width, double scale,
                   const cairo_matrix_t* world) {
    bool anyOpen = path.HasOpenFigure();
    bool simple = !anyOpen || (pen.startCap == pen.endCap && IsStandardCap(pen.startCap));
    if (simple) {
        path.Emit(cr);
        SetStrokeStyle(cr, pen, width, anyOpen ? CairoCap(pen.startCap) : CAIRO_LINE_CAP_BUTT);
        ApplyPen(cr, pen, world);
        cairo_stroke(cr);
        return;
    }

    // Caps the stroker cannot draw itself: the line with flat ends, then each cap as a shape.
    double overlap = std::min(width / 2, 1 / scale);
    double anchorHalf = std::max(width, 2 / scale);
    StrokePieces pieces;
    std::vector<CPointD> flat;
    const std::vector<CPathData::Figure> figures = path.Figures();
    cairo_new_path(cr);
    for (const CPathData::Figure& figure : figures) {
        if (figure.closed) {
            EmitFigure(cr, path, figure);
            continue;
        }
        if (figure.end - figure.begin < 2) continue;
        CPointD startOut, endOut;
        if (!EndDirections(path, figure, &startOut, &endOut)) continue;
        const auto& pts = path.Points();
        CPointD first{pts[figure.begin].X, pts[figure.begin].Y};
        CPointD last{pts[figure.end - 1].X, pts[figure.end - 1].Y};
        EndGeometry start =
            AddCap(&pieces, pen.startCap, pen.customStart.get(), first, startOut, width, overlap, anchorHalf);
        EndGeometry end =
            AddCap(&pieces, pen.endCap, pen.customEnd.get(), last, endOut, width, overlap, anchorHalf);
        if (start.inset == 0 && end.inset == 0) {
            EmitFigure(cr, path, figure);
        } else {
            path.Flatten(figure, 0.1 / scale, &flat);
            EmitPolyline(cr, Trim(flat, start.inset, end.inset), false);
        }
    }
    cairo_path_t* body = cairo_copy_path(cr);

    bool group = !pen.fill->Opaque();
    if (group) {
        // Overlapping pieces of a translucent pen must not blend twice: draw their union as a
        // mask, in a group no larger than the stroke.
        cairo_save(cr);
        ClipToPieces(cr, path, pieces, 2 * std::max(width, anchorHalf) + 2 / scale);
        cairo_push_group(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
    } else {
        ApplyPen(cr, pen, world);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, body);
    SetStrokeStyle(cr, pen, width, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    DrawPieces(cr, pen, width, pieces);
    if (group) {
        cairo_pattern_t* mask = cairo_pop_group(cr);
        ApplyPen(cr, pen, world);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
        cairo_restore(cr);
    }
    cairo_path_destroy(body);
}

// The largest factor by which `m` stretches a length.
double Stretch(const cairo_matrix_t& m) {
    return std::sqrt(m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy);
}

// How far from a vertex (world units) its join may reach: a miter's point lies up to the miter limit
// times half the width out; the other joins stay within half the width.
double JoinReach(const CPenState& pen, double width) {
    if (pen.join == LineJoinMiter || pen.join == LineJoinMiterClipped)
        return std::max(1.0f, pen.miterLimit) * width / 2;
    return width / 2;
}

// A path reaching past the drawable range (or given in double precision): cut to a box around the
// surface, far enough out that neither the caps at its cut ends, nor the joins of the vertices cut
// away, nor the anti-aliasing of its edge along the box reach the surface.
template <class Path>
GpStatus StrokeFar(cairo_t* cr, const Path& path, const CPenState& pen, const cairo_matrix_t& total,
                   double width, double scale) {
    const double anchorHalf = std::max(width, 2 / scale);
    const double reach =
        std::max({CapReach(pen.startCap, pen.customStart.get(), width, anchorHalf),
                  CapReach(pen.endCap, pen.customEnd.get(), width, anchorHalf), JoinReach(pen, width)});
    CClipBox box;
    CClippedPath clipped;
    if (!FarClipBox(cr, reach * Stretch(total) + kGpFarClipMargin, &box) ||
        !ClipFarPath(path, total, box, FarClipUse::Stroke, &clipped))
        return ValueOverflow;
    if (clipped.path.Empty()) return Ok;
    cairo_translate(cr, clipped.origin.x, clipped.origin.y);
    StrokeInRange(cr, clipped.path, pen, width, scale, &total);
    cairo_set_matrix(cr, &total);
    return Ok;
}

// The pen's width in world units for the transform (nothing thinner than one device pixel), and the
// transform's length scale; false when the pen cannot be drawn (ValueOverflow).
bool PenWidth(const CPenState& pen, const cairo_matrix_t& total, double* width, double* scale) {
    *scale = std::sqrt(std::fabs(total.xx * total.yy - total.xy * total.yx));
    if (!(*scale > 0) || !std::isfinite(*scale)) return false;
    // Pixel-unit pens ignore the transform.
    *width = pen.unit == UnitPixel ? pen.width / *scale : pen.width;
    if (*width * *scale < 1) *width = 1 / *scale;
    return *width * *scale <= kGpDrawableRange;
}

}  // namespace

GpStatus StrokeOnCairo(cairo_t* cr, const CPathData& path, const CPenState& pen,
                       const cairo_matrix_t& total) {
    if (!pen.fill) return InvalidParameter;
    double width, scale;
    if (!PenWidth(pen, total, &width, &scale)) return ValueOverflow;
    if (!path.WithinRange(total, kGpDrawableRange)) return StrokeFar(cr, path, pen, total, width, scale);
    if (!path.Empty()) StrokeInRange(cr, path, pen, width, scale, nullptr);
    return Ok;
}

GpStatus StrokePreciseOnCairo(cairo_t* cr, const CPrecisePath& path, const CPenState& pen,
                              const cairo_matrix_t& total) {
    if (!pen.fill) return InvalidParameter;
    double width, scale;
    if (!PenWidth(pen, total, &width, &scale)) return ValueOverflow;
    return StrokeFar(cr, path, pen, total, width, scale);
}

}  // namespace Corv::Platform
