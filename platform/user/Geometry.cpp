// Position, size, z-order and show state of windows; coordinate mapping; window relations.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/display/Desktop.h"
#include "platform/display/WindowSurface.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"
#include "platform/user/internal/Coordinates.h"

namespace Corv::Platform {
namespace {

constexpr int kMinimisedX = -32000;
constexpr int kMinimisedWidth = 160;
constexpr int kMinimisedHeight = 28;

bool IsTopmost(const CWindowObject& w) {
    return (w.exStyle & WS_EX_TOPMOST) != 0;
}

// The places of windows by handle, for one pass over a z-order list: open addressing in a table of
// at least twice the windows' count, so a pass allocates nothing per window.
class CPlaceTable {
public:
    void Reset(size_t count) {
        size_t size = 16;
        while (size < 2 * count) size *= 2;
        m_slots.assign(size, Slot{});
    }
    void Add(HWND hwnd, size_t at) {
        Slot& slot = SlotOf(hwnd);
        if (slot.hwnd == nullptr) slot = Slot{hwnd, at};
    }
    const size_t* Find(HWND hwnd) {
        const Slot& slot = SlotOf(hwnd);
        return slot.hwnd == hwnd ? &slot.at : nullptr;
    }

private:
    struct Slot {
        HWND hwnd = nullptr;
        size_t at = 0;
    };
    Slot& SlotOf(HWND hwnd) {
        const size_t mask = m_slots.size() - 1;
        size_t i = (reinterpret_cast<uintptr_t>(hwnd) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (m_slots[i].hwnd != nullptr && m_slots[i].hwnd != hwnd) i = (i + 1) & mask;
        return m_slots[i];
    }
    std::vector<Slot> m_slots;
};

// User lock. Owned windows stay above their owners: an owned window found below its owner moves
// to just above it. One pass notes the places of the windows above the one it is at, so an owner
// is never searched for: a program keeps every window the user closed among the top-level
// windows, and each drop-down list there has an owner of its own.
void KeepOwnedAboveOwners(std::vector<std::shared_ptr<CWindowObject>>& list) {
    // The windows before the pass's place (user lock). Never destroyed: the display's input thread
    // can still move windows while the process runs its exit handlers.
    static CPlaceTable& above = *new CPlaceTable;
    for (bool moved = true; moved;) {
        moved = false;
        above.Reset(list.size());
        for (size_t i = 0; i < list.size() && !moved; ++i) {
            const size_t* owner = list[i]->owner ? above.Find(list[i]->owner) : nullptr;
            if (owner == nullptr) {
                above.Add(list[i]->hwnd, i);
                continue;
            }
            auto owned = list[i];
            list.erase(list.begin() + static_cast<long>(i));
            list.insert(list.begin() + static_cast<long>(*owner), owned);
            moved = true;
        }
    }
}

// The window's place among its siblings, or their count when it is not among them; user lock held.
// A walk through the siblings asks for one after another, and each one's place was noted as it was
// handed out: the note is checked first, so a walk does not search the list at every step (a
// program keeps every window the user closed, hidden, among the top-level windows).
size_t SiblingIndexLocked(const std::vector<std::shared_ptr<CWindowObject>>& list, CWindowObject& w) {
    if (w.siblingHint < list.size() && list[w.siblingHint].get() == &w) return w.siblingHint;
    const auto found = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == &w; });
    w.siblingHint = static_cast<size_t>(found - list.begin());
    return w.siblingHint;
}

// The sibling at the place, noted there for the next step of a walk; user lock held.
HWND SiblingAtLocked(const std::vector<std::shared_ptr<CWindowObject>>& list, size_t at) {
    list[at]->siblingHint = at;
    return list[at]->hwnd;
}

// User lock. Moves w within its siblings as `insertAfter` says.
void Reorder(CWindowObject& w, HWND insertAfter) {
    auto& list = SiblingsOf(w);
    const size_t at = SiblingIndexLocked(list, w);
    if (at == list.size()) return;
    auto self = list.begin() + static_cast<long>(at);
    std::shared_ptr<CWindowObject> keep = *self;
    list.erase(self);
    bool topLevel = !w.parent;
    auto firstNonTopmost = [&] {
        return std::find_if(list.begin(), list.end(), [](auto& o) { return !IsTopmost(*o); });
    };
    if (insertAfter == HWND_TOPMOST) {
        if (topLevel) w.exStyle |= WS_EX_TOPMOST;
        list.insert(list.begin(), keep);
    } else if (insertAfter == HWND_NOTOPMOST) {
        w.exStyle &= ~WS_EX_TOPMOST;
        list.insert(firstNonTopmost(), keep);
    } else if (insertAfter == HWND_BOTTOM) {
        w.exStyle &= ~WS_EX_TOPMOST;
        list.push_back(keep);
    } else if (insertAfter == HWND_TOP) {
        list.insert(IsTopmost(w) ? list.begin() : firstNonTopmost(), keep);
    } else {
        auto after = std::find_if(list.begin(), list.end(), [&](auto& o) { return o->hwnd == insertAfter; });
        if (after == list.end())
            after = IsTopmost(w) ? list.begin() : firstNonTopmost();
        else
            ++after;
        list.insert(after, keep);
    }
    if (topLevel) KeepOwnedAboveOwners(list);
}

struct PositionChange {
    bool moved = false;
    bool sized = false;
    bool shown = false;
    bool hidden = false;
    bool clientChanged = false;
};

// User lock. Applies a WINDOWPOS (after WM_WINDOWPOSCHANGING) and fixes up its flags.
PositionChange ApplyPosition(CWindowObject& w, WINDOWPOS& wp) {
    PositionChange change;
    RECT old = w.rect;
    int oldClientWidth = ClientWidth(w), oldClientHeight = ClientHeight(w);
    RECT next = old;
    if (!(wp.flags & SWP_NOMOVE)) {
        next.left = ClampPosition(wp.x);
        next.top = ClampPosition(wp.y);
    }
    int width = (wp.flags & SWP_NOSIZE) ? old.right - old.left : ClampExtent(wp.cx);
    int height = (wp.flags & SWP_NOSIZE) ? old.bottom - old.top : ClampExtent(wp.cy);
    next.right = next.left + width;
    next.bottom = next.top + height;
    change.moved = next.left != old.left || next.top != old.top;
    change.sized = width != old.right - old.left || height != old.bottom - old.top;
    if (!change.moved) wp.flags |= SWP_NOMOVE;
    if (!change.sized) wp.flags |= SWP_NOSIZE;
    if (!(wp.flags & SWP_NOZORDER)) Reorder(w, wp.hwndInsertAfter);
    bool wasVisible = IsVisibleLocked(w);
    if ((wp.flags & SWP_SHOWWINDOW) && !(w.style & WS_VISIBLE)) {
        w.style |= WS_VISIBLE;
        change.shown = true;
    } else if ((wp.flags & SWP_HIDEWINDOW) && (w.style & WS_VISIBLE)) {
        w.style &= ~WS_VISIBLE;
        change.hidden = true;
    }
    wp.flags &= ~((change.shown ? 0 : SWP_SHOWWINDOW) | (change.hidden ? 0 : SWP_HIDEWINDOW));
    w.rect = next;
    change.clientChanged = ClientWidth(w) != oldClientWidth || ClientHeight(w) != oldClientHeight;
    if (change.clientChanged) {
        ResizeSurfaceLocked(w);
        wp.flags &= ~SWP_NOSIZE;
    }
    // A window shown again after it closed gets pixels back, for itself and what is inside it, and
    // what kept an update region while hidden is painted.
    if (change.shown) {
        RestoreSurfacesLocked(w);
        ListHiddenUpdatesLocked(w);
    }
    bool redraw = !(wp.flags & SWP_NOREDRAW);
    if (redraw && (change.shown || change.clientChanged || (wp.flags & SWP_FRAMECHANGED))) {
        InvalidateLocked(w, nullptr, true, true);
    }
    if (redraw && w.parent && wasVisible && (change.moved || change.sized || change.hidden)) {
        InvalidateLocked(*w.parent, &old, true, false);
    }
    wp.x = next.left;
    wp.y = next.top;
    wp.cx = width;
    wp.cy = height;
    return change;
}

// User lock. Switches the minimised / maximised state bits; returns the rectangle to go to.
RECT EnterState(CWindowObject& w, DWORD state) {
    if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE))) w.normalRect = w.rect;
    w.style = (w.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    if (state == WS_MINIMIZE) {
        return w.parent ? RECT{0, 0, kMinimisedWidth, kMinimisedHeight}
                        : RECT{kMinimisedX, kMinimisedX, kMinimisedX + kMinimisedWidth,
                               kMinimisedX + kMinimisedHeight};
    }
    if (state == WS_MAXIMIZE) {
        if (w.parent) return RECT{0, 0, ClientWidth(*w.parent), ClientHeight(*w.parent)};
        SIZE screen = ScreenSize();
        return RECT{0, 0, screen.cx, screen.cy};
    }
    return w.normalRect;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Sets the state and moves the window there with the size messages of the new state. A window
// already minimised or maximised is moved only when it is not at its state's rectangle: a window
// made in a state and shown later is sized then, when its procedure may take a size it refused
// while the window was being made.
void ChangeState(HWND hwnd, CWindowObject& w, DWORD state, UINT extraFlags) {
    RECT target;
    {
        std::lock_guard guard(UserLock());
        const bool unchanged = (w.style & (WS_MINIMIZE | WS_MAXIMIZE)) == state;
        if (unchanged && state == 0) return;
        target = EnterState(w, state);
        if (unchanged && SameRect(target, w.rect)) return;
    }
    SetWindowPosImpl(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                     target.bottom - target.top, SWP_NOZORDER | SWP_FRAMECHANGED | extraFlags, true);
}

LRESULT ActivateOnOwner(void* argument) {
    ActivateWindow(static_cast<HWND>(argument), true);
    return 0;
}

}  // namespace

