/*
 * Tracks which handler objects are live in one vector of slots that lasts as long as the process.
 * Register fills a slot, IsRegistered searches the slots in use, and Unregister only clears the
 * use mark, so the vector never shrinks here. Each call holds the same mutex throughout and
 * returns true without touching the slots while valid is 0.
 */
#include "engine/records/LiveObjectRegistry.h"

#include <new>

namespace Corv {

LiveObjectRegistry& LiveObjectRegistry::Instance() {
    static LiveObjectRegistry registry;
    return registry;
}

bool LiveObjectRegistry::Register(HWND key, const CWindowHandler* object) {
    std::lock_guard<std::mutex> held(m_lock);
    if (!valid) return true;
    // Freed slots count too: after one Register and one Unregister, the next Register still
    // returns true.
    const bool hadEntries = !m_entries.empty();
    Entry* free = nullptr;
    for (Entry& e : m_entries) {
        if (e.inUse && e.object == object) return hadEntries;
        if (!e.inUse) free = &e;
    }
    if (free != nullptr) {
        *free = {key, object, 1};
        return hadEntries;
    }
    try {
        // At size 10 with capacity 10, this reserves 20.
        if (m_entries.size() % 10 == 0 && m_entries.capacity() < m_entries.size() + 10)
            m_entries.reserve(m_entries.size() + 10);
        m_entries.push_back({key, object, 1});
    } catch (const std::bad_alloc&) {
    }
    return hadEntries;
}

bool LiveObjectRegistry::IsRegistered(HWND key, const CWindowHandler* object) {
    std::lock_guard<std::mutex> held(m_lock);
    if (!valid) return true;
    for (const Entry& e : m_entries)
        if (e.inUse && e.object == object && (key == nullptr || e.key == key)) return true;
    return false;
}

bool LiveObjectRegistry::Unregister(HWND key, const CWindowHandler* object) {
    std::lock_guard<std::mutex> held(m_lock);
    if (!valid) return true;
    for (Entry& e : m_entries) {
        if (e.inUse && (e.key == key || e.object == object)) {
            e.inUse = 0;
            break;
        }
    }
    return true;
}

}  // namespace Corv
