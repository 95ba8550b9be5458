// The test-only module _corvtest: its method tables, gathered by CorvTestModule.cpp.
#pragma once

#include "python/module/PythonApi.h"

namespace Corv::Testing {

// Null-terminated tables.
PyMethodDef* DriverMethods();
PyMethodDef* ProbeMethods();
PyMethodDef* WindowProbeMethods();
PyMethodDef* ControlProbeMethods();
PyMethodDef* DialogProbeMethods();
PyMethodDef* PictureProbeMethods();
PyMethodDef* PickProbeMethods();
PyMethodDef* XServerProbeMethods();

}  // namespace Corv::Testing
