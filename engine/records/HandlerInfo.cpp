#include "engine/records/HandlerInfo.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/win32.h"

namespace Corv {

namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// The serials of live handlers.
std::unordered_set<uint64_t>& LiveHandlers() {
    static auto* handlers =
        new std::unordered_set<uint64_t>;  // never destroyed: the GUI thread may use it during exit
    return *handlers;
}

// The serials of the handlers whose slot runs on this thread right now (innermost last).
thread_local std::vector<uint64_t> slotStack;

// Waits until no other thread runs a slot of the handler. Slots on this thread are not waited for
// (the handler is destroyed from inside its own slot).
void WaitUntilUnused(const HandlerInfo& info) {
    if (CHandlerRegistry::InsideOwnSlot(info.serial)) return;
    int32_t start = Platform::ClockMs();
    bool reported = false;
    while (info.inUse.load() > 0) {
        if (!reported && Platform::ClockMs() - start > 250) {
            fprintf(stderr, "handler %llu still in use after 250 ms; waiting for its slot to return\n",
                    static_cast<unsigned long long>(info.serial));
            reported = true;
        }
        Sleep(0);
    }
}

}  // namespace

uint64_t NextHandlerSerial() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1) + 1;
}

void CHandlerRegistry::Add(const HandlerInfo& info) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    LiveHandlers().insert(info.serial);
}

void CHandlerRegistry::Remove(const HandlerInfo& info) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    LiveHandlers().erase(info.serial);
}

void CHandlerRegistry::EndCall(uint64_t serial, std::atomic<int32_t>* inUse) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (LiveHandlers().count(serial) != 0) inUse->fetch_sub(1);
}

bool CHandlerRegistry::InsideOwnSlot(uint64_t serial) {
    for (uint64_t running : slotStack)
        if (running == serial) return true;
    return false;
}

void CHandlerRegistry::EnterSlot(uint64_t serial) {
    slotStack.push_back(serial);
}

void CHandlerRegistry::LeaveSlot() {
    if (!slotStack.empty()) slotStack.pop_back();
}

void FinishRetiring(HandlerInfo& info) {
    WaitUntilUnused(info);
    CHandlerRegistry::Remove(info);
}

void SetHandlerInfo(HandlerInfo& info, int32_t controlId, const char* name, void* owner, bool secondCall) {
    info.controlId = controlId;
    info.name = name;
    info.owner = owner;
    info.secondCall = secondCall;
}

}  // namespace Corv
