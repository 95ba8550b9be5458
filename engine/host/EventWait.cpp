/*
 * Decides whether a thread has an unseen event by comparing the running raise count with the count
 * recorded for that thread. Taking an event, or being resumed as a waiter, moves the thread's
 * record up to the current count. Listeners are kept apart from this, under their own lock.
 */
#include "engine/host/EventWait.h"

#include "platform/win32.h"

namespace Corv {

namespace {

uint64_t ThreadKey() {
    static std::atomic<uint64_t> last{0};
    // Each thread draws its key once, on its first call: the first thread gets 1, the next 2.
    thread_local const uint64_t key = last.fetch_add(1) + 1;
    return key;
}

}  // namespace

uint64_t CEventWait::TakenBy(uint64_t threadKey) const {
    auto found = m_taken.find(threadKey);
    // A thread with no entry uses the last count taken by any thread: if that is 4 and 5 raises
    // were made, one is pending for it.
    return found != m_taken.end() ? found->second : m_lastTaken;
}

void CEventWait::MarkTaken(uint64_t threadKey, uint64_t raises) {
    m_taken[threadKey] = raises;
    m_lastTaken = raises;
}

bool CEventWait::Pending() const {
    const uint64_t self = ThreadKey();
    std::lock_guard<std::mutex> lock(m_waitMutex);
    return TakenBy(self) != m_raises.load();
}

bool CEventWait::TakePending() {
    const uint64_t self = ThreadKey();
    std::lock_guard<std::mutex> lock(m_waitMutex);
    // The count is read once, so a raise arriving after this line exceeds the recorded value and
    // stays pending.
    const uint64_t raises = m_raises.load();
    if (TakenBy(self) == raises) return false;
    MarkTaken(self, raises);
    return true;
}

bool CEventWait::WaiterPending() {
    std::lock_guard<std::mutex> lock(m_waitMutex);
    const uint64_t raises = m_raises.load();
    for (const Waiter& waiter : m_waiters)
        if (TakenBy(waiter.threadKey) != raises) return true;
    return false;
}

void CEventWait::AddWaiter(HANDLE thread) {
    const uint64_t self = ThreadKey();
    std::lock_guard<std::mutex> lock(m_waitMutex);
    m_waiters.push_back({thread, self});
}

size_t CEventWait::ResumeWaiters() {
    std::vector<Waiter> woken;
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        // Swapping empties the shared list under the lock, so each handle is resumed and closed by
        // one caller only.
        woken.swap(m_waiters);
        // Each waiter is woken for every raise made so far; a later one stays pending for it.
        const uint64_t raises = m_raises.load();
        for (const Waiter& waiter : woken) MarkTaken(waiter.threadKey, raises);
    }
    for (const Waiter& waiter : woken) {
        ResumeThread(waiter.thread);
        CloseHandle(waiter.thread);
    }
    return woken.size();
}

size_t CEventWait::WaiterCount() {
    std::lock_guard<std::mutex> lock(m_waitMutex);
    return m_waiters.size();
}

void CEventWait::AddListener(const EventListener& listener) {
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    m_listeners.push_back(listener);
}

void CEventWait::CallListeners(HWND window) {
    // The size is read again on each round and the entry copied, so a listener may add another
    // during its call; the new one is reached in the same pass.
    for (size_t i = 0;; ++i) {
        EventListener listener{};
        {
            std::lock_guard<std::mutex> lock(m_listenerMutex);
            if (i >= m_listeners.size()) break;
            listener = m_listeners[i];
        }
        if (!listener.disabled && listener.function != nullptr)
            listener.function(window, listener.user, listener.argument);
    }
}

}  // namespace Corv
