/*
 * Pairs the Python names of the debug setters and the cancelled-flag reader with their C
 * functions.
 */
#include "python/module/functions/ModuleFunctions.h"

#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/functions/DebugFunctions.h"

namespace Corv {

// Reading does not clear the flag, so repeated calls agree until another function stores to it.
PyObject* Canceled(PyObject*, PyObject*) {
    return PyBool_FromLong(CanceledFlag.load(std::memory_order_relaxed) ? 1 : 0);
}

std::span<const PyMethodDef> ModuleFunctionRows() {
    static constexpr const char* kSetDebugDoc =
        "Returns true of the button is pressed (returns false afterwards until pressed again)";
    static const PyMethodDef rows[] = {
        {"SetDebug", SetDebug, METH_O, kSetDebugDoc},
        {"SetDebugStr", SetDebugStr, METH_O, kSetDebugDoc},
        {"Canceled", Canceled, METH_VARARGS, nullptr},
    };
    // The span points into the static array, so it stays valid after return; it carries the
    // length, so no null end row.
    return rows;
}

}  // namespace Corv
