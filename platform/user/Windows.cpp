// Creating and destroying windows; the desktop window; a thread's windows when it ends.
#include <algorithm>

#include "platform/base/FailureHook.h"
#include "platform/base/Kernel.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/display/Desktop.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/WindowSurface.h"
#include "platform/shared/InputState.h"
#include "platform/shared/MenuObject.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"
#include "platform/user/internal/Classes.h"
#include "platform/user/internal/Coordinates.h"

namespace Corv::Platform {
namespace {

// Creates windows, links them into the shared tree and takes them apart again. CreateWindowExW
// checks its arguments before it makes anything, links the window hidden under the user lock, then
// sends the creation messages with the lock released. A procedure may destroy its own window, so
// liveness is tested again after WM_CREATE and later steps. DestroyWindow marks the branch, ends
// owned windows, then sends WM_DESTROY from the parent down and WM_NCDESTROY from the children up,
// unlinking as it goes. An ending thread uses the same path.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
int g_cascade = 0;  // user lock

#define ERROR_TLW_WITH_WSCHILD 1406u

void ApplyDefaultPlacement(bool child, int* x, int* y, int* width, int* height) {
    if (*x == CW_USEDEFAULT) {
        // Only x is tested, and y is overwritten along with it. The counter moves for top-level
        // windows alone, because a child takes the 0 branch: the first lands at 40, the second at
        // 70, the tenth at 310, and the eleventh is back at 40.
        std::lock_guard guard(UserLock());
        *x = *y = child ? 0 : 40 + 30 * (g_cascade++ % 10);
    }
    *x = ClampPosition(*x);
    *y = ClampPosition(*y);
    // The position must be clamped by now, as the default size is cut to what is left of the
    // screen. On a 1024 by 768 screen a window at 310, 310 gets min(800, 714) = 714 by min(600,
    // 458) = 458; beyond the edge the result is negative and ClampExtent makes it 0.
    if (*width == CW_USEDEFAULT) {
        const SIZE screen = ScreenSize();
        *width = child ? 0 : std::min<int>(kDefaultWidth, screen.cx - *x);
        *height = child ? 0 : std::min<int>(kDefaultHeight, screen.cy - *y);
    }
    *width = ClampExtent(*width);
    *height = ClampExtent(*height);
}

// User lock. New children go to the bottom of their siblings (creation order is tab order), new
// top-level windows to the top of their band.
void Link(const std::shared_ptr<CWindowObject>& w) {
    if (w->parent) {
        w->parent->children.push_back(w);
    } else {
        auto& list = UserState().topLevels;
        auto at = list.begin();
        // Relies on the topmost windows forming an unbroken run at the front. With T1, T2, A, B in
        // the list, an ordinary window goes in before A, and a topmost one before T1, since `at`
        // then stays at begin().
        if (!(w->exStyle & WS_EX_TOPMOST)) {
            at =
                std::find_if(list.begin(), list.end(), [](auto& o) { return !(o->exStyle & WS_EX_TOPMOST); });
        }
        list.insert(at, w);
    }
    static uint64_t linkedSoFar = 0;
    w->made = ++linkedSoFar;
    w->queue->windows.push_back(w.get());
    if (w->hasUpdate && !w->inUpdating) {
        w->queue->updating.push_back(w.get());
        w->inUpdating = true;
    }
    w->windowClass->windowCount++;
    w->linked = true;
}

// Takes the window out of the lists that refer to it, then drops its handle. The tree's shared_ptr
// goes on the way, so the caller must hold its own: DestroyWindow and CreateWindowExW have a local
// one, SendNcDestroy works from the copies ChildrenOf returns.
void Unlink(CWindowObject& w) {
    {
        std::lock_guard guard(UserLock());
        if (!w.linked) return;
        if (w.parent && w.parent->linked && w.style & WS_VISIBLE) {
            RECT old = w.rect;
            InvalidateLocked(*w.parent, &old, true, false);
        }
        auto& siblings = SiblingsOf(w);
        siblings.erase(
            std::remove_if(siblings.begin(), siblings.end(), [&](auto& o) { return o.get() == &w; }),
            siblings.end());
        auto& windows = w.queue->windows;
        windows.erase(std::remove(windows.begin(), windows.end(), &w), windows.end());
        if (w.inUpdating) {
            auto& updating = w.queue->updating;
            updating.erase(std::remove(updating.begin(), updating.end(), &w), updating.end());
            w.inUpdating = false;
        }
        w.windowClass->windowCount--;
        w.linked = false;
        w.parent = nullptr;
        w.hasUpdate = false;
        {
            // The timers have the thread's own lock, taken while the user lock is held. Code
            // needing both must keep that order, or two threads can block each other.
            std::lock_guard queueGuard(w.thread->Lock());
            auto& timers = w.queue->timers;
            timers.erase(std::remove_if(timers.begin(), timers.end(),
                                        [&](const CTimer& t) { return t.hwnd == w.hwnd; }),
                         timers.end());
        }
    }
    CHandleTable::Remove(reinterpret_cast<uintptr_t>(w.hwnd));
    ForgetTracking(w.hwnd);  // no hover or leave report for a window that is gone
    DestroyWindowMenus(w);
}

// User lock. Marking the descendants too makes a DestroyWindow on one of them, from a handler of
// this destruction, return at once instead of sending its messages twice.
void MarkDestroying(CWindowObject& w) {
    w.destroying = true;
    for (auto& child : w.children) MarkDestroying(*child);
}

// Returns a copy so that the lock is free while the children's procedures run; these may change
// the real list, and the copied pointers keep each child alive meanwhile.
std::vector<std::shared_ptr<CWindowObject>> ChildrenOf(CWindowObject& w) {
    std::lock_guard guard(UserLock());
    return w.children;
}

// For a window P holding A and B the order is WM_DESTROY to P, A, B, then WM_NCDESTROY to A, B, P.
// The child list is read after the parent's handler returns, so children added there are included.
void SendDestroy(CWindowObject& w) {
    SendMessageW(w.hwnd, WM_DESTROY, 0, 0);
    for (auto& child : ChildrenOf(w)) SendDestroy(*child);
}

void SendNcDestroy(CWindowObject& w) {
    for (auto& child : ChildrenOf(w)) SendNcDestroy(*child);
    SendMessageW(w.hwnd, WM_NCDESTROY, 0, 0);
    Unlink(w);
}

LRESULT DestroyOnOwner(void* argument) {
    return DestroyWindow(static_cast<HWND>(argument));
}

// Creation failed after the window was linked: end it quietly (no WM_DESTROY, as when
// WM_NCCREATE refuses) or with the full sequence.
void AbortCreation(CWindowObject& w, bool fullDestroy) {
    if (fullDestroy) {
        DestroyWindow(w.hwnd);
        return;
    }
    SendMessageW(w.hwnd, WM_NCDESTROY, 0, 0);
    Unlink(w);
}

}  // namespace

// Built on the first call and never passed to Link, so its `thread` stays null. Code that reads
// `thread` has to rule out the desktop first, as DestroyWindow does.
std::shared_ptr<CWindowObject> DesktopWindow() {
    // Never destroyed: windows are still looked up while static destructors run at exit.
    static const auto& desktop = *new std::shared_ptr<CWindowObject>([] {
        auto w = std::make_shared<CWindowObject>();
        w->isDesktop = true;
        w->windowClass = std::make_shared<CWindowClass>();
        w->windowClass->name = L"#32769";
        w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        w->hwnd = reinterpret_cast<HWND>(CHandleTable::Insert(w));
        return w;
    }());
    return desktop;
}

// Here, next to creation, so that any program that makes windows links it (GDI finds window
// surfaces through it).
std::shared_ptr<CWindowSurface> GetWindowSurface(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    return w ? w->surface : nullptr;
}

namespace {

// User lock.
void ReleaseSurfacesLocked(CWindowObject& w) {
    if (IsVisibleLocked(w)) return;  // what is on screen keeps its pixels
    if (w.surface) {
        std::lock_guard guard(w.surface->Lock());
        w.surface->ReleasePixels();
    }
    for (auto& child : w.children) ReleaseSurfacesLocked(*child);
}

}  // namespace

BOOL ReleaseWindowPixels(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w || w->isDesktop) return FALSE;
    std::lock_guard guard(UserLock());
    ReleaseSurfacesLocked(*w);
    return TRUE;
}

