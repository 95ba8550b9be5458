/*
 * Maps integer handle values to shared objects through one process-wide slot vector guarded by a
 * reader-writer lock. Insert fills a freed or new slot and composes the value; Find and Remove
 * decode it and accept it only if the slot still holds an object of the same generation. Remove
 * moves the generation on, which makes old copies of the handle stale.
 */
#include "platform/base/HandleTable.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Corv::Platform {
namespace {

// The largest index plus one is 0x7fffff, so the highest value is 0x7fffffff, the upper bound
// Decode accepts.
constexpr uintptr_t kMaxSlots = (uintptr_t{1} << 23) - 1;

struct Slot {
    std::shared_ptr<CHandleObject> object;
    uint8_t generation = 1;
};

struct Table {
    std::shared_mutex lock;
    std::vector<Slot> slots;
    // Freed slots are reused oldest first, so a generation wraps only after many reuses.
    std::deque<uint32_t> freeSlots;
    size_t live = 0;
};

// Leaked on purpose: handles are still released from static destructors and exit handlers.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

// 0x305 gives index 2 and generation 5. Below 0x100 the index part is 0, and subtracting one would
// wrap.
bool Decode(uintptr_t handle, uint32_t* index, uint8_t* generation) {
    if (handle < 0x100 || handle > 0x7fffffff) return false;
    *generation = static_cast<uint8_t>(handle & 0xff);
    *index = static_cast<uint32_t>((handle >> 8) - 1);
    return *generation != 0;
}

}  // namespace

uintptr_t CHandleTable::Insert(std::shared_ptr<CHandleObject> object) {
    if (!object) return 0;
    Table& t = TheTable();
    std::unique_lock guard(t.lock);
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        if (t.slots.size() >= kMaxSlots) return 0;
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    uintptr_t value = ((uintptr_t{index} + 1) << 8) | slot.generation;
    // Must come before the move below, which leaves object null.
    object->m_handle.store(value, std::memory_order_release);
    slot.object = std::move(object);
    ++t.live;
    return value;
}

std::shared_ptr<CHandleObject> CHandleTable::Find(uintptr_t handle) {
    uint32_t index;
    uint8_t generation;
    if (!Decode(handle, &index, &generation)) return nullptr;
    Table& t = TheTable();
    std::shared_lock guard(t.lock);
    if (index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[index];
    if (slot.generation != generation || !slot.object) return nullptr;
    // The copy is made under the shared lock, so a concurrent Remove cannot drop the last
    // reference in between.
    return slot.object;
}

std::shared_ptr<CHandleObject> CHandleTable::Find(uintptr_t handle, HandleKind kind) {
    auto object = Find(handle);
    if (!object || object->Kind() != kind) return nullptr;
    return object;
}

std::shared_ptr<CHandleObject> CHandleTable::Remove(uintptr_t handle) {
    uint32_t index;
    uint8_t generation;
    if (!Decode(handle, &index, &generation)) return nullptr;
    Table& t = TheTable();
    std::unique_lock guard(t.lock);
    if (index >= t.slots.size()) return nullptr;
    Slot& slot = t.slots[index];
    if (slot.generation != generation || !slot.object) return nullptr;
    std::shared_ptr<CHandleObject> object = std::move(slot.object);
    slot.object.reset();
    // Wraps from 255 to 1 because Decode rejects generation 0.
    slot.generation = static_cast<uint8_t>(slot.generation == 255 ? 1 : slot.generation + 1);
    t.freeSlots.push_back(index);
    --t.live;
    object->m_handle.store(0, std::memory_order_release);
    // Handing the reference out keeps the destructor from running under the lock, where one that
    // uses the table would deadlock.
    return object;
}

size_t CHandleTable::Count() {
    Table& t = TheTable();
    std::shared_lock guard(t.lock);
    return t.live;
}

}  // namespace Corv::Platform
