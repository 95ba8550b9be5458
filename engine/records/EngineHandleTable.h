// EngineHandleTable: small integer handles for objects that live beside engine windows (image views,
// quick forms, zoom windows, the singleton's window list). An entry is keyed by the 0-based id of a
// live engine record or by a negative temporary key, counts its references and holds one creation
// reference until its record goes away (ReleaseAfterWait).
//
// Entries are never removed from the table while it lives, only marked free and reused, so an entry
// pointer stays valid memory. Every operation runs under the table's spin lock (a few reads and
// writes, at most one allocation); the table is used from the GUI thread and the caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/SpinLock.h"

namespace Corv {

// What the table asks the engine: whether a key names a live engine record.
class IEngineRecordCheck {
public:
    virtual bool IsLiveRecord(int32_t id) const = 0;

protected:
    ~IEngineRecordCheck() = default;
};

class CEngineCore;

// The engine's own check: the key is the 0-based id of an in-use, undeleted record
// (host/EngineHandleCheck.cpp).
class CEngineRecordCheck : public IEngineRecordCheck {
public:
    explicit CEngineRecordCheck(CEngineCore* engine) : m_engine(engine) {}
    bool IsLiveRecord(int32_t id) const override;

private:
    CEngineCore* m_engine;
};

struct EngineHandle {
    int32_t handle = 0;
    int32_t key = 0;
    void* object = nullptr;
    int64_t refCount = 0;
    uint8_t inUse = 0;
    uint8_t releaseAfterWait = 0;
    void* secondObject = nullptr;
};

class EngineHandleTable {
public:
    // A table without an engine refuses every operation.
    explicit EngineHandleTable(const IEngineRecordCheck* engine = nullptr) : m_engine(engine) {}
    EngineHandleTable(const EngineHandleTable&) = delete;
    EngineHandleTable& operator=(const EngineHandleTable&) = delete;

    void SetEngine(const IEngineRecordCheck* owner) { m_engine = owner; }

    // The entry for the key, made with one reference and the release-after-wait flag when none is in
    // use (an entry in use is returned unchanged). Null without an engine, or for a key >= 0 that names
    // no live record.
    EngineHandle* Add(int32_t key);
    // The key of the first free entry with a negative key (that entry's key becomes 0), else a new
    // one: -1, -2, ... from a process-wide counter. 0 without an engine.
    int32_t NewTemporaryKey();
    // The entry in use with the key; the none entry for key 0; null when absent. Adds no reference.
    EngineHandle* Find(int32_t key);
    EngineHandle* NoneEntry() { return &m_none; }

    // One reference more or less for the entry in use with the key; an entry whose count drops to 0
    // becomes free. False without an engine or for key 0 (true when no entry has the key).
    bool AddRef(int32_t key);
    bool Release(int32_t key);
    // The same for an entry; false for null, the none entry or an entry with key 0.
    bool AddRefEntry(EngineHandle* entry);
    bool ReleaseEntry(EngineHandle* entry);
    // ReleaseEntry that also clears the entry's release-after-wait flag.
    bool ReleaseEntryAndWait(EngineHandle* entry);
    // The record with the key went away: drops the creation reference once, however often called.
    // True when an entry was found (the none entry for key 0).
    bool ReleaseAfterWait(int32_t key);
    // Frees the entry in use with the handle number at once, whatever its references, and returns
    // it; when absent (or for handle 0), the none entry when noneIfAbsent, else null.
    EngineHandle* TakeByHandle(int32_t handle, bool noneIfAbsent);

    // Fills the none entry: its handle is that of an entry made for key 0 when one can be made.
    void InitNoneEntry();
    // Frees every entry.
    void Destroy();

private:
    EngineHandle* FindInUse(int32_t key);  // lock held
    bool IsReal(const EngineHandle* entry) const { return entry && entry != &m_none && entry->key != 0; }
    static void DropOne(EngineHandle& entry);  // lock held; frees the entry at 0 references

    const IEngineRecordCheck* m_engine;
    int32_t m_nextHandle = 1;
    std::vector<std::unique_ptr<EngineHandle>> m_entries;
    SpinLock m_lock;
    EngineHandle m_none{0, 0, nullptr, 1, 1, 0, nullptr};
};

}  // namespace Corv
