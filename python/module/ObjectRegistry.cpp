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

// Registry lock: entries, id counter, the entries of the ids.
std::mutex registryLock;
std::vector<RegistryEntry> entries;
int32_t idCounter = 0;
// The entry of each id given out: its index in entries, or -1 once the entry went to a later
// registration. Indexed by id (slot 0 unused), so it always holds idCounter + 1 values.
std::vector<int32_t> entryOfId{-1};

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

LookupResult Find(long long id, int kind, void** object) {
    RegistryHit& last = t_callThread.lastFound;
    if (last.id == id && last.kind == kind && last.object != nullptr &&
        (last.alive == nullptr || last.alive->load(std::memory_order_acquire))) {
        *object = last.object;
        return LookupResult::Found;
    }
    std::lock_guard guard(registryLock);
    if (id <= 0 || id > idCounter) return LookupResult::WrongOrMissing;
    const int32_t index = entryOfId[static_cast<size_t>(id)];
    if (index < 0) return LookupResult::WrongOrMissing;
    const RegistryEntry& entry = entries[static_cast<size_t>(index)];
    if (entry.kind != kind) return LookupResult::WrongOrMissing;
    const bool dead = entry.Dead();
    void* found = dead ? EmptyObjectOf(kind) : entry.object;
    if (found == nullptr) return LookupResult::Empty;
    if (!dead) last = {id, kind, found, entry.alive.get()};
    *object = found;
    return LookupResult::Found;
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
    // Room for the new id first: nothing below may fail once an entry is taken.
    if (entryOfId.size() == entryOfId.capacity()) entryOfId.reserve(entryOfId.capacity() * 2);
    if (slot == nullptr) {
        entries.emplace_back(RegistryEntry{});
        slot = &entries.back();
    } else {
        entryOfId[static_cast<size_t>(slot->id)] = -1;  // the reused entry's old id stops resolving
    }
    entryOfId.push_back(static_cast<int32_t>(slot - entries.data()));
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
