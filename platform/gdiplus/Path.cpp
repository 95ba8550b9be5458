/*
 * Flat path functions that create and delete path objects and append figures to them. The
 * functions that edit a path check their numeric arguments first, then pass a small callback to
 * ChangePath, which resolves the handle and runs the callback on the path's data. An argument that
 * fails its check therefore returns before the path is looked up, and leaves it as it was.
 */
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpPath.h"
#include "platform/gdiplus/internal/Validate.h"

using namespace Corv::Platform;
using namespace Gdiplus;

namespace {

// Runs `change` on the path's data; InvalidParameter for a bad path.
template <class F>
GpStatus ChangePath(GpPath* path, F&& change) {
    auto p = GpLookup<CGpPath>(path);
    if (!p) return InvalidParameter;
    p->Change([&](CPathData& data) {
        change(data);
        return 0;
    });
    // Ok says that the handle was found; whatever `change` returns is dropped, so anything that
    // can be refused has to be checked before this call.
    return Ok;
}

}  // namespace

GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path) {
    if (!path) return InvalidParameter;
    *path = nullptr;
    // The caller's pointer is already null here, so a bad fill mode or a library that isn't
    // started can't leave a stale handle in it.
    if (fillMode != FillModeAlternate && fillMode != FillModeWinding) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    return GpRegister(std::make_shared<CGpPath>(fillMode), path);
}

GpStatus GdipDeletePath(GpPath* path) {
    return GpDeleteObject(path, GpObjectType::Path);
}

GpStatus GdipResetPath(GpPath* path) {
    return ChangePath(path, [](CPathData& data) { data.Clear(); });
}

GpStatus GdipStartPathFigure(GpPath* path) {
    return ChangePath(path, [](CPathData& data) { data.StartFigure(); });
}

GpStatus GdipClosePathFigure(GpPath* path) {
    return ChangePath(path, [](CPathData& data) { data.CloseFigure(); });
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!Finite({x1, y1, x2, y2})) return InvalidParameter;
    GpPointF points[2] = {{x1, y1}, {x2, y2}};
    // The callback refers to this local array, so it is valid only until this function returns.
    return ChangePath(path, [&](CPathData& data) { data.AddLines(points, 2); });
}

GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
    if (GpStatus status = CheckPoints(points, count, 1)) return status;
    return ChangePath(path, [&](CPathData& data) { data.AddLines(points, count); });
}

GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                        REAL sweepAngle) {
    // Only NaN and infinities stop here; zero or negative sizes and sweeps of any length reach
    // AddArc as given.
    if (!Finite({x, y, width, height, startAngle, sweepAngle})) return InvalidParameter;
    return ChangePath(path,
                      [&](CPathData& data) { data.AddArc(x, y, width, height, startAngle, sweepAngle); });
}

GpStatus GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count) {
    if (GpStatus status = CheckPoints(points, count, 4)) return status;
    // The first curve takes four points and each further one three, starting at the previous end:
    // 7 points give 6 % 3 = 0 and pass, 6 give 5 % 3 = 2 and are refused.
    if ((count - 1) % 3 != 0) return InvalidParameter;
    return ChangePath(path, [&](CPathData& data) { data.AddBeziers(points, count); });
}

GpStatus GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count) {
    if (GpStatus status = CheckPoints(points, count, 2)) return status;
    // The flat call has no tension parameter, so the curve gets GDI+'s default of 0.5.
    return ChangePath(path, [&](CPathData& data) { data.AddCurve(points, count, 0.5); });
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!Finite({x, y, width, height})) return InvalidParameter;
    return ChangePath(path, [&](CPathData& data) { data.AddEllipse(x, y, width, height); });
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!Finite({x, y, width, height})) return InvalidParameter;
    return ChangePath(path, [&](CPathData& data) { data.AddRectangle(x, y, width, height); });
}

GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
    if (GpStatus status = CheckPoints(points, count, 3)) return status;
    return ChangePath(path, [&](CPathData& data) { data.AddPolygon(points, count); });
}
