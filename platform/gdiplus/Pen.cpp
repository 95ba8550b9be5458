/*
 * Checks the arguments of the flat pen and line-cap functions, then hands the work to registered
 * objects. The two pen creators differ in where the fill comes from and meet in CreatePen; the
 * setters go through ChangePen, which looks up the handle and passes a small lambda over the pen's
 * state. Caps are built as a CCapShape and registered on their own, and a pen takes the shape when
 * a cap is set as its start or end. The setters check their arguments before changing state, so a
 * refused call leaves the pen as it was.
 */
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpPath.h"
#include "platform/gdiplus/internal/GpPen.h"
#include "platform/gdiplus/internal/Validate.h"

using namespace Corv::Platform;
using namespace Gdiplus;

namespace {

bool ValidWidth(REAL width) {
    // Zero is accepted: the stroker widens a pen thinner than one device pixel to one pixel.
    return std::isfinite(width) && width >= 0;
}
bool ValidUnit(GpUnit unit) {
    return unit == UnitWorld || unit == UnitPixel;
}

// The values come in two runs with a gap, Triangle being 3 and NoAnchor 0x10, so a single range
// test would let undefined values through.
bool ValidCap(GpLineCap cap) {
    return (cap >= LineCapFlat && cap <= LineCapTriangle) ||
           (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor) || cap == LineCapCustom;
}

GpStatus CreatePen(std::shared_ptr<const CBrushFill> fill, REAL width, GpUnit unit, GpPen** pen) {
    if (!pen) return InvalidParameter;
    *pen = nullptr;
    if (!fill || !ValidWidth(width) || !ValidUnit(unit)) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    CPenState state;
    state.fill = std::move(fill);
    state.width = width;
    state.unit = unit;
    return GpRegister(std::make_shared<CGpPen>(std::move(state)), pen);
}

template <class F>
GpStatus ChangePen(GpPen* pen, F&& change) {
    auto p = GpLookup<CGpPen>(pen);
    if (!p) return InvalidParameter;
    p->Change(change);
    return Ok;
}

}  // namespace

uint64_t Corv::Platform::NewPenStamp() {
    static std::atomic<uint64_t> next{1};
    // fetch_add returns the value before the addition, so the first stamp is 1. Relaxed order
    // still gives concurrent callers distinct numbers; it just orders no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
    return CreatePen(MakeSolidFill(color), width, unit, pen);
}

GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) {
    // The pen paints with the brush as it is now: later changes to the brush do not reach it.
    auto b = GpLookup<CGpBrush>(brush);
    if (!b) {
        // CreatePen, which clears the output elsewhere, is not reached on this path.
        if (pen) *pen = nullptr;
        return InvalidParameter;
    }
    return CreatePen(b->Fill(), width, unit, pen);
}

GpStatus GdipDeletePen(GpPen* pen) {
    return GpDeleteObject(pen, GpObjectType::Pen);
}

GpStatus GdipSetPenColor(GpPen* pen, ARGB color) {
    std::shared_ptr<const CBrushFill> fill = MakeSolidFill(color);
    // The lambda moves the local pointer out, so it must not run twice.
    return ChangePen(pen, [&fill](CPenState& state) { state.fill = std::move(fill); });
}

GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
    if (!ValidWidth(width)) return InvalidParameter;
    return ChangePen(pen, [width](CPenState& state) { state.width = width; });
}

GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join) {
    if (join < LineJoinMiter || join > LineJoinMiterClipped) return InvalidParameter;
    return ChangePen(pen, [join](CPenState& state) { state.join = join; });
}

GpStatus GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) {
    if (!std::isfinite(miterLimit)) return InvalidParameter;
    // Both -5 and 0.5 become 1. NaN had to be refused above, as std::max would pass it through
    // here.
    REAL limit = std::max(miterLimit, 1.0f);
    return ChangePen(pen, [limit](CPenState& state) { state.miterLimit = limit; });
}

GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
    if (!ValidCap(startCap) || !ValidCap(endCap)) return InvalidParameter;
    if (dashCap != DashCapFlat && dashCap != DashCapRound && dashCap != DashCapTriangle)
        return InvalidParameter;
    // Custom shapes set earlier stay in the state; the stroker uses them when the cap at that end
    // is LineCapCustom.
    return ChangePen(pen, [=](CPenState& state) {
        state.startCap = startCap;
        state.endCap = endCap;
        state.dashCap = dashCap;
    });
}

GpStatus GdipSetPenCustomStartCap(GpPen* pen, GpCustomLineCap* cap) {
    auto c = GpLookup<CGpCustomCap>(cap);
    if (!c) return InvalidParameter;
    return ChangePen(pen, [&c](CPenState& state) {
        state.customStart = c->Shape();
        state.startCap = LineCapCustom;
    });
}

GpStatus GdipSetPenCustomEndCap(GpPen* pen, GpCustomLineCap* cap) {
    auto c = GpLookup<CGpCustomCap>(cap);
    if (!c) return InvalidParameter;
    return ChangePen(pen, [&c](CPenState& state) {
        state.customEnd = c->Shape();
        state.endCap = LineCapCustom;
    });
}

GpStatus GdipCreateAdjustableArrowCap(REAL height, REAL width, BOOL isFilled, GpAdjustableArrowCap** cap) {
    if (!cap) return InvalidParameter;
    *cap = nullptr;
    if (!Finite({height, width}) || height < 0 || width < 0) return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    auto shape = std::make_shared<CCapShape>();
    shape->kind = CCapShape::Kind::Arrow;
    // Both sizes count in pen widths: height 4 and width 3 on a pen 2 wide give an arrow 8 long
    // and 6 across.
    shape->arrowHeight = height;
    shape->arrowWidth = width;
    shape->arrowFilled = isFilled != FALSE;
    shape->baseInset = height;
    return GpRegister(std::make_shared<CGpCustomCap>(std::move(shape)), cap);
}

GpStatus GdipCreateCustomLineCap(GpPath* fillPath, GpPath* strokePath, GpLineCap baseCap, REAL baseInset,
                                 GpCustomLineCap** cap) {
    if (!cap) return InvalidParameter;
    *cap = nullptr;
    auto fill = GpLookup<CGpPath>(fillPath);
    auto stroke = GpLookup<CGpPath>(strokePath);
    // Each path is optional, but one must be given, and a given one must be valid.
    if ((!fill && fillPath) || (!stroke && strokePath) || (!fill && !stroke)) return InvalidParameter;
    // The base cap must be flat, square, round or triangle, the kinds the stroker can place behind
    // a custom shape.
    if (baseCap < LineCapFlat || baseCap > LineCapTriangle || !std::isfinite(baseInset))
        return InvalidParameter;
    if (!GpIsStarted()) return GdiplusNotInitialized;
    auto shape = std::make_shared<CCapShape>();
    // The shape holds its own copies, so later edits to the caller's paths do not reach the cap.
    if (fill) shape->fillPath = fill->Copy();
    if (stroke) shape->strokePath = stroke->Copy();
    shape->baseCap = baseCap;
    shape->baseInset = baseInset;
    return GpRegister(std::make_shared<CGpCustomCap>(std::move(shape)), cap);
}

GpStatus GdipDeleteCustomLineCap(GpCustomLineCap* cap) {
    return GpDeleteObject(cap, GpObjectType::CustomCap);
}
