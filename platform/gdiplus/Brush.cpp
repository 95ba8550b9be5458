/*
 * Turns brush descriptions into Cairo sources behind the flat brush calls. A create call checks
 * its arguments, fills in a spec or takes a plain colour, builds a fill from it and registers a
 * brush holding that fill. Gradient brushes also keep their spec: a setter finds the brush by
 * handle and kind, changes the spec under the brush's lock and puts a newly built fill in place. A
 * fill is not altered once built, so a drawing call that already holds one goes on painting with
 * the old settings.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpBrush.h"
#include "platform/gdiplus/internal/GpPath.h"
#include "platform/gdiplus/internal/Validate.h"

namespace Corv::Platform {
namespace {

using namespace Gdiplus;

constexpr double kPi = 3.14159265358979323846;

// The shift picks the byte: 24 is alpha, 16 red, 8 green and 0 blue. Dividing by 255 maps 0xFF to
// exactly 1.0, and 0x80 to about 0.502.
double Channel(ARGB color, int shift) {
    return ((color >> shift) & 0xFF) / 255.0;
}
bool OpaqueColor(ARGB color) {
    return (color >> 24) == 0xFF;
}

// Cairo takes red, green, blue and then alpha, not premultiplied, while ARGB keeps alpha in its
// top byte; hence the shift of 24 comes last.
void AddStop(cairo_pattern_t* pattern, double offset, ARGB color) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(color, 16), Channel(color, 8),
                                      Channel(color, 0), Channel(color, 24));
}

class CSolidFill : public CBrushFill {
public:
    explicit CSolidFill(ARGB color) : m_color(color) {}
    void Apply(cairo_t* cr) const override {
        cairo_set_source_rgba(cr, Channel(m_color, 16), Channel(m_color, 8), Channel(m_color, 0),
                              Channel(m_color, 24));
    }
    bool Opaque() const override { return OpaqueColor(m_color); }
    // Answering true is what lets FillShape offer a shape to the fast rasteriser before it builds
    // a path.
    bool SolidColor(ARGB* color) const override {
        *color = m_color;
        return true;
    }

private:
    ARGB m_color;
};

// Any Cairo pattern, owned; a null pattern paints nothing.
class CPatternFill : public CBrushFill {
public:
    // Takes over the caller's reference to the pattern, so the caller must not destroy it; the
    // destructor does.
    CPatternFill(cairo_pattern_t* pattern, bool opaque) : m_pattern(pattern), m_opaque(opaque) {}
    ~CPatternFill() override {
        if (m_pattern) cairo_pattern_destroy(m_pattern);
    }
    void Apply(cairo_t* cr) const override {
        // Without a pattern the source still has to be replaced, or the paint would use whatever
        // source the context held before.
        if (m_pattern)
            cairo_set_source(cr, m_pattern);
        else
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
    }
    // A null pattern paints nothing, so it is not opaque even when both of its colours are.
    bool Opaque() const override { return m_pattern && m_opaque; }

private:
    cairo_pattern_t* m_pattern;
    bool m_opaque;
};

// ---- Linear gradients -----------------------------------------------------------------------

bool ValidLineWrap(WrapMode mode) {
    // The range test relies on the four tiling modes having consecutive values; the clamp mode
    // lies past the last of them and is refused.
    return mode >= WrapModeTile && mode <= WrapModeTileFlipXY;
}

// The colour varies along the gradient line only, so of the flips only the one along the line
// shows: TileFlipX and TileFlipXY mirror every other repeat.
cairo_extend_t LineExtend(WrapMode mode) {
    return (mode == WrapModeTileFlipX || mode == WrapModeTileFlipXY) ? CAIRO_EXTEND_REFLECT
                                                                     : CAIRO_EXTEND_REPEAT;
}

struct LineGeometry {
    // From start to end in pattern space; `matrix` maps world to pattern space.
    double x1, y1, x2, y2;
    cairo_matrix_t matrix;
};

// The gradient over a box at an angle: its bands run across the direction and the first and last
// pass through the box's corners.
LineGeometry GeometryForAngle(double x, double y, double w, double h, double angleDeg) {
    // Whole turns are dropped before the conversion to radians, so 765 degrees becomes 45. A
    // negative angle keeps its sign, which the cosine and sine handle.
    double a = std::fmod(angleDeg, 360.0) * kPi / 180.0;
    double dx = std::cos(a), dy = std::sin(a);
    double cx = x + w / 2, cy = y + h / 2;
    // Distances are measured from the box's centre, which lies between the extreme corners, so
    // zero is a valid start for both the minimum and the maximum.
    double lo = 0, hi = 0;
    for (double cornerX : {x, x + w})
        for (double cornerY : {y, y + h}) {
            // The corner's signed distance from the centre along the direction. For a 100 by 50
            // box at (0, 0) and 45 degrees the extremes are about -53.03 and 53.03, so the line
            // runs from (12.5, -12.5) to (87.5, 62.5). A negative width or height only swaps
            // corners and gives the same extremes.
            double p = (cornerX - cx) * dx + (cornerY - cy) * dy;
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
    LineGeometry g{cx + dx * lo, cy + dy * lo, cx + dx * hi, cy + dy * hi, {}};
    // The line is in the same space as the box passed in. A caller that passes a box in another
    // space must overwrite this matrix afterwards.
    cairo_matrix_init_identity(&g.matrix);
    return g;
}

// All that is needed to build the fill again, kept by the brush because a change of wrap mode
// makes a new pattern.
struct LineBrushSpec {
    LineGeometry geometry;
    ARGB color1, color2;
    WrapMode wrap;
};

std::shared_ptr<const CBrushFill> MakeLineFill(const LineBrushSpec& spec) {
    const LineGeometry& g = spec.geometry;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(g.x1, g.y1, g.x2, g.y2);
    AddStop(pattern, 0, spec.color1);
    AddStop(pattern, 1, spec.color2);
    cairo_pattern_set_extend(pattern, LineExtend(spec.wrap));
    // Cairo's pattern matrix leads from user space to pattern space, the direction LineGeometry
    // already stores, so it is not inverted here.
    cairo_pattern_set_matrix(pattern, &g.matrix);
    // Alpha between two opaque stops stays at 1, and both extend modes cover the whole plane, so
    // checking the two end colours is enough.
    return std::make_shared<CPatternFill>(pattern, OpaqueColor(spec.color1) && OpaqueColor(spec.color2));
}

class CGpLineBrush : public CGpBrush {
public:
    // The base class is constructed before m_spec, so the first fill has to be made from the
    // argument and not from the member.
    explicit CGpLineBrush(const LineBrushSpec& spec)
        : CGpBrush(GpBrushKind::LineGradient, MakeLineFill(spec)), m_spec(spec) {}
    void SetWrap(WrapMode mode) {
        // The lock covers the rebuild and SetFill as well as the assignment. Two threads setting
        // the mode therefore cannot leave the fill of one beside the spec of the other.
        std::lock_guard guard(m_specLock);
        m_spec.wrap = mode;
        SetFill(MakeLineFill(m_spec));
    }

private:
    std::mutex m_specLock;
    LineBrushSpec m_spec;
};

// ---- Path gradients -------------------------------------------------------------------------

struct PathBrushSpec {
    CPathData path;
    // A new brush runs from opaque black at the point to opaque white at the outline until a
    // setter changes them.
    ARGB center = 0xFF000000;
    ARGB surround = 0xFFFFFFFF;
    CPointD point{0, 0};
};

// An ellipse is a circle under a scale: Cairo's radial gradient from the centre point (radius 0)
// to the circle interpolates along every ray from that point to the outline, and stops there.
cairo_pattern_t* EllipseGradient(const GpRectF& box, const PathBrushSpec& spec) {
    double a = box.Width / 2.0, b = box.Height / 2.0;
    // Written as a negated test so that NaN sizes fail too. The null result becomes a fill that
    // paints nothing, and the divisions below never see a zero.
    if (!(a > 0 && b > 0)) return nullptr;
    double cx = box.X + a, cy = box.Y + b;
    // The centre point is moved into the space where the ellipse is the unit circle. For a box at
    // (10, 20) of 200 by 100, a is 100, b is 50 and the centre is (110, 70), so a point at (160,
    // 70) becomes (0.5, 0).
    cairo_pattern_t* pattern =
        cairo_pattern_create_radial((spec.point.x - cx) / a, (spec.point.y - cy) / b, 0, 0, 0, 1);
    AddStop(pattern, 0, spec.center);
    AddStop(pattern, 1, spec.surround);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_matrix_t m;
    // World to unit circle, matching the coordinates given above: with the same box, (210, 70) on
    // the right edge of the ellipse maps to (1, 0).
    cairo_matrix_init(&m, 1 / a, 0, 0, 1 / b, -cx / a, -cy / b);
    cairo_pattern_set_matrix(pattern, &m);
    return pattern;
}

// Any other outline: one triangle from the centre point to each edge of the flattened outline,
// its colour running from the point to the edge.
cairo_pattern_t* MeshGradient(const PathBrushSpec& spec) {
    cairo_pattern_t* pattern = cairo_pattern_create_mesh();
    std::vector<CPointD> outline;
    int patches = 0;
    auto corner = [&](int index, ARGB color) {
        cairo_mesh_pattern_set_corner_color_rgba(pattern, index, Channel(color, 16), Channel(color, 8),
                                                 Channel(color, 0), Channel(color, 24));
    };
    for (const CPathData::Figure& figure : spec.path.Figures()) {
        spec.path.Flatten(figure, 0.1, &outline);
        for (size_t i = 0; i < outline.size(); ++i) {
            const CPointD& p = outline[i];
            // The index wraps round, so the last point is joined to the first and an open figure
            // is filled as if closed.
            const CPointD& q = outline[(i + 1) % outline.size()];
            // An edge of no length gives a triangle without area. This also drops the joining edge
            // when the outline already ends on its start point.
            if (p.x == q.x && p.y == q.y) continue;
            // Cairo accepts sides and corner colours only between begin and end. A patch has four
            // corners; placing the first and the last both on the centre point reduces it to a
            // triangle.
            cairo_mesh_pattern_begin_patch(pattern);
            cairo_mesh_pattern_move_to(pattern, spec.point.x, spec.point.y);
            cairo_mesh_pattern_line_to(pattern, p.x, p.y);
            cairo_mesh_pattern_line_to(pattern, q.x, q.y);
            cairo_mesh_pattern_line_to(pattern, spec.point.x, spec.point.y);
            // Corners are numbered in the order the sides were drawn: 0 and 3 lie on the centre
            // point, 1 and 2 on the outline.
            corner(0, spec.center);
            corner(1, spec.surround);
            corner(2, spec.surround);
            corner(3, spec.center);
            cairo_mesh_pattern_end_patch(pattern);
            ++patches;
        }
    }
    // With nothing to paint, the empty mesh is released here, since no fill will own it.
    if (patches == 0) {
        cairo_pattern_destroy(pattern);
        return nullptr;
    }
    return pattern;
}

std::shared_ptr<const CBrushFill> MakePathFill(const PathBrushSpec& spec) {
    GpRectF box;
    cairo_pattern_t* pattern =
        spec.path.IsSoleEllipse(&box) ? EllipseGradient(box, spec) : MeshGradient(spec);
    return std::make_shared<CPatternFill>(pattern, OpaqueColor(spec.center) && OpaqueColor(spec.surround));
}

class CGpPathBrush : public CGpBrush {
public:
    // The fill is made from the parameter before the member initialiser moves it away; this holds
    // because bases are initialised before members.
    explicit CGpPathBrush(PathBrushSpec spec)
        : CGpBrush(GpBrushKind::PathGradient, MakePathFill(spec)), m_spec(std::move(spec)) {}
    // Applies one edit to the spec and publishes a fill built from the result. The callable runs
    // with the lock held and the mutex is not recursive, so it must not call Change on the same
    // brush.
    template <class F>
    void Change(F&& change) {
        std::lock_guard guard(m_specLock);
        change(m_spec);
        SetFill(MakePathFill(m_spec));
    }

private:
    std::mutex m_specLock;
    PathBrushSpec m_spec;
};

// Gives null both for an unknown handle and for a brush of another kind. The kind test is what
// entitles the setters to cast the result statically to the derived class.
std::shared_ptr<CGpBrush> FindBrush(const void* brush, GpBrushKind kind) {
    auto b = GpLookup<CGpBrush>(brush);
    return b && b->Kind() == kind ? b : nullptr;
}

GpStatus RegisterLineBrush(const LineBrushSpec& spec, GpLineGradient** brush) {
    return GpRegister(std::make_shared<CGpLineBrush>(spec), brush);
}

}  // namespace

std::shared_ptr<const CBrushFill> MakeSolidFill(ARGB color) {
    return std::make_shared<CSolidFill>(color);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;
using namespace Gdiplus;

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
    // The output pointer is tested first and cleared next, so after any later failure the caller
    // reads null and not a stale handle.
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    return GpRegister(std::make_shared<CGpBrush>(GpBrushKind::Solid, MakeSolidFill(color)), brush);
}

namespace {

// A gradient from (x1, y1) to (x2, y2) (finite).
GpStatus CreateLineBrush(double x1, double y1, double x2, double y2, ARGB color1, ARGB color2,
                         GpWrapMode wrapMode, GpLineGradient** brush) {
    if (!ValidLineWrap(wrapMode)) return InvalidParameter;
    // Both ends at one place leave no direction for the gradient.
    if (x1 == x2 && y1 == y2) return InvalidParameter;
    // Tested after the arguments, so a bad argument is reported as such even when the library has
    // not been started.
    if (!GpIsStarted()) return GdiplusNotInitialized;
    LineBrushSpec spec{{x1, y1, x2, y2, {}}, color1, color2, wrapMode};
    // The empty braces leave the matrix all zero, which cannot be inverted and so is no valid
    // pattern matrix.
    cairo_matrix_init_identity(&spec.geometry.matrix);
    return RegisterLineBrush(spec, brush);
}

}  // namespace

GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                             GpWrapMode wrapMode, GpLineGradient** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    // The null tests must stay in front, because the list for Finite reads through both pointers.
    if (!point1 || !point2 || !Finite({point1->X, point1->Y, point2->X, point2->Y})) return InvalidParameter;
    return CreateLineBrush(point1->X, point1->Y, point2->X, point2->Y, color1, color2, wrapMode, brush);
}

GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
                              GpWrapMode wrapMode, GpLineGradient** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!point1 || !point2) return InvalidParameter;
    // The integers go straight to double, which holds them exactly; 16777217 would lose its last
    // digit in a float.
    return CreateLineBrush(point1->X, point1->Y, point2->X, point2->Y, color1, color2, wrapMode, brush);
}

GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                              BOOL isAngleScalable, GpWrapMode wrapMode,
                                              GpLineGradient** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!rect || !ValidLineWrap(wrapMode)) return InvalidParameter;
    if (!Finite({rect->X, rect->Y, rect->Width, rect->Height, angle})) return InvalidParameter;
    // A zero size would be divided by below and leaves no area to span. Negative sizes pass.
    if (rect->Width == 0 || rect->Height == 0) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    LineBrushSpec spec{{}, color1, color2, wrapMode};
    if (isAngleScalable) {
        // The angle holds in the unit square that the box is a scaled copy of.
        spec.geometry = GeometryForAngle(0, 0, 1, 1, angle);
        // Replaces the identity that GeometryForAngle set. With a box at (10, 20) of 200 by 100
        // and 45 degrees, the line runs from (0, 0) to (1, 1), and the box's centre (110, 70) maps
        // to (0.5, 0.5), halfway between the colours.
        cairo_matrix_init(&spec.geometry.matrix, 1.0 / rect->Width, 0, 0, 1.0 / rect->Height,
                          -rect->X / static_cast<double>(rect->Width),
                          -rect->Y / static_cast<double>(rect->Height));
    } else {
        spec.geometry = GeometryForAngle(rect->X, rect->Y, rect->Width, rect->Height, angle);
    }
    return RegisterLineBrush(spec, brush);
}

GpStatus GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapMode) {
    // Casting a null pointer gives null, so the single test below covers a missing brush and a
    // wrong kind.
    auto b = std::static_pointer_cast<CGpLineBrush>(FindBrush(brush, GpBrushKind::LineGradient));
    if (!b || !ValidLineWrap(wrapMode)) return InvalidParameter;
    b->SetWrap(wrapMode);
    return Ok;
}

GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    auto p = GpLookup<CGpPath>(path);
    if (!p) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    PathBrushSpec spec;
    // The brush works on its own copy, so later edits to the path do not reach it.
    spec.path = p->Copy();
    double minX, minY, maxX, maxY;
    // A path without bounds has no place for a centre point, and this is reported as OutOfMemory,
    // not as InvalidParameter.
    if (!spec.path.Bounds(&minX, &minY, &maxX, &maxY)) return OutOfMemory;
    // The middle of the bounding box, not the centroid: bounds of 0 to 100 by 20 to 60 give (50,
    // 40).
    spec.point = {(minX + maxX) / 2, (minY + maxY) / 2};
    return GpRegister(std::make_shared<CGpPathBrush>(std::move(spec)), brush);
}

GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color) {
    auto b = std::static_pointer_cast<CGpPathBrush>(FindBrush(brush, GpBrushKind::PathGradient));
    if (!b) return InvalidParameter;
    b->Change([color](PathBrushSpec& spec) { spec.center = color; });
    return Ok;
}

GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count) {
    auto b = std::static_pointer_cast<CGpPathBrush>(FindBrush(brush, GpBrushKind::PathGradient));
    // The count is read only after its pointer is known to be set, and at least one colour must be
    // there for colors[0].
    if (!b || !colors || !count || *count < 1) return InvalidParameter;
    // One colour all round; a list that differs along the outline is not supported.
    for (INT i = 1; i < *count; ++i)
        if (colors[i] != colors[0]) return NotImplemented;
    ARGB color = colors[0];
    // Reached only once the whole list has been checked, so a refused list leaves the brush as it
    // was.
    b->Change([color](PathBrushSpec& spec) { spec.surround = color; });
    return Ok;
}

GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
    auto b = std::static_pointer_cast<CGpPathBrush>(FindBrush(brush, GpBrushKind::PathGradient));
    if (!b || !point || !Finite({point->X, point->Y})) return InvalidParameter;
    CPointD p{point->X, point->Y};
    // Moves the inner end of the gradient; the outline stays, but the whole pattern is built again
    // around the new point.
    b->Change([p](PathBrushSpec& spec) { spec.point = p; });
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
    return GpDeleteObject(brush, GpObjectType::Brush);
}
