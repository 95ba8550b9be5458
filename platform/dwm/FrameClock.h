// The frame clock behind DwmFlush: the moments at which the display shows a new frame.
//
// Two sources. The timer (the default, and what headless runs use) puts a frame every period
// (1/60 s unless set) on CLOCK_MONOTONIC, counted from when the clock was first used. The external
// source has frames only when SignalFrame is called: a display backend calls it on each vertical
// blank, and tests use it to step frames by hand. Thread-safe; any number of threads may wait.
//
// Tests of the timer run it on virtual time: the timer then reads a counter in place of
// CLOCK_MONOTONIC, and a wait for a frame moves the counter to that frame at once instead of
// sleeping, so what a flush waits for is exact however busy the machine is.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Corv::Platform {

class CFrameClock {
public:
    static constexpr int64_t kDefaultPeriodUs = 16667;

    static CFrameClock& Instance();

    // Blocks until the next frame. A change of source, period or time also ends the wait (early).
    void WaitForNextFrame();

    // Timer source with this period; false (nothing changed) unless 1 us <= period <= 10 s.
    bool SetPeriodMicroseconds(int64_t periodUs);
    int64_t PeriodMicroseconds() const;
    // Frames come only from SignalFrame while set; the timer again when cleared.
    void SetExternalSource(bool external);
    void SignalFrame();
    // Threads blocked for the next signalled frame right now. A signal reaches only them, as a
    // vertical blank passes by whoever is not waiting, and counts them out at once: tests step a
    // frame once this is non-zero, and know the frame was handled when it is non-zero again.
    int WaitingForSignal() const;

    // The timer's time, in microseconds since its first frame (frame n is at n periods).
    int64_t NowMicroseconds() const;
    // The timer runs on virtual time from `nowUs` (0 or more) on; called again, the counter moves there.
    void SetVirtualTime(int64_t nowUs);
    // Back to CLOCK_MONOTONIC.
    void SetRealTime();

private:
    CFrameClock();
    int64_t NowLocked() const;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int64_t m_periodUs = kDefaultPeriodUs;
    bool m_external = false;
    uint64_t m_signals = 0;
    int m_waitingForSignal = 0;
    bool m_virtual = false;
    int64_t m_virtualNowUs = 0;
    uint64_t m_generation = 0;  // bumped by every change of source, period or time
};

}  // namespace Corv::Platform
