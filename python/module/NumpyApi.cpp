#define CORV_NUMPY_TABLE_OWNER
#include "python/module/NumpyApi.h"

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

}  // namespace Corv
