#include "engine/records/HandlerInfo.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "platform/base/Clock.h"
#include "platform/win32.h"

namespace Corv {

namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<const void*>& LiveHandlers() {
    static std::unordered_set<const void*> handlers;
    return handlers;
}

// Handlers whose slot runs on this thread right now (innermost last).
thread_local const void* slotStack[32];
thread_local int slotDepth = 0;

// Waits until no other thread runs a slot of the handler. Slots on this thread are not waited for
// (the handler is destroyed from inside its own slot).
void WaitUntilUnused(const void* handler, std::atomic<int32_t>& inUse) {
    if (CHandlerRegistry::InsideOwnSlot(handler)) return;
    int32_t start = Platform::ClockMs();
    bool reported = false;
    while (inUse.load() > 0) {
        if (!reported && Platform::ClockMs() - start > 250) {
            fprintf(stderr, "handler %p still in use after 250 ms; waiting for its slot to return\n",
                    handler);
            reported = true;
        }
        Sleep(0);
    }
}

}  // namespace

void CHandlerRegistry::Add(const void* handler) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    LiveHandlers().insert(handler);
}

void CHandlerRegistry::Remove(const void* handler) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    LiveHandlers().erase(handler);
}

void CHandlerRegistry::EndCall(const void* handler, std::atomic<int32_t>* inUse) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (LiveHandlers().count(handler) != 0) inUse->fetch_sub(1);
}

bool CHandlerRegistry::InsideOwnSlot(const void* handler) {
    for (int i = 0; i < slotDepth; ++i)
        if (slotStack[i] == handler) return true;
    return false;
}

void CHandlerRegistry::EnterSlot(const void* handler) {
    if (slotDepth < 32) slotStack[slotDepth] = handler;
    ++slotDepth;
}

void CHandlerRegistry::LeaveSlot(const void*) {
    --slotDepth;
}

void RetireHandler(const void* handler, HandlerInfo& info,
                   void (*detach)(CWinEngine& engine, const void* handler)) {
    if (info.engine != nullptr) detach(*info.engine, handler);
    WaitUntilUnused(handler, info.inUse);
    CHandlerRegistry::Remove(handler);
}

void SetHandlerInfo(HandlerInfo& info, int32_t controlId, const char* name, void* owner, bool secondCall) {
    info.controlId = controlId;
    info.name = name;
    info.owner = owner;
    info.secondCall = secondCall;
}

}  // namespace Corv
