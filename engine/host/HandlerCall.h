// Using the handler objects that sit in a record's slots: a handler taken out of its slot for one use
// (CHandlerUse), a slot called through it (CallRecordHandler), and a handler attached to a record
// found by id (AttachRecordHandler). Every handler base of windows and controls goes through these.
//
// A use raises the handler's in-use count under the engine's record lock, so a destructor that
// detaches the handler afterwards waits for the use to end (HandlerInfo.h); the count is lowered when
// the use ends, unless the handler destroyed itself inside its slot meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/host/EngineCore.h"
#include "engine/records/HandlerInfo.h"

namespace Corv {

template <typename Handler>
class CHandlerUse {
public:
    // `pick` names the handler of a live record (null for none); it runs under the record lock.
    template <typename Pick>
    CHandlerUse(ControlRecord& record, Pick pick) {
        if (record.engine == nullptr) return;
        std::lock_guard<std::mutex> lock(record.engine->RecordLock());
        if (record.IsLive()) m_handler = pick(record);
        if (m_handler == nullptr) return;
        m_serial = m_handler->info.serial;
        m_inUse = &m_handler->info.inUse;
        m_inUse->fetch_add(1);
    }
    // The handler may have destroyed itself inside its slot (and a replacement may sit at its
    // address): the object is never touched here; the registry decides by the serial whether the
    // count still exists.
    ~CHandlerUse() {
        if (m_handler != nullptr) CHandlerRegistry::EndCall(m_serial, m_inUse);
    }
    CHandlerUse(const CHandlerUse&) = delete;
    CHandlerUse& operator=(const CHandlerUse&) = delete;

    explicit operator bool() const { return m_handler != nullptr; }
    Handler* operator->() const { return m_handler; }

    // Runs one slot; meanwhile the registry knows that this thread is inside the handler.
    template <typename Slot>
    auto Call(Slot slot) {
        struct SlotScope {
            explicit SlotScope(uint64_t serial) { CHandlerRegistry::EnterSlot(serial); }
            ~SlotScope() { CHandlerRegistry::LeaveSlot(); }
        } scope(m_serial);
        return slot(*m_handler);
    }

private:
    Handler* m_handler = nullptr;
    // Both taken while the handler is known to be alive.
    uint64_t m_serial = 0;
    std::atomic<int32_t>* m_inUse = nullptr;
};

// Calls a slot of the handler `pick` names in a live record; `absent` without one.
template <typename Handler, typename Result, typename Pick, typename Slot>
Result CallRecordHandler(ControlRecord& record, Result absent, Pick pick, Slot slot) {
    CHandlerUse<Handler> use(record, pick);
    if (!use) return absent;
    return use.Call(slot);
}

// The raw message slot (OnMessage) of the handler `pick` names in a live record; 0 without one.
template <typename Handler, typename Pick>
int CallMessageSlot(ControlRecord& record, Pick pick, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT* result) {
    return CallRecordHandler<Handler>(
        record, 0, pick, [&](Handler& h) { return h.OnMessage(message, wParam, lParam, result); });
}

inline constexpr int32_t kAnyRecordType = -1;

// Puts a handler into a slot of the live record with the 0-based id (a record of `type`, unless
// kAnyRecordType); the handler gets the engine and the user data and its Init runs. A null handler
// empties the slot. False when no such record exists.
//
// The thread that owns the record's window reads the slot at every message, under the record lock
// (CHandlerUse, and the kind's handler information, ControlKind.h): so the handler is made complete
// first, its information filled in and Init run, and only then stored under that lock, whose release
// publishes everything written before it.
template <typename Handler, typename Field>
bool AttachRecordHandler(CEngineCore& engine, int32_t id, int32_t type, Field ControlRecord::*slot,
                         Handler* handler, void* userData) {
    CRecordPin record = engine.FindControl(id);
    if (!record || (type != kAnyRecordType && record->type != type)) return false;
    if (handler != nullptr) {
        handler->info.engine = &engine;
        handler->info.userData = userData;
        handler->Init(userData);
    }
    std::lock_guard<std::mutex> lock(engine.RecordLock());
    record.get()->*slot = handler;
    return true;
}

}  // namespace Corv
