// The one-time choice of the display backend.
#include "platform/display/DisplayBackend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/internal/Backends.h"

namespace Corv::Platform {
namespace {

#if CORV_HAVE_SDL2
constexpr bool kBuiltWithSdl = true;
#else
constexpr bool kBuiltWithSdl = false;
#endif

void Say(const std::string& line) {
    fflush(stdout);
    fprintf(stderr, "display: %s\n", line.c_str());
    fflush(stderr);
}

CDisplayBackend* Choose() {
    const char* value = getenv("CORV_DISPLAY");
    std::string choice = value ? value : "";
    if (choice == "headless") return MakeHeadlessBackend().release();
    if (!choice.empty() && choice != "sdl")
        Say("CORV_DISPLAY=" + choice + " is not a display (headless or sdl)");
    // Unset: try a display only where one is named, so a machine without one starts at once.
    bool named = getenv("DISPLAY") && *getenv("DISPLAY");
    if (choice == "sdl" || (choice.empty() && named)) {
        std::string why;
        bool loaded = false;
        if (auto sdl = MakeSdlBackend(&why, &loaded)) return sdl.release();
        // Asked for by name, its absence is worth a line; unset, a display that does not answer
        // leaves the program quietly headless, but a display library that would not load is a
        // broken build or install, worth a line either way.
        if (choice == "sdl" || (!loaded && kBuiltWithSdl)) Say(why + "; windows stay in memory (headless)");
    }
    return MakeHeadlessBackend().release();
}

}  // namespace

CDisplayBackend& DisplayBackend() {
    // Leaked on purpose: message boxes may be shown from exit handlers.
    static CDisplayBackend* backend = Choose();
    return *backend;
}

}  // namespace Corv::Platform
