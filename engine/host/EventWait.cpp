#include "engine/host/EventWait.h"

#include "platform/win32.h"

namespace Corv {

void CEventWait::AddWaiter(HANDLE thread) {
    std::lock_guard<std::mutex> lock(m_waitMutex);
    m_waiters.push_back(thread);
}

size_t CEventWait::ResumeWaiters() {
    std::vector<HANDLE> woken;
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        woken.swap(m_waiters);
    }
    if (!woken.empty()) m_pending = 0;
    for (HANDLE thread : woken) {
        ResumeThread(thread);
        CloseHandle(thread);
    }
    return woken.size();
}

size_t CEventWait::WaiterCount() {
    std::lock_guard<std::mutex> lock(m_waitMutex);
    return m_waiters.size();
}

void CEventWait::AddListener(const EventListener& listener) {
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    m_listeners.push_back(listener);
}

void CEventWait::CallListeners(HWND window) {
    for (size_t i = 0;; ++i) {
        EventListener listener{};
        {
            std::lock_guard<std::mutex> lock(m_listenerMutex);
            if (i >= m_listeners.size()) break;
            listener = m_listeners[i];
        }
        if (!listener.disabled && listener.function != nullptr)
            listener.function(window, listener.user, listener.argument);
    }
}

}  // namespace Corv
