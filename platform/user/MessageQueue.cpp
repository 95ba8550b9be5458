// Sending, posting and retrieving messages; the per-thread queues; timers.
#include <algorithm>
#include <new>

#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/display/WindowSurface.h"
#include "platform/input/Input.h"
#include "platform/shared/InputState.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"
#include "platform/user/UserWaits.h"

namespace Corv::Platform {
namespace {

std::atomic<uint64_t> g_activity{0};

struct Filter {
    HWND hwnd;  // null: any; (HWND)-1: thread messages only
    UINT min;
    UINT max;
    std::vector<HWND> subtree;  // a window filter matches the window and its descendants
};

void CollectSubtree(const CWindowObject& w, std::vector<HWND>* out) {
    out->push_back(w.hwnd);
    for (auto& child : w.children) CollectSubtree(*child, out);
}

// Taken before any queue lock (the user lock comes first in the lock order).
Filter MakeFilter(HWND hwnd, UINT min, UINT max) {
    Filter f{hwnd, min, max, {}};
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        if (auto w = FindWindowObject(hwnd)) {
            std::lock_guard guard(UserLock());
            CollectSubtree(*w, &f.subtree);
        }
    }
    return f;
}

bool MessageInRange(UINT message, const Filter& f) {
    if (f.min == 0 && f.max == 0) return true;
    return message >= f.min && message <= f.max;
}

bool WindowMatches(HWND hwnd, const Filter& f) {
    if (!f.hwnd) return true;
    if (f.hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return hwnd == nullptr;
    return std::find(f.subtree.begin(), f.subtree.end(), hwnd) != f.subtree.end();
}

void ApplyInputEffect(const CQueuedMessage& q) {
    if (q.keyVk) SetSyncKeyState(q.keyVk, q.keyDown != 0);
}

// Mouse input becomes mouse, non-client mouse or leave messages once routed: a filter that takes
// none of them leaves it waiting.
bool MouseInputInRange(const Filter& f) {
    auto overlaps = [&](UINT low, UINT high) { return f.min <= high && f.max >= low; };
    return (f.min == 0 && f.max == 0) || overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK) ||
           overlaps(WM_MOUSEFIRST, WM_MOUSELAST) || overlaps(WM_MOUSELEAVE, WM_MOUSELEAVE);
}

// Routes raw input taken from position `at` of the ring (the routing runs window procedures, so
// no lock is held) and puts what it becomes for this thread where it was.
void RouteAt(CThreadQueue& queue, const CQueuedMessage& raw, size_t at) {
    std::vector<CQueuedMessage> routed;
    RouteQueuedMouseInput(raw, &routed);
    {
        std::lock_guard guard(queue.Info().Lock());
        if (!queue.finished) {
            size_t i = std::min(at, queue.ring.Count());
            for (const CQueuedMessage& message : routed) queue.ring.InsertAt(i++, message);
        }
        queue.routingInput.fetch_sub(1, std::memory_order_acq_rel);
    }
    NoteQueueActivity();
}

enum class Scan { Found, Raw, Nothing };

// One look through the ring under its lock: the first message the filter takes (removed when
// `remove`), unless raw mouse input in the filter's range comes before it: that is taken out to be
// routed (and counted in routingInput until it is back as messages).
Scan ScanRing(CThreadQueue& queue, const Filter& f, bool remove, CQueuedMessage* entry, size_t* at) {
    std::lock_guard guard(queue.Info().Lock());
    CMessageRing& ring = queue.ring;
    for (size_t i = 0; i < ring.Count(); ++i) {
        CQueuedMessage& q = ring.At(i);
        bool raw = q.raw != RawMouse::None;
        bool taken =
            raw ? MouseInputInRange(f) : (MessageInRange(q.msg.message, f) && WindowMatches(q.msg.hwnd, f));
        if (!taken) continue;
        *entry = q;
        *at = i;
        if (raw) queue.routingInput.fetch_add(1, std::memory_order_acq_rel);
        if (raw || remove) ring.RemoveAt(i);
        return raw ? Scan::Raw : Scan::Found;
    }
    ring.TrimIfEmpty();
    return Scan::Nothing;
}

// Under the queue lock: takes out the first raw input (for RouteAt), if any.
bool TakeRawInput(CThreadQueue& queue, CQueuedMessage* entry, size_t* at) {
    CMessageRing& ring = queue.ring;
    for (size_t i = 0; i < ring.Count(); ++i) {
        if (ring.At(i).raw == RawMouse::None) continue;
        *entry = ring.At(i);
        *at = i;
        queue.routingInput.fetch_add(1, std::memory_order_acq_rel);
        ring.RemoveAt(i);
        return true;
    }
    return false;
}

// The first posted or input message the filter takes. Raw mouse input met on the way is routed
// first, in order, against the windows as they are by then.
// Keys taken while a menu of this thread's window is open drive the menu instead.
bool TakePosted(CThreadQueue& queue, const Filter& f, bool remove, MSG* out) {
    CQueuedMessage entry{};
    size_t at = 0;
    for (;;) {
        Scan scan = ScanRing(queue, f, remove, &entry, &at);
        if (scan == Scan::Nothing) return false;
        if (scan == Scan::Raw) {
            RouteAt(queue, entry, at);
            continue;
        }
        if (!remove) break;
        ApplyInputEffect(entry);
        if (entry.keyVk && MenusTakeKey(entry.msg)) continue;
        if (entry.keyVk) NoteInputForMenus(entry.msg);
        break;
    }
    *out = entry.msg;
    return true;
}

bool TakeQuit(CThreadQueue& queue, const Filter& f, bool remove, MSG* out) {
    if (!MessageInRange(WM_QUIT, f)) return false;
    std::lock_guard guard(queue.Info().Lock());
    if (!queue.quitPosted) return false;
    *out =
        MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, static_cast<DWORD>(ClockMs()), {}, 0};
    if (remove) queue.quitPosted = false;
    return true;
}

