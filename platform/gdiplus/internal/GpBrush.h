// Brushes: what a fill or a pen paints with. A brush object holds an immutable CBrushFill that it
// replaces when changed, so pens (which copy a brush) and drawing calls on other threads keep a
// consistent fill without locking while they paint.
#pragma once

#include <memory>
#include <mutex>

#include "platform/gdiplus/internal/GpObject.h"
#include "platform/gdiplus/internal/PathData.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace Corv::Platform {

class CBrushFill {
public:
    virtual ~CBrushFill() = default;
    // Sets Cairo's source; the fill is laid out in the current user space (world coordinates).
    virtual void Apply(cairo_t* cr) const = 0;
    // True when every painted pixel is fully opaque (strokes with extra cap shapes then need no
    // group to avoid blending overlaps twice).
    virtual bool Opaque() const = 0;
    // True, with the colour, when the fill is one solid colour.
    virtual bool SolidColor(Gdiplus::ARGB*) const { return false; }
};

std::shared_ptr<const CBrushFill> MakeSolidFill(Gdiplus::ARGB color);

enum class GpBrushKind { Solid, LineGradient, PathGradient };

class CGpBrush : public CGpObject {
public:
    static constexpr GpObjectType kType = GpObjectType::Brush;
    CGpBrush(GpBrushKind kind, std::shared_ptr<const CBrushFill> fill)
        : CGpObject(kType), m_kind(kind), m_fill(std::move(fill)) {}

    GpBrushKind Kind() const { return m_kind; }
    std::shared_ptr<const CBrushFill> Fill() const {
        std::lock_guard guard(m_lock);
        return m_fill;
    }
    // The fill's one colour, without a copy of the fill; false when it has more.
    bool SolidColor(Gdiplus::ARGB* color) const {
        std::lock_guard guard(m_lock);
        return m_fill->SolidColor(color);
    }

protected:
    void SetFill(std::shared_ptr<const CBrushFill> fill) {
        std::lock_guard guard(m_lock);
        m_fill = std::move(fill);
    }

private:
    GpBrushKind m_kind;
    mutable std::mutex m_lock;
    std::shared_ptr<const CBrushFill> m_fill;
};

}  // namespace Corv::Platform
