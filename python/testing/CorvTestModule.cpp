// _corvtest: the test-only module of tests/python. It imports _pycorv first (the toolkit and the
// module core it probes must be started), then offers the driver and the probes.
#include "python/module/PythonApi.h"

#include <vector>

#include "python/testing/CorvTest.h"

namespace {

std::vector<PyMethodDef> methods;

PyModuleDef module = {
    PyModuleDef_HEAD_INIT,
    "_corvtest",
    "Test-only access to the platform's test driver and the module core",
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__corvtest() {
    PyObject* pycorv = PyImport_ImportModule("_pycorv");
    if (pycorv == nullptr) return nullptr;
    Py_DECREF(pycorv);
    if (methods.empty()) {
        for (PyMethodDef* table : {Corv::Testing::DriverMethods(), Corv::Testing::ProbeMethods(),
                                   Corv::Testing::WindowProbeMethods(), Corv::Testing::ControlProbeMethods(),
                                   Corv::Testing::DialogProbeMethods(), Corv::Testing::PictureProbeMethods(),
                                   Corv::Testing::PickProbeMethods(), Corv::Testing::XServerProbeMethods()})
            for (PyMethodDef* row = table; row->ml_name != nullptr; ++row) methods.push_back(*row);
        methods.push_back({nullptr, nullptr, 0, nullptr});
    }
    module.m_methods = methods.data();
    return PyModule_Create(&module);
}
