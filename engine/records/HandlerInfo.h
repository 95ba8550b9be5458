// What every handler object the engine calls carries (HandlerInfo), and the registry that keeps
// track of live handler objects, so that the engine never lowers the in-use count of a handler that
// destroyed itself inside its slot.
//
// The registry knows a handler by its serial, never by its address: a handler that destroys itself
// inside its slot and makes a replacement usually gets the same address back, and the use that
// ends afterwards belongs to the old object, not to the replacement.
//
// A handler is registered with a record (CEngineWindows::AttachHandler and its twins), which stores the
// engine and the user data in it and calls Init. The engine calls the slots on the thread that owns
// the window, inside the window's message lock, with the in-use count raised. Before each message it
// refreshes the control id, name and owner and clears the second-call flag.
//
// Destruction detaches the handler from every record under the engine's record lock and then waits
// until no slot of it runs on another thread (a handler may also be destroyed from inside its own
// slot: that thread does not wait for itself, and the engine stops touching the object once the slot
// returns).
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Corv {

class CEngineCore;

// The per-call information shared by every handler base.
// A number no other handler object of the process has had.
uint64_t NextHandlerSerial();

struct HandlerInfo {
    const uint64_t serial = NextHandlerSerial();
    CEngineCore* engine = nullptr;
    int32_t controlId = -1;
    void* userData = nullptr;
    const char* name = nullptr;
    bool secondCall = false;
    std::atomic<int32_t> inUse{0};
    void* owner = nullptr;
};

class CHandlerRegistry {
public:
    static void Add(const HandlerInfo& info);
    static void Remove(const HandlerInfo& info);
    // Lowers the count when the handler of that serial still exists (`inUse` is not touched
    // otherwise).
    static void EndCall(uint64_t serial, std::atomic<int32_t>* inUse);
    // Whether the calling thread is inside a slot of the handler right now.
    static bool InsideOwnSlot(uint64_t serial);
    // Slot calls nest on a thread to any depth.
    static void EnterSlot(uint64_t serial);
    static void LeaveSlot();
};

// The part of RetireHandler that needs no handler type: the wait and the registry's forgetting.
void FinishRetiring(HandlerInfo& info);

// The destructor step of every handler base: `detach` takes the handler out of every record that
// holds it (when it was attached to an engine); then waits until no other thread runs a slot of it
// and forgets it in the registry. After 250 ms the wait goes on, but says so on stderr. The handler
// kind is named at the call (RetireHandler<CButtonHandler>(this, ...)), so a derived object passes
// its base and `detach` receives it typed.
template <typename Handler>
void RetireHandler(std::type_identity_t<const Handler*> handler, HandlerInfo& info,
                   std::type_identity_t<void (*)(CEngineCore& engine, const Handler* handler)> detach) {
    if (info.engine != nullptr && detach != nullptr) detach(*info.engine, handler);
    FinishRetiring(info);
}
// Per-call information the engine stores before each message (second call cleared by passing 0).
void SetHandlerInfo(HandlerInfo& info, int32_t controlId, const char* name, void* owner, bool secondCall);
inline void SetHandlerSecondCall(HandlerInfo& info, bool value) {
    info.secondCall = value;
}

}  // namespace Corv
