/*
 * Draws lines, polygons, rectangles, ellipses and single pixels on a DC. Each drawing call opens a
 * CCanvas and reports failure if that does not work; pen and brush come from the canvas state,
 * except in FillRect and FrameRect, which take a brush argument. Polygon and Rectangle fill first
 * and outline second, so the outline ends up on top. Outlines made of segments go through Stroke,
 * while one-pixel frames are four filled strips.
 */
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

// Bounds the work of one call and the size of the point copy Polygon makes.
constexpr int kMaxPoints = 1 << 20;

struct CPenUse {
    bool visible;
    int width;  // 1 for the one-pixel pens (widths 0 and 1)
    uint32_t pixel;
};

// Width 0 is raised to 1 here, so StrokeSegment needs only one test to choose the thin line.
CPenUse PenOf(const CCanvas& canvas) {
    const auto& pen = *canvas.State().pen;
    return {!pen.IsNull(), std::max(pen.width, 1), PixelFromColor(pen.color)};
}

void StrokeSegment(CCanvas& canvas, const CPenUse& pen, POINT a, POINT b) {
    if (pen.width <= 1)
        RasterThinLine(canvas, a.x, a.y, b.x, b.y, pen.pixel);
    else
        RasterWideLine(canvas, a.x, a.y, b.x, b.y, pen.width, pen.pixel);
}

// The pen along the points; `closed` adds the segment back to the first point.
void Stroke(CCanvas& canvas, const CPenUse& pen, const POINT* points, int count, bool closed) {
    if (!pen.visible) return;
    // A thin segment leaves out its last pixel, which the next segment draws as its first; only
    // the end of an open line stays undrawn.
    for (int i = 0; i + 1 < count; ++i) StrokeSegment(canvas, pen, points[i], points[i + 1]);
    // For two points this runs back from the second to the first and so draws the end pixel that
    // the first segment left out.
    if (closed && count > 1) StrokeSegment(canvas, pen, points[count - 1], points[0]);
    canvas.MarkDrawn();
}

// True means the list was refused and the last error is already set, so callers just return FALSE.
bool BadPointList(const POINT* points, int count, int minimum) {
    if (!points || count < minimum || count > kMaxPoints) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

// A brush handle or a system colour index + 1.
bool BrushColor(HBRUSH brush, bool* isNull, COLORREF* color) {
    // The value is tested as a number before it is looked up as a handle: 6 means system colour 5,
    // while 0 goes on to the handle table. The outputs are written only when the result is true.
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= 31) {
        *isNull = false;
        *color = GetSysColor(static_cast<int>(value - 1));
        return true;
    }
    auto object = CHandleTable::FindAs<CBrushObject>(brush, HandleKind::Brush);
    if (!object) return false;
    *isNull = object->IsNull();
    *color = object->color;
    return true;
}

}  // namespace
}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL LineTo(HDC dc, int x, int y) {
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    // Read before the update below, which replaces the position with the end point. The position
    // moves even when the pen is null and nothing is drawn.
    POINT from = canvas.State().position;
    canvas.Dc().Update([&](CDcState& s) { s.position = POINT{x, y}; });
    POINT points[2] = {from, POINT{x, y}};
    Stroke(canvas, PenOf(canvas), points, 2, false);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    if (BadPointList(points, count, 2)) return FALSE;
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    Stroke(canvas, PenOf(canvas), points, count, false);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    if (BadPointList(points, count, 2)) return FALSE;
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    const auto& brush = *canvas.State().brush;
    if (!brush.IsNull()) {
        std::vector<CRasterPoint> shape(count);
        std::transform(points, points + count, shape.begin(), [](POINT p) {
            return CRasterPoint{double(p.x), double(p.y)};
        });
        RasterPolygon(canvas, shape, false, PixelFromColor(brush.color));
    }
    Stroke(canvas, PenOf(canvas), points, count, true);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    // Corners may come in either order; an empty box draws nothing but still counts as success.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right == left || bottom == top) return TRUE;
    CPenUse pen = PenOf(canvas);
    const auto& brush = *canvas.State().brush;
    if (!brush.IsNull()) {
        // Inside the one-pixel frame; without a pen GDI fills one pixel less to the right and
        // bottom, where the frame would have been.
        RECT inside = pen.visible ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                  : RECT{left, top, right - 1, bottom - 1};
        // With a pen, a box 2 pixels wide has an empty inside and one 1 pixel wide an inverted one
        // (0 to 1 becomes 1 to 0), so canvas.FillRect has to accept both.
        canvas.FillRect(inside, PixelFromColor(brush.color));
    }
    if (!pen.visible) return TRUE;
    if (pen.width <= 1) {
        // The strips overlap at the corners, which does no harm because they all write the same
        // pixel value.
        canvas.FillRect(RECT{left, top, right, top + 1}, pen.pixel);
        canvas.FillRect(RECT{left, bottom - 1, right, bottom}, pen.pixel);
        canvas.FillRect(RECT{left, top, left + 1, bottom}, pen.pixel);
        canvas.FillRect(RECT{right - 1, top, right, bottom}, pen.pixel);
        return TRUE;
    }
    // The box is half open, so the path runs through its last pixels: for 0 to 10 the corners lie
    // at 0 and 9.
    POINT frame[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    Stroke(canvas, pen, frame, 4, true);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return Ellipse64(dc, left, top, right, bottom);
}

BOOL Ellipse64(HDC dc, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    CCanvas canvas;
    if (!canvas.Open(dc)) return FALSE;
    CPenUse pen = PenOf(canvas);
    const auto& brush = *canvas.State().brush;
    // An outline width of 0 stands for a null pen; the corners are passed on in the order given.
    RasterEllipse(canvas, left, top, right, bottom, pen.visible ? pen.width : 0, pen.pixel, !brush.IsNull(),
                  PixelFromColor(brush.color));
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    bool isNull;
    COLORREF color;
    // When this test fails, isNull and color may be unset, so nothing past the return may rely on
    // them.
    if (!rect || !BrushColor(brush, &isNull, &color)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return 0;
    // A null brush paints nothing, yet the call succeeds.
    if (!isNull) canvas.FillRect(*rect, PixelFromColor(color));
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    bool isNull;
    COLORREF color;
    if (!rect || !BrushColor(brush, &isNull, &color)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CCanvas canvas;
    if (!canvas.Open(dc)) return 0;
    const RECT& r = *rect;
    // Unlike Rectangle, reversed edges are not swapped: they draw nothing and return 1.
    if (isNull || r.right <= r.left || r.bottom <= r.top) return 1;
    uint32_t pixel = PixelFromColor(color);
    canvas.FillRect(RECT{r.left, r.top, r.right, r.top + 1}, pixel);
    canvas.FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
    canvas.FillRect(RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
    canvas.FillRect(RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
    return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    CCanvas canvas;
    // Visible is asked only once Open has succeeded.
    if (!canvas.Open(dc) || !canvas.Visible(x, y)) return CLR_INVALID;
    canvas.SetPixelClipped(x, y, PixelFromColor(color));
    // The top byte is dropped, so a colour that was set can't be mistaken for CLR_INVALID.
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    CCanvas canvas;
    if (!canvas.Open(dc, CanvasUse::Read) || !canvas.Visible(x, y)) return CLR_INVALID;
    // The Visible test above has to come first, as it keeps this index within the pixels.
    return ColorFromPixel(canvas.Row(y)[x]);
}
