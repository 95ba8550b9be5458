/*
 * Wraps the handle table's insert and remove to keep a count of live GDI objects, which stays
 * right only if both go through here.
 */
#include "platform/gdi/GdiHandles.h"

#include <atomic>

namespace Corv::Platform {
namespace {

std::atomic<size_t> g_live{0};

}  // namespace

uintptr_t InsertGdiHandle(std::shared_ptr<CHandleObject> object) {
    uintptr_t value = CHandleTable::Insert(std::move(object));
    if (value) g_live.fetch_add(1, std::memory_order_acq_rel);
    return value;
}

std::shared_ptr<CHandleObject> RemoveGdiHandle(uintptr_t handle) {
    auto object = CHandleTable::Remove(handle);
    // Null means nothing was removed, so the count stays.
    if (object) g_live.fetch_sub(1, std::memory_order_acq_rel);
    return object;
}

size_t LiveGdiObjectCount() {
    return g_live.load(std::memory_order_acquire);
}

}  // namespace Corv::Platform
