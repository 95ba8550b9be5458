/*
 * Keeps one process-wide, mutex-guarded table of keyed objects, filling an unused slot before the
 * table grows.
 */
#include "engine/LiveObjectRegistry.h"

#include <new>

namespace Corv {

LiveObjectRegistry& LiveObjectRegistry::Instance() {
    static LiveObjectRegistry registry;
    return registry;
}

bool LiveObjectRegistry::Register(void* key, void* object) {
    std::lock_guard<std::mutex> held(lock);
    if (!valid) return true;
    // Counts slots, not live objects: a table with only unused slots still yields true, as does
    // registering an object already present.
    const bool hadEntries = !entries.empty();
    Entry* free = nullptr;
    for (Entry& e : entries) {
        if (e.inUse && e.object == object) return hadEntries;
        if (!e.inUse) free = &e;
    }
    if (free != nullptr) {
        *free = {key, object, 1};
        return hadEntries;
    }
    try {
        if (entries.size() % 10 == 0 && entries.capacity() < entries.size() + 10)
            entries.reserve(entries.size() + 10);
        entries.push_back({key, object, 1});
    } catch (const std::bad_alloc&) {
    }
    return hadEntries;
}

}  // namespace Corv
