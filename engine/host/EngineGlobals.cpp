/*
 * Keeps the process-wide engine state and the service hooks in function-local statics, each built
 * on first use. Start-up is a handshake over them: MarkEngineReady sets the flag and wakes the
 * threads blocked in WaitForEngineReady.
 */
#include "engine/host/EngineGlobals.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/host/EngineServices.h"

namespace Corv {

namespace {

// Never destroyed: a thread may still wait while the process ends.
struct ReadySignal {
    std::mutex lock;
    std::condition_variable set;
};

ReadySignal& Ready() {
    static auto* signal = new ReadySignal;
    return *signal;
}

}  // namespace

EngineGlobals& GetEngineGlobals() {
    static EngineGlobals globals;
    return globals;
}

void MarkEngineReady() {
    ReadySignal& signal = Ready();
    {
        // Setting the flag under the lock keeps a waiter from missing the wake-up between testing
        // the flag and going to sleep.
        std::lock_guard guard(signal.lock);
        GetEngineGlobals().ready = 1;
    }
    signal.set.notify_all();
}

bool WaitForEngineReady(int32_t timeoutMs) {
    ReadySignal& signal = Ready();
    std::unique_lock lock(signal.lock);
    return signal.set.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [] { return GetEngineGlobals().ready.load() != 0; });
}

EngineServices& GetEngineServices() {
    static EngineServices services;
    return services;
}

}  // namespace Corv
