// The objects behind the opaque GDI+ pointers: each lives in the platform handle table (kind
// GdiPlus, which no other object has), so a pointer value is a checked handle. Look-ups pin the object:
// deleting it on another thread meanwhile only drops it from the table; it dies when the last user lets go.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/HandleTable.h"
#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv::Platform {

enum class GpObjectType : uint8_t { Graphics, Pen, Brush, Path, CustomCap, Font, StringFormat };

class CGpObject : public CHandleObject {
public:
    explicit CGpObject(GpObjectType type) : CHandleObject(HandleKind::GdiPlus), m_type(type) {}
    GpObjectType Type() const { return m_type; }

private:
    GpObjectType m_type;
};

std::shared_ptr<CGpObject> GpFindObject(const void* handle, GpObjectType type);

// The live object of type T (T::kType) behind a flat pointer, or null.
template <class T>
std::shared_ptr<T> GpLookup(const void* handle) {
    std::shared_ptr<CGpObject> object = GpFindObject(handle, T::kType);
    // Moved, not copied: a look-up sits on every drawing call, and each copy is an atomic count.
    T* typed = static_cast<T*>(object.get());
    return std::shared_ptr<T>(std::move(object), typed);
}

// Where a thread keeps the last object of one type it looked up (GpLookupKept): plain data, so
// that reading it costs one thread-local access; the pin that keeps the object alive lives apart.
struct CGpKeptSlot {
    uintptr_t handle;
    CGpObject* object;
};
// Looks the object up in the table, pins it for the calling thread in place of what the slot held
// before, and points the slot at it; null (slot emptied) when there is none.
CGpObject* GpKeepObject(CGpKeptSlot& slot, const void* handle, GpObjectType type);

// As GpLookup, for the graphics, pens and brushes that drawing calls use again and again: the
// thread keeps the last one of type T it looked up, pinned, and finds it again without the table
// while the object still holds its handle (removing a handle clears it in the object). The pointer
// stays valid until the thread's next kept look-up of the same type; the object stays alive until
// then even when another thread deletes its handle meanwhile (a graphics gives back what it holds
// of its target when deleted, so a kept one is small).
template <class T>
T* GpLookupKept(const void* handle) {
    static constinit thread_local CGpKeptSlot slot{0, nullptr};
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0) return nullptr;
    if (slot.handle == value && slot.object->HandleValue() == value) return static_cast<T*>(slot.object);
    return static_cast<T*>(GpKeepObject(slot, handle, T::kType));
}

// Registers the object and writes its flat pointer; OutOfMemory when the table is full.
template <class Flat>
GpStatus GpRegister(std::shared_ptr<CGpObject> object, Flat** out) {
    uintptr_t value = CHandleTable::Insert(std::move(object));
    *out = reinterpret_cast<Flat*>(value);
    return value ? Gdiplus::Ok : Gdiplus::OutOfMemory;
}

// Removes the object of the given type from the table; InvalidParameter when there is none.
GpStatus GpDeleteObject(const void* handle, GpObjectType type);

// True between GdiplusStartup and the matching GdiplusShutdown.
bool GpIsStarted();

}  // namespace Corv::Platform