BOOL SetWindowPosImpl(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                      bool sizeMessage) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    if (w->isDesktop) {
        SetLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    {
        std::lock_guard guard(UserLock());
        if (flags & SWP_NOMOVE) {
            wp.x = w->rect.left;
            wp.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = w->rect.right - w->rect.left;
            wp.cy = w->rect.bottom - w->rect.top;
        }
    }
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!w->IsAlive()) return FALSE;
    wp.hwnd = hwnd;
    PositionChange change;
    bool topLevel;
    {
        std::lock_guard guard(UserLock());
        change = ApplyPosition(*w, wp);
        topLevel = w->parent == nullptr;
        if (sizeMessage) wp.flags &= ~SWP_NOSIZE;
    }
    bool activate = topLevel && !(wp.flags & SWP_NOACTIVATE) && (change.shown || !(wp.flags & SWP_NOZORDER));
    if (activate && IsWindowVisible(hwnd)) ActivateWindow(hwnd, false);
    if (change.hidden && topLevel) {
        std::lock_guard guard(UserLock());
        if (UserState().foreground == hwnd) UserState().foreground = nullptr;
        if (w->queue->active == hwnd) w->queue->active = nullptr;
    }
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

void EnterStateAtCreation(HWND hwnd, DWORD state) {
    auto w = CheckWindow(hwnd);
    if (!w) return;
    ChangeState(hwnd, *w, state & (WS_MINIMIZE | WS_MAXIMIZE), SWP_NOACTIVATE);
}

