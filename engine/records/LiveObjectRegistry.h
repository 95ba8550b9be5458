// LiveObjectRegistry: the process-wide registry of live objects, the engine's handler registry (the
// quick dialog registers its window's handle here). Entries are {window handle, handler object, in
// use}; a freed entry is reused by the next registration. Guarded by one mutex.
//
// The registry only compares the handler pointers it keeps; it never calls them.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/base/Types.h"

namespace Corv {

class CWindowHandler;

class LiveObjectRegistry {
public:
    struct Entry {
        HWND key;
        const CWindowHandler* object;
        uint8_t inUse;
    };

    static LiveObjectRegistry& Instance();

    // Adds {key, object} unless an in-use entry holds the object already; reuses the last free entry
    // seen, else appends (the capacity grows 10 entries at a time). True at once while the registry is
    // not valid. Returns whether the registry held entries before the call.
    bool Register(HWND key, const CWindowHandler* object);
    // True while the registry is not valid; otherwise whether an in-use entry holds the object and,
    // when a key is given, that key.
    bool IsRegistered(HWND key, const CWindowHandler* object);
    // Frees the first in-use entry whose key or object matches; true (also while not valid).
    bool Unregister(HWND key, const CWindowHandler* object);

    std::mutex& Lock() { return m_lock; }
    std::vector<Entry>& Entries() { return m_entries; }  // under Lock()
    uint8_t valid = 1;

private:
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

}  // namespace Corv
