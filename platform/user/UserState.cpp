/*
 * Keeps the process-wide window state and answers questions about it: which object a handle names,
 * where its client area lies, whether it can be seen and what it still has to paint. A window's
 * rectangle is relative to the client area of its parent, or to the screen without one, so screen
 * positions come from walking the parent chain. Invalidation goes from a rectangle in client
 * coordinates to the window's update box, then to its queue's list, and ends by waking the thread.
 * Functions whose names end in Locked take no user lock themselves; the caller holds it.
 */
#include "platform/shared/UserState.h"

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/display/Desktop.h"
#include "platform/display/WindowSurface.h"
#include "platform/shared/ThreadQueue.h"

namespace Corv::Platform {
namespace {

// A same-thread send looks the window up on every call: remember the last one per thread. The
// cached object is checked alive through its handle value, which Remove clears.
thread_local std::shared_ptr<CWindowObject> t_lastWindow;

// The comparison is strict, so rectangles that only touch do not meet: {0,0,10,10} and
// {10,0,20,10} give left 10 and right 10, hence false. `out` is written even then.
bool Intersect(RECT* out, const RECT& a, const RECT& b) {
    out->left = std::max(a.left, b.left);
    out->top = std::max(a.top, b.top);
    out->right = std::min(a.right, b.right);
    out->bottom = std::min(a.bottom, b.bottom);
    return out->left < out->right && out->top < out->bottom;
}

}  // namespace

// Allocated once and never freed, so threads still running at process exit can use it. The mutex
// is not recursive: code holding it must not call a function that takes it, such as
// FindWindowClass.
std::mutex& UserLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

CUserState& UserState() {
    static CUserState* state = new CUserState;
    return *state;
}

std::shared_ptr<CWindowObject> FindWindowObject(HWND hwnd) {
    uintptr_t value = reinterpret_cast<uintptr_t>(hwnd);
    // Must stay ahead of the cache test: a removed window's handle value is cleared, and a null
    // handle could otherwise match the dead cached object.
    if (value == 0) return nullptr;
    CWindowObject* cached = t_lastWindow.get();
    if (cached && cached->HandleValue() == value) return t_lastWindow;
    auto found = CHandleTable::FindAs<CWindowObject>(hwnd, HandleKind::Window);
    // A failed look-up leaves the earlier entry in place. The entry is an owning pointer, so a
    // thread's last window object stays in memory until that thread finds another or ends.
    if (found) t_lastWindow = found;
    return found;
}

std::shared_ptr<CWindowObject> CheckWindow(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

namespace {

// For a WS_CHILD window the menu field carries the child's id (see GWLP_ID), which must not add a
// menu bar to the frame.
bool HasMenuBar(const CWindowObject& w) {
    return w.menu && !(w.style & WS_CHILD);
}

}  // namespace

RECT FrameInsetsOf(const CWindowObject& w) {
    return FrameInsets(w.style, HasMenuBar(w), w.exStyle);
}

CFrameLayout FrameLayoutOf(const CWindowObject& w) {
    return FrameLayout(w.style, HasMenuBar(w), w.exStyle, w.rect);
}

RECT ClientRectInParent(const CWindowObject& w) {
    if (w.style & WS_MINIMIZE) return RECT{w.rect.left, w.rect.top, w.rect.left, w.rect.top};
    RECT insets = FrameInsetsOf(w);
    RECT client{w.rect.left + insets.left, w.rect.top + insets.top, w.rect.right - insets.right,
                w.rect.bottom - insets.bottom};
    // A window smaller than its frame gets an empty client area, not a negative one: left 10,
    // right 14 and insets of 3 give 13 and 11, so right becomes 13 and the width 0.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

// Adds up client corners through the parents: a frameless child at (10,10) in a client area that
// starts at (108,131) on screen gives (118,141).
POINT ClientOriginOnScreen(const CWindowObject& w) {
    RECT client = ClientRectInParent(w);
    POINT origin{client.left, client.top};
    if (w.parent) {
        POINT parent = ClientOriginOnScreen(*w.parent);
        origin.x += parent.x;
        origin.y += parent.y;
    }
    return origin;
}

RECT WindowRectOnScreen(const CWindowObject& w) {
    RECT r = w.rect;
    if (w.parent) {
        POINT parent = ClientOriginOnScreen(*w.parent);
        r.left += parent.x;
        r.right += parent.x;
        r.top += parent.y;
        r.bottom += parent.y;
    }
    return r;
}

int ClientWidth(const CWindowObject& w) {
    RECT c = ClientRectInParent(w);
    return c.right - c.left;
}

int ClientHeight(const CWindowObject& w) {
    RECT c = ClientRectInParent(w);
    return c.bottom - c.top;
}

// One hidden ancestor is enough to hide the window, whatever its own style says.
bool IsVisibleLocked(const CWindowObject& w) {
    for (const CWindowObject* p = &w; p; p = p->parent) {
        if (!(p->style & WS_VISIBLE)) return false;
    }
    return true;
}

bool IsEnabledLocked(const CWindowObject& w) {
    return !(w.style & WS_DISABLED);
}

CWindowObject* RootOf(CWindowObject& w) {
    CWindowObject* p = &w;
    while (p->parent) p = p->parent;
    return p;
}

// A window counts as its own descendant; a null `w` gives false.
bool IsDescendantOf(const CWindowObject* w, const CWindowObject* ancestor) {
    for (; w; w = w->parent) {
        if (w == ancestor) return true;
    }
    return false;
}

std::vector<std::shared_ptr<CWindowObject>>& SiblingsOf(CWindowObject& w) {
    return w.parent ? w.parent->children : UserState().topLevels;
}

void ResizeSurfaceLocked(CWindowObject& w) {
    if (!w.surface) return;
    int width = ClientWidth(w), height = ClientHeight(w);
    // The surface lock is taken inside the user lock. Taking them in the opposite order elsewhere
    // could deadlock.
    std::lock_guard guard(w.surface->Lock());
    w.surface->Resize(width, height);
}

void RestoreSurfacesLocked(CWindowObject& w) {
    if (!IsVisibleLocked(w)) return;
    if (w.surface) {
        bool restored = false;
        {
            std::lock_guard guard(w.surface->Lock());
            // Read before Restore, so that only a surface that had given up its pixels is
            // repainted.
            restored = w.surface->Released();
            w.surface->Restore(ClientWidth(w), ClientHeight(w));
        }
        // Children are left out because the loop below visits each one and invalidates it only if
        // its own surface was released.
        if (restored) InvalidateLocked(w, nullptr, true, false);
    }
    for (auto& child : w.children) RestoreSurfacesLocked(*child);
}

void ListHiddenUpdatesLocked(CWindowObject& w) {
    // The inUpdating flag keeps a window from being listed twice on its queue.
    if (w.hasUpdate && w.linked && w.queue && !w.inUpdating) {
        w.queue->updating.push_back(&w);
        w.inUpdating = true;
        w.queue->paintPending.store(true, std::memory_order_release);
        w.thread->Wake();
    }
    for (auto& child : w.children) ListHiddenUpdatesLocked(*child);
}

void InvalidateLocked(CWindowObject& w, const RECT* rect, bool erase, bool children) {
    RECT client{0, 0, ClientWidth(w), ClientHeight(w)};
    RECT area;
    if (!Intersect(&area, rect ? *rect : client, client)) return;
    if (w.hasUpdate) {
        // The update area is one bounding box, not a region: {0,0,10,10} joined with {50,50,60,60}
        // becomes {0,0,60,60}.
        w.update.left = std::min(w.update.left, area.left);
        w.update.top = std::min(w.update.top, area.top);
        w.update.right = std::max(w.update.right, area.right);
        w.update.bottom = std::max(w.update.bottom, area.bottom);
    } else {
        w.update = area;
        w.hasUpdate = true;
        if (w.queue && w.linked && !w.inUpdating) {  // (Link lists one that has it already)
            w.queue->updating.push_back(&w);
            w.inUpdating = true;
        }
    }
    // Sticky: a later call without erase does not withdraw an earlier request.
    if (erase) w.erasePending = true;
    if (w.queue) {
        // Set before the wake, so the woken thread finds the flag already raised.
        w.queue->paintPending.store(true, std::memory_order_release);
        w.thread->Wake();
    }
    if (!children || (w.style & WS_CLIPCHILDREN)) return;
    for (auto& child : w.children) {
        if (!(child->style & WS_VISIBLE)) continue;
        RECT childClient = ClientRectInParent(*child);
        RECT overlap;
        if (!Intersect(&overlap, area, childClient)) continue;
        // Into the child's client coordinates: area {0,0,30,30} over a child client at
        // {20,20,70,70} overlaps in {20,20,30,30}, which is {0,0,10,10} for the child.
        RECT local{overlap.left - childClient.left, overlap.top - childClient.top,
                   overlap.right - childClient.left, overlap.bottom - childClient.top};
        InvalidateLocked(*child, &local, erase, true);
    }
}

LRESULT CallProcedure(CWindowObject& w, UINT message, WPARAM wParam, LPARAM lParam) {
    // Loaded once into a local, since SetWindowLongPtrW can swap the procedure between the test
    // and the call.
    WNDPROC proc = w.proc.load(std::memory_order_acquire);
    return proc ? proc(w.hwnd, message, wParam, lParam) : 0;
}

}  // namespace Corv::Platform
