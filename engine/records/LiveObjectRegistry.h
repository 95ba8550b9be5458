// LiveObjectRegistry: the process-wide registry of live objects, the engine's handler registry (the
// quick dialog registers its window's handle here). Entries are {key, object, in use}; a freed entry
// is reused by the next registration. Guarded by one mutex.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace Corv {

class LiveObjectRegistry {
public:
    struct Entry {
        void* key;
        void* object;
        uint8_t inUse;
    };

    static LiveObjectRegistry& Instance();

    // Adds {key, object} unless an in-use entry holds the object already; reuses the last free entry
    // seen, else appends (the capacity grows 10 entries at a time). True at once while the registry is
    // not valid. Returns whether the registry held entries before the call.
    bool Register(void* key, void* object);
    // True while the registry is not valid; otherwise whether an in-use entry holds the object and,
    // when a key is given, that key.
    bool IsRegistered(const void* key, const void* object);
    // Frees the first in-use entry whose key or object matches; true (also while not valid).
    bool Unregister(const void* key, const void* object);

    std::mutex& Lock() { return m_lock; }
    std::vector<Entry>& Entries() { return m_entries; }  // under Lock()
    uint8_t valid = 1;

private:
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

}  // namespace Corv
