// Loading the SDL2 backend: it lives in a shared object of its own (libcorv_display_sdl.so, with its
// private copy of SDL2 and the libraries that needs: SdlBackendLibrary.cmake), loaded the first time
// a program opens a display. A program that stays headless never loads any of it.
//
// Where it is looked for: beside the file that holds the platform (the Python module, in the build
// tree and where it is installed; or the program that links the platform), then, for a program,
// the build tree's folder of the module. Never elsewhere for the module: an object of another build
// would not match it.
//
// What it calls in the platform resolves to the one platform of the process when it loads. A
// program exports those symbols itself (the build gives it the list). The Python module exports
// all of its own, but the interpreter opened it for itself alone: it is opened again for the whole
// process first, so that the object, loaded after it, finds them.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/display/internal/Backends.h"

namespace Corv::Platform {
namespace {

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string RealPath(const char* path) {
    char resolved[PATH_MAX];
    return path && realpath(path, resolved) ? std::string(resolved) : std::string();
}

// The file holding this code: the Python module or the program.
std::string PlatformFile() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&MakeSdlBackend), &info)) return {};
    return RealPath(info.dli_fname);
}

std::vector<std::string> Candidates(const std::string& platformFile, bool program) {
    std::vector<std::string> paths;
    if (!platformFile.empty()) paths.push_back(DirectoryOf(platformFile) + "/" + kSdlLibraryName);
#ifdef CORV_DISPLAY_LIBRARY_DIR
    if (program) paths.push_back(std::string(CORV_DISPLAY_LIBRARY_DIR) + "/" + kSdlLibraryName);
#endif
    return paths;
}

// The object's entry, or null with the reason.
[[maybe_unused]] SdlBackendEntry LoadEntry(std::string* why) {
    const std::string platformFile = PlatformFile();
    const bool program = !platformFile.empty() && platformFile == RealPath("/proc/self/exe");
    // Kept open for good, as the object is: the backend it makes is never destroyed.
    if (!program && !platformFile.empty()) dlopen(platformFile.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_GLOBAL);
    std::string tried;
    for (const std::string& path : Candidates(platformFile, program)) {
        if (access(path.c_str(), F_OK) != 0) {
            tried += tried.empty() ? path : " or " + path;
            continue;
        }
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = dlerror();
            *why = std::string("the display library does not load (") + (error ? error : path) + ")";
            return nullptr;
        }
        auto entry = reinterpret_cast<SdlBackendEntry>(dlsym(library, kSdlEntryName));
        if (!entry) *why = "the display library " + path + " has no entry " + kSdlEntryName;
        return entry;
    }
    *why = "the display library is missing (no " + (tried.empty() ? std::string(kSdlLibraryName) : tried) + ")";
    return nullptr;
}

}  // namespace

std::unique_ptr<CDisplayBackend> MakeSdlBackend(std::string* why, bool* loaded) {
#if CORV_HAVE_SDL2
    SdlBackendEntry entry = LoadEntry(why);
#else
    SdlBackendEntry entry = nullptr;
    *why = "this build has no SDL2 display backend";
#endif
    *loaded = entry != nullptr;
    return std::unique_ptr<CDisplayBackend>(entry ? entry(why) : nullptr);
}

}  // namespace Corv::Platform
