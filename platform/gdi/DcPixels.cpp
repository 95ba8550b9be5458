#include "platform/gdi/DcPixels.h"

#include <cairo.h>

#include <algorithm>

#include "platform/display/WindowSurface.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/DcObject.h"

namespace Corv::Platform {

CDcPixels::~CDcPixels() {
    if (m_locked) Unlock(nullptr);
}

// Looks the DC up again and keeps what it draws into now.
bool CDcPixels::Refresh() {
    m_viewKept = false;
    m_dc = CDcObject::Find(m_handle);
    m_bitmap.reset();
    m_keptBitmap.reset();
    m_window.reset();
    m_clipRegion.reset();
    m_mutex = nullptr;
    if (!m_dc) return false;
    m_targetChanges = m_dc->TargetChanges();
    const CDcState state = m_dc->Snapshot();
    if (m_dc->Type() == DcType::Memory) {
        m_bitmap = state.bitmap;
        m_keptBitmap = m_bitmap;
        if (m_bitmap) m_mutex = &m_bitmap->Lock();
    } else if (m_dc->Type() == DcType::Window) {
        m_window = m_dc->Surface();
        if (m_window) m_mutex = &m_window->Lock();
    }
    m_clipRegion = state.clip;
    m_clip.clear();
    RECT paint;
    const bool hasPaint = m_dc->PaintClip(&paint);
    m_clipAll = !hasPaint && !m_clipRegion;
    if (m_clipRegion) {
        const int count = cairo_region_num_rectangles(m_clipRegion.get());
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(m_clipRegion.get(), i, &r);
            m_clip.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
        }
    } else if (hasPaint) {
        m_clip.push_back(paint);
    }
    if (hasPaint && m_clipRegion) {
        for (RECT& r : m_clip)
            r = {std::max(r.left, paint.left), std::max(r.top, paint.top), std::min(r.right, paint.right),
                 std::min(r.bottom, paint.bottom)};
        m_clip.erase(std::remove_if(m_clip.begin(), m_clip.end(),
                                    [](const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }),
                     m_clip.end());
    }
    return m_mutex != nullptr;
}

// A bitmap's pixels never move; a window's move when it is resized (its surface is replaced).
// Cairo draws into these image surfaces at once and keeps no copies of them, so pixels drawn
// through Cairo since the view was made are already in the memory the view shows.
bool CDcPixels::ViewCurrent() const {
    if (!m_viewKept) return false;
    if (!m_window) return true;
    return m_window->Surface() == m_view.surface && m_window->Bits() == m_view.firstRow &&
           m_window->Width() == m_view.width && m_window->Height() == m_view.height;
}

void CDcPixels::MakeView() {
    m_view = CTargetView::Of(m_bitmap.get(), m_window.get());
    m_viewKept = true;
    m_viewUsable = m_view.firstRow && m_view.width > 0 && m_view.height > 0;
    m_clipOne = OneClipRect(&m_clipRect);
}

bool CDcPixels::Lock() {
    if (m_locked) return true;
    // The DC still draws into what was kept while it keeps its handle and its count of changes.
    if (!m_mutex || m_dc->HandleValue() != reinterpret_cast<uintptr_t>(m_handle) ||
        m_dc->TargetChanges() != m_targetChanges) {
        if (!Refresh()) return false;
    } else if (!m_window && !m_bitmap) {
        m_bitmap = m_keptBitmap.lock();  // still selected: the DC holds it
        if (!m_bitmap && !Refresh()) return false;
    }
    m_mutex->lock();
    m_locked = true;
    // A bitmap's kept view stays current (ViewCurrent).
    if (!m_viewKept || (m_window && !ViewCurrent())) MakeView();
    if (!m_viewUsable) {
        Unlock(nullptr);
        return false;
    }
    return true;
}

void CDcPixels::Unlock(const RECT* drawn) {
    if (!m_locked) return;
    RECT area{};
    if (drawn) {
        area = {std::max(drawn->left, LONG{0}), std::max(drawn->top, LONG{0}),
                std::min(drawn->right, LONG{m_view.width}), std::min(drawn->bottom, LONG{m_view.height})};
        if (area.left >= area.right || area.top >= area.bottom) drawn = nullptr;
    }
    if (drawn && m_view.surface) {
        // The surface's rows lie in memory order: a bottom-up bitmap's picture is upside down there.
        const int top = m_view.rowStep < 0 ? m_view.height - area.bottom : area.top;
        cairo_surface_mark_dirty_rectangle(m_view.surface, area.left, top, area.right - area.left,
                                           area.bottom - area.top);
    }
    m_mutex->unlock();
    m_locked = false;
    m_bitmap.reset();
    if (drawn && m_window) m_window->MarkDirty(area);
}

bool CDcPixels::OneClipRect(RECT* rect) const {
    RECT r{0, 0, m_view.width, m_view.height};
    if (!m_clipAll) {
        if (m_clip.size() > 1) return false;
        if (m_clip.empty()) {
            *rect = RECT{0, 0, 0, 0};
            return true;
        }
        const RECT& c = m_clip[0];
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
    }
    *rect = r;
    return true;
}

}  // namespace Corv::Platform
