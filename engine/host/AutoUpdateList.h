// CAutoUpdateList: the engine windows the status window's timer keeps up to date, and whether the
// timer runs. A part of the engine (CEngineWindows, which runs the timer: StartAutoUpdateTimer and
// OnAutoUpdateTimer). The list has its own lock, taken after the record lock when both are held;
// the timer flag is atomic.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Corv {

class CEngineWindow;

class CAutoUpdateList {
public:
    static constexpr size_t kMax = 10000;
    static constexpr size_t kStep = 100;

    CAutoUpdateList() { m_windows.reserve(kStep); }
    CAutoUpdateList(const CAutoUpdateList&) = delete;
    CAutoUpdateList& operator=(const CAutoUpdateList&) = delete;

    // Adds a window once, unless `refused()` (asked under the list's lock) says no or the list is
    // full; true when the window is in the list afterwards.
    template <typename Refused>
    bool Add(CEngineWindow* window, Refused refused) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (refused()) return false;
        for (CEngineWindow* w : m_windows)
            if (w == window) return true;
        if (m_windows.size() >= kMax) return false;
        if (m_windows.size() == m_windows.capacity()) m_windows.reserve(m_windows.size() + kStep);
        m_windows.push_back(window);
        return true;
    }
    // Takes a window out; true when that left the list empty.
    bool Remove(CEngineWindow* window);
    bool Contains(CEngineWindow* window);
    size_t Count();
    // Calls visit(window) for every window, under the list's lock.
    template <typename Visit>
    void ForEach(Visit visit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CEngineWindow* w : m_windows) visit(w);
    }

    bool TimerRunning() const { return m_timerRunning.load() != 0; }
    void SetTimerRunning(bool running) { m_timerRunning = running ? 1 : 0; }
    // Clears the timer flag; whether it was set.
    bool TakeTimerRunning() { return m_timerRunning.exchange(0) != 0; }

private:
    std::mutex m_mutex;
    std::vector<CEngineWindow*> m_windows;
    std::atomic<uint8_t> m_timerRunning{0};
};

}  // namespace Corv
