#include "platform/gdi/PixelSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/RowBands.h"
#include "platform/gdi/RowWiden.h"

namespace Corv::Platform {
namespace {

constexpr int kMaxDibSide = 65535;

// The part of the destination rectangle (dx, dy, w, h) whose source pixels exist, within the
// target; false when nothing is left.
bool CopiedArea(const CCanvas& dst, int dx, int dy, int w, int h, const CPixelSource& src, int sx, int sy,
                RECT* area) {
    int64_t left = std::max<int64_t>(dx, int64_t{dx} - sx);
    int64_t top = std::max<int64_t>(dy, int64_t{dy} - sy + src.firstRow);
    int64_t right = std::min<int64_t>(int64_t{dx} + w, int64_t{dx} - sx + src.width);
    int64_t bottom = std::min<int64_t>(int64_t{dy} + h, int64_t{dy} - sy + src.endRow);
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, dst.Width());
    bottom = std::min<int64_t>(bottom, dst.Height());
    if (left >= right || top >= bottom) return false;
    *area = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                 static_cast<LONG>(bottom)};
    return true;
}

// One row of a same-size copy: `count` source pixels from `in` as target pixels at `out`.
void CopyRow(const CPixelSource& src, const uint8_t* in, uint32_t* out, int count) {
    if (src.bytesPerPixel == 4)
        std::memmove(out, in, size_t(count) * 4);
    else if (src.redFirst)
        WidenRow24RedFirst(in, out, count);
    else
        WidenRow24(in, out, count);
}

// Whether the source rows of the copy of `r` (from (sx, sy) on) and the target rows it writes lie
// in memory apart: only then may its rows be copied in any order, or by two threads at once.
bool ApartInMemory(const CCanvas& dst, const RECT& r, const CPixelSource& src, int srcX, int srcY) {
    const auto span = [](const uint8_t* first, const uint8_t* last, size_t rowBytes) {
        const auto a = reinterpret_cast<uintptr_t>(first), b = reinterpret_cast<uintptr_t>(last);
        return std::pair{std::min(a, b), std::max(a, b) + rowBytes};
    };
    const int rows = r.bottom - r.top, count = r.right - r.left;
    const auto [srcFrom, srcTo] = span(src.RowStart(srcY) + ptrdiff_t{srcX} * src.bytesPerPixel,
                                       src.RowStart(srcY + rows - 1) + ptrdiff_t{srcX} * src.bytesPerPixel,
                                       size_t(count) * src.bytesPerPixel);
    const auto [dstFrom, dstTo] =
        span(reinterpret_cast<const uint8_t*>(dst.Row(r.top) + r.left),
             reinterpret_cast<const uint8_t*>(dst.Row(r.bottom - 1) + r.left), size_t(count) * 4);
    return srcTo <= dstFrom || dstTo <= srcFrom;
}

// Same-size copy through the clip. A large copy between separate memory (a picture going into a
// back buffer, a back buffer onto its window) is shared with the helper thread (RowBands.h);
// otherwise rows are copied in an order that is safe when source and destination overlap on one
// target.
void CopyPixels(CCanvas& dst, int dx, int dy, int w, int h, const CPixelSource& src, int sx, int sy) {
    RECT area;
    if (!CopiedArea(dst, dx, dy, w, h, src, sx, sy, &area)) return;
    bool upwards = dy > sy;  // moving down on one target: copy the bottom rows first
    dst.ForEachClipped(area, [&](const RECT& r) {
        const int count = r.right - r.left, srcX = r.left - dx + sx;
        const auto rowIn = [&](int y) {
            return src.RowStart(y - dy + sy) + ptrdiff_t{srcX} * src.bytesPerPixel;
        };
        if (size_t(r.bottom - r.top) * size_t(count) * 4 >= kSharedRowsBytes &&
            ApartInMemory(dst, r, src, srcX, r.top - dy + sy)) {
            ForRowBands(r.top, r.bottom, size_t(count) * 4, [&](int from, int to) {
                for (int y = from; y < to; ++y) CopyRow(src, rowIn(y), dst.Row(y) + r.left, count);
            });
        } else {
            for (int i = 0; i < r.bottom - r.top; ++i) {
                const int y = upwards ? r.bottom - 1 - i : r.top + i;
                CopyRow(src, rowIn(y), dst.Row(y) + r.left, count);
            }
        }
        dst.MarkDrawn();
    });
}

