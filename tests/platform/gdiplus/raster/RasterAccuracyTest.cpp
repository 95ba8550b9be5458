// The coverage rasteriser against an exact reference (1024 sub-scanlines per pixel) and against
// Cairo drawing the same geometry, over random shapes of every kind: sizes from half a pixel to
// 500 pixels, fractional positions, across every side of the canvas and of a clip rectangle,
// opaque and translucent colours, over opaque and transparent pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "ReferenceCoverage.h"
#include "platform/gdiplus/raster/ShapeRaster.h"
#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform::Testing {
namespace {

constexpr int kCanvasWidth = 160, kCanvasHeight = 120;

enum class Kind { Ellipse, Ring, Box, Frame, Line };

struct Shape {
    Kind kind;
    double cx, cy, a, b;  // ellipses and rings: centre and radii; boxes: x0, y0, x1, y1
    CRasterPoint p0, p1;  // lines
    double pen;
    CShapeRaster::Cap cap;
    CShapeRaster::Join join;
    uint32_t color;
    uint32_t background;
    CRasterClip clip;

    std::string Describe() const {
        std::ostringstream s;
        s << "kind " << int(kind) << " (" << cx << ", " << cy << ", " << a << ", " << b << ") line (" << p0.x
          << ", " << p0.y << ")-(" << p1.x << ", " << p1.y << ") pen " << pen << " cap " << int(cap)
          << " join " << int(join) << " colour " << std::hex << color << " on " << background << std::dec
          << " clip " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
        return s.str();
    }
};

// The worst difference from the exact coverage allowed for a shape: a line with flat or square
// ends is worked out exactly (one step of the 8-bit rounding), other shapes within 8 steps.
int ExactTolerance(const Shape& s) {
    return s.kind == Kind::Line && s.cap != CShapeRaster::Cap::Round ? 1 : 8;
}

// Where the rasteriser leaves the shape to the general path: an ellipse outline with a pen wider
// than its tightest bend.
bool Folds(const Shape& s) {
    const double minor = std::min(s.a, s.b), major = std::max(s.a, s.b), half = s.pen / 2;
    return s.kind == Kind::Ring && s.a != s.b && half >= minor * minor / major;
}

// x with lo <= c * x + d <= hi, intersected into [*from, *to].
void Constrain(double c, double d, double lo, double hi, double* from, double* to) {
    if (std::fabs(c) < 1e-12) {
        if (d < lo || d > hi) *from = HUGE_VAL;
        return;
    }
    double x0 = (lo - d) / c, x1 = (hi - d) / c;
    if (x0 > x1) std::swap(x0, x1);
    *from = std::max(*from, x0);
    *to = std::min(*to, x1);
}

void LineIntervals(const Shape& s, double y, std::vector<Interval>& out) {
    const double h = s.pen / 2, dx = s.p1.x - s.p0.x, dy = s.p1.y - s.p0.y, len = std::hypot(dx, dy);
    if (len == 0) {
        if (s.cap == CShapeRaster::Cap::Round) EllipseInterval(s.p0.x, s.p0.y, h, h, y, out);
        return;
    }
    const double ux = dx / len, uy = dy / len;
    const double e = s.cap == CShapeRaster::Cap::Square ? h : 0;
    double from = -HUGE_VAL, to = HUGE_VAL;
    Constrain(ux, (y - s.p0.y) * uy - s.p0.x * ux, -e, len + e, &from, &to);
    Constrain(-uy, (y - s.p0.y) * ux + s.p0.x * uy, -h, h, &from, &to);
    std::vector<Interval> parts;
    if (from < to) parts.push_back({from, to});
    if (s.cap == CShapeRaster::Cap::Round) {
        EllipseInterval(s.p0.x, s.p0.y, h, h, y, parts);
        EllipseInterval(s.p1.x, s.p1.y, h, h, y, parts);
    }
    if (parts.empty()) return;
    Interval all = parts[0];
    for (const Interval& p : parts) all = {std::min(all.lo, p.lo), std::max(all.hi, p.hi)};
    out.push_back(all);
}

void FrameIntervals(const Shape& s, double y, std::vector<Interval>& out) {
    const double x0 = s.cx, y0 = s.cy, x1 = s.a, y1 = s.b, h = s.pen / 2;
    double reach = h;  // how far the outside reaches past the sides at this height
    const double beyond = y < y0 ? y0 - y : y > y1 ? y - y1 : 0;
    if (beyond >= h) return;
    if (s.join == CShapeRaster::Join::Round) reach = std::sqrt(h * h - beyond * beyond);
    if (s.join == CShapeRaster::Join::Bevel) reach = h - beyond;
    const Interval outer{x0 - reach, x1 + reach};
    const bool hasHole = x1 - x0 > s.pen && y1 - y0 > s.pen && y > y0 + h && y < y1 - h;
    const Interval hole{x0 + h, x1 - h};
    Subtract(outer, hasHole ? &hole : nullptr, out);
}

IntervalsAt ReferenceOf(const Shape& s) {
    switch (s.kind) {
        case Kind::Ellipse:
            return
                [s](double y, std::vector<Interval>& out) { EllipseInterval(s.cx, s.cy, s.a, s.b, y, out); };
        case Kind::Ring: {
            const double h = s.pen / 2;
            auto outer = std::make_shared<CParallelCurve>(s.cx, s.cy, s.a, s.b, h);
            std::shared_ptr<CParallelCurve> inner;
            if (h < std::min(s.a, s.b)) inner = std::make_shared<CParallelCurve>(s.cx, s.cy, s.a, s.b, -h);
            return [s, outer, inner](double y, std::vector<Interval>& out) {
                const double wo = outer->HalfWidth(y);
                if (wo < 0) return;
                const double wi = inner ? inner->HalfWidth(y) : -1;
                const Interval hole{s.cx - wi, s.cx + wi};
                Subtract({s.cx - wo, s.cx + wo}, wi > 0 ? &hole : nullptr, out);
            };
        }
        case Kind::Box:
            return [s](double y, std::vector<Interval>& out) {
                if (y > s.cy && y < s.b) out.push_back({s.cx, s.a});
            };
        case Kind::Frame:
            return [s](double y, std::vector<Interval>& out) { FrameIntervals(s, y, out); };
        case Kind::Line:
            return [s](double y, std::vector<Interval>& out) { LineIntervals(s, y, out); };
    }
    return {};
}

bool Draw(CShapeRaster& raster, const Shape& s, std::vector<uint32_t>& pixels) {
    CRasterTarget target{reinterpret_cast<uint8_t*>(pixels.data()), kCanvasWidth * 4, kCanvasWidth,
                         kCanvasHeight, s.clip};
    switch (s.kind) {
        case Kind::Ellipse:
            raster.FillEllipse(target, s.color, s.cx, s.cy, s.a, s.b);
            return true;
        case Kind::Ring:
            return raster.StrokeEllipse(target, s.color, s.cx, s.cy, s.a, s.b, s.pen);
        case Kind::Box:
            raster.FillBox(target, s.color, s.cx, s.cy, s.a, s.b);
            return true;
        case Kind::Frame:
            return raster.StrokeBox(target, s.color, s.cx, s.cy, s.a, s.b, s.pen, s.join);
        case Kind::Line:
            raster.StrokeLine(target, s.color, s.p0, s.p1, s.pen, s.cap);
            return true;
    }
    return false;
}

// The same geometry drawn by Cairo into a copy of the background, clipped alike.
std::vector<uint32_t> DrawWithCairo(const Shape& s) {
    std::vector<uint32_t> pixels(kCanvasWidth * kCanvasHeight, s.background);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, kCanvasWidth, kCanvasHeight,
        kCanvasWidth * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, s.clip.left, s.clip.top, s.clip.right - s.clip.left, s.clip.bottom - s.clip.top);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, (s.color >> 16 & 0xFF) / 255.0, (s.color >> 8 & 0xFF) / 255.0,
                          (s.color & 0xFF) / 255.0, (s.color >> 24) / 255.0);
    cairo_set_line_width(cr, s.pen);
    switch (s.kind) {
        case Kind::Ellipse:
        case Kind::Ring:
            cairo_save(cr);
            cairo_translate(cr, s.cx, s.cy);
            cairo_scale(cr, s.a, s.b);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kRefPi);
            cairo_restore(cr);
            s.kind == Kind::Ring ? cairo_stroke(cr) : cairo_fill(cr);
            break;
        case Kind::Box:
        case Kind::Frame:
            cairo_rectangle(cr, s.cx, s.cy, s.a - s.cx, s.b - s.cy);
            cairo_set_line_join(cr, s.join == CShapeRaster::Join::Round   ? CAIRO_LINE_JOIN_ROUND
                                    : s.join == CShapeRaster::Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                          : CAIRO_LINE_JOIN_MITER);
            s.kind == Kind::Frame ? cairo_stroke(cr) : cairo_fill(cr);
            break;
        case Kind::Line:
            cairo_move_to(cr, s.p0.x, s.p0.y);
            cairo_line_to(cr, s.p1.x, s.p1.y);
            cairo_set_line_cap(cr, s.cap == CShapeRaster::Cap::Round    ? CAIRO_LINE_CAP_ROUND
                                   : s.cap == CShapeRaster::Cap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                        : CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
            break;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

int ChannelDiff(uint32_t p, uint32_t q) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
    return worst;
}

