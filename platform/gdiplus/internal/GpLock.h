// The lock of a graphics' state and drawing: taken and let go on every drawing call, so taking a
// free lock is one atomic exchange and letting go of an unwanted one another, with no call into
// the C library; a thread that finds it taken sleeps on it until it is let go. Not re-entrant: a
// thread that takes it twice waits forever. Meets BasicLockable (std::lock_guard).
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv::Platform {

class CGpLock {
public:
    void lock() {
        uint32_t expected = kFree;
        if (!m_state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) LockContended();
    }
    void unlock() {
        if (m_state.exchange(kFree, std::memory_order_release) == kContended) m_state.notify_one();
    }

private:
    enum : uint32_t { kFree, kTaken, kContended };

    // Marks the lock contended (so that its holder wakes a sleeper when letting go) and sleeps
    // until it is found free.
    void LockContended() {
        while (m_state.exchange(kContended, std::memory_order_acquire) != kFree)
            m_state.wait(kContended, std::memory_order_relaxed);
    }

    std::atomic<uint32_t> m_state{kFree};
};

}  // namespace Corv::Platform