// The one rectangle a canvas lets the copy draw in, or false when its clip is more than one.
bool OneClippedRect(const CCanvas& canvas, const RECT& area, RECT* clipped) {
    if (canvas.Clip().size() != 1) return false;
    const RECT& c = canvas.Clip().front();
    *clipped = RECT{std::max(area.left, c.left), std::max(area.top, c.top), std::min(area.right, c.right),
                    std::min(area.bottom, c.bottom)};
    return true;
}

// Source index for each of `count` destination steps: nearest pixel centre.
int SourceIndex(int i, int count, int sourceCount, bool mirror) {
    int v = static_cast<int>((int64_t{2} * i + 1) * sourceCount / (int64_t{2} * count));
    return mirror ? sourceCount - 1 - v : v;
}

// The three colour masks that follow the header (the caller's BITMAPINFO has room for them) say
// red is the first byte of each pixel and blue the third.
bool RedFirstMasks(const BITMAPINFO* info) {
    DWORD masks[3];
    std::memcpy(masks, reinterpret_cast<const uint8_t*>(info) + sizeof(BITMAPINFOHEADER), sizeof masks);
    return masks[0] == 0x0000FFu && masks[1] == 0x00FF00u && masks[2] == 0xFF0000u;
}

}  // namespace

CPixelSource SourceOf(const CCanvas& canvas) {
    CPixelSource s;
    s.origin = reinterpret_cast<const uint8_t*>(canvas.Row(0));
    s.rowStep = canvas.RowStep();
    s.width = canvas.Width();
    s.height = canvas.Height();
    s.endRow = canvas.Height();
    return s;
}

bool SourceOfDib(const BITMAPINFO* info, const void* bits, UINT startScan, UINT scanLines,
                 CPixelSource* source) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const bool redFirst = h.biCompression == BI_BITFIELDS && h.biBitCount == 24 && RedFirstMasks(info);
    if ((h.biCompression != BI_RGB && !redFirst) || (h.biBitCount != 24 && h.biBitCount != 32)) return false;
    if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
        h.biHeight > kMaxDibSide)
        return false;
    int width = h.biWidth, height = std::abs(h.biHeight);
    bool bottomUp = h.biHeight > 0;
    ptrdiff_t stride = ((ptrdiff_t{width} * h.biBitCount + 31) / 32) * 4;
    int64_t first = std::min<int64_t>(startScan, height);
    int64_t end = std::min<int64_t>(int64_t{startScan} + scanLines, height);
    if (first >= end) return false;
    CPixelSource s;
    s.width = width;
    s.height = height;
    s.bytesPerPixel = h.biBitCount / 8;
    s.redFirst = redFirst;
    auto* base = static_cast<const uint8_t*>(bits);  // storage row `startScan`
    if (bottomUp) {
        // Storage row r is logical row height - 1 - r.
        s.firstRow = static_cast<int>(height - end);
        s.endRow = static_cast<int>(height - first);
        s.originRow = s.endRow - 1;  // storage row `first`
        s.origin = base + (first - startScan) * stride;
        s.rowStep = -stride;
    } else {
        s.firstRow = static_cast<int>(first);
        s.endRow = static_cast<int>(end);
        s.originRow = s.firstRow;
        s.origin = base + (first - startScan) * stride;
        s.rowStep = stride;
    }
    *source = s;
    return true;
}

