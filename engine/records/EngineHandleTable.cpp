/*
 * Ties keys to objects through reference-counted entries that are recycled. Add finds or makes an
 * entry, the reference calls move its count, and at zero it is only marked free, keeping its old
 * key, so lookups test the in-use mark too. A pointer from Find carries no reference and may
 * describe another object once the entry is reused. Without an engine no entry is made.
 */
#include "engine/records/EngineHandleTable.h"

#include <atomic>
#include <new>

namespace Corv {

namespace {

// Temporary keys are unique in the process: -1, -2, ...
std::atomic<int32_t> temporaryKeyCounter{1};

}  // namespace

EngineHandle* EngineHandleTable::FindInUse(int32_t key) {
    for (auto& entry : m_entries) {
        if (entry->inUse && entry->key == key) return entry.get();
    }
    return nullptr;
}

void EngineHandleTable::DropOne(EngineHandle& entry) {
    if (--entry.refCount <= 0) entry.inUse = 0;
}

EngineHandle* EngineHandleTable::Add(int32_t key) {
    if (!m_engine) return nullptr;
    // Negative keys are temporary and skip the record check, which runs before the spin lock is
    // taken.
    if (key >= 0 && !m_engine->IsLiveRecord(key)) return nullptr;
    CSpinLockGuard held(m_lock);
    if (EngineHandle* existing = FindInUse(key)) return existing;

    EngineHandle* entry = nullptr;
    for (auto& candidate : m_entries) {
        if (!candidate->inUse) {
            entry = candidate.get();
            break;
        }
    }
    if (!entry) {
        try {
            m_entries.push_back(std::make_unique<EngineHandle>());
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        entry = m_entries.back().get();
    }
    // Handle 0 is passed over because TakeByHandle reads it as no handle.
    const int32_t handle = m_nextHandle == 0 ? 1 : m_nextHandle;
    m_nextHandle = handle + 1;
    *entry = EngineHandle{handle, key, nullptr, 1, 1, 1, nullptr};
    return entry;
}

int32_t EngineHandleTable::NewTemporaryKey() {
    if (!m_engine) return 0;
    CSpinLockGuard held(m_lock);
    for (auto& entry : m_entries) {
        if (!entry->inUse && entry->key < 0) {
            const int32_t key = entry->key;
            // Zeroing the key keeps it from being handed out twice: if a free entry holds -3, this
            // call returns -3 and the next one looks further.
            entry->key = 0;
            return key;
        }
    }
    return -temporaryKeyCounter.fetch_add(1);
}

EngineHandle* EngineHandleTable::Find(int32_t key) {
    if (!m_engine) return nullptr;
    if (key == 0) return &m_none;
    CSpinLockGuard held(m_lock);
    return FindInUse(key);
}

bool EngineHandleTable::AddRef(int32_t key) {
    if (!m_engine || key == 0) return false;
    CSpinLockGuard held(m_lock);
    if (EngineHandle* entry = FindInUse(key)) ++entry->refCount;
    return true;
}

bool EngineHandleTable::Release(int32_t key) {
    if (!m_engine || key == 0) return false;
    CSpinLockGuard held(m_lock);
    if (EngineHandle* entry = FindInUse(key)) DropOne(*entry);
    return true;
}

bool EngineHandleTable::AddRefEntry(EngineHandle* entry) {
    if (!m_engine || !IsReal(entry)) return false;
    CSpinLockGuard held(m_lock);
    if (entry->inUse) ++entry->refCount;
    return true;
}

bool EngineHandleTable::ReleaseEntry(EngineHandle* entry) {
    if (!m_engine || !IsReal(entry)) return false;
    CSpinLockGuard held(m_lock);
    if (entry->inUse) DropOne(*entry);
    return true;
}

bool EngineHandleTable::ReleaseEntryAndWait(EngineHandle* entry) {
    if (!m_engine || !IsReal(entry)) return false;
    CSpinLockGuard held(m_lock);
    if (entry->inUse) {
        entry->releaseAfterWait = 0;
        DropOne(*entry);
    }
    return true;
}

bool EngineHandleTable::ReleaseAfterWait(int32_t key) {
    if (!m_engine) return false;
    if (key == 0) return true;  // the none entry, whose flag is always clear
    CSpinLockGuard held(m_lock);
    EngineHandle* entry = FindInUse(key);
    if (!entry) return false;
    // From a count of 3, the first call leaves 2 and clears the flag; a second call finds it clear
    // and drops nothing.
    const bool wasSet = entry->releaseAfterWait != 0;
    entry->releaseAfterWait = 0;
    if (wasSet) DropOne(*entry);
    return true;
}

EngineHandle* EngineHandleTable::TakeByHandle(int32_t handle, bool noneIfAbsent) {
    if (m_engine && handle != 0) {
        CSpinLockGuard held(m_lock);
        for (auto& entry : m_entries) {
            if (entry->inUse && entry->handle == handle) {
                // The freed entry keeps its key and object for the caller to read, but only until
                // Add reuses it.
                entry->inUse = 0;
                entry->refCount = 0;
                return entry.get();
            }
        }
    }
    return noneIfAbsent ? &m_none : nullptr;
}

void EngineHandleTable::InitNoneEntry() {
    // Needs an engine and a live record 0; failing that, the none entry gets handle 0.
    EngineHandle* zero = Add(0);
    m_none = EngineHandle{zero ? zero->handle : 0, 0, nullptr, 1, 1, 0, nullptr};
}

void EngineHandleTable::Destroy() {
    CSpinLockGuard held(m_lock);
    // Entry pointers handed out earlier dangle from here on, except the none entry, which is a
    // member.
    m_entries.clear();
}

}  // namespace Corv
