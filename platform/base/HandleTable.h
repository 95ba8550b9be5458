// The process-wide table behind every opaque handle of the platform layer.
//
// A handle value encodes a slot index and a generation: ((index + 1) << 8) | generation, with a
// generation of 1..255. Values therefore fit in 31 bits (some callers squeeze handles into 32-bit
// ids), are never small integers, and a handle whose slot was freed and reused no longer matches.
// Every look-up checks the kind, so a pen handle given where a window is expected fails cleanly.
//
// Objects are shared_ptr-owned: a look-up pins the object, so another thread removing the handle
// meanwhile cannot free it under the caller. Thread-safe; look-ups take a shared lock only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Corv::Platform {

enum class HandleKind : uint8_t {
    Free = 0,
    Window,
    Menu,
    Accelerator,
    Hook,
    Thread,
    Event,
    Module,
    Mapping,
    DC,
    Bitmap,
    Pen,
    Brush,
    Font,
    Region,
    Theme,
    Other,
    GdiPlus,  // the GDI+ objects (every one a CGpObject)
};

class CHandleObject {
public:
    explicit CHandleObject(HandleKind kind) : m_kind(kind) {}
    virtual ~CHandleObject() = default;
    CHandleObject(const CHandleObject&) = delete;
    CHandleObject& operator=(const CHandleObject&) = delete;

    HandleKind Kind() const { return m_kind; }
    // The handle value given to this object by Insert (0 before, and after Remove).
    uintptr_t HandleValue() const { return m_handle.load(std::memory_order_acquire); }

private:
    friend class CHandleTable;
    HandleKind m_kind;
    std::atomic<uintptr_t> m_handle{0};
};

class CHandleTable {
public:
    // Registers the object and returns its new handle value (0 when the table is full).
    static uintptr_t Insert(std::shared_ptr<CHandleObject> object);
    // The live object behind a handle value, or null for 0, stale, foreign or freed values.
    static std::shared_ptr<CHandleObject> Find(uintptr_t handle);
    // As Find, and null unless the object is of the given kind.
    static std::shared_ptr<CHandleObject> Find(uintptr_t handle, HandleKind kind);
    // Unregisters the handle; returns the object (so the caller decides when it dies) or null.
    static std::shared_ptr<CHandleObject> Remove(uintptr_t handle);
    // Number of live handles (for leak checks in tests).
    static size_t Count();

    template <class T>
    static std::shared_ptr<T> FindAs(const void* handle, HandleKind kind) {
        return std::static_pointer_cast<T>(Find(reinterpret_cast<uintptr_t>(handle), kind));
    }
    template <class H>
    static H ToHandle(uintptr_t value) {
        return reinterpret_cast<H>(value);
    }
    template <class H>
    static uintptr_t ToValue(H handle) {
        return reinterpret_cast<uintptr_t>(handle);
    }
};

}  // namespace Corv::Platform