void CopyPixelsTwice(CCanvas& first, CCanvas& second, int dx, int dy, int w, int h, const CPixelSource& src,
                     int sx, int sy) {
    RECT firstArea{}, secondArea{}, firstPart{}, secondPart{};
    const bool single = CopiedArea(first, dx, dy, w, h, src, sx, sy, &firstArea) &&
                        CopiedArea(second, dx, dy, w, h, src, sx, sy, &secondArea) &&
                        OneClippedRect(first, firstArea, &firstPart) &&
                        OneClippedRect(second, secondArea, &secondPart);
    const RECT both{std::max(firstPart.left, secondPart.left), std::max(firstPart.top, secondPart.top),
                    std::min(firstPart.right, secondPart.right),
                    std::min(firstPart.bottom, secondPart.bottom)};
    if (!single || both.left >= both.right || both.top >= both.bottom) {
        // Nothing in common (or clips of several rectangles): each copy on its own.
        CopyPixels(first, dx, dy, w, h, src, sx, sy);
        CopyPixels(second, dx, dy, w, h, src, sx, sy);
        return;
    }
    const int count = both.right - both.left;
    // A whole large picture is shared with the helper thread (RowBands.h): each row is one read
    // and two stores, so two cores move it in little more than half the time.
    ForRowBands(both.top, both.bottom, size_t(count) * 8, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            uint32_t* out = first.Row(y) + both.left;
            uint32_t* out2 = second.Row(y) + both.left;
            const uint8_t* in =
                src.RowStart(y - dy + sy) + ptrdiff_t{both.left - dx + sx} * src.bytesPerPixel;
            if (src.bytesPerPixel == 4) {
                std::memcpy(out, in, size_t(count) * 4);
                std::memcpy(out2, in, size_t(count) * 4);
            } else if (src.redFirst) {
                WidenRow24RedFirstTwice(in, out, out2, count);
            } else {
                WidenRow24Twice(in, out, out2, count);
            }
        }
    });
    first.MarkDrawn();
    second.MarkDrawn();
    // What one target takes beyond the common part (a back buffer larger than its window): the
    // bands above and below it, then the pieces left and right of it.
    for (auto [canvas, part] : {std::pair<CCanvas*, RECT>{&first, firstPart}, {&second, secondPart}}) {
        const RECT pieces[4] = {{part.left, part.top, part.right, both.top},
                                {part.left, both.bottom, part.right, part.bottom},
                                {part.left, both.top, both.left, both.bottom},
                                {both.right, both.top, part.right, both.bottom}};
        for (const RECT& piece : pieces)
            if (piece.left < piece.right && piece.top < piece.bottom)
                CopyPixels(*canvas, piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top,
                           src, sx + (piece.left - dx), sy + (piece.top - dy));
    }
}

void StretchPixels(CCanvas& dst, int dx, int dy, int dw, int dh, const CPixelSource& src, int sx, int sy,
                   int sw, int sh) {
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    if (dw == INT32_MIN || dh == INT32_MIN || sw == INT32_MIN || sh == INT32_MIN) return;  // no magnitude
    bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    int64_t dLeft = std::min<int64_t>(dx, int64_t{dx} + dw), dTop = std::min<int64_t>(dy, int64_t{dy} + dh);
    int64_t sLeft = std::min<int64_t>(sx, int64_t{sx} + sw), sTop = std::min<int64_t>(sy, int64_t{sy} + sh);
    int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    if (dLeft < INT32_MIN || dTop < INT32_MIN || sLeft < INT32_MIN || sTop < INT32_MIN) return;
    if (!mirrorX && !mirrorY && adw == asw && adh == ash) {
        CopyPixels(dst, static_cast<int>(dLeft), static_cast<int>(dTop), adw, adh, src,
                   static_cast<int>(sLeft), static_cast<int>(sTop));
        return;
    }
    RECT area{static_cast<LONG>(std::max<int64_t>(dLeft, 0)), static_cast<LONG>(std::max<int64_t>(dTop, 0)),
              static_cast<LONG>(std::min<int64_t>(dLeft + adw, dst.Width())),
              static_cast<LONG>(std::min<int64_t>(dTop + adh, dst.Height()))};
    if (area.left >= area.right || area.top >= area.bottom) return;
    std::vector<int> columns(area.right - area.left);
    for (int x = area.left; x < area.right; ++x)
        columns[x - area.left] =
            static_cast<int>(sLeft + SourceIndex(static_cast<int>(x - dLeft), adw, asw, mirrorX));
    dst.ForEachClipped(area, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            int srcY = static_cast<int>(sTop + SourceIndex(static_cast<int>(y - dTop), adh, ash, mirrorY));
            if (srcY < src.firstRow || srcY >= src.endRow) continue;
            uint32_t* out = dst.Row(y);
            for (int x = r.left; x < r.right; ++x) {
                int srcX = columns[x - area.left];
                if (srcX >= 0 && srcX < src.width) out[x] = src.Pixel(srcX, srcY);
            }
        }
        dst.MarkDrawn();
    });
}

}  // namespace Corv::Platform