class CShapeMaker {
public:
    explicit CShapeMaker(uint32_t seed) : m_random(seed) {}

    Shape Next() {
        Shape s{};
        s.kind = static_cast<Kind>(Int(0, 4));
        const double size = LogUniform(0.5, 500);
        // Anywhere from well off the canvas to well past it, at fractional positions.
        s.cx = Real(-40, kCanvasWidth + 40);
        s.cy = Real(-40, kCanvasHeight + 40);
        s.a = size / 2;
        s.b = Int(0, 2) == 0 ? s.a : LogUniform(0.25, 250);
        s.pen = LogUniform(0.3, 30);
        s.cap = static_cast<CShapeRaster::Cap>(Int(0, 2));
        s.join = static_cast<CShapeRaster::Join>(Int(0, 2));
        if (s.kind == Kind::Box || s.kind == Kind::Frame) {
            s.a = s.cx + size * Real(0.1, 1);
            s.b = s.cy + LogUniform(0.5, 500);
        }
        const double angle = Real(0, 2 * kRefPi), length = Int(0, 9) == 0 ? 0 : LogUniform(0.5, 500);
        s.p0 = {s.cx, s.cy};
        s.p1 = {s.cx + length * std::cos(angle), s.cy + length * std::sin(angle)};
        if (Int(0, 5) == 0) s.p1 = {s.cx + Int(-50, 50), s.cy};  // straight across a row
        const uint32_t alpha = Int(0, 1) ? 0xFF : Int(20, 240);
        s.color = alpha << 24 | static_cast<uint32_t>(Int(0, 0xFFFFFF));
        s.background = Int(0, 3) == 0 ? 0 : 0xFF000000u | static_cast<uint32_t>(Int(0, 0xFFFFFF));
        s.clip = {0, 0, kCanvasWidth, kCanvasHeight};
        if (Int(0, 1))
            s.clip = {Int(0, kCanvasWidth / 2), Int(0, kCanvasHeight / 2),
                      Int(kCanvasWidth / 2, kCanvasWidth), Int(kCanvasHeight / 2, kCanvasHeight)};
        return s;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_random); }
    double LogUniform(double lo, double hi) { return std::exp(Real(std::log(lo), std::log(hi))); }

    std::mt19937 m_random;
};