void CThreadQueue::OnThreadExit() {
    // Runs on the ending thread: its windows go with it, top-level and parent-first.
    for (;;) {
        HWND next = nullptr;
        {
            std::lock_guard guard(UserLock());
            for (CWindowObject* w : windows) {
                // Children of a parent on this same queue are left to go with that parent.
                // Skipping windows marked as destroying matters for the loop's end: DestroyWindow
                // answers TRUE for those without removing them, so the same one would be picked
                // forever.
                if (w->linked && !w->destroying && (!w->parent || w->parent->queue != this)) {
                    next = w->hwnd;
                    break;
                }
            }
        }
        if (!next || !DestroyWindow(next)) break;
    }
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto cls = FindWindowClass(className);
    if (!cls) {
        SetLastErrorCode(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (FailureInjected(FailurePoint::CreateWindow)) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    std::shared_ptr<CWindowObject> parentObject;
    if (parent && parent != HWND_MESSAGE) {
        parentObject = CheckWindow(parent);
        if (!parentObject) return nullptr;
        if (parentObject->isDesktop) parentObject.reset();
    }
    if (child && !parentObject) {
        SetLastErrorCode(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // A top-level window's HMENU is its menu bar (a child's is its id).
    std::shared_ptr<CMenuObject> menuBar;
    if (!child && menu && !(menuBar = CheckMenu(menu))) return nullptr;
    if (!child && !(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;
    // Has to follow the line above: WS_CAPTION contains WS_DLGFRAME, so even a style of 0 has
    // gained it by now and gets WS_EX_WINDOWEDGE.
    if (!child && ((style & WS_DLGFRAME) || (style & WS_THICKFRAME) || (exStyle & WS_EX_DLGMODALFRAME))) {
        exStyle |= WS_EX_WINDOWEDGE;
    }
    ApplyDefaultPlacement(child, &x, &y, &width, &height);

    CThreadInfo& self = CurrentThread();
    auto w = std::make_shared<CWindowObject>();
    w->thread = CurrentThreadShared();
    w->queue = &QueueOf(self);
    w->windowClass = cls;
    w->instance = instance;
    w->proc.store(cls->proc);
    // Held back from the window, but kept in the local `style`, which the last steps read to
    // maximise, minimise and show it once the creation messages have passed.
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->exStyle = exStyle;
    w->rect = RECT{x, y, x + width, y + height};
    w->normalRect = w->rect;
    w->menu = menu;
    w->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    w->hwnd = reinterpret_cast<HWND>(CHandleTable::Insert(w));
    if (!w->hwnd) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    {
        std::lock_guard guard(UserLock());
        if (child) {
            w->parent = parentObject.get();
        } else if (parentObject) {
            // `parent` names an owner here, and the owner is raised to its root: given a button
            // inside a dialog, the dialog becomes the owner.
            w->owner = RootOf(*parentObject)->hwnd;
        }
        if (menuBar) {
            // A menu serves one live window; one whose recorded window is gone may be taken over.
            // The new window is not linked yet, so Unlink would return early and the handle is
            // removed here by hand.
            if (FindWindowObject(menuBar->window)) {
                SetLastErrorCode(ERROR_INVALID_MENU_HANDLE);  // already another window's menu
                CHandleTable::Remove(reinterpret_cast<uintptr_t>(w->hwnd));
                return nullptr;
            }
            menuBar->window = w->hwnd;
        }
        w->surface = std::make_shared<CWindowSurface>(ClientWidth(*w), ClientHeight(*w));
        Link(w);
    }
    DisplayBackend().WindowCreated();

    CREATESTRUCTW cs{param,
                     instance,
                     menu,
                     parent,
                     height,
                     width,
                     y,
                     x,
                     static_cast<LONG>(style),
                     windowName,
                     IS_INTRESOURCE(className) ? cls->name.c_str() : className,
                     exStyle};
    if (!CallProcedure(*w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        AbortCreation(*w, false);
        return nullptr;
    }
    // Only -1 refuses. WM_NCCREATE has been accepted by now, so the window gets the full
    // WM_DESTROY sequence.
    if (CallProcedure(*w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        AbortCreation(*w, true);
        return nullptr;
    }
    if (!w->IsAlive()) return nullptr;  // destroyed by its own WM_CREATE
    int clientWidth, clientHeight;
    RECT client;
    {
        std::lock_guard guard(UserLock());
        clientWidth = ClientWidth(*w);
        clientHeight = ClientHeight(*w);
        client = ClientRectInParent(*w);
    }
    CallProcedure(*w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
    CallProcedure(*w, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (!w->IsAlive()) return nullptr;
    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        EnterStateAtCreation(w->hwnd, style);
        if (!w->IsAlive()) return nullptr;
    }
    if (style & WS_VISIBLE) {
        int show = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                   : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                           : SW_SHOW;
        ShowWindow(w->hwnd, show);
    }
    return w->hwnd;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    std::wstring wideClass = IS_INTRESOURCE(className) || !className ? std::wstring() : Utf8ToWide(className);
    std::wstring wideName = windowName ? Utf8ToWide(windowName) : std::wstring();
    // An atom is a small integer in a pointer's place and goes through untouched; converting it
    // would read memory at that address. A null window name also stays null rather than becoming
    // an empty string.
    LPCWSTR cls = IS_INTRESOURCE(className) ? reinterpret_cast<LPCWSTR>(className) : wideClass.c_str();
    return CreateWindowExW(exStyle, cls, windowName ? wideName.c_str() : nullptr, style, x, y, width, height,
                           parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    if (w->isDesktop || w->thread.get() != &CurrentThread()) {
        SetLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::vector<std::shared_ptr<CWindowObject>> owned;
    {
        std::lock_guard guard(UserLock());
        if (w->destroying) return TRUE;  // already on its way (a nested call from its own messages)
        MarkDestroying(*w);
        // Hidden first, so nothing shows it half destroyed.
        if (w->style & WS_VISIBLE) {
            w->style &= ~WS_VISIBLE;
            if (w->parent) {
                RECT old = w->rect;
                InvalidateLocked(*w->parent, &old, true, false);
            }
        }
        // Gathered under the lock, destroyed after it, since destruction sends messages. Owned
        // windows go before this window's own WM_DESTROY.
        for (auto& top : UserState().topLevels) {
            if (top->owner == hwnd) owned.push_back(top);
        }
    }
    for (auto& o : owned) {
        if (o->thread.get() == &CurrentThread())
            DestroyWindow(o->hwnd);
        else
            RunOnThread(*o->thread, DestroyOnOwner, o->hwnd);
    }
    ReleaseWindowState(*w);
    SendDestroy(*w);
    SendNcDestroy(*w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return FindWindowObject(hwnd) != nullptr;
}

// Gives 0 for a bad handle and for the desktop, which has no thread, and leaves *processId
// unwritten then.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    auto w = CheckWindow(hwnd);
    if (!w || !w->thread) return 0;
    if (processId) *processId = GetCurrentProcessId();
    return static_cast<DWORD>(w->thread->Tid());
}
