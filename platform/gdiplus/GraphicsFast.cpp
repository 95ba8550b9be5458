// CGpGraphics::DrawFast: the shapes drawn by the coverage rasteriser instead of Cairo.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdiplus/internal/GpGraphics.h"
#include "platform/gdiplus/internal/GpPen.h"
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
            double width) {
    switch (s.kind) {
        case CFastShape::Kind::Ellipse: {
            const double cx = (s.x1 + s.x2) / 2, cy = (s.y1 + s.y2) / 2, a = (s.x2 - s.x1) / 2,
                         b = (s.y2 - s.y1) / 2;
            if (!paint.stroke) {
                raster.FillEllipse(target, paint.color, cx, cy, a, b);
                return true;
            }
            return raster.StrokeEllipse(target, paint.color, cx, cy, a, b, width);
        }
        case CFastShape::Kind::Box:
            if (!paint.stroke) {
                raster.FillBox(target, paint.color, s.x1, s.y1, s.x2, s.y2);
                return true;
            }
            return raster.StrokeBox(target, paint.color, s.x1, s.y1, s.x2, s.y2, width, JoinOf(paint));
        case CFastShape::Kind::Line:
            raster.StrokeLine(target, paint.color, {s.x1, s.y1}, {s.x2, s.y2}, width, CapOf(paint.cap));
            return true;
    }
    return false;
}

