/*
 * Ties a toolkit handle to one engine record by a 1-based id. Find resets the binding, looks the
 * record up, registers the handle and pins the record; the other methods then work from the stored
 * engine, id and record. Forget only flips flags, so Engine and Record go on answering afterwards.
 */
#include "controls/handles/ControlBinding.h"

#include <mutex>

#include "engine/windows/EngineWindows.h"
#include "window/Window.h"

namespace Corv {

bool ControlBinding::Find(int32_t id, CWindow* parent, CEngineCore* engine, int32_t type, void* owner,
                          void (*deleteCallback)(void* owner)) {
    m_engine = engine;
    m_forgotten = false;
    m_id = id;
    m_parent = parent;
    m_window = WindowLink(parent);
    m_record = nullptr;
    m_pin.Release();
    m_windowIndex = parent != nullptr ? parent->GetWindowIndex() : 0;
    if (engine == nullptr) return false;
    // Id 5 looks up record 4; 0 or a negative id gives an empty pin and fails below.
    CRecordPin record = id > 0 ? engine->FindControl(id - 1) : CRecordPin();
    if (!record || (type != kAnyControlType && record->type != type)) {
        // The id and parent stay set, so the null engine is what makes Attached and Usable false.
        m_engine = nullptr;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(engine->RecordLock());
        record->ownerWrapper = owner;
    }
    engine->Windows().SetControlCallback(record.get(), owner, deleteCallback);
    // Read before the move, since the local pin cannot be relied on afterwards.
    m_record = record.get();
    m_pin = std::move(record);
    return true;
}

void ControlBinding::Forget() {
    // The record pointer and its pin stay until the handle goes: a caller thread that checked the
    // handle just before may be reading the record now, and its memory must outlive that read.
    m_forgotten = true;
    alive->store(false);
}

void ControlBinding::StopDeleteCallback(void* owner) {
    CEngineCore* engine = Engine();
    // Tests engine and id rather than Attached, so it also runs after Forget.
    if (engine != nullptr && m_id > 0) engine->Windows().StopDestroyCallback(m_id - 1, owner);
}

void ControlBinding::DestroyControl(void* owner) {
    CEngineCore* engine = Engine();
    if (engine != nullptr && m_id > 0) engine->Windows().DestroyControl(m_id - 1, owner);
}

bool ControlBinding::IsLive(bool deletedAllowed) const {
    CEngineCore* engine = Engine();
    return Usable() && engine->IsControlValid(m_id - 1, m_record, deletedAllowed);
}

int32_t ControlBinding::UserId() const {
    CEngineCore* engine = Engine();
    if (engine == nullptr || m_record == nullptr) return 0;
    std::lock_guard<std::mutex> lock(engine->RecordLock());
    if (!m_record->inUse) return 0;
    return m_record->hasUserId ? m_record->userId : -1;
}

}  // namespace Corv