// The worst channel difference of a drawn shape from the exact coverage (1024 sub-scanlines) and
// from Cairo's drawing, both blended over the shape's background.
struct Differences {
    int exact = 0, cairo = 0;
    int x = -1, y = -1;  // where the exact one is worst
    double coverage = 0;
};

Differences Compare(const Shape& s, const std::vector<uint32_t>& drawn) {
    const std::vector<double> coverage = ReferenceCoverage(ReferenceOf(s), 0, 0, kCanvasWidth, kCanvasHeight);
    const std::vector<uint32_t> cairo = DrawWithCairo(s);
    const uint32_t source = CSpanBlender::Scale(s.color | 0xFF000000u, s.color >> 24);
    Differences d;
    for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) {
        const int x = i % kCanvasWidth, y = i / kCanvasWidth;
        const bool inClip = x >= s.clip.left && x < s.clip.right && y >= s.clip.top && y < s.clip.bottom;
        const uint32_t m = inClip ? CSpanBlender::Mask(static_cast<float>(coverage[i])) : 0;
        const uint32_t expected =
            m == 0 ? s.background : CSpanBlender::Over(CSpanBlender::Scale(source, m), s.background);
        const int diff = ChannelDiff(drawn[i], expected);
        if (diff > d.exact) d = {diff, d.cairo, x, y, coverage[i]};
        d.cairo = std::max(d.cairo, ChannelDiff(drawn[i], cairo[i]));
    }
    return d;
}

// The index-th line of a table: opaque and translucent colours, over opaque and transparent pixels,
// in turn.
Shape TableLine(CRasterPoint p0, CRasterPoint p1, double pen, CShapeRaster::Cap cap, CRasterClip clip,
                int index) {
    Shape s{};
    s.kind = Kind::Line;
    s.p0 = p0;
    s.p1 = p1;
    s.pen = pen;
    s.cap = cap;
    s.clip = clip;
    s.color = index % 2 ? 0xFFF0E010u : 0x9020A0F0u;
    s.background = index % 3 ? 0xFF102040u : 0;
    return s;
}

