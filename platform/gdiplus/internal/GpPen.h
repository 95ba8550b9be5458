// Pens and line caps. A pen's state is copied for each drawing call (CPenState), so a pen may be
// changed on one thread while another draws with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdiplus/internal/FastShape.h"
#include "platform/gdiplus/internal/GpBrush.h"
#include "platform/gdiplus/internal/PathData.h"

namespace Corv::Platform {

// A custom line cap (from paths, or the adjustable arrow), immutable once made. Coordinates are in
// pen widths: the end point is the origin and +y points outward along the line.
struct CCapShape {
    enum class Kind { Paths, Arrow };
    Kind kind = Kind::Paths;
    CPathData fillPath;    // filled with the pen's brush
    CPathData strokePath;  // stroked with the pen
    Gdiplus::LineCap baseCap = Gdiplus::LineCapFlat;
    float baseInset = 0;  // how far (in pen widths) the line stops short of the end point
    float widthScale = 1;
    // Adjustable arrow: tip at the end point, base `height` behind it, `width` across.
    float arrowHeight = 0;
    float arrowWidth = 0;
    bool arrowFilled = true;
};

class CGpCustomCap : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::CustomCap;
    explicit CGpCustomCap(std::shared_ptr<const CCapShape> shape)
        : CGpObject(kType), m_shape(std::move(shape)) {}
    const std::shared_ptr<const CCapShape>& Shape() const { return m_shape; }

private:
    const std::shared_ptr<const CCapShape> m_shape;
};

struct CPenState {
    std::shared_ptr<const CBrushFill> fill;
    float width = 1;
    Gdiplus::Unit unit = Gdiplus::UnitWorld;
    Gdiplus::LineCap startCap = Gdiplus::LineCapFlat;
    Gdiplus::LineCap endCap = Gdiplus::LineCapFlat;
    Gdiplus::DashCap dashCap = Gdiplus::DashCapFlat;
    Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
    float miterLimit = 10;
    std::shared_ptr<const CCapShape> customStart;  // used when startCap is LineCapCustom
    std::shared_ptr<const CCapShape> customEnd;
};

// A stamp no pen state of this process had before (see CGpPen::Stamp).
uint64_t NewPenStamp();

class CGpPen : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::Pen;
    explicit CGpPen(CPenState state) : CGpObject(kType), m_state(std::move(state)), m_stamp(NewPenStamp()) {}

    CPenState State() const {
        std::lock_guard guard(m_lock);
        return m_state;
    }
    template <class F>
    void Change(F&& change) {
        std::lock_guard guard(m_lock);
        change(m_state);
        m_stamp.store(NewPenStamp(), std::memory_order_release);
    }
    // Names the pen's current state among every state of every pen of the process, without the
    // lock: while it reads the same, whatever was derived from the state under that stamp holds.
    uint64_t Stamp() const { return m_stamp.load(std::memory_order_acquire); }
    // The pen as a standard solid pen (no state copied), with the stamp of the state it was read
    // from; false when it is not one.
    bool Solid(CFastPaint* paint, uint64_t* stamp) const {
        std::lock_guard guard(m_lock);
        *stamp = m_stamp.load(std::memory_order_relaxed);
        const CPenState& s = m_state;
        if (s.startCap != s.endCap || !s.fill || !s.fill->SolidColor(&paint->color)) return false;
        if (s.startCap != Gdiplus::LineCapFlat && s.startCap != Gdiplus::LineCapSquare &&
            s.startCap != Gdiplus::LineCapRound)
            return false;
        paint->stroke = true;
        paint->width = s.width;
        paint->unit = s.unit;
        paint->cap = s.startCap;
        paint->join = s.join;
        paint->miterLimit = s.miterLimit;
        return true;
    }

private:
    mutable std::mutex m_lock;
    CPenState m_state;
    std::atomic<uint64_t> m_stamp;  // written under m_lock, read without it
};

}  // namespace Corv::Platform
