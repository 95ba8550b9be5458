/*
 * Holds numpy's function table and fills it on demand: NumpyReadyFor checks the table, then the
 * type names, and imports only for a numpy object. The define must precede the include, or the
 * header would merely declare the table.
 */
#define CORV_NUMPY_TABLE_OWNER
#include "python/module/NumpyApi.h"

#include <cstring>

#include "python/module/CallFrame.h"

namespace Corv {

bool ImportNumpy() {
    if (_import_array() >= 0) return true;
    PyErr_Print();
    PyErr_SetString(PyExc_ImportError, "numpy.core.multiarray failed to import");
    return false;
}

bool NumpyReady() {
    return CorvPyArrayApi != nullptr;
}

bool IsNumpyObject(PyObject* value) {
    if (value == nullptr) return false;
    static constexpr char kPrefix[] = "numpy.";
    for (PyTypeObject* type = Py_TYPE(value); type != nullptr; type = type->tp_base) {
        // The terminator is left out, so six characters are compared: "numpy.ndarray" matches.
        if (std::strncmp(type->tp_name, kPrefix, sizeof kPrefix - 1) == 0) return true;
    }
    return false;
}

bool NumpyReadyFor(PyObject* value) {
    if (NumpyReady()) return true;
    if (!IsNumpyObject(value)) return false;
    if (ImportNumpy()) return true;
    CCallFrame::KeepPendingError();
    return false;
}

}  // namespace Corv
