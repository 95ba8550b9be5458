/*
 * Blends one DC's pixels over another's and fills rectangles with a linear gradient. Both
 * functions draw through canvases, which keep their targets locked until the function returns.
 * Pixels are written only inside the rectangles ForEachClipped hands out, and each such piece
 * marks the canvas drawn. Colours are worked out in integers, one 8-bit channel at a time.
 */
#include "platform/gdi/Blend.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/PixelSource.h"

namespace Corv::Platform {
namespace {

constexpr ULONG kMaxVertices = 1 << 20;

// Rounds to the nearest whole number: 127 gives 0, 128 gives 1.
inline uint32_t Div255(uint32_t v) {
    return (v + 127) / 255;
}

// One channel of a premultiplied source over the destination.
inline uint32_t BlendPixel(uint32_t src, uint32_t dst, uint32_t constant, bool perPixel) {
    // The weight the destination loses. With a pixel alpha of 128 and a constant of 128 it is 64,
    // so a source channel of 128 over 200 gives (128 * 128 + 200 * 191) / 255 = 214.
    uint32_t srcAlpha = perPixel ? Div255((src >> 24) * constant) : constant;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Without per-pixel alpha the source's top byte carries no meaning, so it counts as
        // opaque: an opaque destination stays opaque.
        if (shift == 24 && !perPixel) s = 0xFF;
        // Premultiplied source: s * constant + d * (1 - alpha); a constant-alpha source is
        // premultiplied by the constant itself.
        uint32_t v = std::min<uint32_t>(Div255(s * constant + d * (255 - srcAlpha)), 255);
        // Each channel must fit its 8 bits here. A source that is not really premultiplied can
        // exceed them (colour 255 with alpha 0 over 255 gives 510), and without the cap it would
        // spill into the next channel.
        result |= v << shift;
    }
    return result;
}

// Channel c of a vertex (16 bits, of which the high byte counts) at position t of n.
inline uint32_t Interpolate(COLOR16 from, COLOR16 to, int64_t t, int64_t n) {
    // Since t stays below n, the end colour itself is not reached: from 0 to 255 over 4 pixels
    // gives 0, 63, 127, 191. n must not be 0.
    int64_t a = from >> 8, b = to >> 8;
    return static_cast<uint32_t>(a + (b - a) * t / n);
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 ||
        (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CCanvas target, source;
    if (!CCanvas::OpenPair(&target, dst, &source, src, CanvasUse::Read)) return FALSE;
    // The source rectangle must lie within the source surface.
    if (srcX < 0 || srcY < 0 || int64_t{srcX} + srcWidth > source.Width() ||
        int64_t{srcY} + srcHeight > source.Height()) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Success with nothing drawn. Past this point every size is at least 1, so the scaling below
    // always lands inside the source rectangle.
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    CPixelSource pixels = SourceOf(source);
    // Overlapping source and destination on one target: blend from a copy of the source.
    std::vector<uint32_t> copy;
    // Blending in place would read source pixels that this same call had already changed. The copy
    // holds just the source rectangle, tightly packed, which is why the source origin becomes 0,
    // 0.
    if (target.SameTarget(source)) {
        copy.resize(size_t(srcWidth) * srcHeight);
        for (int row = 0; row < srcHeight; ++row)
            for (int col = 0; col < srcWidth; ++col)
                copy[size_t(row) * srcWidth + col] = pixels.Pixel(srcX + col, srcY + row);
        pixels = CPixelSource{};
        pixels.origin = reinterpret_cast<const uint8_t*>(copy.data());
        pixels.rowStep = ptrdiff_t{srcWidth} * 4;
        pixels.width = srcWidth;
        pixels.height = pixels.endRow = srcHeight;
        srcX = srcY = 0;
    }
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    uint32_t constant = blend.SourceConstantAlpha;
    // The sums are made in 64 bits because x + width can pass the int range.
    RECT area{std::max(x, 0), std::max(y, 0),
              static_cast<LONG>(std::min<int64_t>(int64_t{x} + width, target.Width())),
              static_cast<LONG>(std::min<int64_t>(int64_t{y} + height, target.Height()))};
    if (area.left >= area.right || area.top >= area.bottom) return TRUE;
    target.ForEachClipped(area, [&](const RECT& r) {
        for (int py = r.top; py < r.bottom; ++py) {
            // Maps the centre of the destination row to a source row: shrinking 4 rows to 2 picks
            // rows 1 and 3. It counts from y, not from the clipped top, so clipping does not shift
            // the picture.
            int sy = srcY + static_cast<int>((int64_t{2} * (py - y) + 1) * srcHeight / (int64_t{2} * height));
            uint32_t* out = target.Row(py);
            for (int px = r.left; px < r.right; ++px) {
                int sx =
                    srcX + static_cast<int>((int64_t{2} * (px - x) + 1) * srcWidth / (int64_t{2} * width));
                out[px] = BlendPixel(pixels.Pixel(sx, sy), out[px], constant, perPixel);
            }
        }
        target.MarkDrawn();
    });
    return TRUE;
}

BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID meshes, ULONG meshCount, ULONG mode) {
    if (!vertices || !meshes || vertexCount == 0 || vertexCount > kMaxVertices || meshCount > kMaxVertices ||
        (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* rects = static_cast<const GRADIENT_RECT*>(meshes);
    // Every index is checked before anything is drawn, so a bad mesh entry leaves the target
    // untouched.
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) {
            SetLastErrorCode(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    bool horizontal = mode == GRADIENT_FILL_RECT_H;
    for (ULONG i = 0; i < meshCount; ++i) {
        const TRIVERTEX& a = vertices[rects[i].UpperLeft];
        const TRIVERTEX& b = vertices[rects[i].LowerRight];
        RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        // The colour runs from vertex a's side to vertex b's side, one step per pixel.
        int64_t from = horizontal ? a.x : a.y;
        int64_t n = horizontal ? int64_t{b.x} - a.x : int64_t{b.y} - a.y;
        // No extent along the gradient means an empty rectangle, and a division by zero in
        // Interpolate.
        if (n == 0) continue;
        RECT visible{std::max<LONG>(box.left, 0), std::max<LONG>(box.top, 0),
                     std::min<LONG>(box.right, canvas.Width()), std::min<LONG>(box.bottom, canvas.Height())};
        auto colourAt = [&](int64_t position) {
            int64_t t = position - from;
            // With a at 10 and b at 6, the box covers 6 to 9: pixel 9 gets t = 0 and pixel 6 gets
            // t = 3.
            if (n < 0) t = -t - 1;  // pixel positions count from a's side either way
            int64_t span = std::llabs(n);
            return 0xFF000000u | Interpolate(a.Red, b.Red, t, span) << 16 |
                   Interpolate(a.Green, b.Green, t, span) << 8 | Interpolate(a.Blue, b.Blue, t, span);
        };
        canvas.ForEachClipped(visible, [&](const RECT& r) {
            // The colours are the same in every row, so one row is computed and copied down.
            if (horizontal) {
                std::vector<uint32_t> line(r.right - r.left);
                for (int px = r.left; px < r.right; ++px) line[px - r.left] = colourAt(px);
                for (int py = r.top; py < r.bottom; ++py)
                    std::copy(line.begin(), line.end(), canvas.Row(py) + r.left);
            } else {
                for (int py = r.top; py < r.bottom; ++py)
                    std::fill(canvas.Row(py) + r.left, canvas.Row(py) + r.right, colourAt(py));
            }
            canvas.MarkDrawn();
        });
    }
    return TRUE;
}
