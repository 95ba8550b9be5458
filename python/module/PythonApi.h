// The CPython interface as the module uses it. Included first by every file of python/, before any
// standard header, as CPython asks.
#pragma once

#ifndef PY_SSIZE_T_CLEAN
#define PY_SSIZE_T_CLEAN
#endif
#include <Python.h>
