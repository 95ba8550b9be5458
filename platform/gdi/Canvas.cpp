/*
 * Opens a DC for one drawing operation and writes pixels within its clip. Opening runs in a fixed
 * order: Pin finds the target and its mutex, the mutex is locked, then LockAndView sets up the
 * pixel view and the clip. Drawing sets m_drawn, and the destructor passes that on to Cairo and
 * the window while the lock is still held.
 */
#include "platform/gdi/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/LastError.h"
#include "platform/display/Compositor.h"
#include "platform/display/WindowSurface.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

// The pixels [p, end) set to one value, four to a store (a whole-window clear is most of a frame's
// writes; the compiler stores them one by one).
void FillPixels(uint32_t* p, uint32_t* end, uint32_t pixel) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    // Unaligned stores, as a clip rectangle can start at any pixel. Ten pixels take two stores
    // here and two turns of the loop below.
    for (; end - p >= 4; p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
#endif
    for (; p < end; ++p) *p = pixel;
}

// The screen DC's pixels: a fresh image of the composited screen per operation. Drawing on it
// goes into this copy and is discarded.
std::shared_ptr<CWindowSurface> ScreenSnapshot() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    CPixelImage image;
    ComposeScreen(area, &image);
    // An empty screen image gives no surface, and Pin then fails as for a bad handle.
    if (image.width <= 0 || image.height <= 0) return nullptr;
    auto surface = std::make_shared<CWindowSurface>(image.width, image.height);
    std::lock_guard guard(surface->Lock());
    // Row by row, because the surface's stride need not equal the image's width times 4.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(surface->Bits() + static_cast<size_t>(y) * surface->Stride(),
                    image.pixels.data() + static_cast<size_t>(y) * image.width,
                    static_cast<size_t>(image.width) * 4);
    cairo_surface_mark_dirty(surface->Surface());
    return surface;
}

// A row of white pixels as wide as any window surface: every row of a surface read before its
// pixels are made. Never freed: windows are still read while the process runs its exit handlers.
uint32_t* WhiteRow() {
    static auto* row = new std::vector<uint32_t>(CWindowSurface::kMaxSide, 0xFFFFFFFFu);
    return row->data();
}

}  // namespace

CCanvas::~CCanvas() {
    // The members go after this body, in reverse order: m_lock releases the mutex before the
    // shared pointers let go of the target that owns it. Keep their order of declaration.
    if (m_drawn && m_view.surface) {
        cairo_surface_mark_dirty(m_view.surface);
        if (m_window) m_window->MarkDirty();
    }
}

// Takes no target lock, so that OpenPair can pin both sides first and then lock them together.
bool CCanvas::Pin(HDC dc) {
    m_dc = CDcObject::Find(dc);
    if (!m_dc) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return false;
    }
    m_state = m_dc->Snapshot();
    switch (m_dc->Type()) {
        case DcType::Memory:
            // Taken from the snapshot rather than the DC, so the target matches the copied state.
            m_bitmap = m_state.bitmap;
            if (m_bitmap) m_mutex = &m_bitmap->Lock();
            break;
        case DcType::Window:
            m_window = m_dc->Surface();
            if (m_window) m_mutex = &m_window->Lock();
            break;
        case DcType::Screen:
            // Each pin gets its own snapshot and mutex, so two canvases on the screen DC do not
            // share a target.
            m_window = ScreenSnapshot();
            if (m_window) m_mutex = &m_window->Lock();
            break;
    }
    if (!m_mutex) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

void CCanvas::LockAndView(CanvasUse use) {
    int width = 0, height = 0;
    // The target's mutex must already be held; nothing is locked here despite the name. Blank also
    // fills in the size, which the white view needs.
    if (use == CanvasUse::Read && !m_bitmap && m_window && m_window->Blank(&width, &height)) {
        m_view = CTargetView{};
        m_view.firstRow = reinterpret_cast<uint8_t*>(WhiteRow());
        m_view.width = width;
        m_view.height = height;
    } else {
        m_view = CTargetView::Of(m_bitmap.get(), m_window.get());
    }
    ComputeClip();
}

void CCanvas::ComputeClip() {
    m_clip.clear();
    RECT bounds{0, 0, m_view.width, m_view.height};
    RECT paint;
    if (m_dc->PaintClip(&paint)) {
        bounds.left = std::max(bounds.left, paint.left);
        bounds.top = std::max(bounds.top, paint.top);
        bounds.right = std::min(bounds.right, paint.right);
        bounds.bottom = std::min(bounds.bottom, paint.bottom);
    }
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) return;
    // No region means no clipping, while a region without rectangles leaves m_clip empty and
    // blocks all drawing.
    if (!m_state.clip) {
        m_clip.push_back(bounds);
        return;
    }
    const cairo_region_t* region = m_state.clip.get();
    int count = cairo_region_num_rectangles(region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        RECT c{std::max(r.x, static_cast<int>(bounds.left)), std::max(r.y, static_cast<int>(bounds.top)),
               std::min(r.x + r.width, static_cast<int>(bounds.right)),
               std::min(r.y + r.height, static_cast<int>(bounds.bottom))};
        if (c.left < c.right && c.top < c.bottom) m_clip.push_back(c);
    }
}

bool CCanvas::Open(HDC dc, CanvasUse use) {
    if (!Pin(dc)) return false;
    m_lock = std::unique_lock(*m_mutex);
    LockAndView(use);
    return true;
}

bool CCanvas::OpenPair(CCanvas* dst, HDC dstDc, CCanvas* src, HDC srcDc, CanvasUse srcUse) {
    if (!dst->Pin(dstDc) || !src->Pin(srcDc)) return false;
    // Locking one mutex twice would hang. Only dst owns the lock here, so it must live at least as
    // long as src is used.
    if (dst->m_mutex == src->m_mutex) {
        dst->m_lock = std::unique_lock(*dst->m_mutex);
    } else {
        // std::lock avoids a deadlock with a thread taking the same two in the other order; the
        // guards then adopt the held locks.
        std::lock(*dst->m_mutex, *src->m_mutex);
        dst->m_lock = std::unique_lock(*dst->m_mutex, std::adopt_lock);
        src->m_lock = std::unique_lock(*src->m_mutex, std::adopt_lock);
    }
    // The target first: on a shared target its pixels are made before the source looks.
    dst->LockAndView(CanvasUse::Draw);
    src->LockAndView(srcUse);
    return true;
}

bool CCanvas::SameTarget(const CCanvas& other) const {
    // The mutex stands for the target, so two different DCs on one bitmap or window surface
    // compare equal.
    return m_mutex == other.m_mutex;
}

bool CCanvas::Visible(int x, int y) const {
    for (const RECT& c : m_clip)
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
    return false;
}

void CCanvas::FillRect(const RECT& rect, uint32_t pixel) {
    // A rectangle wholly outside the clip never reaches the lambda, so the target is not marked as
    // changed.
    ForEachClipped(rect, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) FillPixels(Row(y) + r.left, Row(y) + r.right, pixel);
        m_drawn = true;
    });
}

void CCanvas::FillSpan(int y, int x0, int x1, uint32_t pixel) {
    if (x0 >= x1) return;
    FillRect(RECT{x0, y, x1, y + 1}, pixel);
}

void CCanvas::SetPixelClipped(int x, int y, uint32_t pixel) {
    // The clip lies within the target, so this also keeps out-of-range coordinates away from Row.
    if (!Visible(x, y)) return;
    Row(y)[x] = pixel;
    m_drawn = true;
}

}  // namespace Corv::Platform
