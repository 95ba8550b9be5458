// CEventWait: the engine's event wait: the raise count that stands for the pending flag, the wait
// word that orders a waiter's set-up against raises (see windows/EngineEvents.cpp), the threads waiting
// for an event, the event listeners and the global event callback. A part of the engine
// (CEngineWindows, whose RaiseEvent and WaitForWindowEvent use it).
//
// The pending flag is kept per thread: every raise counts, and each thread remembers the count it
// has taken (a thread that never took one starts from the last count any thread took). Several
// threads may wait (each for the events of its own window, say): a thread that is between two
// waits when a raise comes finds the raise pending at its next wait, however many other threads
// took it meanwhile. With one thread this is the single flag: set by a raise, cleared when that
// thread takes it or is woken.
//
// Locks: the waiter list (with the counts taken) and the listener list each have their own mutex,
// never held while a thread is resumed or a listener is called; the word, the raise count and the
// callback are atomic.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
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
        return m_word.compare_exchange_strong(expected, 1, std::memory_order_seq_cst);
    }
    void ReleaseWord(std::memory_order order = std::memory_order_release) { m_word.store(0, order); }

    // The calling thread's pending flag.
    bool Pending() const;
    // A raise: every thread's flag is set.
    void SetPending() { m_raises.fetch_add(1); }
    // Clears the calling thread's flag; whether it was set.
    bool TakePending();
    // Whether a waiting thread has a raise pending (a raise that found the word held woke nobody).
    bool WaiterPending();

    // The calling thread waits; `thread` is its own handle (closed when it is resumed).
    void AddWaiter(HANDLE thread);
    // Resumes every waiting thread (and closes its handle); each has taken the raises made so far.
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
    // Threads are known by a key of their own, never reused (thread ids are).
    struct Waiter {
        HANDLE thread;
        uint64_t threadKey;
    };
    // Wait mutex held.
    uint64_t TakenBy(uint64_t threadKey) const;
    void MarkTaken(uint64_t threadKey, uint64_t raises);

    std::atomic<int64_t> m_word{0};
    std::atomic<uint64_t> m_raises{0};
    // Wait mutex: the count each thread has taken, the last count any thread took, the waiters.
    mutable std::mutex m_waitMutex;
    std::unordered_map<uint64_t, uint64_t> m_taken;
    uint64_t m_lastTaken = 0;
    std::vector<Waiter> m_waiters;
    std::mutex m_listenerMutex;
    std::vector<EventListener> m_listeners;
    std::atomic<GlobalCallback> m_globalCallback{nullptr};
};

}  // namespace Corv
