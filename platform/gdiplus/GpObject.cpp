#include "platform/gdiplus/internal/GpObject.h"

namespace Corv::Platform {

std::shared_ptr<CGpObject> GpFindObject(const void* handle, GpObjectType type) {
    auto object = CHandleTable::Find(reinterpret_cast<uintptr_t>(handle), HandleKind::GdiPlus);
    // The kind is ours alone, so the object is a CGpObject: no dynamic_cast on every drawing call.
    auto* gp = static_cast<CGpObject*>(object.get());
    if (!gp || gp->Type() != type) return nullptr;
    return std::shared_ptr<CGpObject>(std::move(object), gp);
}

GpStatus GpDeleteObject(const void* handle, GpObjectType type) {
    if (!GpFindObject(handle, type)) return Gdiplus::InvalidParameter;
    // Whoever still holds the object from a look-up keeps it alive until done with it.
    return CHandleTable::Remove(reinterpret_cast<uintptr_t>(handle)) ? Gdiplus::Ok
                                                                     : Gdiplus::InvalidParameter;
}

}  // namespace Corv::Platform
