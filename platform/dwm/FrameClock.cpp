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
    Epoch();
}

void CFrameClock::WaitForNextFrame() {
    std::unique_lock lock(m_lock);
    const uint64_t generation = m_generation;
    if (m_external) {
        const uint64_t start = m_signals;
        ++m_waitingForSignal;
        m_changed.wait(lock, [&] { return m_signals != start || m_generation != generation; });
        --m_waitingForSignal;
        return;
    }
    // The next multiple of the period after now.
    int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Epoch()).count();
    int64_t next = (now / m_periodUs + 1) * m_periodUs;
    Clock::time_point deadline = Epoch() + std::chrono::microseconds(next);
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
    m_changed.notify_all();
}

int CFrameClock::WaitingForSignal() const {
    std::lock_guard guard(m_lock);
    return m_waitingForSignal;
}

}  // namespace Corv::Platform
