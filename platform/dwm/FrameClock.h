// The frame clock behind DwmFlush: the moments at which the display shows a new frame.
//
// Two sources. The timer (the default, and what headless runs use) puts a frame every period
// (1/60 s unless set) on CLOCK_MONOTONIC, counted from when the clock was first used. The external
// source has frames only when SignalFrame is called: a display backend calls it on each vertical
// blank, and tests use it to step frames by hand. Thread-safe; any number of threads may wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Corv::Platform {

class CFrameClock {
public:
    static constexpr int64_t kDefaultPeriodUs = 16667;

    static CFrameClock& Instance();

    // Blocks until the next frame. A change of source or period also ends the wait (early).
    void WaitForNextFrame();

    // Timer source with this period; false (nothing changed) unless 1 us <= period <= 10 s.
    bool SetPeriodMicroseconds(int64_t periodUs);
    int64_t PeriodMicroseconds() const;
    // Frames come only from SignalFrame while set; the timer again when cleared.
    void SetExternalSource(bool external);
    void SignalFrame();
    // Threads blocked for the next signalled frame right now. A signal reaches only them, as a
    // vertical blank passes by whoever is not waiting; tests step frames once this is non-zero.
    int WaitingForSignal() const;

private:
    CFrameClock();

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int64_t m_periodUs = kDefaultPeriodUs;
    bool m_external = false;
    uint64_t m_signals = 0;
    int m_waitingForSignal = 0;
    uint64_t m_generation = 0;  // bumped by every change of source or period
};

}  // namespace Corv::Platform
