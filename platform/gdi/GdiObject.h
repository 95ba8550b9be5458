// The GDI objects behind HPEN, HBRUSH, HFONT, HRGN and HBITMAP handles. Internal to the platform
// layer's GDI (and to the font code, which makes CLogicalFont objects).
//
// Lifetime: the handle table owns an object from its creation until DeleteObject; a DC that has
// it selected holds its own reference. DeleteObject of an object that is selected somewhere only
// marks it: the handle stays valid and is removed when the last DC lets go of it. Stock objects
// are never removed.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/base/HandleTable.h"
#include "platform/base/Types.h"
#include "platform/gdi/Font.h"

typedef struct _cairo_region cairo_region_t;

namespace Corv::Platform {

class CGdiObject : public CHandleObject {
public:
    explicit CGdiObject(HandleKind kind) : CHandleObject(kind) {}

    // GetObject: writes the object's description (BITMAP, LOGPEN, LOGBRUSH, LOGFONTW...) when
    // `buffer` is not null and `size` is large enough; returns the bytes written, or the bytes
    // needed for a null buffer, or 0 when the buffer is too small or the kind has no description.
    virtual int Describe(int size, void* buffer, bool wide) const;

    bool IsStock() const { return m_stock; }
    void MarkStock() { m_stock = true; }

    // Selection bookkeeping (DCs only). Release removes the handle when a deferred DeleteObject
    // is waiting and this was the last selection.
    void AddSelection() { m_selections.fetch_add(1, std::memory_order_acq_rel); }
    void ReleaseSelection();
    bool IsSelected() const { return m_selections.load(std::memory_order_acquire) > 0; }
    // DeleteObject: removes the handle now, or later when the object is still selected.
    void RequestDelete();

private:
    bool m_stock = false;
    std::atomic<int> m_selections{0};
    std::atomic<bool> m_deletePending{false};
};

class CPenObject : public CGdiObject {
public:
    CPenObject(int style, int width, COLORREF color)
        : CGdiObject(HandleKind::Pen), style(style), width(width), color(color) {}
    int Describe(int size, void* buffer, bool wide) const override;

    const int style;  // PS_SOLID ... PS_NULL (dashes are drawn solid)
    const int width;  // 0 and 1: one pixel
    const COLORREF color;
    bool IsNull() const;
};

class CBrushObject : public CGdiObject {
public:
    CBrushObject(int style, COLORREF color) : CGdiObject(HandleKind::Brush), style(style), color(color) {}
    int Describe(int size, void* buffer, bool wide) const override;

    const int style;  // BS_SOLID or BS_NULL
    const COLORREF color;
    bool IsNull() const;
};

// A logical font: the LOGFONTW it was made from, kept as given. CreateFont* (the font code) and
// the stock fonts of GetStockObject make these; the font code turns them into real faces.
class CLogicalFont : public CGdiObject {
public:
    explicit CLogicalFont(const LOGFONTW& logFont) : CGdiObject(HandleKind::Font), logFont(logFont) {}
    int Describe(int size, void* buffer, bool wide) const override;

    const LOGFONTW logFont;
};

// A region's rectangles never change in place: a change replaces them, so a DC that selected the
// region as its clip (which copies it) keeps the rectangles it got.
class CRegionObject : public CGdiObject {
public:
    explicit CRegionObject(std::shared_ptr<const cairo_region_t> region)
        : CGdiObject(HandleKind::Region), m_region(std::move(region)) {}

    std::shared_ptr<const cairo_region_t> Region() const {
        std::lock_guard guard(m_lock);
        return m_region;
    }
    void Replace(std::shared_ptr<const cairo_region_t> region) {
        std::lock_guard guard(m_lock);
        m_region = std::move(region);
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const cairo_region_t> m_region;
};

// Takes ownership of a Cairo region.
std::shared_ptr<const cairo_region_t> ShareRegion(cairo_region_t* region);

// The live GDI object behind any GDI handle (bitmap, pen, brush, font, region), or null.
std::shared_ptr<CGdiObject> FindGdiObject(HGDIOBJ handle);

// The stock object of a GetStockObject index, or null.
std::shared_ptr<CGdiObject> StockObject(int index);

// The stock font of a stock-object index (SYSTEM_FONT ... DEFAULT_GUI_FONT); null for other
// indices. A new DC starts with the SYSTEM_FONT one selected.
std::shared_ptr<CLogicalFont> StockFont(int index);

}  // namespace Corv::Platform