bool TakePaint(CThreadQueue& queue, const Filter& f, MSG* out) {
    if (!MessageInRange(WM_PAINT, f)) return false;
    if (!queue.paintPending.load(std::memory_order_acquire)) return false;
    std::lock_guard guard(UserLock());
    bool any = false;
    // The first made of the visible windows with an update region that the filter takes. Windows
    // validated since they were listed leave the list, and so do hidden ones (a window the user
    // closed stays hidden as long as the program runs): a show lists them again.
    CWindowObject* first = nullptr;
    auto& updating = queue.updating;
    size_t kept = 0;
    for (CWindowObject* w : updating) {
        if (!w->hasUpdate || !w->linked || !IsVisibleLocked(*w)) {
            w->inUpdating = false;
            continue;
        }
        updating[kept++] = w;
        any = true;
        if (WindowMatches(w->hwnd, f) && (first == nullptr || w->made < first->made)) first = w;
    }
    updating.resize(kept);
    if (first != nullptr) {
        *out = MSG{first->hwnd, WM_PAINT, 0, 0, static_cast<DWORD>(ClockMs()), {}, 0};
        return true;
    }
    if (!any) queue.paintPending.store(false, std::memory_order_release);
    return false;
}

// Also reports, through nextDue, when the next timer falls due (-1: none).
bool TakeTimer(CThreadQueue& queue, const Filter& f, bool remove, MSG* out, int64_t* nextDue) {
    int64_t now = ClockMs64();
    bool hover = false;
    {
        std::lock_guard guard(queue.Info().Lock());
        CTimer* best = nullptr;
        for (CTimer& t : queue.timers) {
            UINT message = t.hover ? WM_MOUSEHOVER : WM_TIMER;
            if (!MessageInRange(message, f) || !WindowMatches(t.hwnd, f)) continue;
            if (t.due <= now) {
                if (!best || t.due < best->due) best = &t;
            } else if (*nextDue < 0 || t.due < *nextDue) {
                *nextDue = t.due;
            }
        }
        if (!best) return false;
        hover = best->hover;
        if (hover) {
            *out = MSG{best->hwnd, WM_MOUSEHOVER, 0, 0, static_cast<DWORD>(now), {}, 0};
            if (remove) queue.timers.erase(queue.timers.begin() + (best - queue.timers.data()));
        } else {
            *out = MSG{
                best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now),
                {},         0};
            if (remove) best->due = now + best->period;
        }
    }
    // Outside the queue lock: the hover point needs the window tree (user lock first).
    if (hover) HoverMessageFor(out->hwnd, out);
    return true;
}

// One pass over the queue in delivery order; sent messages are handled, not returned.
bool PeekOnce(CThreadQueue& queue, const Filter& f, bool remove, MSG* out, int64_t* nextDue) {
    DeliverSentMessages(queue);
    if (TakePosted(queue, f, remove, out)) return true;
    if (TakeQuit(queue, f, remove, out)) return true;
    if (TakePaint(queue, f, out)) return true;
    return TakeTimer(queue, f, remove, out, nextDue);
}

