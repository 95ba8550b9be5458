// The thread that hands the display's input to the layer's input routing, in order. Routing may
// wait: it sends WM_NCHITTEST and WM_SETCURSOR to the windows' threads, and moves, resizes and
// activations send their messages too. The display thread never waits on a window's thread (it
// paces the frames those threads wait for in DwmFlush), so it queues each event here instead.
// Internal to the SDL backend.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace Corv::Platform {

class CInputThread {
public:
    // Starts the thread; it lives as long as the process (it may be inside a window's send when
    // the process ends).
    CInputThread();
    CInputThread(const CInputThread&) = delete;
    CInputThread& operator=(const CInputThread&) = delete;

    // Any thread: runs `step` after every step queued before it.
    void Queue(std::function<void()> step);
    // Drops what is queued and runs nothing more (the display is gone).
    void Stop();
    // Steps queued or running.
    size_t Pending();

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    // m_lock:
    std::deque<std::function<void()>> m_steps;
    bool m_running = false;  // a step is running
    bool m_stopped = false;
};

}  // namespace Corv::Platform
