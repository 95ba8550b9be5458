#include "platform/gdiplus/raster/BoundaryPieces.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

namespace {

using Part = CBoundaryRow::Part;

// The mean of clamp(u, 0, 1) for u spread evenly over [u0, u0 + spread] (spread >= 0): the shares
// of the range below 0 (f0, nothing) and above 1 (f1, all), and the rest at the mean of its
// clamped ends. Stays exact as the spread goes to zero.
double MeanLeftOf(double u0, double spread, double inv) {
    const double u1 = u0 + spread;
    const double f0 = std::clamp(-u0 * inv, 0.0, 1.0), f1 = std::clamp((u1 - 1) * inv, 0.0, 1.0);
    const double a = std::clamp(u0, 0.0, 1.0), b = std::clamp(u1, 0.0, 1.0);
    return (1 - f0 - f1) * (a + b) * 0.5 + f1;
}

// Adds sign times the part of each column [from, from + n) left of the piece (integrated over
// its height) to out[0..n): the whole height for the columns left of those it reaches.
void AddPart(const Part& p, float sign, int from, int n, float* out) {
    const int lo = std::clamp(p.lo, from, from + n), hi = std::clamp(p.hi, lo, from + n);
    const float whole = sign * static_cast<float>(p.height);
    for (int x = from; x < lo; ++x) out[x - from] += whole;
    const double inv = 1 / std::max(p.spread, 1e-12), weight = sign * p.height;
    for (int x = lo; x < hi; ++x)
        out[x - from] += static_cast<float>(weight * MeanLeftOf(p.xLo - x, p.spread, inv));
}

}  // namespace

void CBoundaryRow::Begin(int y, int width) {
    m_top = y, m_bottom = y + 1.0;
    m_width = width;
    m_leftCount = m_rightCount = 0;
}

void CBoundaryRow::Add(const CBoundaryPiece& piece, Part* parts, int& count) {
    const double from = std::max(piece.y0, m_top), to = std::min(piece.y1, m_bottom);
    if (!(to > from) || count == kMaxPieces) return;
    // Positions along the piece, so that a piece of almost no height keeps its ends.
    const double span = piece.y1 - piece.y0, dx = piece.x1 - piece.x0;
    const double a = from == piece.y0 ? piece.x0 : piece.x0 + dx * ((from - piece.y0) / span);
    const double b = to == piece.y1 ? piece.x1 : piece.x0 + dx * ((to - piece.y0) / span);
    const double xLo = std::min(a, b), xHi = std::max(a, b);
    // Floors and ceilings by truncating distances from the row's ends, never negative.
    const double right = m_width;
    parts[count++] =
        Part{static_cast<int>(std::clamp(xLo, 0.0, right)),
             m_width - static_cast<int>(right - std::clamp(xHi, 0.0, right)), to - from, xLo, xHi - xLo};
}

void CBoundaryRow::Blend(CSpanBlender& blender, int left, float* coverage) const {
    if (m_leftCount == 0 || m_rightCount == 0) return;
    int leftLo = m_width, leftHi = 0, rightLo = m_width, rightHi = 0;
    double height = 0;
    for (int i = 0; i < m_leftCount; ++i)
        leftLo = std::min(leftLo, m_left[i].lo), leftHi = std::max(leftHi, m_left[i].hi);
    for (int i = 0; i < m_rightCount; ++i) {
        rightLo = std::min(rightLo, m_right[i].lo), rightHi = std::max(rightHi, m_right[i].hi);
        height += m_right[i].height;
    }
    const auto stretch = [&](int from, int to, float base, bool withLeft, bool withRight) {
        if (to <= from) return;
        float* out = coverage + from;
        std::fill(out, out + (to - from), base);
        if (withLeft)
            for (int i = 0; i < m_leftCount; ++i) AddPart(m_left[i], -1, from, to - from, out);
        if (withRight)
            for (int i = 0; i < m_rightCount; ++i) AddPart(m_right[i], 1, from, to - from, out);
        blender.Cells(left + from, to - from, out);
    };
    if (leftHi > rightLo) {
        // The boundaries share columns: every part counts in each of them.
        return stretch(std::min(leftLo, rightLo), std::max(leftHi, rightHi), 0, true, true);
    }
    // Left of the right boundary, the right parts cover their whole heights; right of the left
    // boundary the left parts nothing.
    stretch(leftLo, leftHi, static_cast<float>(height), true, false);
    blender.Run(left + leftHi, left + rightLo, static_cast<float>(height));
    stretch(rightLo, rightHi, 0, false, true);
}

}  // namespace Corv::Platform
