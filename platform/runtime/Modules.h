// Modules and run-time libraries: the process module, and the libraries the toolkit loads by name
// and whose entry points it looks up (the built-in table of RuntimeLibraries.h). Kept out of base/
// because the table points at functions of every area of the layer.
#pragma once

#include "platform/base/Types.h"

// The process module for NULL or the executable's path (or name); a run-time library's module for
// its name once loaded or built in; NULL otherwise.
HMODULE GetModuleHandleW(LPCWSTR name);
// The executable's path for NULL, a run-time library's name for its module. Truncates to size - 1
// characters (ERROR_INSUFFICIENT_BUFFER) and returns size then.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// Built-in libraries only (the table of RuntimeLibraries.h); names are case-insensitive, a path or a missing
// ".dll" suffix is accepted.
HMODULE LoadLibraryW(LPCWSTR name);
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