// Draws a shape over its background and holds every pixel to the exact area (within the shape's
// tolerance) and to Cairo's drawing of it (within 40).
void ExpectExactAndNearCairo(CShapeRaster& raster, const Shape& s) {
    std::vector<uint32_t> drawn(kCanvasWidth * kCanvasHeight, s.background);
    Draw(raster, s, drawn);
    const Differences d = Compare(s, drawn);
    ASSERT_LE(d.exact, ExactTolerance(s))
        << s.Describe() << " at " << d.x << "," << d.y << " coverage " << d.coverage;
    ASSERT_LE(d.cairo, 40) << s.Describe();
}

TEST(RasterAccuracy, RandomShapesMatchTheExactAreaAndCairo) {
    CShapeMaker maker(20240611);
    CShapeRaster raster;
    int checked = 0, leftToGeneralPath = 0;
    for (int n = 0; n < 3000; ++n) {
        const Shape s = maker.Next();
        std::vector<uint32_t> drawn(kCanvasWidth * kCanvasHeight, s.background);
        const bool done = Draw(raster, s, drawn);
        ASSERT_EQ(done, !Folds(s)) << s.Describe();
        if (!done) {
            ++leftToGeneralPath;
            EXPECT_TRUE(
                std::all_of(drawn.begin(), drawn.end(), [&](uint32_t p) { return p == s.background; }));
            continue;
        }
        ++checked;
        const Differences d = Compare(s, drawn);
        ASSERT_LE(d.exact, ExactTolerance(s))
            << s.Describe() << " at " << d.x << "," << d.y << " coverage " << d.coverage;
        // Cairo's stroker draws a circle outline whose pen is wider than the circle as a smaller
        // ring with a hole; the rasteriser draws the exact region (checked above).
        const bool cairoStrays = s.kind == Kind::Ring && s.pen / 2 >= std::min(s.a, s.b);
        if (!cairoStrays) {
            ASSERT_LE(d.cairo, 40) << s.Describe();
        }
    }
    EXPECT_GT(checked, 2500);
    EXPECT_GT(leftToGeneralPath, 0);
}

// Lines of each cap at the angles where sampling by rows errs most (along an axis, nearly
// horizontal, diagonal, steep) and where rows crossed by the sides alone are worked out in closed
// form (a hair off an axis, where a side shifts by almost nothing or by a whole row's width per
// row), thin and wide, with fractional ends, and across the canvas's and a clip's sides.
TEST(RasterAccuracy, LinesOfEveryCapAndAngleMatchTheExactAreaAndCairo) {
    CShapeRaster raster;
    const CRasterClip whole{0, 0, kCanvasWidth, kCanvasHeight}, part{23, 17, 131, 97};
    struct Placement {
        CRasterPoint p0;
        double length;
        CRasterClip clip;
    };
    const Placement placements[] = {
        {{40.3, 50.7}, 60, whole},   // inside
        {{-7.4, 30.2}, 90, whole},   // from beyond the left side
        {{80.6, 112.1}, 45, whole},  // across the bottom
        {{20.2, 60.45}, 140, part},  // through the clip's sides
        {{70.5, 55.5}, 3.2, whole},  // short, at pixel centres
    };
    const double degrees[] = {0, 90, 180, 0.02, 1.5, -3, 10, 30, 45, 60, 89, 89.97, 135, 200, 271};
    const CShapeRaster::Cap caps[] = {CShapeRaster::Cap::Flat, CShapeRaster::Cap::Square,
                                      CShapeRaster::Cap::Round};
    int index = 0;
    for (const Placement& at : placements)
        for (const double angle : degrees)
            for (const double pen : {0.6, 1.0, 2.0, 7.3})
                for (const CShapeRaster::Cap cap : caps) {
                    const double turn = angle * kRefPi / 180;
                    const CRasterPoint p1{at.p0.x + at.length * std::cos(turn),
                                          at.p0.y + at.length * std::sin(turn)};
                    ASSERT_NO_FATAL_FAILURE(
                        ExpectExactAndNearCairo(raster, TableLine(at.p0, p1, pen, cap, at.clip, index++)));
                }
}

