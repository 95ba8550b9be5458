#include "platform/gdiplus/internal/GpObject.h"

namespace Corv::Platform {

std::shared_ptr<CGpObject> GpFindObject(const void* handle, GpObjectType type) {
    auto object = CHandleTable::Find(reinterpret_cast<uintptr_t>(handle), HandleKind::GdiPlus);
    // The kind is ours alone, so the object is a CGpObject: no dynamic_cast on every drawing call.
    auto* gp = static_cast<CGpObject*>(object.get());
    if (!gp || gp->Type() != type) return nullptr;
    return std::shared_ptr<CGpObject>(std::move(object), gp);
}

CGpObject* GpKeepObject(CGpKeptSlot& slot, const void* handle, GpObjectType type) {
    constexpr size_t kTypes = size_t(GpObjectType::StringFormat) + 1;
    // One pin per type, owned by the thread; a slot of the type points at the pinned object. When
    // the thread ends, the pins go and their slots are emptied, in case anything draws after.
    struct Pins {
        std::shared_ptr<CGpObject> objects[kTypes];
        CGpKeptSlot* slots[kTypes] = {};
        ~Pins() {
            for (CGpKeptSlot* s : slots)
                if (s) *s = CGpKeptSlot{0, nullptr};
        }
    };
    thread_local Pins pins;
    const size_t index = static_cast<size_t>(type);
    // A slot that held this type's pin before lets go of it first.
    if (pins.slots[index] && pins.slots[index] != &slot) *pins.slots[index] = CGpKeptSlot{0, nullptr};
    pins.slots[index] = &slot;
    std::shared_ptr<CGpObject>& pin = pins.objects[index];
    pin = GpFindObject(handle, type);
    slot = CGpKeptSlot{pin ? reinterpret_cast<uintptr_t>(handle) : 0, pin.get()};
    return slot.object;
}

GpStatus GpDeleteObject(const void* handle, GpObjectType type) {
    if (!GpFindObject(handle, type)) return Gdiplus::InvalidParameter;
    // Whoever still holds the object from a look-up keeps it alive until done with it.
    return CHandleTable::Remove(reinterpret_cast<uintptr_t>(handle)) ? Gdiplus::Ok
                                                                     : Gdiplus::InvalidParameter;
}

}  // namespace Corv::Platform
