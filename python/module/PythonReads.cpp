/*
 * Runs attribute getters and index methods that may be Python code, and sorts the outcome into a
 * value, an absence or a failure. Each read first asks MayRunPython, and a raised exception goes
 * to StopAtFailedRead, except the AttributeError of an attribute read, which counts as absence.
 */
#include "python/module/PythonReads.h"

#include "python/module/CallFrame.h"
#include "python/module/Numbers.h"

namespace Corv {

namespace {

// The getter's result; a failure other than a missing attribute ends the call.
CHeldRef AttributeOrAbsent(PyObject* value, bool& failed) {
    if (value != nullptr) return CHeldRef(value);
    if (PyErr_ExceptionMatches(PyExc_AttributeError)) {
        PyErr_Clear();
        return CHeldRef();
    }
    // Set before the stop, because StopAtFailedRead may return; the flag then tells this null from
    // an absent attribute.
    failed = true;
    CCallFrame::StopAtFailedRead();
    return CHeldRef();
}

}  // namespace

CHeldRef ReadAttribute(PyObject* object, const char* name, bool& failed) {
    failed = false;
    if (!CCallFrame::MayRunPython()) {
        failed = true;
        return CHeldRef();
    }
    return AttributeOrAbsent(PyObject_GetAttrString(object, name), failed);
}

CHeldRef ReadAttribute(PyObject* object, PyObject* name, bool& failed) {
    failed = false;
    if (!CCallFrame::MayRunPython()) {
        failed = true;
        return CHeldRef();
    }
    return AttributeOrAbsent(PyObject_GetAttr(object, name), failed);
}

std::optional<int32_t> ReadIndex(PyObject* object) {
    if (object == nullptr || !PyIndex_Check(object) || !CCallFrame::MayRunPython()) return std::nullopt;
    const CHeldRef held(Py_NewRef(object));
    const CHeldRef index(PyNumber_Index(object));
    if (!index) {
        CCallFrame::StopAtFailedRead();
        return std::nullopt;
    }
    // index still owns the int while it is converted.
    return PyIntValue(index.Get());
}

}  // namespace Corv
