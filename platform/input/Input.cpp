// Key and button state, the cursor position, and TrackMouseEvent.
#include <algorithm>
#include <atomic>

#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/input/Input.h"
#include "platform/input/internal/Tracking.h"
#include "platform/shared/InputState.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

// Bit 0x80: down; bit 0x01: toggled.
std::atomic<uint8_t> g_syncState[256];
std::atomic<uint8_t> g_asyncState[256];

// The toggle bit flips only when a key goes from up to down, so auto-repeat leaves it alone. From
// 0x00: press gives 0x81, a repeated press stays 0x81, release gives 0x01, the next press 0x80.
void Set(std::atomic<uint8_t>* table, BYTE vk, bool down) {
    uint8_t old = table[vk].load(std::memory_order_relaxed);
    uint8_t next = static_cast<uint8_t>(down ? (old | 0x80) : (old & ~0x80));
    if (down && !(old & 0x80)) next ^= 0x01;
    table[vk].store(next, std::memory_order_relaxed);
}

}  // namespace

// Allocated on first use and never deleted, so the lock stays valid for threads still running
// while static objects are destroyed at exit.
std::mutex& InputLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// One tracking state for the whole process, with one leave slot and one hover slot. Hold
// InputLock() while reading or changing it.
CMouseTracking& MouseTracking() {
    static CMouseTracking* tracking = new CMouseTracking;
    return *tracking;
}

void SetSyncKeyState(BYTE vk, bool down) {
    Set(g_syncState, vk, down);
}
void SetAsyncKeyState(BYTE vk, bool down) {
    Set(g_asyncState, vk, down);
}

