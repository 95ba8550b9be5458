/*
 * Blocks threads until the next frame, taken either from a timer or from signals. All state sits
 * under one mutex with one condition variable. A waiter notes the generation on entry, and every
 * setter that changes the source, period or time raises it and wakes all waiters, so nobody sleeps
 * on towards a deadline or signal that no longer applies.
 */
#include "platform/dwm/FrameClock.h"

#include <chrono>

namespace Corv::Platform {
namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC

Clock::time_point Epoch() {
    static const Clock::time_point epoch = Clock::now();
    return epoch;
}

}  // namespace

CFrameClock& CFrameClock::Instance() {
    // Leaked on purpose: frame waits may still run while statics are destroyed at exit.
    static CFrameClock* clock = new CFrameClock;
    return *clock;
}

CFrameClock::CFrameClock() {
    // Fixes time zero when the clock is made, so the first reading does not depend on which method
    // asks.
    Epoch();
}

int64_t CFrameClock::NowLocked() const {
    if (m_virtual) return m_virtualNowUs;
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Epoch()).count();
}

void CFrameClock::WaitForNextFrame() {
    std::unique_lock lock(m_lock);
    const uint64_t generation = m_generation;
    if (m_external) {
        // The lock is held from this snapshot until the wait releases it, so no signal slips in
        // between; comparing with the snapshot also makes a spurious wake-up go back to sleep.
        const uint64_t start = m_signals;
        ++m_waitingForSignal;
        m_changed.wait(lock, [&] { return m_signals != start || m_generation != generation; });
        // A signal counted every waiter out; only a change of source leaves this one to do it.
        if (m_signals == start) --m_waitingForSignal;
        return;
    }
    // The next multiple of the period after now.
    const int64_t next = (NowLocked() / m_periodUs + 1) * m_periodUs;
    // With the default period, a time of 20000 gives 33334, and so does exactly 16667: the frame
    // is strictly later than now, so repeated virtual waits advance one period each.
    if (m_virtual) {
        m_virtualNowUs = next;
        return;
    }
    const Clock::time_point deadline = Epoch() + std::chrono::microseconds(next);
    m_changed.wait_until(lock, deadline, [&] { return m_generation != generation; });
}

bool CFrameClock::SetPeriodMicroseconds(int64_t periodUs) {
    if (periodUs < 1 || periodUs > 10'000'000) return false;
    std::lock_guard guard(m_lock);
    m_periodUs = periodUs;
    ++m_generation;
    m_changed.notify_all();
    return true;
}

int64_t CFrameClock::PeriodMicroseconds() const {
    std::lock_guard guard(m_lock);
    return m_periodUs;
}

void CFrameClock::SetExternalSource(bool external) {
    std::lock_guard guard(m_lock);
    if (m_external == external) return;
    m_external = external;
    ++m_generation;
    m_changed.notify_all();
}

void CFrameClock::SignalFrame() {
    std::lock_guard guard(m_lock);
    ++m_signals;
    // Cleared here and not by the woken threads, which may run much later; a thread that waits
    // again meanwhile is counted afresh.
    m_waitingForSignal = 0;
    m_changed.notify_all();
}

int CFrameClock::WaitingForSignal() const {
    std::lock_guard guard(m_lock);
    return m_waitingForSignal;
}

int64_t CFrameClock::NowMicroseconds() const {
    std::lock_guard guard(m_lock);
    return NowLocked();
}

void CFrameClock::SetVirtualTime(int64_t nowUs) {
    std::lock_guard guard(m_lock);
    m_virtual = true;
    m_virtualNowUs = nowUs < 0 ? 0 : nowUs;
    ++m_generation;
    m_changed.notify_all();
}

void CFrameClock::SetRealTime() {
    std::lock_guard guard(m_lock);
    if (!m_virtual) return;
    m_virtual = false;
    ++m_generation;
    m_changed.notify_all();
}

}  // namespace Corv::Platform
