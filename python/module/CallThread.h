// The per-thread state of the module's calls, in one thread-local record so that a call's entry
// reaches all of it through a single thread-local address: the thread's innermost call frame
// (CallFrame.h) and the registry entry the thread found last (ObjectRegistry.cpp).
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

class CCallFrame;

// The live registry entry this thread found last: a program works on one window or turtle call
// after call, so most look-ups end here without the registry lock. It stays right because an
// entry that holds an object never changes (only entries without an object are reused) and ids
// are never reused; its live token is read on every use, so the id of a deleted object goes the
// long way and resolves as it does there. The token's flag lives as long as the entry's
// reference to it.
struct RegistryHit {
    long long id = 0;
    int32_t kind = -1;
    void* object = nullptr;
    const std::atomic<bool>* alive = nullptr;  // null: an object that is never deleted
};

struct CallThread {
    CCallFrame* innermost = nullptr;
    RegistryHit lastFound;
};

// Constant-initialised, so reaching it needs no per-use initialisation check.
extern constinit thread_local CallThread t_callThread;

}  // namespace Corv