// Built from the asynchronous table, so the flags give the buttons and keys as they stand at the
// call, not as of the last message retrieved.
WPARAM MouseKeyFlags() {
    auto down = [](int vk) { return (g_asyncState[vk].load(std::memory_order_relaxed) & 0x80) != 0; };
    WPARAM flags = 0;
    if (down(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (down(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (down(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (down(VK_SHIFT)) flags |= MK_SHIFT;
    if (down(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// A window has at most one hover timer: the old one is erased before a new one is added, so asking
// again restarts the wait. With `stop` the erase is all that happens to the list.
void ScheduleHover(HWND hwnd, DWORD hoverTime, bool stop) {
    auto w = FindWindowObject(hwnd);
    if (!w || !w->queue) return;
    {
        std::lock_guard guard(w->thread->Lock());
        auto& timers = w->queue->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const CTimer& t) { return t.hover && t.hwnd == hwnd; }),
                     timers.end());
        if (!stop) timers.push_back(CTimer{hwnd, 0, hoverTime, nullptr, ClockMs64() + hoverTime, true});
    }
    w->thread->Wake();
}

// Fills in only wParam and lParam, the latter in client coordinates. It also ends the hover
// tracking, which is one-shot, unless another window has taken the slot meanwhile.
void HoverMessageFor(HWND hwnd, MSG* msg) {
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(hwnd, &pt);
    msg->wParam = MouseKeyFlags();
    msg->lParam = MAKELPARAM(pt.x, pt.y);
    std::lock_guard guard(InputLock());
    if (MouseTracking().hoverWindow == hwnd) MouseTracking().hoverWindow = nullptr;
}

void ForgetTracking(HWND hwnd) {
    std::lock_guard guard(InputLock());
    CMouseTracking& t = MouseTracking();
    if (t.leaveWindow == hwnd) t.leaveWindow = nullptr;
    if (t.hoverWindow == hwnd) t.hoverWindow = nullptr;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

namespace {
// x in the high half and y in the low half of one atomic, so a reader never pairs the x of one
// move with the y of another.
std::atomic<uint64_t> g_cursor{0};
}

namespace Corv::Platform {
void SetCursorPosition(POINT pt) {
    // The casts through uint32_t stop a negative y from sign-extending over x: y = -1 fills only
    // the low half, as 0xFFFFFFFF.
    g_cursor.store((static_cast<uint64_t>(static_cast<uint32_t>(pt.x)) << 32) | static_cast<uint32_t>(pt.y),
                   std::memory_order_relaxed);
}
}  // namespace Corv::Platform

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    uint8_t state = g_syncState[vk].load(std::memory_order_relaxed);
    // A key both down and toggled gives 0xFF81, which is -127 as a SHORT.
    return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    // The toggle bit kept in this table is not reported.
    return static_cast<SHORT>((g_asyncState[vk].load(std::memory_order_relaxed) & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t packed = g_cursor.load(std::memory_order_relaxed);
    point->x = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
    point->y = static_cast<int32_t>(static_cast<uint32_t>(packed));
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (track->dwFlags & TME_QUERY) {
        std::lock_guard guard(InputLock());
        CMouseTracking& t = MouseTracking();
        track->dwFlags = 0;
        // Only one window can be reported, and the leave slot comes first; a hover held by a
        // different window is then left out of the flags.
        track->hwndTrack = t.leaveWindow ? t.leaveWindow : t.hoverWindow;
        if (t.leaveWindow) track->dwFlags |= TME_LEAVE;
        if (t.hoverWindow && t.hoverWindow == track->hwndTrack) track->dwFlags |= TME_HOVER;
        track->dwHoverTime = t.hoverTime;
        return TRUE;
    }
    HWND hwnd = track->hwndTrack;
    if (!CheckWindow(hwnd)) return FALSE;
    DWORD flags = track->dwFlags;
    if (flags & TME_CANCEL) {
        bool stopHover = false;
        {
            std::lock_guard guard(InputLock());
            CMouseTracking& t = MouseTracking();
            if ((flags & TME_LEAVE) && t.leaveWindow == hwnd) t.leaveWindow = nullptr;
            if ((flags & TME_HOVER) && t.hoverWindow == hwnd) {
                t.hoverWindow = nullptr;
                stopHover = true;
            }
        }
        // Called once InputLock() is released, so that lock is never held while ScheduleHover
        // takes the thread's lock.
        if (stopHover) ScheduleHover(hwnd, 0, true);
        return TRUE;
    }
    POINT pt;
    GetCursorPos(&pt);
    bool inside = false;
    {
        std::lock_guard userGuard(UserLock());
        CWindowObject* under = WindowAtLocked(pt, true);
        if (under && under->hwnd == hwnd) {
            POINT origin = ClientOriginOnScreen(*under);
            // The right and bottom edges are exclusive: with origin x 100 and width 200, x from
            // 100 to 299 is inside. A pointer over the window's frame, or over another window
            // covering it, counts as outside.
            inside = pt.x >= origin.x && pt.y >= origin.y && pt.x < origin.x + ClientWidth(*under) &&
                     pt.y < origin.y + ClientHeight(*under);
        }
    }
    if ((flags & TME_LEAVE) && !inside) {
        // Asked while the pointer is elsewhere: the leave is due at once.
        PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
        // Dropped so the slot below isn't set and no second leave follows; a hover asked for in
        // the same call still goes ahead.
        flags &= ~TME_LEAVE;
    }
    DWORD hoverTime = track->dwHoverTime == HOVER_DEFAULT || track->dwHoverTime == 0 ? kDefaultHoverTime
                                                                                     : track->dwHoverTime;
    {
        std::lock_guard guard(InputLock());
        CMouseTracking& t = MouseTracking();
        // Replaces whichever window held the slot before.
        if (flags & TME_LEAVE) t.leaveWindow = hwnd;
        if (flags & TME_HOVER) {
            t.hoverWindow = hwnd;
            t.hoverTime = hoverTime;
            t.hoverOrigin = pt;
        }
    }
    if (flags & TME_HOVER) ScheduleHover(hwnd, hoverTime, false);
    return TRUE;
}
