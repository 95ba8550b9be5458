// The built-in run-time library table. Each area of the layer adds the entries it implements
// here, one line each: {"library.dll", "EntryName", Proc(&EntryName)}.
#include "platform/runtime/RuntimeLibraries.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/dwm/Dwm.h"
#include "platform/gdi/Blend.h"
#include "platform/theme/UxTheme.h"
#include "platform/user/LayeredWindows.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

// Holds the fixed table that maps library and entry names to functions, and a set of switches that
// make a library or a single entry appear to be missing. The table is constant and is read without
// a lock, while the switches share one mutex. Each function that changes or queries a switch first
// makes sure the environment variable has been taken in, except the one that clears them all.
// Library names are normalised both when stored and when queried, so different spellings meet at
// the same key.
template <class F>
FARPROC Proc(F* function) {
    // Through void (*)(), the generic function pointer type, so no cast warning hides a real one.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Library names must be written in lower case with their suffix, because callers compare them
// exactly with normalised names. A row with a null name declares the library without an entry, and
// the all-null last row stops the loops that walk the table.
const CRuntimeEntry kEntries[] = {
    {"user32.dll", "SendMessageW", Proc(&SendMessageW)},
    {"user32.dll", "PostMessageW", Proc(&PostMessageW)},
    {"user32.dll", "SetWindowPos", Proc(&SetWindowPos)},
    {"user32.dll", "GetSystemMetrics", Proc(&GetSystemMetrics)},
    {"user32.dll", "UpdateLayeredWindow", Proc(&UpdateLayeredWindow)},
    {"dwmapi.dll", nullptr, nullptr},
    {"dwmapi.dll", "DwmIsCompositionEnabled", Proc(&DwmIsCompositionEnabled)},
    {"dwmapi.dll", "DwmEnableComposition", Proc(&DwmEnableComposition)},
    {"dwmapi.dll", "DwmSetWindowAttribute", Proc(&DwmSetWindowAttribute)},
    {"dwmapi.dll", "DwmGetWindowAttribute", Proc(&DwmGetWindowAttribute)},
    {"dwmapi.dll", "DwmFlush", Proc(&DwmFlush)},
    {"uxtheme.dll", nullptr, nullptr},
    {"uxtheme.dll", "OpenThemeData", Proc(&OpenThemeData)},
    {"uxtheme.dll", "CloseThemeData", Proc(&CloseThemeData)},
    {"uxtheme.dll", "DrawThemeBackground", Proc(&DrawThemeBackground)},
    {"uxtheme.dll", "DrawThemeText", Proc(&DrawThemeText)},
    {"uxtheme.dll", "DrawThemeTextEx", Proc(&DrawThemeTextEx)},
    {"uxtheme.dll", "GetThemeMetric", Proc(&GetThemeMetric)},
    {"uxtheme.dll", "GetThemePartSize", Proc(&GetThemePartSize)},
    {"msimg32.dll", nullptr, nullptr},
    {"msimg32.dll", "AlphaBlend", Proc(&AlphaBlend)},
    {"msimg32.dll", "GradientFill", Proc(&GradientFill)},
    {nullptr, nullptr, nullptr},
};

struct Switches {
    std::mutex lock;
    bool environmentRead = false;
    std::set<std::string> libraries;
    // Pairs of normalised library name and exact entry name. They are independent of the set
    // above: removing a library's switch leaves its entry switches in place.
    std::set<std::pair<std::string, std::string>> entries;
};

Switches& TheSwitches() {
    static Switches* switches = new Switches;
    return *switches;
}

std::string Lower(std::string text) {
    // Changes ASCII letters only, so the result doesn't depend on the locale and the bytes of
    // multi-byte UTF-8 characters stay intact.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

void AddSwitch(Switches& s, const std::string& item, bool missing) {
    // "UxTheme!OpenThemeData" switches one entry of uxtheme.dll; without the '!', substr takes the
    // whole item and the library itself is switched.
    size_t bang = item.find('!');
    std::string library = NormaliseLibraryName(item.substr(0, bang));
    if (bang == std::string::npos) {
        if (missing)
            s.libraries.insert(library);
        else
            s.libraries.erase(library);
        return;
    }
    auto key = std::make_pair(library, item.substr(bang + 1));
    if (missing)
        s.entries.insert(key);
    else
        s.entries.erase(key);
}

// Under s.lock.
void ReadEnvironment(Switches& s) {
    if (s.environmentRead) return;
    // Set before the variable is looked up, so an unset variable isn't asked for again.
    s.environmentRead = true;
    const char* value = getenv("CORV_MISSING_LIBRARIES");
    if (!value) return;
    std::string list = value;
    size_t start = 0;
    // For "dwmapi,uxtheme" the first comma is at 6 and the next item starts at 7. After a trailing
    // comma, start equals the size, which substr accepts; the empty item is skipped. Blanks aren't
    // trimmed.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) AddSwitch(s, item, true);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

}  // namespace

const CRuntimeEntry* RuntimeEntries() {
    return kEntries;
}

std::string NormaliseLibraryName(const std::string& name) {
    std::string result = Lower(name);
    size_t slash = result.find_last_of("/\\");
    // The directory goes first, or a dot in it would keep the suffix from being added:
    // "/lib.d/UxTheme" becomes "uxtheme.dll". Normalising such a result again changes nothing.
    if (slash != std::string::npos) result.erase(0, slash + 1);
    if (result.find('.') == std::string::npos) result += ".dll";
    return result;
}

void SetRuntimeLibraryMissing(const std::string& library, const std::string& entry, bool missing) {
    Switches& s = TheSwitches();
    std::lock_guard guard(s.lock);
    // Has to precede the change; a later first read could otherwise add back a switch just removed
    // here.
    ReadEnvironment(s);
    AddSwitch(s, entry.empty() ? library : library + "!" + entry, missing);
}

void ClearRuntimeLibrarySwitches() {
    Switches& s = TheSwitches();
    std::lock_guard guard(s.lock);
    // Marks the environment as read even if it never was, so that a later query can't bring its
    // switches back.
    s.environmentRead = true;
    s.libraries.clear();
    s.entries.clear();
}

bool IsRuntimeLibraryMissing(const std::string& library) {
    Switches& s = TheSwitches();
    std::lock_guard guard(s.lock);
    ReadEnvironment(s);
    return s.libraries.count(NormaliseLibraryName(library)) != 0;
}

bool IsRuntimeEntryMissing(const std::string& library, const std::string& entry) {
    Switches& s = TheSwitches();
    std::lock_guard guard(s.lock);
    ReadEnvironment(s);
    // Looks at the entry switch alone; GetProcAddress asks about the library separately.
    return s.entries.count({NormaliseLibraryName(library), entry}) != 0;
}

}  // namespace Corv::Platform
