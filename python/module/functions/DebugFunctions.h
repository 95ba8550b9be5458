// The module functions that set the debug level from Python, and the names SetDebugStr accepts.
// Both are single-argument entries; they do not name the call (the prefix of their debug lines is
// the name of the call before them).
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <map>
#include <string>

namespace Corv {

// "off" 0, "info" 1, "verbose" 2, "debug" 3, "warning"/"warnings"/"warn" 4, "error"/"errors" 5,
// "fatal" 6, "_debug" 7.
const std::map<std::string, int32_t>& DebugLevelNames();

// SetDebug(int): 1 Warning, 2 Error, 3 _debug, any other int Off; True, or False for a non-int.
PyObject* SetDebug(PyObject* self, PyObject* level);
// SetDebugStr(str): a level by name (case and characters up to code 32 ignored); True when the
// level changed.
PyObject* SetDebugStr(PyObject* self, PyObject* name);

}  // namespace Corv
