// CEventWait: the engine's event wait: the pending flag, the wait word that orders a waiter's set-up
// against raises (see host/EngineEvents.cpp), the threads waiting for an event, the event listeners
// and the global event callback. A part of the engine (CWinEngine, whose RaiseEvent and
// WaitForWindowEvent use it).
//
// Locks: the waiter list and the listener list each have their own mutex, never held while a
// thread is resumed or a listener is called; the word, the flag and the callback are atomic.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/base/Types.h"

namespace Corv {

// An entry of the event listener list.
struct EventListener {
    void (*function)(HWND window, void* user, void* argument);
    void* user;
    void* argument;
    uint8_t disabled;
};

class CEventWait {
public:
    using GlobalCallback = void (*)(void*);

    // The wait word: taken by one thread at a time, without waiting.
    bool TryTakeWord() {
        int64_t expected = 0;
        return m_word.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
    }
    void ReleaseWord(std::memory_order order = std::memory_order_release) { m_word.store(0, order); }

    bool Pending() const { return m_pending.load() != 0; }
    void SetPending() { m_pending.store(1); }
    // Clears the pending flag; whether it was set.
    bool TakePending() { return m_pending.exchange(0) != 0; }

    void AddWaiter(HANDLE thread);
    // Resumes every waiting thread (and closes its handle); the waiters consume the pending event.
    // Returns how many were resumed.
    size_t ResumeWaiters();
    // How many threads wait now.
    size_t WaiterCount();

    void AddListener(const EventListener& listener);
    // Calls every enabled listener with the window, each outside the lock.
    void CallListeners(HWND window);

    void SetGlobalCallback(GlobalCallback callback) { m_globalCallback = callback; }
    GlobalCallback Callback() const { return m_globalCallback.load(); }

private:
    std::atomic<int64_t> m_word{0};
    std::atomic<uint8_t> m_pending{0};
    std::mutex m_waitMutex;
    std::vector<HANDLE> m_waiters;
    std::mutex m_listenerMutex;
    std::vector<EventListener> m_listeners;
    std::atomic<GlobalCallback> m_globalCallback{nullptr};
};

}  // namespace Corv