bool CheckFilterWindow(HWND hwnd) {
    if (!hwnd || hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return true;
    return CheckWindow(hwnd) != nullptr;
}

void Retrieved(CThreadQueue& queue, MSG* msg) {
    if (msg->pt.x == 0 && msg->pt.y == 0) GetCursorPos(&msg->pt);
    queue.busy.store(true, std::memory_order_release);
    NoteQueueActivity();
}

enum class PostResult { Posted, ThreadEnded, OverQuota };

// Queues a posted message (`posted` set: it counts against the thread's quota). Any thread.
PostResult PostTo(CThreadQueue& queue, const CQueuedMessage& message) {
    {
        std::lock_guard guard(queue.Info().Lock());
        if (queue.finished) return PostResult::ThreadEnded;
        if (queue.ring.PostedCount() >= kPostedQuota) return PostResult::OverQuota;
        queue.PushBack(message);
    }
    NoteQueueActivity();
    queue.Info().Wake();
    return PostResult::Posted;
}

}  // namespace

uint64_t QueueActivity() {
    return g_activity.load(std::memory_order_acquire);
}
void NoteQueueActivity() {
    g_activity.fetch_add(1, std::memory_order_acq_rel);
}

// ---- CThreadQueue ----------------------------------------------------------------------------

void CThreadQueue::OnThreadFinished() {
    // Info lock held. Nobody will handle what is still waiting: release the senders with 0.
    finished = true;
    while (CSentMessage* item = sentHead) {
        sentHead = item->next;
        std::shared_ptr<CThreadInfo> sender = std::move(item->sender);
        item->result = 0;
        item->done.store(true, std::memory_order_release);
        sender->Wake();
    }
    sentTail = nullptr;
    ring.Clear();
    timers.clear();
}

CThreadQueue& QueueOf(CThreadInfo& info) {
    if (CThreadExtension* existing = info.Extension()) return *static_cast<CThreadQueue*>(existing);
    return *static_cast<CThreadQueue*>(info.SetExtension(std::make_unique<CThreadQueue>(&info)));
}

CThreadQueue& CurrentQueue() {
    return QueueOf(CurrentThread());
}

void RouteWaitingInput(CThreadQueue& queue) {
    CQueuedMessage raw{};
    size_t at = 0;
    for (;;) {
        {
            std::lock_guard guard(queue.Info().Lock());
            if (!TakeRawInput(queue, &raw, &at)) return;
        }
        RouteAt(queue, raw, at);
    }
}

bool DeliverSentMessages(CThreadQueue& queue) {
    bool any = false;
    for (;;) {
        CSentMessage* item;
        {
            std::lock_guard guard(queue.Info().Lock());
            item = queue.sentHead;
            if (!item) return any;
            queue.sentHead = item->next;
            if (!queue.sentHead) queue.sentTail = nullptr;
        }
        any = true;
        queue.handlingSent.fetch_add(1, std::memory_order_acq_rel);
        LRESULT result = 0;
        // Memory that runs out in the handler answers 0: the sender waits on `done` and must get it,
        // and this thread goes on with its loop.
        try {
            if (item->call) {
                result = item->call(item->callArgument);
            } else if (auto w = FindWindowObject(item->hwnd); w && w->thread.get() == &queue.Info()) {
                result = CallProcedure(*w, item->message, item->wParam, item->lParam);
            }
        } catch (const std::bad_alloc&) {
            result = 0;
        }
        queue.handlingSent.fetch_sub(1, std::memory_order_acq_rel);
        item->result = result;
        std::shared_ptr<CThreadInfo> sender = std::move(item->sender);
        item->done.store(true, std::memory_order_release);
        sender->Wake();
        NoteQueueActivity();
    }
}

