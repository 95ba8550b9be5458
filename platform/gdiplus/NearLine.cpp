#include "platform/gdiplus/internal/NearLine.h"

#include <algorithm>
#include <cmath>

namespace Corv::Platform {
namespace {

// Points past this (in either coordinate) make a line scale its world down first: products of two
// coordinates then stay far inside the double range.
constexpr double kLargestUnscaled = 0x1p500;

bool BothFinite(const CPointD& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// s + e = a + b exactly.
void TwoSum(double a, double b, double& s, double& e) {
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a * b + c * d + f with the rounding of each product and sum carried along: the result is the
// exact value rounded about once, however large the terms that cancel.
double DotPlus(double a, double b, double c, double d, double f) {
    const double p = a * b, q = c * d;
    const double plain = p + q + f;
    if (!std::isfinite(plain)) return plain;
    const double ep = std::fma(a, b, -p), eq = std::fma(c, d, -q);
    double s1, e1, s2, e2;
    TwoSum(p, q, s1, e1);
    TwoSum(s1, f, s2, e2);
    return s2 + (ep + eq + e1 + e2);
}

// a.x * b.y - a.y * b.x to within two roundings of the exact value, however much the products
// cancel.
double Cross(const CPointD& a, const CPointD& b) {
    const double w = a.y * b.x;
    const double e = std::fma(-a.y, b.x, w);
    const double f = std::fma(a.x, b.y, -w);
    return f + e;
}

CPointD ScaledBy(const CPointD& p, int exponent) {
    return {std::ldexp(p.x, exponent), std::ldexp(p.y, exponent)};
}

}  // namespace

CSurfaceFrame::CSurfaceFrame(const cairo_matrix_t& total, const CClipBox& box)
    : m_total(total), m_inverse(total), m_box(box) {
    m_usable = cairo_matrix_invert(&m_inverse) == CAIRO_STATUS_SUCCESS;
}

CPointD CSurfaceFrame::Surface(const CPointD& world) const {
    const cairo_matrix_t& m = m_total;
    return {DotPlus(m.xx, world.x, m.xy, world.y, m.x0), DotPlus(m.yx, world.x, m.yy, world.y, m.y0)};
}

CPointD CSurfaceFrame::World(const CPointD& surface) const {
    CPointD p = surface;
    cairo_matrix_transform_point(&m_inverse, &p.x, &p.y);
    return p;
}

bool CSurfaceFrame::InBox(const CPointD& world) const {
    const CPointD p = Surface(world);
    return p.x >= m_box.left && p.x <= m_box.right && p.y >= m_box.top && p.y <= m_box.bottom;
}

CPointD CSurfaceFrame::Clamped(const CPointD& world) const {
    return InBox(world) ? world : ClampedSurface(Surface(world));
}

CPointD CSurfaceFrame::ClampedSurface(const CPointD& surface) const {
    return World(
        {std::clamp(surface.x, m_box.left, m_box.right), std::clamp(surface.y, m_box.top, m_box.bottom)});
}

CNearLine::CNearLine(const CSurfaceFrame& frame, const CPointD& a, const CPointD& b) : m_frame(frame) {
    if (!frame.Usable() || !BothFinite(a) || !BothFinite(b) || (a.x == b.x && a.y == b.y)) return;
    const CClipBox& box = frame.Box();
    const CPointD centre = frame.World({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    if (!BothFinite(centre)) return;
    const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                     std::fabs(centre.x), std::fabs(centre.y)});
    const int down = largest > kLargestUnscaled ? std::ilogb(largest) - std::ilogb(kLargestUnscaled) : 0;
    m_scale = std::ldexp(1.0, -down);
    const CPointD as = ScaledBy(a, -down), bs = ScaledBy(b, -down), cs = ScaledBy(centre, -down);
    const double dx = bs.x - as.x, dy = bs.y - as.y, length = std::hypot(dx, dy);
    m_dir = {dx / length, dy / length};
    // The signed distance of the centre from the line, along the normal (-dir.y, dir.x): the
    // normal's product with a is the ends' cross product over the length, found without
    // subtracting far numbers.
    const double distance = (m_dir.x * cs.y - m_dir.y * cs.x) + Cross(as, bs) / length;
    m_base = {cs.x + distance * m_dir.y, cs.y - distance * m_dir.x};
    m_sa = m_dir.x * (as.x - m_base.x) + m_dir.y * (as.y - m_base.y);
    m_sb = m_dir.x * (bs.x - m_base.x) + m_dir.y * (bs.y - m_base.y);
    const cairo_matrix_t& m = frame.Total();
    m_baseSurface = {DotPlus(m.xx, m_base.x, m.xy, m_base.y, m.x0 * m_scale),
                     DotPlus(m.yx, m_base.x, m.yy, m_base.y, m.y0 * m_scale)};
    m_dirSurface = {m.xx * m_dir.x + m.xy * m_dir.y, m.yx * m_dir.x + m.yy * m_dir.y};
    m_valid = BothFinite(m_base) && BothFinite(m_baseSurface) && BothFinite(m_dirSurface) &&
              std::isfinite(m_sa) && std::isfinite(m_sb);
}

bool CNearLine::InBox(double* from, double* to) const {
    if (!m_valid) return false;
    const CClipBox& box = m_frame.Box();
    double lo = -INFINITY, hi = INFINITY;
    const auto limit = [&](double at, double step, double low, double high) {
        low *= m_scale;
        high *= m_scale;
        if (step == 0) return at >= low && at <= high;
        double t1 = (low - at) / step, t2 = (high - at) / step;
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        return true;
    };
    if (!limit(m_baseSurface.x, m_dirSurface.x, box.left, box.right) ||
        !limit(m_baseSurface.y, m_dirSurface.y, box.top, box.bottom) || !(lo <= hi))
        return false;
    *from = lo;
    *to = hi;
    return true;
}

int CNearLine::SideCrossings(double (&out)[4]) const {
    if (!m_valid) return 0;
    const CClipBox& box = m_frame.Box();
    int count = 0;
    const auto cross = [&](double at, double step, double side) {
        if (step == 0) return;
        const double s = (side * m_scale - at) / step;
        if (std::isfinite(s)) out[count++] = s;
    };
    cross(m_baseSurface.x, m_dirSurface.x, box.left);
    cross(m_baseSurface.x, m_dirSurface.x, box.right);
    cross(m_baseSurface.y, m_dirSurface.y, box.top);
    cross(m_baseSurface.y, m_dirSurface.y, box.bottom);
    return count;
}

CPointD CNearLine::WorldAt(double s) const {
    return {(m_base.x + s * m_dir.x) / m_scale, (m_base.y + s * m_dir.y) / m_scale};
}

CPointD CNearLine::SurfaceAt(double s) const {
    return {(m_baseSurface.x + s * m_dirSurface.x) / m_scale,
            (m_baseSurface.y + s * m_dirSurface.y) / m_scale};
}

}  // namespace Corv::Platform
