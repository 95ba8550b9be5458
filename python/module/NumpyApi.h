// The numpy C interface: one function table for the whole module, imported once at module start
// (ImportNumpy). Files that use numpy include this header; NumpyApi.cpp owns the table.
#pragma once

#include "python/module/PythonApi.h"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL CorvPyArrayApi
#ifndef CORV_NUMPY_TABLE_OWNER
#define NO_IMPORT_ARRAY
#endif
#include <numpy/arrayobject.h>
#include <numpy/arrayscalars.h>

namespace Corv {

// numpy's own import step (module "numpy.core._multiarray_umath", capsule "_ARRAY_API", ABI,
// C-API version and byte order checks, with numpy's own texts). On failure the pending error is
// printed and replaced by ImportError "numpy.core.multiarray failed to import"; false.
bool ImportNumpy();
// Whether the table was imported (converters treat arrays as unknown objects before that).
bool NumpyReady();

}  // namespace Corv
