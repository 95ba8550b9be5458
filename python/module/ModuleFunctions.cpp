/*
 * Reports the shared cancelled flag to Python as a bool, without clearing it.
 */
#include "python/module/ModuleFunctions.h"

#include "python/module/ModuleState.h"

namespace Corv {

PyObject* Canceled(PyObject*, PyObject*) {
    return PyBool_FromLong(CanceledFlag.load(std::memory_order_relaxed) ? 1 : 0);
}

}  // namespace Corv
