/*
 * Takes windows out of the auto-update list, looks them up and counts them, each under the list's
 * own lock.
 */
#include "engine/host/AutoUpdateList.h"

namespace Corv {

bool CAutoUpdateList::Remove(CEngineWindow* window) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i] != window) continue;
        m_windows.erase(m_windows.begin() + static_cast<ptrdiff_t>(i));
        return m_windows.empty();
    }
    // A window that was not listed gives false, even when the list is empty.
    return false;
}

bool CAutoUpdateList::Contains(CEngineWindow* window) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CEngineWindow* w : m_windows)
        if (w == window) return true;
    return false;
}

size_t CAutoUpdateList::Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windows.size();
}

}  // namespace Corv
