// Waiting for the threads' queues to run out of work: nothing sent or posted waiting, no message
// being handled, no visible window waiting for its paint. Snapshots wait so that a picture shows
// every paint the program asked for; the test driver waits so that a check sees the effect of an
// action.
#include <chrono>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {

bool QueueIdle(CThreadQueue& queue) {
    if (queue.busy.load(std::memory_order_acquire) ||
        queue.handlingSent.load(std::memory_order_acquire) > 0 ||
        queue.routingInput.load(std::memory_order_acquire) > 0) {
        return false;
    }
    {
        std::lock_guard guard(queue.Info().Lock());
        if (queue.finished) return true;
        if (queue.sentHead || queue.ring.Count() > 0) return false;
    }
    if (!queue.paintPending.load(std::memory_order_acquire)) return true;
    std::lock_guard guard(UserLock());
    for (CWindowObject* w : queue.updating) {
        if (w->hasUpdate && w->linked && IsVisibleLocked(*w)) return false;
    }
    return true;
}

bool OtherQueuesIdle(const CThreadInfo* self) {
    for (auto& info : AllThreads()) {
        if (info.get() == self || !info->Extension()) continue;
        if (!QueueIdle(*static_cast<CThreadQueue*>(info->Extension()))) return false;
    }
    return true;
}

bool WaitForQueuesToSettle(int timeoutMs, void (*ownTurn)()) {
    const int64_t deadline = ClockMs64() + timeoutMs;
    int quietPasses = 0;
    for (;;) {
        if (ownTurn != nullptr) ownTurn();
        const uint64_t before = QueueActivity();
        // Never makes a record for the caller: at exit its old one has ended.
        const CThreadInfo* self = ExistingCurrentThread();
        // Work can pass from one thread to another between two looks (a handler that posts
        // elsewhere): only two quiet looks in a row, with no activity between, count.
        const bool idle = OtherQueuesIdle(self) && (ownTurn == nullptr || QueueIdle(CurrentQueue()));
        if (idle && QueueActivity() == before) {
            if (++quietPasses >= 2) return true;
        } else {
            quietPasses = 0;
        }
        if (ClockMs64() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace Corv::Platform
