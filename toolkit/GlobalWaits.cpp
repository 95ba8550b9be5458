// The toolkit's global event waits: GetEvent, EventPending, WaitCloseAny, WaitPending; the list of
// windows whose mouse regions every GetEvent steps; the engine's mouse counts.
//
// The waits run on the caller's thread and decide from the engine's counts of visible primary and
// secondary windows. GetEvent's waiting is done by the GUI thread suspending the caller; the close
// waits poll every 50 ms on the monotonic clock. On the GUI thread (in the event callback, say)
// each wait returns at once, as it would stop the thread that has to end it. The in-close-wait flag
// is read from other threads under the close-wait spin lock. The region windows are stepped on the
// GUI thread, the thread that destroys windows, so a window never goes while its region is being
// stepped.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/base/SpinLock.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/MouseState.h"
#include "platform/base/Clock.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kPollMs = 50;
constexpr int32_t kClockTooLong = 0x7FFFFC17;  // 1,000 below the largest int32
constexpr int32_t kClockRanTooLongResult = static_cast<int32_t>(0x80000000u);

std::atomic<bool> primarySeen{false};
std::atomic<bool> lastWindowBroadcastSent{false};
std::atomic<bool> autoCloseAllowed{true};
std::atomic<bool> closeWaitStop{false};
// The engine's count of close requests the waits have taken as read: a different count means a
// close was requested since (the engine keeps the count; the waits read and clear the request).
std::atomic<int32_t> closeRequestsTaken{0};

SpinLock closeWaitLock;
bool inCloseWait = false;  // close-wait lock

std::mutex regionWindowsLock;
// Region-windows lock; in the order the regions were made. Never destroyed: used during exit.
std::vector<CWindow*>& regionWindows = *new std::vector<CWindow*>;

CCorvane* Ready() {
    CCorvane* corvane = CCorvane::GetStaticCorvane();
    return corvane != nullptr && CCorvane::IsReady() ? corvane : nullptr;
}

bool TakeCloseRequest(CEngineCore& engine) {
    const int32_t now = engine.Windows().CloseTallies().CloseRequests();
    return closeRequestsTaken.exchange(now) != now;
}

void SetInCloseWait(bool on) {
    CSpinLockGuard guard(closeWaitLock);
    inCloseWait = on;
}

// Steps the region of every listed window, on the GUI thread.
void StepRegionWindows(void*) {
    std::vector<CWindow*> windows;
    {
        std::lock_guard<std::mutex> guard(regionWindowsLock);
        windows = regionWindows;
    }
    for (CWindow* window : windows) {
        {
            // Only this thread destroys windows; one that went meanwhile left the list.
            std::lock_guard<std::mutex> guard(regionWindowsLock);
            if (std::find(regionWindows.begin(), regionWindows.end(), window) == regionWindows.end())
                continue;
        }
        if (WindowExtras* extras = window->GetExtras(); extras != nullptr && extras->mouseRegion)
            extras->mouseRegion->Update();
    }
}

// The start of both close waits, under the close-wait lock: in close wait, and false (the flag
// cleared again) when no window is visible.
bool EnterCloseWait(CEngineCore& engine, int32_t& primary, int32_t& secondary) {
    CSpinLockGuard guard(closeWaitLock);
    inCloseWait = true;
    primary = engine.Windows().CloseTallies().VisiblePrimary();
    secondary = engine.Windows().CloseTallies().VisibleSecondary();
    if (primary == 0 && secondary == 0) {
        inCloseWait = false;
        return false;
    }
    return true;
}

}  // namespace

bool CCorvane::GetEvent(bool stopWhenClosed) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr || CEngineCore::OnGuiThread()) return false;
    CEngineCore& engine = *corvane->engine;
    if (stopWhenClosed) {
        corvane->mainWindow->UpdateAll();
        const int32_t primary = engine.Windows().CloseTallies().VisiblePrimary();
        const int32_t secondary = engine.Windows().CloseTallies().VisibleSecondary();
        if (primary > 0) primarySeen = true;
        if (primary == 0) {
            if (secondary == 0) return false;
            if (!lastWindowBroadcastSent.exchange(true)) engine.Windows().BroadcastEvent(-1);
            if (primarySeen.load() && autoCloseAllowed.load()) return false;
        }
    }
    const bool result = corvane->mainWindow->GetEvent();
    bool anyRegion = false;
    {
        std::lock_guard<std::mutex> guard(regionWindowsLock);
        anyRegion = !regionWindows.empty();
    }
    if (anyRegion) engine.Windows().RunFunctionOnGuiThread(StepRegionWindows, nullptr);
    return result;
}

bool CCorvane::EventPending(bool peek) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr) return false;
    CEventWait& events = corvane->engine->Windows().Events();
    return peek ? events.Pending() : events.TakePending();
}

