// CGpGraphics::DrawFast: the shapes drawn by the coverage rasteriser instead of Cairo.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdiplus/internal/GpGraphics.h"
#include "platform/gdiplus/internal/Stroker.h"
#include "platform/gdiplus/raster/ShapeRaster.h"

namespace Corv::Platform {

namespace {

using namespace Gdiplus;

LONG Pixel(double v) {
    return static_cast<LONG>(std::clamp(v, -1e9, 1e9));
}

CShapeRaster::Join JoinOf(const CFastPaint& paint) {
    if (paint.join == LineJoinRound) return CShapeRaster::Join::Round;
    if (paint.join == LineJoinBevel) return CShapeRaster::Join::Bevel;
    // A right-angled corner keeps its miter while the limit allows sqrt(2), as the stroker decides.
    const double limit = std::max(1.0f, paint.miterLimit);
    return limit * limit >= 2 ? CShapeRaster::Join::Miter : CShapeRaster::Join::Bevel;
}

CShapeRaster::Cap CapOf(LineCap cap) {
    if (cap == LineCapRound) return CShapeRaster::Cap::Round;
    if (cap == LineCapSquare) return CShapeRaster::Cap::Square;
    return CShapeRaster::Cap::Flat;
}

// The shape in target coordinates (pixel centres on halves), drawn; false when left to Cairo.
bool DrawOn(CShapeRaster& raster, const CRasterTarget& target, const CFastShape& s, const CFastPaint& paint,
            double width, double dx, double dy) {
    const double x1 = s.x1 + dx, y1 = s.y1 + dy, x2 = s.x2 + dx, y2 = s.y2 + dy;
    switch (s.kind) {
        case CFastShape::Kind::Ellipse: {
            const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, a = (x2 - x1) / 2, b = (y2 - y1) / 2;
            if (!paint.stroke) {
                raster.FillEllipse(target, paint.color, cx, cy, a, b);
                return true;
            }
            return raster.StrokeEllipse(target, paint.color, cx, cy, a, b, width);
        }
        case CFastShape::Kind::Box:
            if (!paint.stroke) {
                raster.FillBox(target, paint.color, x1, y1, x2, y2);
                return true;
            }
            return raster.StrokeBox(target, paint.color, x1, y1, x2, y2, width, JoinOf(paint));
        case CFastShape::Kind::Line:
            raster.StrokeLine(target, paint.color, {x1, y1}, {x2, y2}, width, CapOf(paint.cap));
            return true;
    }
    return false;
}

}  // namespace

bool CGpGraphics::FastState(double* dx, double* dy) const {
    if (!AntiAliased()) return false;
    const cairo_matrix_t total = Total();
    if (total.xx != 1 || total.yy != 1 || total.xy != 0 || total.yx != 0) return false;
    for (const ClipShape& clip : m_state.clips)
        if (!clip.axisAligned) return false;
    *dx = total.x0;
    *dy = total.y0;
    return true;
}

// The target's clip and the graphics' clips: pixels whose centres lie in each clip rectangle, as
// the general path clips.
bool CGpGraphics::FastClip(const CGpPixels& pixels, RECT* clip) const {
    RECT r = pixels.clip;
    for (const ClipShape& c : m_state.clips) {
        r.left = std::max(r.left, Pixel(std::ceil(c.left) + pixels.originX));
        r.top = std::max(r.top, Pixel(std::ceil(c.top) + pixels.originY));
        r.right = std::min(r.right, Pixel(std::ceil(c.right) + pixels.originX));
        r.bottom = std::min(r.bottom, Pixel(std::ceil(c.bottom) + pixels.originY));
    }
    *clip = r;
    return true;
}

bool CGpGraphics::DrawFast(const CFastShape& shape, const CFastPaint& paint, GpStatus* status) {
    std::lock_guard guard(m_lock);
    double dx = 0, dy = 0;
    if (!FastState(&dx, &dy)) return false;
    // Beyond the drawable range the general path gives its error; a pen is at least a pixel wide.
    const double range = kGpDrawableRange;
    for (double v : {shape.x1 + dx, shape.x2 + dx, shape.y1 + dy, shape.y2 + dy})
        if (!(std::fabs(v) <= range)) return false;
    const double width = std::max(1.0, static_cast<double>(paint.width));
    if (paint.stroke && !(width <= range)) return false;
    CGpPixels pixels;
    if (!m_target->LockPixels(&pixels)) return false;
    RECT clip;
    FastClip(pixels, &clip);
    const CRasterTarget target{pixels.firstRow, pixels.rowStep, pixels.width, pixels.height,
                               CRasterClip{static_cast<int>(clip.left), static_cast<int>(clip.top),
                                           static_cast<int>(clip.right), static_cast<int>(clip.bottom)}};
    if (!m_raster) m_raster = std::make_unique<CShapeRaster>();
    // Device pixel centres lie on integers, the target's on halves.
    const bool drawn =
        DrawOn(*m_raster, target, shape, paint, width, dx + pixels.originX + 0.5, dy + pixels.originY + 0.5);
    m_target->UnlockPixels(drawn);
    if (drawn) *status = Ok;
    return drawn;
}

}  // namespace Corv::Platform
