// The module functions that hand Python objects to the module: the event callback (with its
// removal and a test call), the companion package's number converter, and its submitted types.
//
// Every stored object is written and read under the interpreter lock; the event callback itself
// lives in EventCallback.cpp.
#include "python/module/PythonApi.h"

#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/EventCallback.h"
#include "python/module/MethodFamilies.h"

namespace Corv {

namespace {

constexpr const char* kCommentDoc = "--comment--";

// What the companion package submitted (held references, set once each, never released). The
// colour type is kept for the package; the peek sample's type marks the peek arguments of the
// button-group query, and the number sample's type the numbers the converter turns into ints.
struct SubmittedObjects {
    PyObject* colourType = nullptr;
    PyObject* peekSample = nullptr;
    PyObject* numberSample = nullptr;
    PyObject* numberConverter = nullptr;
};

SubmittedObjects& Submitted() {
    static SubmittedObjects objects;
    return objects;
}

// The number conversion sees a sample type only once both the sample and the converter are here.
void PublishNumberConverter() {
    const SubmittedObjects& objects = Submitted();
    PyObject* sampleType = objects.numberSample != nullptr
                               ? reinterpret_cast<PyObject*>(Py_TYPE(objects.numberSample))
                               : nullptr;
    SetNumberConverter(sampleType, objects.numberConverter);
}

bool ReportCallable(PyObject* candidate) {
    const bool callable = candidate != nullptr && PyCallable_Check(candidate) != 0;
    Report(kDebugTrace, "Callable = %s", callable ? "True" : "False");
    return callable;
}

PyObject* SetEventCallback(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetEventCallback", "(event callback function)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) {
        if (ReportCallable(slots[0]))
            InstallEventCallable(slots[0]);
        else
            ReportLine(kDebugWarning, "Event callback parameter was not a valid function.");
        return 0;
    });
}

PyObject* SysSetEventCallback(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetCallbackNumpyInt32", "(event callback function)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) {
        if (!ReportCallable(slots[0])) {
            ReportLine(kDebugWarning, "NumpyInt32 callback parameter was not a valid function.");
            return 0;
        }
        Py_INCREF(slots[0]);
        Py_XSETREF(Submitted().numberConverter, slots[0]);
        PublishNumberConverter();
        return 0;
    });
}

PyObject* RemoveEventCallback(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"ResetEventCallback", "()", 0};
    return DispatchCall(kSpec, args, [](PyObject**) {
        RemoveEventCallable();
        return true;
    });
}

// The callable's result for (5, 10); NULL with its exception when it raised; 0 for a non-callable.
PyObject* TestCallback(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"TestCallback", "()", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        if (!ReportCallable(slots[0])) return PyLong_FromLong(0);
        PyObject* arguments = Py_BuildValue("(ii)", 5, 10);
        if (arguments == nullptr) return nullptr;
        PyObject* result = PyObject_Call(slots[0], arguments, nullptr);
        Py_DECREF(arguments);
        if (result != nullptr && PyLong_Check(result)) Report(kDebugTrace, "Return Value Long");
        return result;
    });
}

PyObject* SysSubmitTypes(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SysSubmitTypes", "(RgbColor,Peek)", 2};
    return DispatchCall(kSpec, args, [](PyObject** slots) {
        SubmittedObjects& objects = Submitted();
        PyObject** fields[] = {&objects.colourType, &objects.peekSample, &objects.numberSample};
        for (int i = 0; i < 3; ++i) {
            if (*fields[i] != nullptr || slots[i] == nullptr) continue;
            Py_INCREF(slots[i]);
            *fields[i] = slots[i];
        }
        if (objects.peekSample != nullptr)
            SetPeekSampleType(reinterpret_cast<PyObject*>(Py_TYPE(objects.peekSample)));
        PublishNumberConverter();
        return true;
    });
}

}  // namespace

std::span<const PyMethodDef> CallbackFunctionRows() {
    static const PyMethodDef rows[] = {
        {"SetEventCallback", SetEventCallback, METH_VARARGS, kCommentDoc},
        {"SysSetEventCallback", SysSetEventCallback, METH_VARARGS,
         "Temporary function to retrieve numpy.Int32 values."},
        {"RemoveEventCallback", RemoveEventCallback, METH_VARARGS, kCommentDoc},
        {"TestCallback", TestCallback, METH_VARARGS, kCommentDoc},
        {"SysSubmitTypes", SysSubmitTypes, METH_VARARGS,
         "Returns true of the button is pressed (returns false afterwards until pressed again)"},
    };
    return rows;
}

}  // namespace Corv
