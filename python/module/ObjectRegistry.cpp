#include "python/module/ObjectRegistry.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/FailureHook.h"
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

// Registry lock: entries, id counter and the three indexes over the entries.
std::mutex registryLock;
std::vector<RegistryEntry> entries;
int32_t idCounter = 0;
// The entry of each id given out: its index in entries, or -1 once the entry went to a later
// registration. Indexed by id (slot 0 unused), so it always holds idCounter + 1 values.
std::vector<int32_t> entryOfId{-1};
// The latest entry made for each object address (never null): the only one of the address that can
// be alive, since an entry is made for an address only when none of its entries is alive, and a
// dead entry stays dead.
std::unordered_map<const void*, int32_t> entryOfObject;
// The entries without object, by index: the reusable ones, the first of them reused first.
std::set<int32_t> entriesWithoutObject;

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

// The entry a registration of object returns: the first one made for the object that is alive.
const RegistryEntry* LiveEntryOf(const void* object) {
    if (object == nullptr) {
        for (const int32_t index : entriesWithoutObject)
            if (!entries[static_cast<size_t>(index)].Dead()) return &entries[static_cast<size_t>(index)];
        return nullptr;
    }
    const auto found = entryOfObject.find(object);
    if (found == entryOfObject.end()) return nullptr;
    const RegistryEntry& entry = entries[static_cast<size_t>(found->second)];
    return entry.Dead() ? nullptr : &entry;
}

// The entry a new registration of object fills: the first entry without object (its old id then
// stops resolving), else a new one at the end; the indexes name it for object. Every allocation
// comes first, so a registration that fails for want of memory changes nothing.
size_t TakeEntry(const void* object) {
    if (Platform::FailureInjected(Platform::FailurePoint::RegisterObject)) throw std::bad_alloc();
    const bool append = entriesWithoutObject.empty();
    if (entryOfId.size() == entryOfId.capacity()) entryOfId.reserve(entryOfId.capacity() * 2);
    if (append && entries.size() == entries.capacity())
        entries.reserve(std::max<size_t>(16, entries.size() * 2));
    const int32_t index = append ? static_cast<int32_t>(entries.size()) : *entriesWithoutObject.begin();
    if (object == nullptr) {
        entriesWithoutObject.insert(index);  // a reused entry is there already
    } else {
        entryOfObject.insert_or_assign(object, index);
        entriesWithoutObject.erase(index);
    }
    // Nothing below allocates.
    if (append)
        entries.emplace_back();
    else
        entryOfId[static_cast<size_t>(entries[static_cast<size_t>(index)].id)] = -1;
    return static_cast<size_t>(index);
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
    if (const RegistryEntry* known = LiveEntryOf(object)) return known->id;
    const size_t index = TakeEntry(object);
    entryOfId.push_back(static_cast<int32_t>(index));
    RegistryEntry& entry = entries[index];
    ++idCounter;
    entry = RegistryEntry{idCounter, kind, object, object != nullptr, parent, value, std::move(alive)};
    return idCounter;
}

int RegisterPublishedObject(int kind, void* object, CWindow* parent, bool value) {
    return RegisterScriptControl(kind, object, parent, value);
}

void* FindRegisteredObject(int kind, const void* address) {
    if (address == nullptr) return nullptr;
    std::lock_guard guard(registryLock);
    const RegistryEntry* entry = LiveEntryOf(address);
    return entry != nullptr && entry->kind == kind ? entry->object : nullptr;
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