namespace {

// Queues `item` for `target` and waits for its reply, handling messages sent to the caller.
LRESULT SendAndWait(CThreadInfo& target, CSentMessage& item) {
    CThreadInfo& self = CurrentThread();
    CThreadQueue& own = QueueOf(self);
    CThreadQueue& queue = QueueOf(target);
    item.sender = CurrentThreadShared();
    {
        std::lock_guard guard(target.Lock());
        if (queue.finished) return 0;
        if (queue.sentTail)
            queue.sentTail->next = &item;
        else
            queue.sentHead = &item;
        queue.sentTail = &item;
    }
    NoteQueueActivity();
    target.Wake();
    for (;;) {
        uint32_t seen = self.Signal();
        if (item.done.load(std::memory_order_acquire)) break;
        if (DeliverSentMessages(own)) continue;
        self.Park(seen, -1);
    }
    // The cooperative suspension point: a thread suspended while its send was being handled stops
    // here until it is resumed.
    self.StopIfSuspended();
    return item.result;
}

}  // namespace

LRESULT RunOnThread(CThreadInfo& target, LRESULT (*fn)(void*), void* argument) {
    if (&target == &CurrentThread()) return fn(argument);
    CSentMessage item;
    item.call = fn;
    item.callArgument = argument;
    return SendAndWait(target, item);
}

constexpr int64_t kModalIdlePoll = 10;