// Round-capped lines exactly along a row or a column, with ends and middles at pixel centres,
// pixel corners and in between, both ways along, pens thin to wide, lines short enough for their
// ends to share pixels, across the canvas's and a clip's sides. One rasteriser draws them all in
// turn, so ends worked out for one line and kept are met again by lines that differ from it.
TEST(RasterAccuracy, RoundLinesAlongAnAxisMatchTheExactAreaAndCairo) {
    CShapeRaster raster;
    const CRasterClip whole{0, 0, kCanvasWidth, kCanvasHeight}, part{23, 17, 131, 97};
    struct Placement {
        CRasterPoint p0;
        double length;
        CRasterClip clip;
    };
    const Placement placements[] = {
        {{40.5, 50.5}, 60, whole},     // pixel centres
        {{30.0, 41.0}, 47, whole},     // pixel corners
        {{-7.25, 33.9}, 90.6, whole},  // from beyond the canvas
        {{20.7, 60.1}, 140, part},     // through the clip's sides
        {{70.5, 55.5}, 1.2, whole},    // ends in neighbouring pixels
        {{70.2, 55.5}, 0.5, whole},    // ends in one pixel
        {{140.5, 110.5}, 30, part},    // wholly outside the clip
    };
    int index = 0;
    for (const Placement& at : placements)
        for (const double pen : {0.6, 1.0, 2.0, 3.7, 7.3, 20.0})
            for (const CRasterPoint direction :
                 {CRasterPoint{1, 0}, CRasterPoint{-1, 0}, CRasterPoint{0, 1}, CRasterPoint{0, -1}}) {
                const CRasterPoint p1{at.p0.x + at.length * direction.x, at.p0.y + at.length * direction.y};
                ASSERT_NO_FATAL_FAILURE(ExpectExactAndNearCairo(
                    raster, TableLine(at.p0, p1, pen, CShapeRaster::Cap::Round, at.clip, index++)));
            }
}

// Short, thin round-capped lines (drawn pixel by pixel over their small box): every angle, from a
// hair long to past the longest drawn that way, pens 0.5 to 3 wide, ends anywhere in a pixel or
// on pixel centres a whole step apart (a turtle's steps), across the canvas's and a clip's sides.
TEST(RasterAccuracy, ShortThinRoundLinesMatchTheExactAreaAndCairo) {
    CShapeRaster raster;
    std::mt19937 random(7031);
    const auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const CRasterClip whole{0, 0, kCanvasWidth, kCanvasHeight}, part{23, 17, 131, 97};
    for (int n = 0; n < 1200; ++n) {
        Shape s{};
        s.kind = Kind::Line;
        s.cap = CShapeRaster::Cap::Round;
        s.pen = real(0.5, 3);
        const double angle = n % 8 == 0 ? (n / 8 % 8) * kRefPi / 4 : real(0, 2 * kRefPi);
        if (n % 3 == 0) {
            // Whole steps between pixel centres.
            s.p0 = {std::floor(real(10, kCanvasWidth - 10)) + 0.5,
                    std::floor(real(10, kCanvasHeight - 10)) + 0.5};
            const double length = std::floor(real(1, 9));
            s.p1 = {s.p0.x + std::trunc(length * std::cos(angle)),
                    s.p0.y + std::trunc(length * std::sin(angle))};
        } else {
            s.p0 = {real(-4, kCanvasWidth + 4), real(-4, kCanvasHeight + 4)};
            const double length = std::exp(real(std::log(0.02), std::log(20.0)));
            s.p1 = {s.p0.x + length * std::cos(angle), s.p0.y + length * std::sin(angle)};
        }
        s.clip = n % 4 == 1 ? part : whole;
        s.color = n % 2 ? 0xFFF0E010u : 0x9020A0F0u;
        s.background = n % 5 ? 0xFF102040u : 0;
        ASSERT_NO_FATAL_FAILURE(ExpectExactAndNearCairo(raster, s));
    }
}

// A line of length zero shows its round caps as a disc and nothing for other caps.
TEST(RasterAccuracy, AZeroLengthLineShowsOnlyRoundCaps) {
    CShapeRaster raster;
    for (const CShapeRaster::Cap cap :
         {CShapeRaster::Cap::Flat, CShapeRaster::Cap::Square, CShapeRaster::Cap::Round}) {
        Shape s{};
        s.kind = Kind::Line;
        s.p0 = s.p1 = {50.3, 40.8};
        s.pen = 6;
        s.cap = cap;
        s.clip = {0, 0, kCanvasWidth, kCanvasHeight};
        s.color = 0xFF2080C0;
        s.background = 0xFF000000;
        std::vector<uint32_t> drawn(kCanvasWidth * kCanvasHeight, s.background);
        Draw(raster, s, drawn);
        const bool any =
            std::any_of(drawn.begin(), drawn.end(), [&](uint32_t p) { return p != s.background; });
        EXPECT_EQ(any, cap == CShapeRaster::Cap::Round) << int(cap);
        EXPECT_LE(Compare(s, drawn).exact, 8) << int(cap);
    }
}

}  // namespace
}  // namespace Corv::Platform::Testing
