/*
 * Turns lines, discs, polygons and ellipses into horizontal runs of solid pixels. A filled shape
 * takes its rows from CentreRows, finds where its edge cuts the centre line of each row and rounds
 * those cuts to columns by one shared rule, so runs that share an edge meet without gap or
 * overlap. The wide line is put together from two discs and a polygon, the ellipse with a thin pen
 * compares the spans of neighbouring rows, and the thin line steps pixel by pixel in integers.
 * Nothing is kept between calls.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/Canvas.h"

namespace Corv::Platform {
namespace {

// Pixels whose centres lie in [from, to): the first and one past the last index.
inline int64_t FirstCentreAtOrAfter(double from) {
    // Pixel i has its centre at i + 0.5, so the answer is the smallest i >= from - 0.5: 2.5 gives
    // 2, 2.6 gives 3. Used on an excluded end it gives one past the last pixel: 5.5 gives 5,
    // leaving pixel 5 out.
    return static_cast<int64_t>(std::ceil(from - 0.5));
}

// Limits columns only; y must already be a row of the canvas, which callers ensure by taking it
// from CentreRows.
void FillCentreSpan(CCanvas& canvas, int y, double from, double to, uint32_t pixel) {
    int64_t x0 = std::max<int64_t>(FirstCentreAtOrAfter(from), 0);
    int64_t x1 = std::min<int64_t>(FirstCentreAtOrAfter(to), canvas.Width());
    if (x0 < x1) canvas.FillSpan(y, static_cast<int>(x0), static_cast<int>(x1), pixel);
}

// Rows whose centres lie in [top, bottom), limited to the canvas.
void CentreRows(const CCanvas& canvas, double top, double bottom, int* first, int* end) {
    // Written as a negation so that NaN bounds also give no rows. Below, the clamp is done on
    // doubles before the cast, because a huge coordinate would not fit an int.
    if (!(top < bottom)) {
        *first = *end = 0;
        return;
    }
    *first = static_cast<int>(std::clamp<double>(std::ceil(top - 0.5), 0, canvas.Height()));
    *end = static_cast<int>(std::clamp<double>(std::ceil(bottom - 0.5), 0, canvas.Height()));
}

void RasterDisc(CCanvas& canvas, double cx, double cy, double radius, uint32_t pixel) {
    int first, end;
    CentreRows(canvas, cy - radius, cy + radius, &first, &end);
    for (int y = first; y < end; ++y) {
        double dy = y + 0.5 - cy;
        // Half the chord at this row's distance from the centre. Rounding can push the difference
        // just below zero at the rim, and the max keeps sqrt from returning NaN.
        double half = std::sqrt(std::max(radius * radius - dy * dy, 0.0));
        FillCentreSpan(canvas, y, cx - half, cx + half, pixel);
    }
}

// Column span of the ellipse (centre cx, cy; radii a, b) on the row whose centre is yc.
bool EllipseSpan(double cx, double cy, double a, double b, double yc, double* from, double* to) {
    // Radii reach zero or less when a pen is thicker than the shape and its inner ellipse
    // vanishes; this also keeps b from dividing by zero.
    if (a <= 0 || b <= 0) return false;
    double t = (yc - cy) / b;
    if (t <= -1 || t >= 1) return false;
    double half = a * std::sqrt(1 - t * t);
    *from = cx - half;
    *to = cx + half;
    return true;
}

// Pixel columns [x0, x1) of the ellipse's row y, or x0 == x1 when the row is empty.
void EllipsePixels(double cx, double cy, double a, double b, int y, int64_t* x0, int64_t* x1) {
    // The columns are not limited to the canvas and may be negative, so callers must clamp them
    // before drawing.
    double from, to;
    if (!EllipseSpan(cx, cy, a, b, y + 0.5, &from, &to)) {
        *x0 = *x1 = 0;
        return;
    }
    *x0 = FirstCentreAtOrAfter(from);
    *x1 = std::max(FirstCentreAtOrAfter(to), *x0);
}

}  // namespace

void RasterThinLine(CCanvas& canvas, int x0, int y0, int x1, int y1, uint32_t pixel) {
    int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xMajor = adx >= ady;
    int64_t steps = xMajor ? adx : ady;  // the end pixel (step `steps`) is not drawn
    if (steps == 0) return;
    int64_t major0 = xMajor ? x0 : y0;
    int majorSign = xMajor ? sx : sy;
    int64_t majorLimit = xMajor ? canvas.Width() : canvas.Height();
    // Steps whose major coordinate lies inside the canvas.
    int64_t first = 0, last = steps - 1;
    // Solves for the steps on the canvas instead of walking to them. With x0 = -5, x1 = 200 and a
    // width of 100, steps 5 to 104 remain, which are columns 0 to 99.
    if (majorSign > 0) {
        first = std::max<int64_t>(first, -major0);
        last = std::min<int64_t>(last, majorLimit - 1 - major0);
    } else {
        // Walking towards zero, the far edge sets the first step: from x0 = 120 with a width of
        // 100, step 21 lands on column 99 and step 120 on column 0.
        first = std::max<int64_t>(first, major0 - majorLimit + 1);
        last = std::min<int64_t>(last, major0);
    }
    const int64_t minor = xMajor ? ady : adx;
    const auto walk = [&](auto wide) {
        using Wide = decltype(wide);
        // The offset is computed afresh from i, so starting midway gives the same pixels as the
        // unclipped line. From (0, 0) to (4, 2) the offsets are 0, 1, 1, 2, giving (0, 0), (1, 1),
        // (2, 1), (3, 2).
        for (int64_t i = first; i <= last; ++i) {
            // Minor offset rounded to nearest, halves away from the start.
            const auto offset = static_cast<int64_t>((Wide{2} * i * minor + steps) / (Wide{2} * steps));
            int64_t x = xMajor ? x0 + sx * i : x0 + sx * offset;
            int64_t y = xMajor ? y0 + sy * offset : y0 + sy * i;
            // Only the major coordinate was limited above; the minor one can still be off the
            // canvas.
            if (x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height())
                canvas.SetPixelClipped(static_cast<int>(x), static_cast<int>(y), pixel);
        }
    };
    // 2 * i * minor stays below 2 * steps^2, which fits 64 bits while the line spans less than 2^31
    // pixels; longer lines (both ends far outside, on either side) need 128.
    if (steps < (int64_t{1} << 31))
        walk(int64_t{});
    else
        walk(__int128{});
}

void RasterWideLine(CCanvas& canvas, int x0, int y0, int x1, int y1, int width, uint32_t pixel) {
    double r = width / 2.0;
    double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
    RasterDisc(canvas, ax, ay, r, pixel);
    // Equal ends leave a single dot, and must stop here because length would be zero in the
    // divisions below.
    if (x0 == x1 && y0 == y1) return;
    RasterDisc(canvas, bx, by, r, pixel);
    double length = std::hypot(bx - ax, by - ay);
    // The line's normal, scaled to half the width. A horizontal line at y = 5 of width 4 gives a
    // rectangle from 3.5 to 7.5, which covers rows 3 to 6.
    double nx = -(by - ay) / length * r, ny = (bx - ax) / length * r;
    RasterPolygon(canvas, {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}},
                  true, pixel);
}

void RasterPolygon(CCanvas& canvas, const std::vector<CRasterPoint>& points, bool winding, uint32_t pixel) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const CRasterPoint& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int first, end;
    CentreRows(canvas, top, bottom, &first, &end);
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    size_t n = points.size();
    for (int y = first; y < end; ++y) {
        double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const CRasterPoint& a = points[i];
            const CRasterPoint& b = points[(i + 1) % n];
            // An edge owns its upper end but not its lower one, so a vertex exactly on a row
            // centre is not counted twice where two edges continue through it. Horizontal edges
            // match neither test, which keeps the division below from being by zero.
            bool down = a.y <= yc && yc < b.y;
            bool up = b.y <= yc && yc < a.y;
            if (!down && !up) continue;
            double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int count = 0;
        // The count after crossing i describes the stretch up to the next one. For directions +1,
        // +1, -1, -1 at x = 2, 5, 8, 11, winding fills 2 to 11, while even-odd fills 2 to 5 and 8
        // to 11.
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].direction : 1;
            bool inside = winding ? count != 0 : (count & 1) != 0;
            if (inside) FillCentreSpan(canvas, y, crossings[i].x, crossings[i + 1].x, pixel);
        }
    }
}

void RasterEllipse(CCanvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, int penWidth,
                   uint32_t outline, bool filled, uint32_t fill) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    // The conversion to double comes before the sum, so large 64-bit edges cannot overflow.
    double cx = (static_cast<double>(left) + right) / 2, cy = (static_cast<double>(top) + bottom) / 2;
    double a = (static_cast<double>(right) - left) / 2, b = (static_cast<double>(bottom) - top) / 2;
    int first, end;
    if (penWidth <= 1) {
        // The outline is every pixel of the ellipse with a 4-neighbour outside it.
        CentreRows(canvas, top - 1.0, bottom + 1.0, &first, &end);
        for (int y = first; y < end; ++y) {
            int64_t s0, s1, u0, u1, d0, d1;
            EllipsePixels(cx, cy, a, b, y, &s0, &s1);
            if (s0 == s1) continue;
            EllipsePixels(cx, cy, a, b, y - 1, &u0, &u1);
            EllipsePixels(cx, cy, a, b, y + 1, &d0, &d1);
            // A pixel is interior when its left and right neighbours are in this row's span and
            // its column is in the spans above and below. In a 5 x 5 circle row 0 spans [1, 4) and
            // row 1 [0, 5), so row 1 has interior [1, 4) and outline at 0 and 4.
            int64_t i0 = std::max({s0 + 1, u0, d0}), i1 = std::min({s1 - 1, u1, d1});
            if (u0 == u1 || d0 == d1) i1 = i0;  // top or bottom row: all of it is outline
            i0 = std::min(i0, s1);
            // Without an interior the two outline runs must meet, not cross: a row of one pixel
            // [3, 4) gets i0 = 4 and i1 = 3, and becomes [3, 4) plus an empty run.
            if (i1 < i0) i1 = i0;
            auto span = [&](int64_t from, int64_t to, uint32_t p) {
                from = std::max<int64_t>(from, 0);
                to = std::min<int64_t>(to, canvas.Width());
                if (from < to) canvas.FillSpan(y, static_cast<int>(from), static_cast<int>(to), p);
            };
            // With no pen the brush takes the whole span, including the ring an outline would use.
            if (penWidth <= 0) {
                if (filled) span(s0, s1, fill);
                continue;
            }
            span(s0, i0, outline);
            if (filled) span(i0, i1, fill);
            span(i1, s1, outline);
        }
        return;
    }
    // Wide pens: a band centred on the ellipse's edge; the brush fills what is inside the band.
    double outer = (penWidth - 1) / 2.0, inner = penWidth / 2.0 + 0.5;
    // The two offsets add up to penWidth: a width of 3 reaches 1 outside the edge and 2 inside.
    CentreRows(canvas, top - outer, bottom + outer, &first, &end);
    for (int y = first; y < end; ++y) {
        double yc = y + 0.5, of, ot, in, it;
        if (!EllipseSpan(cx, cy, a + outer, b + outer, yc, &of, &ot)) continue;
        // The row passes above or below the hole, or there is no hole at all, so the whole chord
        // is outline.
        if (!EllipseSpan(cx, cy, a - inner, b - inner, yc, &in, &it)) {
            FillCentreSpan(canvas, y, of, ot, outline);
            continue;
        }
        FillCentreSpan(canvas, y, of, in, outline);
        if (filled) FillCentreSpan(canvas, y, in, it, fill);
        FillCentreSpan(canvas, y, it, ot, outline);
    }
}

}  // namespace Corv::Platform
