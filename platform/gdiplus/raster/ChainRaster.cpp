#include "platform/gdiplus/raster/ChainRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/raster/SpanBlender.h"

namespace Corv::Platform {

void CChainRaster::Clear() {
    m_points.clear();
    m_chainCount = 0;
}

bool CChainRaster::BeginChain(float sign) {
    if (m_chainCount == kMaxChains) return false;
    m_chains[m_chainCount++] = Chain{m_points.size(), m_points.size(), sign, 0, 0, -1};
    return true;
}

void CChainRaster::Add(double x, double y) {
    Chain& chain = m_chains[m_chainCount - 1];
    if (chain.end > chain.begin && y < m_points.back().y) return;
    m_points.push_back({x, y});
    chain.end = m_points.size();
}

void CChainRaster::Fill(const CRasterClip& clip, CSpanBlender& blender) {
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (int c = 0; c < m_chainCount; ++c) {
        Chain& chain = m_chains[c];
        chain.cursor = chain.begin;
        if (chain.end - chain.begin < 2) continue;
        top = std::min(top, m_points[chain.begin].y);
        bottom = std::max(bottom, m_points[chain.end - 1].y);
    }
    if (!(top < bottom) || clip.Empty()) return Clear();
    const int first = static_cast<int>(std::max<double>(clip.top, std::floor(top)));
    const int last = static_cast<int>(std::min<double>(clip.bottom, std::ceil(bottom)));
    const size_t width = static_cast<size_t>(clip.right - clip.left);
    if (m_cells.size() < width + 2) m_cells.assign(width + 2, 0.0f);
    for (int y = first; y < last; ++y) RasterRow(y, clip, blender);
    Clear();
}

void CChainRaster::RasterRow(int y, const CRasterClip& clip, CSpanBlender& blender) {
    const int width = clip.right - clip.left;
    bool any = false;
    for (int c = 0; c < m_chainCount; ++c) {
        Chain& chain = m_chains[c];
        chain.touchedLo = width + 2;
        chain.touchedHi = -1;
        if (chain.end - chain.begin < 2) continue;
        AddRowPieces(chain, y, clip.left, width);
        any = any || chain.touchedHi >= 0;
    }
    if (any) Sweep(y, clip, blender);
}

// The pieces of the chain's segments that lie in row y, clip-relative in x.
void CChainRaster::AddRowPieces(Chain& chain, int y, int left, int width) {
    const double rowTop = y, rowBottom = y + 1.0;
    while (chain.cursor + 1 < chain.end) {
        const Point& a = m_points[chain.cursor];
        const Point& b = m_points[chain.cursor + 1];
        if (b.y <= rowTop || b.y <= a.y) {
            ++chain.cursor;
            continue;
        }
        if (a.y >= rowBottom) return;
        const double y0 = std::max(a.y, rowTop), y1 = std::min(b.y, rowBottom);
        const double slope = (b.x - a.x) / (b.y - a.y);
        const double x0 = a.x + (y0 - a.y) * slope, x1 = a.x + (y1 - a.y) * slope;
        AddPiece(chain, x0 - left, x1 - left, y1 - y0, width);
        if (b.y > rowBottom) return;
        ++chain.cursor;
    }
}

// A straight piece from x0 to x1 (clip-relative) over dy of the row: the part left of the clip
// covers the whole visible row, the part right of it nothing visible.
void CChainRaster::AddPiece(Chain& chain, double x0, double x1, double dy, int width) {
    if (!(dy > 0)) return;
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    if (hi <= 0) return AddCell(chain, 0, 0, dy);
    if (lo >= width) return;
    if (lo >= 0 && hi <= width) return AddColumns(chain, x0, x1, dy);
    // Crosses a side of the clip: split where it does (dy is shared in proportion to x).
    const double perX = dy / (hi - lo);
    if (lo < 0) AddCell(chain, 0, 0, -lo * perX);
    const double inLo = std::max(lo, 0.0), inHi = std::min(hi, static_cast<double>(width));
    if (inHi > inLo) AddColumns(chain, inLo, inHi, (inHi - inLo) * perX);
}

// A piece inside the clip, split at pixel boundaries.
void CChainRaster::AddColumns(Chain& chain, double u0, double u1, double dy) {
    const double lo = std::min(u0, u1), hi = std::max(u0, u1);
    const double firstColumn = std::floor(lo);
    if (hi - firstColumn <= 1) {
        const int column = static_cast<int>(firstColumn);
        return AddCell(chain, column, (lo + hi) / 2 - column, dy);
    }
    const double perX = dy / (hi - lo);
    double from = lo;
    for (double column = firstColumn; from < hi; column += 1) {
        const double to = std::min(column + 1, hi);
        AddCell(chain, static_cast<int>(column), (from + to) / 2 - column, (to - from) * perX);
        from = to;
    }
}

// A vertical piece of height dy at xInColumn (0..1) across pixel `column`: the area right of it in
// that pixel, and the rest of dy from the next pixel on.
void CChainRaster::AddCell(Chain& chain, int column, double xInColumn, double dy) {
    const float area = static_cast<float>(chain.sign * dy * (1 - xInColumn));
    const float rest = static_cast<float>(chain.sign * dy) - area;
    m_cells[column] += area;
    m_cells[column + 1] += rest;
    chain.touchedLo = std::min(chain.touchedLo, column);
    chain.touchedHi = std::max(chain.touchedHi, column + 1);
}

// Turns the row's cells into coverage from left to right: cells where chains passed, constant runs
// between them.
void CChainRaster::Sweep(int y, const CRasterClip& clip, CSpanBlender& blender) {
    Span spans[kMaxChains];
    int count = 0;
    for (int c = 0; c < m_chainCount; ++c) {
        const Chain& chain = m_chains[c];
        if (chain.touchedHi < 0) continue;
        Span span{chain.touchedLo, chain.touchedHi};
        int at = count++;
        while (at > 0 && spans[at - 1].lo > span.lo) {
            spans[at] = spans[at - 1];
            --at;
        }
        spans[at] = span;
    }
    const int width = clip.right - clip.left;
    blender.SetRow(y);
    float sum = 0;
    int next = 0;  // first column not yet given its coverage
    for (int s = 0; s < count; ++s) {
        int lo = std::max(spans[s].lo, next);
        const int hi = spans[s].hi;
        if (hi < lo) continue;
        if (lo > next) blender.Run(clip.left + next, clip.left + lo, sum);
        for (int i = lo; i <= hi; ++i) {
            sum += m_cells[i];
            m_cells[i] = 0;
            if (i < width) blender.Cell(clip.left + i, sum);
        }
        next = hi + 1;
    }
    if (next < width) blender.Run(clip.left + next, clip.right, sum);
}

}  // namespace Corv::Platform
