#include "python/module/ObjectRegistry.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "python/module/DebugOutput.h"
#include "python/module/ModuleState.h"
#include "tools/devpanel/DevControls.h"
#include "window/Window.h"

namespace Corv {

namespace {

struct RegistryEntry {
    int32_t id;
    int32_t kind;
    void* object;
    bool inUse;
    CWindow* parent;
    bool value;
    // Cleared when the toolkit deletes the object (a window destroyed by the engine); null for
    // objects that are never deleted behind the registry's back.
    LiveToken alive;

    bool Dead() const { return alive != nullptr && !alive->load(); }
};

struct ControlTypeEntry {
    int32_t kind;
    std::string name;
};

// Registry lock: entries, id counter.
std::mutex registryLock;
std::vector<RegistryEntry> entries;
int32_t idCounter = 0;

// Control-type lock: the run-time kinds. A deque, so the names stay where they are while it grows.
std::mutex controlTypeLock;
std::deque<ControlTypeEntry> controlTypes;
int32_t nextRunTimeKind = static_cast<int32_t>(ObjectKind::FirstRunTime);

enum class LookupResult { Found, WrongOrMissing, Empty };

// What the id of a deleted object resolves to: the kind's shared empty object, on which every
// operation fails softly; null (MemoryError) for kinds without one.
void* EmptyObjectOf(int kind) {
    if (kind == static_cast<int>(ObjectKind::Window)) return &EmptyWindow();
    if (kind == static_cast<int>(ObjectKind::DevControls)) return &EmptyDevControls();
    return nullptr;
}

// The live entry this thread found last: a program draws on one window call after call, so most
// look-ups end here without the registry lock or a walk. It stays right because an entry that holds
// an object never changes (only entries without an object are reused) and ids are never reused;
// its live token is read on every use, so the id of a deleted object goes the long way and resolves
// as it does there. The token's flag lives as long as the entry's reference to it.
struct LastFound {
    long long id = 0;
    int32_t kind = -1;
    void* object = nullptr;
    const std::atomic<bool>* alive = nullptr;  // null: an object that is never deleted
};
thread_local LastFound lastFound;

LookupResult Find(long long id, int kind, void** object) {
    if (const LastFound& last = lastFound;
        last.id == id && last.kind == kind && last.object != nullptr &&
        (last.alive == nullptr || last.alive->load(std::memory_order_acquire))) {
        *object = last.object;
        return LookupResult::Found;
    }
    std::lock_guard guard(registryLock);
    for (const RegistryEntry& entry : entries) {
        if (entry.id != id) continue;
        if (entry.kind != kind) return LookupResult::WrongOrMissing;
        const bool dead = entry.Dead();
        void* found = dead ? EmptyObjectOf(kind) : entry.object;
        if (found == nullptr) return LookupResult::Empty;
        if (!dead) lastFound = {id, kind, found, entry.alive.get()};
        *object = found;
        return LookupResult::Found;
    }
    return LookupResult::WrongOrMissing;
}

void ReportBadControlType(int kind, PyObject* type, PyObject** exceptionType) {
    const char* kindName = GetControlTypeName(kind);
    *exceptionType = type;
    std::string text = CurrentFunctionNameText();
    text += "() --> Bad Control Type.  Should be a ";
    text += kindName;
    text += ", but is something else.";
    PyErr_SetString(type, text.c_str());
    if (WouldReport(kDebugError))
        ReportLine(kDebugError,
                   FuncSubMessage("Utils::GetScriptControl",
                                  "Bad Control Type.  Should be a %s, but is something else.", kindName));
}

}  // namespace

int RegisterScriptControl(int kind, void* object, CWindow* parent, bool value, LiveToken alive) {
    std::lock_guard guard(registryLock);
    // A deleted object's address may come back for a new object: that is a new registration.
    for (const RegistryEntry& entry : entries)
        if (entry.object == object && !entry.Dead()) return entry.id;
    RegistryEntry* slot = nullptr;
    for (RegistryEntry& entry : entries) {
        if (!entry.inUse) {
            slot = &entry;
            break;
        }
    }
    if (slot == nullptr) slot = &entries.emplace_back(RegistryEntry{});
    ++idCounter;
    *slot = RegistryEntry{idCounter, kind, object, object != nullptr, parent, value, std::move(alive)};
    return idCounter;
}

void* FindRegisteredObject(int kind, const void* address) {
    if (address == nullptr) return nullptr;
    std::lock_guard guard(registryLock);
    for (const RegistryEntry& entry : entries)
        if (entry.object == address && entry.kind == kind && !entry.Dead()) return entry.object;
    return nullptr;
}

int RegisterWindow(CWindow* window, CWindow* parent, bool value) {
    LiveToken alive = window != nullptr ? window->GetLiveToken() : nullptr;
    return RegisterScriptControl(static_cast<int>(ObjectKind::Window), window, parent, value,
                                 std::move(alive));
}

int32_t RegistryIdCounter() {
    std::lock_guard guard(registryLock);
    return idCounter;
}

void ForEachRegisteredObject(int kind, const std::function<void(void* object)>& visit) {
    std::vector<void*> objects;
    {
        std::lock_guard guard(registryLock);
        for (const RegistryEntry& entry : entries)
            if (entry.kind == kind && entry.inUse && entry.object != nullptr && !entry.Dead())
                objects.push_back(entry.object);
    }
    for (void* object : objects) visit(object);
}

namespace Utils {

void* GetScriptControl(PyObject* id, int kind, PyObject** exceptionType) {
    LookupResult result = LookupResult::WrongOrMissing;
    void* object = nullptr;
    if (id != nullptr && PyLong_Check(id)) {
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(id, &overflow);
        if (number == -1 && overflow == 0 && PyErr_Occurred())
            PyErr_Clear();  // not expected for an int; the lookup fails below
        else if (overflow == 0)
            result = Find(number, kind, &object);
    }
    if (result == LookupResult::Found) return object;
    if (exceptionType != nullptr)
        ReportBadControlType(kind, result == LookupResult::Empty ? PyExc_MemoryError : PyExc_IndexError,
                             exceptionType);
    return nullptr;
}

}  // namespace Utils

const char* GetControlTypeName(int kind) {
    switch (static_cast<ObjectKind>(kind)) {
        case ObjectKind::Window:
            return "Window";
        case ObjectKind::ImageView:
            return "ImageView";
        case ObjectKind::BeforeAfterView:
            return "BeforeAfterImage";
        case ObjectKind::Button:
            return "Button";
        case ObjectKind::ButtonGroup:
            return "ButtonGroup";
        case ObjectKind::TextWidget:
            return "TextWidget";
        case ObjectKind::Slider:
            return "Slider";
        case ObjectKind::MouseRegion:
            return "WindowMouseRegion";
        default:
            break;
    }
    std::lock_guard guard(controlTypeLock);
    for (const ControlTypeEntry& entry : controlTypes)
        if (entry.kind == kind) return entry.name.c_str();
    return "<<Unknown>>";
}

int RegisterControlType(const char* name) {
    std::lock_guard guard(controlTypeLock);
    const int32_t kind = nextRunTimeKind++;
    controlTypes.push_back({kind, name != nullptr && name[0] != 0 ? name : "<<Undefined>>"});
    return kind;
}

}  // namespace Corv
