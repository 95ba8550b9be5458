// The numpy C interface: one function table for the whole module, imported the first time a call
// meets a numpy object (NumpyReadyFor), so a program that never uses numpy never loads it. Files
// that use numpy include this header; NumpyApi.cpp owns the table.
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
// Whether value's type, or one of its bases, is one of numpy's own types (arrays, scalars). Told
// from the type names alone, without numpy: numpy's types are static types named "numpy.<name>".
bool IsNumpyObject(PyObject* value);
// Readies the table for a value a converter is about to classify: true when the table is there,
// importing it first when value is a numpy object. False when value cannot be a numpy object while
// the table is absent, or when the import failed: the ImportError then goes to the current call's
// frame, which raises it when the call returns (without a frame it stays pending).
bool NumpyReadyFor(PyObject* value);

// Whether every axis of the array from axis `first` on holds an element. The readers take the
// first element of each axis they do not walk, which an array with an empty axis does not have
// (its memory may be a single byte), whatever its strides say.
inline bool AxesHoldFrom(PyArrayObject* array, int first) {
    for (int axis = first; axis < PyArray_NDIM(array); ++axis)
        if (PyArray_DIM(array, axis) < 1) return false;
    return true;
}

}  // namespace Corv
