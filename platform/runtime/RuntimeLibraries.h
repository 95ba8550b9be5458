// The run-time libraries the toolkit loads by name (LoadLibraryW / GetProcAddress): a built-in
// table of library names and, for each, the entry points the layer implements. Libraries and
// entries can be made "missing" for tests: through the test driver, or with the environment
// variable CORV_MISSING_LIBRARIES, a comma-separated list of library names ("msimg32.dll") and
// library!entry pairs ("dwmapi.dll!DwmFlush"), read when the first library is loaded.
#pragma once

#include <string>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CRuntimeEntry {
    const char* library;  // lower case, with ".dll"
    const char* name;     // exact (case-sensitive) entry name
    FARPROC proc;
};

// The table (terminated by an entry with a null library).
const CRuntimeEntry* RuntimeEntries();

// Normalises a library name: lower case, directory dropped, ".dll" added when there is no suffix.
std::string NormaliseLibraryName(const std::string& name);

// Test switches. `entry` empty: the whole library. Names as above (case-insensitive library).
void SetRuntimeLibraryMissing(const std::string& library, const std::string& entry, bool missing);
void ClearRuntimeLibrarySwitches();
bool IsRuntimeLibraryMissing(const std::string& library);
bool IsRuntimeEntryMissing(const std::string& library, const std::string& entry);

}  // namespace Corv::Platform