void ReframeWindow(HWND hwnd, bool clientChanged) {
    SetWindowPosImpl(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED,
                     clientChanged);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return SetWindowPosImpl(hwnd, insertAfter, x, y, cx, cy, flags, false);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int command) {
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return FALSE;
    bool wasVisible;
    bool topLevel;
    DWORD state;
    {
        std::lock_guard guard(UserLock());
        wasVisible = (w->style & WS_VISIBLE) != 0;
        topLevel = !w->parent;
        state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    }
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if (command == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPosImpl(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_NOACTIVATE | SWP_HIDEWINDOW, false);
        return TRUE;
    }
    bool activate = command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
                    command == SW_RESTORE || command == SW_SHOWDEFAULT || command == SW_SHOWMINIMIZED;
    UINT noActivate = activate ? 0 : SWP_NOACTIVATE;
    if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
    switch (command) {
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            ChangeState(hwnd, *w, WS_MINIMIZE, SWP_NOACTIVATE | (wasVisible ? 0 : SWP_SHOWWINDOW));
            break;
        case SW_SHOWMAXIMIZED:
            ChangeState(hwnd, *w, WS_MAXIMIZE, noActivate | (wasVisible ? 0 : SWP_SHOWWINDOW));
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            ChangeState(hwnd, *w, 0, noActivate | (wasVisible ? 0 : SWP_SHOWWINDOW));
            break;
        default:
            // Shown in the state it is in: a window made minimised or maximised goes to that state's
            // rectangle now.
            if (!wasVisible && state != 0) ChangeState(hwnd, *w, state, noActivate | SWP_SHOWWINDOW);
            break;
    }
    if (!IsWindowVisible(hwnd) || !wasVisible) {
        SetWindowPosImpl(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | noActivate, false);
    }
    if (activate && topLevel && !(command == SW_SHOWMINIMIZED)) {
        if (w->thread.get() == &CurrentThread())
            ActivateWindow(hwnd, true);
        else
            RunOnThread(*w->thread, ActivateOnOwner, hwnd);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    return IsVisibleLocked(*w);
}

BOOL IsIconic(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    return (w->style & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    return (w->style & WS_MAXIMIZE) != 0;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (w->isDesktop) {
        SIZE screen = ScreenSize();
        *rect = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    std::lock_guard guard(UserLock());
    *rect = WindowRectOnScreen(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (w->isDesktop) {
        SIZE screen = ScreenSize();
        *rect = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    std::lock_guard guard(UserLock());
    *rect = RECT{0, 0, ClientWidth(*w), ClientHeight(*w)};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT insets = FrameInsets(style, menu != FALSE, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

namespace {

// Screen position of a window's client origin; the desktop's is (0, 0).
bool ClientOrigin(HWND hwnd, POINT* origin) {
    auto w = CheckWindow(hwnd);
    if (!w) return false;
    if (w->isDesktop) {
        *origin = POINT{0, 0};
        return true;
    }
    std::lock_guard guard(UserLock());
    *origin = ClientOriginOnScreen(*w);
    return true;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    POINT origin;
    if (!ClientOrigin(hwnd, &origin)) return FALSE;
    if (!point) return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    POINT origin;
    if (!ClientOrigin(hwnd, &origin)) return FALSE;
    if (!point) return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    SetLastErrorCode(ERROR_SUCCESS);
    if ((from && !ClientOrigin(from, &a)) || (to && !ClientOrigin(to, &b))) return 0;
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(static_cast<int16_t>(dx)), static_cast<WORD>(static_cast<int16_t>(dy)));
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

namespace Corv::Platform {

namespace {

bool PassedOver(const CWindowObject& w, std::span<const HWND> passOver) {
    return std::find(passOver.begin(), passOver.end(), w.hwnd) != passOver.end();
}

}  // namespace

// User lock. The deepest visible window under a screen point, children before parents; the windows
// in `passOver` (and everything inside them) are looked through as if absent.
CWindowObject* WindowAtLocked(POINT pt, bool skipDisabledAndTransparent, std::span<const HWND> passOver) {
    auto& list = UserState().topLevels;
    for (auto& top : list) {
        CWindowObject* w = top.get();
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || PassedOver(*w, passOver)) continue;
        if (skipDisabledAndTransparent && (w->exStyle & WS_EX_TRANSPARENT)) continue;
        RECT r = w->rect;
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
        for (;;) {
            POINT origin = ClientOriginOnScreen(*w);
            int x = pt.x - origin.x, y = pt.y - origin.y;
            if (x < 0 || y < 0 || x >= ClientWidth(*w) || y >= ClientHeight(*w)) return w;  // on its frame
            CWindowObject* deeper = nullptr;
            for (auto& child : w->children) {
                if (!(child->style & WS_VISIBLE) || PassedOver(*child, passOver)) continue;
                if (skipDisabledAndTransparent &&
                    ((child->style & WS_DISABLED) || (child->exStyle & WS_EX_TRANSPARENT))) {
                    continue;
                }
                RECT c = child->rect;
                if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
                    deeper = child.get();
                    break;
                }
            }
            if (!deeper) return w;
            w = deeper;
        }
    }
    return nullptr;
}

}  // namespace Corv::Platform

HWND WindowFromPoint(POINT point) {
    std::lock_guard guard(UserLock());
    CWindowObject* w = WindowAtLocked(point, false);
    return w ? w->hwnd : nullptr;
}

HWND GetParent(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w) return nullptr;
    std::lock_guard guard(UserLock());
    if (w->parent) return w->parent->hwnd;
    return w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return nullptr;
    std::lock_guard guard(UserLock());
    switch (flags) {
        case GA_PARENT:
            return w->parent ? w->parent->hwnd : DesktopWindow()->hwnd;
        case GA_ROOT:
            return RootOf(*w)->hwnd;
        case GA_ROOTOWNER: {
            HWND root = RootOf(*w)->hwnd;
            for (;;) {
                auto o = FindWindowObject(root);
                if (!o || !o->owner) return root;
                root = o->owner;
            }
        }
        default:
            SetLastErrorCode(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd) {
    auto p = FindWindowObject(parent);
    auto w = FindWindowObject(hwnd);
    if (!p || !w || p == w) return FALSE;
    std::lock_guard guard(UserLock());
    return IsDescendantOf(w.get(), p.get());
}

HWND GetDesktopWindow() {
    return DesktopWindow()->hwnd;
}

HWND GetTopWindow(HWND hwnd) {
    std::shared_ptr<CWindowObject> w;
    if (hwnd && !(w = CheckWindow(hwnd))) return nullptr;
    std::lock_guard guard(UserLock());
    auto& list = (!w || w->isDesktop) ? UserState().topLevels : w->children;
    return list.empty() ? nullptr : list.front()->hwnd;
}

HWND GetWindow(HWND hwnd, UINT command) {
    auto w = CheckWindow(hwnd);
    if (!w) return nullptr;
    std::lock_guard guard(UserLock());
    if (command == GW_CHILD) {
        auto& list = w->isDesktop ? UserState().topLevels : w->children;
        return list.empty() ? nullptr : SiblingAtLocked(list, 0);
    }
    if (command == GW_OWNER) return w->parent ? nullptr : w->owner;
    if (w->isDesktop || !w->linked) return nullptr;
    auto& list = SiblingsOf(*w);
    const size_t self = SiblingIndexLocked(list, *w);
    switch (command) {
        case GW_HWNDFIRST:
            return SiblingAtLocked(list, 0);
        case GW_HWNDLAST:
            return SiblingAtLocked(list, list.size() - 1);
        case GW_HWNDNEXT:
            return self + 1 < list.size() ? SiblingAtLocked(list, self + 1) : nullptr;
        case GW_HWNDPREV:
            return self > 0 ? SiblingAtLocked(list, self - 1) : nullptr;
        default:
            SetLastErrorCode(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!CheckWindow(dialog) || !CheckWindow(control) || GetParent(control) != dialog) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The children of the control's group, in z-order.
    std::vector<HWND> group;
    bool reached = false;
    for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        const bool starts = (GetWindowLongW(w, GWL_STYLE) & WS_GROUP) != 0;
        if (starts && reached && w != control) break;
        if (starts && !reached) group.clear();
        group.push_back(w);
        if (w == control) reached = true;
    }
    if (!reached) return nullptr;  // removed while walking
    const size_t at = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    for (size_t step = 1; step < group.size(); ++step) {
        const size_t i = previous ? (at + group.size() - step) % group.size() : (at + step) % group.size();
        if (IsWindowVisible(group[i]) && IsWindowEnabled(group[i])) return group[i];
    }
    return control;
}
