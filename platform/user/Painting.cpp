// Update regions and painting: InvalidateRect, ValidateRect, BeginPaint / EndPaint, and the
// client surface of each window. An update region is kept as its bounding rectangle.
#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/display/WindowSurface.h"
#include "platform/gdi/DcTarget.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

using namespace Corv::Platform;

namespace {

// Tracks what each window still has to repaint and runs the paint cycle over it. The update
// rectangle and its two flags change only under the user lock: invalidation hands over to
// InvalidateLocked, validation trims or drops the rectangle, and BeginPaint takes it and hands out
// a device context that EndPaint deletes. Messages are sent after the lock is released, because
// the window procedures they run call back into these functions.
bool Covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// User lock. Takes `rect` out of the update rectangle where the rest stays a rectangle.
void ValidateLocked(CWindowObject& w, const RECT* rect) {
    if (!w.hasUpdate) return;
    // A null `rect` validates the whole window; the pending erase goes with the region.
    if (!rect || Covers(*rect, w.update)) {
        w.hasUpdate = false;
        w.erasePending = false;
        return;
    }
    RECT& u = w.update;
    bool spansX = rect->left <= u.left && rect->right >= u.right;
    bool spansY = rect->top <= u.top && rect->bottom >= u.bottom;
    // Only a band reaching right across the region can be cut off one edge. With an update of
    // (0,0,100,100), validating (0,0,100,40) leaves (0,40,100,100); validating a corner or a
    // middle strip changes nothing, so some area may be painted again but none is lost.
    if (spansX && rect->top <= u.top && rect->bottom > u.top)
        u.top = rect->bottom;
    else if (spansX && rect->bottom >= u.bottom && rect->top < u.bottom)
        u.bottom = rect->top;
    else if (spansY && rect->left <= u.left && rect->right > u.left)
        u.left = rect->right;
    else if (spansY && rect->right >= u.right && rect->left < u.right)
        u.right = rect->left;
    if (u.left >= u.right || u.top >= u.bottom) {
        w.hasUpdate = false;
        w.erasePending = false;
    }
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    if (w->isDesktop) {
        // For the desktop `rect` is ignored: each top-level window is invalidated whole.
        for (auto& top : UserState().topLevels) InvalidateLocked(*top, nullptr, erase != FALSE, true);
        return TRUE;
    }
    InvalidateLocked(*w, rect, erase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    ValidateLocked(*w, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    if (rect) *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    return w->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    bool pending;
    {
        std::lock_guard guard(UserLock());
        pending = w->hasUpdate && IsVisibleLocked(*w);
    }
    if (pending) SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    auto w = CheckWindow(hwnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    bool erase;
    {
        std::lock_guard guard(UserLock());
        paint->rcPaint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
        erase = w->hasUpdate && w->erasePending;
        // Cleared before any painting, so an invalidation made while the handler paints starts a
        // new region instead of being wiped at the end.
        w->hasUpdate = false;
        w->erasePending = false;
    }
    paint->hdc = CreateWindowPaintDC(hwnd, &paint->rcPaint);
    if (!paint->hdc) return nullptr;
    paint->fErase = erase;
    // A nonzero answer means the handler erased the background; otherwise fErase stays set and the
    // painting code has to do it.
    if (erase && SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0))
        paint->fErase = FALSE;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return FALSE;
    DeleteWindowPaintDC(paint->hdc);
    return TRUE;
}
