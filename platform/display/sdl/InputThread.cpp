/*
 * Runs queued steps one at a time, oldest first, on a detached thread that sleeps on m_wake while
 * the queue is empty.
 */
#include "platform/display/sdl/InputThread.h"

#include <thread>

namespace Corv::Platform {

CInputThread::CInputThread() {
    std::thread([this] { Run(); }).detach();
}

void CInputThread::Queue(std::function<void()> step) {
    std::lock_guard guard(m_lock);
    if (m_stopped) return;
    m_steps.push_back(std::move(step));
    m_wake.notify_one();
}

void CInputThread::Stop() {
    std::lock_guard guard(m_lock);
    m_stopped = true;
    m_steps.clear();
    m_wake.notify_one();
}

size_t CInputThread::Pending() {
    std::lock_guard guard(m_lock);
    return m_steps.size() + (m_running ? 1 : 0);
}

void CInputThread::Run() {
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopped || !m_steps.empty(); });
        // Stop is noticed between steps: one already running finishes first.
        if (m_stopped) return;
        std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        // The step has left the queue, so this flag keeps Pending counting it; running it unlocked
        // lets it call Queue itself.
        m_running = true;
        lock.unlock();
        step();
        lock.lock();
        m_running = false;
    }
}

}  // namespace Corv::Platform
