/*
 * Turns a device context handle into what one text call needs, in two independent ways. OpenTextDc
 * copies the text state and resolves its font, which is enough for measuring. CTextCanvas acquires
 * the drawing target in its constructor, gathers the changed area in logical coordinates while it
 * lives, and reports that area in surface coordinates as its destructor releases the target.
 */
#include "platform/gdi/TextDc.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/base/LastError.h"
#include "platform/gdi/FontObject.h"

namespace Corv::Platform {

// Edges are cut to plus or minus 2^30, so an edge of 3,000,000,000 becomes 1,073,741,824 instead
// of wrapping negative in the cast to LONG.
RECT TextBox(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    static constexpr int64_t kLimit = int64_t{1} << 30;
    auto clamp = [](int64_t v) { return static_cast<LONG>(std::clamp(v, -kLimit, kLimit)); };
    return {clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

bool OpenTextDc(HDC dc, CTextDc* out) {
    auto object = CDcObject::Find(dc);
    if (!object) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return false;
    }
    // On failure below, the state has already been overwritten, so callers must use neither member
    // unless the result is true.
    out->state = object->TextSnapshot();
    out->font = out->state.font ? FontInstanceOf(*out->state.font) : nullptr;
    if (!out->font) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

CTextCanvas::CTextCanvas(HDC dc) : m_dc(dc) {
    if (!AcquireDcTarget(dc, &m_target)) return;
    m_cr = cairo_create(m_target.surface);
    // The clip is set before any transformation because its rectangles are in surface pixels;
    // Cairo keeps it in place when the matrix changes later. A region without rectangles leaves an
    // empty path, which clips everything away.
    if (m_target.clip) {
        int count = cairo_region_num_rectangles(m_target.clip);
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(m_target.clip, i, &r);
            cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(m_cr);
    }
    // On a surface 100 high, y = 10 lands on 90. The origin is translated last, so Cairo applies
    // it to coordinates first, before the flip.
    if (m_target.flipY) {
        cairo_translate(m_cr, 0, cairo_image_surface_get_height(m_target.surface));
        cairo_scale(m_cr, 1, -1);
    }
    cairo_translate(m_cr, m_target.originX, m_target.originY);
}

CTextCanvas::~CTextCanvas() {
    // No context means the target was not acquired, so there is nothing to release.
    if (!m_cr) return;
    cairo_destroy(m_cr);
    RECT drawn{0, 0, 0, 0};
    if (m_drawn.right > m_drawn.left && m_drawn.bottom > m_drawn.top) {
        int height = cairo_image_surface_get_height(m_target.surface);
        drawn = {m_drawn.left + m_target.originX, m_drawn.top + m_target.originY,
                 m_drawn.right + m_target.originX, m_drawn.bottom + m_target.originY};
        // Flipping swaps the edges: with height 100, rows 10 to 30 are reported as 70 to 90,
        // keeping top above bottom.
        if (m_target.flipY) drawn = {drawn.left, height - drawn.bottom, drawn.right, height - drawn.top};
    }
    ReleaseDcTarget(m_dc, &m_target, &drawn);
}

void CTextCanvas::ClipTo(const RECT& rect) {
    if (!m_cr) return;
    // An inverted rectangle becomes an empty one and clips out everything; Cairo would otherwise
    // accept the negative size as a mirrored rectangle.
    cairo_rectangle(m_cr, rect.left, rect.top, std::max<LONG>(0, rect.right - rect.left),
                    std::max<LONG>(0, rect.bottom - rect.top));
    cairo_clip(m_cr);
}

void CTextCanvas::MarkDrawn(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    // The first rectangle replaces the empty initial one, since a union with it would stretch the
    // area to (0, 0).
    if (m_drawn.right <= m_drawn.left || m_drawn.bottom <= m_drawn.top) {
        m_drawn = rect;
        return;
    }
    m_drawn = {std::min(m_drawn.left, rect.left), std::min(m_drawn.top, rect.top),
               std::max(m_drawn.right, rect.right), std::max(m_drawn.bottom, rect.bottom)};
}

}  // namespace Corv::Platform
