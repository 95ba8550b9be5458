// SpinLock: a busy-wait lock over one 32-bit word, for short critical sections entered from the
// caller's thread, the GUI thread and the vertical-refresh thread.
//
// Zero-initialised with the structure it guards; no construction or destruction. Not re-entrant:
// a thread that locks it twice waits forever. The wait spins briefly and then yields, so a holder
// that was preempted on a loaded machine gets the processor back.
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

struct SpinLock {
    std::atomic<int32_t> word{0};

    // Returns when the calling thread holds the lock; always true.
    bool Lock();
    bool TryLock() {
        int32_t expected = 0;
        return word.compare_exchange_strong(expected, 1, std::memory_order_acquire);
    }
    // A release store of 0; unlocking a free lock leaves it free.
    void Unlock() { word.store(0, std::memory_order_release); }
    bool IsLocked() const { return word.load(std::memory_order_relaxed) != 0; }
};

// Holds a SpinLock for a scope.
class CSpinLockGuard {
public:
    explicit CSpinLockGuard(SpinLock& lock) : m_lock(lock) { lock.Lock(); }
    ~CSpinLockGuard() { m_lock.Unlock(); }
    CSpinLockGuard(const CSpinLockGuard&) = delete;
    CSpinLockGuard& operator=(const CSpinLockGuard&) = delete;

private:
    SpinLock& m_lock;
};

}  // namespace Corv