bool RunModalLoop(const std::function<bool(MSG&)>& filter, const std::function<bool()>& done,
                  const std::function<bool()>& idleStop) {
    const CUserWait waiting;
    CThreadInfo& self = CurrentThread();
    CThreadQueue& queue = QueueOf(self);
    Filter any = MakeFilter(nullptr, 0, 0);
    bool wasBusy = queue.busy.load(std::memory_order_acquire);
    bool result = true;
    // Takes and handles one message; false when the queue is empty or WM_QUIT ended the loop.
    auto handleOne = [&](int64_t* nextDue) {
        MSG msg;
        if (!PeekOnce(queue, any, true, &msg, nextDue)) return false;
        Retrieved(queue, &msg);
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            result = false;
            return false;
        }
        if (!filter || !filter(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return true;
    };
    while (result && !done()) {
        uint32_t seen = self.Signal();
        int64_t nextDue = -1;
        if (handleOne(&nextDue) || !result || done()) continue;
        if (idleStop && idleStop()) {
            // What idleStop watches may have been queued just before it looked: look once more.
            if (handleOne(&nextDue) || !result) continue;
            break;
        }
        // Waiting here counts as idle for the test driver, as a wait in GetMessageW does. With an
        // idle test, look again now and then: what it watches may change without a wake.
        int64_t timeout = nextDue < 0 ? -1 : std::max<int64_t>(1, nextDue - ClockMs64());
        if (idleStop && (timeout < 0 || timeout > kModalIdlePoll)) timeout = kModalIdlePoll;
        queue.busy.store(false, std::memory_order_release);
        queue.waitingForMessages.store(true, std::memory_order_release);
        self.Park(seen, timeout);
        queue.waitingForMessages.store(false, std::memory_order_release);
        self.StopIfSuspended();
    }
    // Back in whatever started the loop.
    queue.busy.store(wasBusy, std::memory_order_release);
    return result;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = CheckWindow(hwnd);
    if (!w || !w->thread) return 0;  // the desktop window has no procedure here
    CThreadInfo& self = CurrentThread();
    if (w->thread.get() == &self) return CallProcedure(*w, message, wParam, lParam);
    CSentMessage item;
    item.hwnd = hwnd;
    item.message = message;
    item.wParam = wParam;
    item.lParam = lParam;
    return SendAndWait(*w->thread, item);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CThreadQueue* queue;
    if (!hwnd) {
        queue = &CurrentQueue();
    } else {
        auto w = CheckWindow(hwnd);
        if (!w) return FALSE;
        queue = w->queue;
        if (!queue) {
            SetLastErrorCode(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    CQueuedMessage q{MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(ClockMs()), {}, 0}, 0, 0, true};
    switch (PostTo(*queue, q)) {
        case PostResult::Posted:
            return TRUE;
        case PostResult::ThreadEnded:
            SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        case PostResult::OverQuota:
            SetLastErrorCode(ERROR_NOT_ENOUGH_QUOTA);
            return FALSE;
    }
    return FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto info = FindThread(static_cast<pid_t>(threadId));
    CQueuedMessage q{MSG{nullptr, message, wParam, lParam, static_cast<DWORD>(ClockMs()), {}, 0}, 0, 0, true};
    switch (info ? PostTo(QueueOf(*info), q) : PostResult::ThreadEnded) {
        case PostResult::Posted:
            return TRUE;
        case PostResult::ThreadEnded:
            SetLastErrorCode(ERROR_INVALID_PARAMETER);
            return FALSE;
        case PostResult::OverQuota:
            SetLastErrorCode(ERROR_NOT_ENOUGH_QUOTA);
            return FALSE;
    }
    return FALSE;
}

void PostQuitMessage(int exitCode) {
    CThreadQueue& queue = CurrentQueue();
    {
        std::lock_guard guard(queue.Info().Lock());
        queue.quitPosted = true;
        queue.quitCode = exitCode;
    }
    NoteQueueActivity();
    queue.Info().Wake();
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!CheckFilterWindow(hwnd)) return -1;
    CThreadInfo& self = CurrentThread();
    CThreadQueue& queue = QueueOf(self);
    queue.busy.store(false, std::memory_order_release);
    Filter f = MakeFilter(hwnd, filterMin, filterMax);
    self.StopIfSuspended();
    for (;;) {
        uint32_t seen = self.Signal();
        int64_t nextDue = -1;
        if (PeekOnce(queue, f, true, msg, &nextDue)) {
            Retrieved(queue, msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        int64_t timeout = nextDue < 0 ? -1 : std::max<int64_t>(1, nextDue - ClockMs64());
        queue.waitingForMessages.store(true, std::memory_order_release);
        self.Park(seen, timeout);
        queue.waitingForMessages.store(false, std::memory_order_release);
        self.StopIfSuspended();
    }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!CheckFilterWindow(hwnd)) return FALSE;
    CThreadQueue& queue = CurrentQueue();
    queue.busy.store(false, std::memory_order_release);
    int64_t nextDue = -1;
    if (!PeekOnce(queue, MakeFilter(hwnd, filterMin, filterMax), (removeFlags & PM_REMOVE) != 0, msg,
                  &nextDue)) {
        return FALSE;
    }
    Retrieved(queue, msg);
    return TRUE;
}

BOOL WaitMessage() {
    CThreadInfo& self = CurrentThread();
    CThreadQueue& queue = QueueOf(self);
    queue.busy.store(false, std::memory_order_release);
    self.StopIfSuspended();
    for (;;) {
        uint32_t seen = self.Signal();
        MSG msg;
        int64_t nextDue = -1;
        if (PeekOnce(queue, MakeFilter(nullptr, 0, 0), false, &msg, &nextDue)) return TRUE;
        int64_t timeout = nextDue < 0 ? -1 : std::max<int64_t>(1, nextDue - ClockMs64());
        queue.waitingForMessages.store(true, std::memory_order_release);
        self.Park(seen, timeout);
        queue.waitingForMessages.store(false, std::memory_order_release);
        self.StopIfSuspended();
    }
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    auto w = FindWindowObject(msg->hwnd);
    if (!w) {
        if (msg->hwnd) SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->thread.get() != &CurrentThread()) {
        SetLastErrorCode(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    return CallProcedure(*w, msg->message, msg->wParam, msg->lParam);
}

// ---- Timers ----------------------------------------------------------------------------------

namespace {
std::atomic<UINT_PTR> g_nextThreadTimerId{0x7F00};
constexpr UINT kMinimumPeriod = 10;
}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    CThreadQueue* queue;
    if (hwnd) {
        auto w = CheckWindow(hwnd);
        if (!w) return 0;
        queue = w->queue;
        if (!queue) {
            SetLastErrorCode(ERROR_ACCESS_DENIED);
            return 0;
        }
    } else {
        queue = &CurrentQueue();
        id = g_nextThreadTimerId.fetch_add(1);
    }
    UINT period = std::clamp<UINT>(elapse, kMinimumPeriod, 0x7FFFFFFF);
    {
        std::lock_guard guard(queue->Info().Lock());
        auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                               [&](const CTimer& t) { return !t.hover && t.hwnd == hwnd && t.id == id; });
        CTimer timer{hwnd, id, period, proc, ClockMs64() + period, false};
        if (it != queue->timers.end())
            *it = timer;
        else
            queue->timers.push_back(timer);
    }
    queue->Info().Wake();
    return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    CThreadQueue* queue;
    if (hwnd) {
        auto w = CheckWindow(hwnd);
        if (!w) return FALSE;
        queue = w->queue;
        if (!queue) {
            SetLastErrorCode(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    } else {
        queue = &CurrentQueue();
    }
    std::lock_guard guard(queue->Info().Lock());
    auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                           [&](const CTimer& t) { return !t.hover && t.hwnd == hwnd && t.id == id; });
    if (it == queue->timers.end()) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->timers.erase(it);
    return TRUE;
}