int32_t CCorvane::WaitCloseAny(int32_t timeoutMs) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr || CEngineCore::OnGuiThread()) return 0;
    CEngineCore& engine = *corvane->engine;
    engine.Windows().UpdateAllWindows();
    const int32_t start = Platform::ClockMs();
    int32_t startPrimary = 0, startSecondary = 0;
    if (!EnterCloseWait(engine, startPrimary, startSecondary)) return 0;
    const uint32_t startFalls = engine.Windows().CloseTallies().Falls();
    closeWaitStop = false;
    if (TakeCloseRequest(engine)) {
        SetInCloseWait(false);
        return 0;
    }
    bool tooLong = false;
    for (;;) {
        if (engine.Windows().EventPendingFlag()) GetEvent(true);
        const int32_t primary = engine.Windows().CloseTallies().VisiblePrimary();
        const int32_t secondary = engine.Windows().CloseTallies().VisibleSecondary();
        // A counted window closed (by the user or by the program: either count fell, also when
        // another window opened before this look) or one opened.
        if ((primary == 0 && secondary == 0) || closeWaitStop.load() || secondary < startSecondary ||
            primary < startPrimary || primary > startPrimary ||
            engine.Windows().CloseTallies().Falls() != startFalls)
            break;
        const int32_t elapsed = Platform::ClockMs() - start;
        if (elapsed >= kClockTooLong) tooLong = true;
        if (timeoutMs > 0 && elapsed >= timeoutMs) break;
        Sleep(kPollMs);
        if (TakeCloseRequest(engine)) {
            SetInCloseWait(false);
            return 0;
        }
    }
    SetInCloseWait(false);
    return tooLong ? kClockRanTooLongResult : Platform::ClockMs() - start;
}

int32_t CCorvane::WaitPending(int32_t timeoutMs) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr || CEngineCore::OnGuiThread()) return 0;
    CEngineCore& engine = *corvane->engine;
    engine.Windows().UpdateAllWindows();
    const int32_t start = Platform::ClockMs();
    int32_t primary = 0, secondary = 0;
    if (!EnterCloseWait(engine, primary, secondary)) return 0;
    const int32_t startPrimary = primary;
    bool broadcast = false;
    bool tooLong = false;
    for (;;) {
        if (primary == 0 && secondary > 0 && !broadcast) {
            engine.Windows().BroadcastEvent(-1);
            lastWindowBroadcastSent = true;
            broadcast = true;
        }
        if (engine.Windows().EventPendingFlag()) GetEvent(true);
        primary = engine.Windows().CloseTallies().VisiblePrimary();
        secondary = engine.Windows().CloseTallies().VisibleSecondary();
        // The primary windows gone; when there were none at the start, the secondary ones too.
        if (primary == 0 && (secondary == 0 || startPrimary > 0)) break;
        const int32_t elapsed = Platform::ClockMs() - start;
        if (elapsed >= kClockTooLong) tooLong = true;
        if (timeoutMs > 0 && elapsed >= timeoutMs) break;
        Sleep(kPollMs);
    }
    SetInCloseWait(false);
    lastWindowBroadcastSent = false;
    return tooLong ? kClockRanTooLongResult : Platform::ClockMs() - start;
}

bool CCorvane::IsWaitingForClose() {
    CSpinLockGuard guard(closeWaitLock);
    return inCloseWait;
}

void CCorvane::AddMouseRegionWindow(CWindow* window) {
    if (window == nullptr || Ready() == nullptr) return;
    std::lock_guard<std::mutex> guard(regionWindowsLock);
    regionWindows.push_back(window);
}

bool CCorvane::RemoveMouseRegionWindow(CWindow* window) {
    if (window == nullptr || Ready() == nullptr) return false;
    std::lock_guard<std::mutex> guard(regionWindowsLock);
    auto it = std::find(regionWindows.begin(), regionWindows.end(), window);
    if (it == regionWindows.end()) return false;
    regionWindows.erase(it);
    return true;
}

size_t CCorvane::MouseRegionWindowCount() {
    std::lock_guard<std::mutex> guard(regionWindowsLock);
    return regionWindows.size();
}

int32_t CCorvane::GetLButtonDownCount() {
    return GetMouseCounters().leftPresses.load();
}

int32_t CCorvane::GetMouseMoveCount() {
    return GetMouseCounters().moves.load();
}

int32_t CCorvane::GetLButtonUpCount() {
    return GetMouseCounters().leftReleases.load();
}

void CCorvane::SetAutoCloseAllowed(bool allowed) {
    autoCloseAllowed = allowed;
}

void CCorvane::RequestCloseWaitStop() {
    closeWaitStop = true;
}

}  // namespace Corv