// The shape placed on the target by `m` (world to target pixels), a similarity of length scale
// `scale`: false when it would no longer be one of the rasteriser's shapes. A turn keeps lines and
// circles what they are (the centre moves, the radius scales); boxes and other ellipses need a
// world whose axes stay the target's.
bool Place(const CFastShape& s, const cairo_matrix_t& m, double scale, CFastShape* placed) {
    const auto map = [&](double x, double y) {
        return CRasterPoint{m.xx * x + m.xy * y + m.x0, m.yx * x + m.yy * y + m.y0};
    };
    const bool upright = m.xy == 0 && m.yx == 0;
    if (upright || s.kind == CFastShape::Kind::Line) {
        const CRasterPoint a = map(s.x1, s.y1), b = map(s.x2, s.y2);
        *placed = {s.kind, a.x, a.y, b.x, b.y};
        return true;
    }
    if (s.kind != CFastShape::Kind::Ellipse || std::fabs(s.x2 - s.x1) != std::fabs(s.y2 - s.y1)) return false;
    const CRasterPoint c = map((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
    const double r = std::fabs(s.x2 - s.x1) / 2 * scale;
    *placed = {s.kind, c.x - r, c.y - r, c.x + r, c.y + r};
    return true;
}

// The length scale of a transform that turns, mirrors, moves and scales alike in every direction;
// 0 for any other.
double SimilarityScale(const cairo_matrix_t& m) {
    if (m.xy == 0 && m.yx == 0) {
        // Upright (the common case: a move, perhaps a scale): alike in both directions, or not.
        const double scale = std::fabs(m.xx);
        if (!(scale > 0) || !std::isfinite(scale)) return 0;
        return std::fabs(std::fabs(m.yy) - scale) <= 1e-12 * scale ? scale : 0;
    }
    const double scale = std::hypot(m.xx, m.yx);
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    // The second column is the first turned a quarter either way, within rounding.
    const double tolerance = 1e-12 * scale;
    const bool turned = std::fabs(m.xy + m.yx) <= tolerance && std::fabs(m.yy - m.xx) <= tolerance;
    const bool mirrored = std::fabs(m.xy - m.yx) <= tolerance && std::fabs(m.yy + m.xx) <= tolerance;
    return turned || mirrored ? scale : 0;
}

// The pixels a shape in target coordinates may have reached, within the clip: its box widened by
// the pen (more than any cap or join reaches) and two pixels (more than rounding to whole pixels
// loses). Shape, pen and the target's origin lie within the drawable range (DrawFastLocked), so
// the box fits a LONG as it is.
RECT DrawnArea(const CFastShape& s, double width, const RECT& clip) {
    static_assert(4 * kGpDrawableRange + 4 < 2147483647.0);
    const double reach = width + 2;
    const auto whole = [](double v) { return static_cast<LONG>(v); };
    const RECT box{whole(std::min(s.x1, s.x2) - reach), whole(std::min(s.y1, s.y2) - reach),
                   whole(std::max(s.x1, s.x2) + reach), whole(std::max(s.y1, s.y2) + reach)};
    return {std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
            std::min(box.bottom, clip.bottom)};
}

}  // namespace

bool CGpGraphics::FastState(cairo_matrix_t* total, double* scale) const {
    if (!AntiAliased()) return false;
    for (const ClipShape& clip : m_state.clips)
        if (!clip.axisAligned) return false;
    // Without a world transform (the common case) the total is the base.
    const cairo_matrix_t& w = m_state.world;
    const bool noWorld = w.xx == 1 && w.yy == 1 && w.xy == 0 && w.yx == 0 && w.x0 == 0 && w.y0 == 0;
    *total = noWorld ? m_state.base : Total();
    *scale = SimilarityScale(*total);
    return *scale > 0;
}

void CGpGraphics::MakeFastPlan() {
    m_fastPlan.usable = FastState(&m_fastPlan.total, &m_fastPlan.scale);
    m_fastPlan.stateVersion = m_stateVersion;
}

// The target's clip and the graphics' clips: pixels whose centres lie in each clip rectangle, as
// the general path clips.
RECT CGpGraphics::FastClip(const CGpPixels& pixels) const {
    RECT r = pixels.clip;
    for (const ClipShape& c : m_state.clips) {
        r.left = std::max(r.left, Pixel(std::ceil(c.left) + pixels.originX));
        r.top = std::max(r.top, Pixel(std::ceil(c.top) + pixels.originY));
        r.right = std::min(r.right, Pixel(std::ceil(c.right) + pixels.originX));
        r.bottom = std::min(r.bottom, Pixel(std::ceil(c.bottom) + pixels.originY));
    }
    return r;
}

bool CGpGraphics::DrawFast(const CFastShape& shape, const CFastPaint& paint, GpStatus* status) {
    std::lock_guard guard(m_lock);
    return DrawFastLocked(shape, paint, status);
}

bool CGpGraphics::StrokeFast(const CFastShape& shape, const void* pen, GpStatus* status) {
    std::lock_guard guard(m_lock);
    FastPen& kept = m_fastPen;
    const uintptr_t handle = reinterpret_cast<uintptr_t>(pen);
    // The kept pen is the one asked for while it holds that handle (deleting it clears it).
    if (handle != kept.handle || !kept.pen || kept.pen->HandleValue() != handle) {
        kept = FastPen{};
        kept.pen = GpLookup<CGpPen>(pen);
        if (!kept.pen) {
            *status = InvalidParameter;
            return true;
        }
        kept.handle = handle;
    }
    // The pen's lock (taken after ours, held for a copy only) is read only when the pen changed.
    if (kept.pen->Stamp() != kept.stamp && !kept.pen->Solid(&kept.paint, &kept.stamp)) {
        // Only solid pens are kept: another may hold a brush's fill (a texture) alive.
        kept = FastPen{};
        return false;
    }
    return DrawFastLocked(shape, kept.paint, status);
}

bool CGpGraphics::DrawFastLocked(const CFastShape& shape, const CFastPaint& paint, GpStatus* status) {
    if (!m_target) {
        *status = InvalidParameter;
        return true;
    }
    const FastPlan& plan = CurrentFastPlan();
    if (!plan.usable) return false;
    CFastShape placed;
    if (!Place(shape, plan.total, plan.scale, &placed)) return false;
    // Beyond the drawable range the general path clips the shape. Pixel-unit pens ignore the
    // world's scale, and a pen is at least a pixel wide, as the stroker has them.
    const double range = kGpDrawableRange;
    if (!(std::fabs(placed.x1) <= range && std::fabs(placed.x2) <= range && std::fabs(placed.y1) <= range &&
          std::fabs(placed.y2) <= range))
        return false;
    const double width = std::max(1.0, paint.unit == UnitPixel ? paint.width : paint.width * plan.scale);
    if (paint.stroke && !(width <= range)) return false;
    CGpPixels pixels;
    if (!m_target->LockPixels(&pixels)) return false;
    if (!(pixels.originX >= -range && pixels.originX <= range && pixels.originY >= -range &&
          pixels.originY <= range)) {
        m_target->UnlockPixels(nullptr);
        return false;
    }
    const RECT clip = m_state.clips.empty() ? pixels.clip : FastClip(pixels);
    const CRasterTarget target{pixels.firstRow, pixels.rowStep, pixels.width, pixels.height,
                               CRasterClip{static_cast<int>(clip.left), static_cast<int>(clip.top),
                                           static_cast<int>(clip.right), static_cast<int>(clip.bottom)}};
    if (!m_raster) m_raster = std::make_unique<CShapeRaster>();
    // Device pixel centres lie on integers, the target's on halves.
    const double dx = pixels.originX + 0.5, dy = pixels.originY + 0.5;
    placed = {placed.kind, placed.x1 + dx, placed.y1 + dy, placed.x2 + dx, placed.y2 + dy};
    const bool drawn = DrawOn(*m_raster, target, placed, paint, width);
    const RECT area = DrawnArea(placed, paint.stroke ? width : 0, clip);
    m_target->UnlockPixels(drawn ? &area : nullptr);
    if (drawn) *status = Ok;
    return drawn;
}

}  // namespace Corv::Platform
