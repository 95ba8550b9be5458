// Module handles: the process module and the built-in run-time libraries.
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/RuntimeLibraries.h"

using namespace Corv::Platform;

namespace {

// Hands out module handles by library name and resolves entry points from the table behind
// RuntimeEntries(). A requested name is normalised, checked against the table and the missing
// switches, and then given to ModuleFor, which creates one CModule per name and remembers its
// handle. Calls that take a handle turn it back into the CModule and work from its name, where an
// empty name stands for the process itself. Failures set the last error and return null or zero.
class CModule : public CHandleObject {
public:
    explicit CModule(std::string name) : CHandleObject(HandleKind::Module), m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }  // empty for the process module

private:
    std::string m_name;
};

struct Modules {
    std::mutex lock;
    std::map<std::string, HMODULE> byName;  // "" is the process module
};

Modules& TheModules() {
    // Never deleted, so the map and its mutex remain usable by code that runs during process exit.
    static Modules* modules = new Modules;
    return *modules;
}

std::string ExecutablePath() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

bool IsBuiltInLibrary(const std::string& name) {
    // The row with a null library ends the table. Rows with a null name count here, as they make
    // the library known.
    for (const CRuntimeEntry* e = RuntimeEntries(); e->library; ++e) {
        if (name == e->library) return true;
    }
    return false;
}

// Modules live for the process: the same name always gives the same handle.
HMODULE ModuleFor(const std::string& name) {
    Modules& modules = TheModules();
    std::lock_guard guard(modules.lock);
    // The lookup adds a null slot for a new name. Holding the lock until the slot is filled keeps
    // two threads from creating two handles for one name.
    HMODULE& slot = modules.byName[name];
    if (!slot) slot = reinterpret_cast<HMODULE>(CHandleTable::Insert(std::make_shared<CModule>(name)));
    return slot;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

HMODULE LoadLibraryUtf8(const std::string& requested) {
    std::string name = NormaliseLibraryName(requested);
    // A library switched to missing fails just like one that isn't in the table.
    if (!IsBuiltInLibrary(name) || IsRuntimeLibraryMissing(name)) {
        SetLastErrorCode(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ModuleFor(name);
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR name) {
    if (!name) return ModuleFor("");
    std::string text = WideToUtf8(name);
    std::string exe = ExecutablePath();
    // Compared before normalising, which would lower the case and add a suffix. Directories don't
    // matter, since equal file names are enough.
    if (text == exe || BaseName(text) == BaseName(exe)) return ModuleFor("");
    std::string library = NormaliseLibraryName(text);
    // No earlier LoadLibrary call is needed; ModuleFor creates the handle on first request.
    if (IsBuiltInLibrary(library) && !IsRuntimeLibraryMissing(library)) return ModuleFor(library);
    SetLastErrorCode(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    std::string path;
    if (!module) {
        path = ExecutablePath();
    } else {
        auto object = CHandleTable::FindAs<CModule>(module, HandleKind::Module);
        if (!object) {
            SetLastErrorCode(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = object->Name().empty() ? ExecutablePath() : object->Name();
    }
    if (!buffer || size == 0) {
        SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wstring wide = Utf8ToWide(path);
    // The terminating zero needs room too. A path of 10 characters fits a size of 11; with a size
    // of 10, 9 characters and the zero are stored. Both return 10, so a result equal to size is
    // what marks truncation.
    if (wide.size() >= size) {
        wmemcpy(buffer, wide.data(), size - 1);
        buffer[size - 1] = 0;
        SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return static_cast<DWORD>(wide.size());
}

HMODULE LoadLibraryW(LPCWSTR name) {
    if (!name) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryUtf8(WideToUtf8(name));
}

HMODULE LoadLibraryA(LPCSTR name) {
    if (!name) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The bytes are taken as UTF-8, without any code page conversion.
    return LoadLibraryUtf8(name);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    auto object = CHandleTable::FindAs<CModule>(module, HandleKind::Module);
    if (!object) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Ordinals are refused here, before the name is read as a string. The process module exports
    // nothing, and the switches are asked on each call, so they also affect handles obtained
    // earlier.
    if (!name || IS_INTRESOURCE(name) || object->Name().empty() || IsRuntimeLibraryMissing(object->Name()) ||
        IsRuntimeEntryMissing(object->Name(), name)) {
        SetLastErrorCode(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    for (const CRuntimeEntry* e = RuntimeEntries(); e->library; ++e) {
        // Rows with a null name must be skipped before strcmp. Entry names are case-sensitive,
        // unlike library names.
        if (e->name && object->Name() == e->library && strcmp(e->name, name) == 0) return e->proc;
    }
    SetLastErrorCode(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    // Built-in libraries stay loaded for the process.
    if (!CHandleTable::FindAs<CModule>(module, HandleKind::Module)) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
