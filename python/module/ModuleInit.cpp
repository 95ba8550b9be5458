// Module start: importing _pycorv starts the toolkit (once per process), imports numpy's C
// interface, installs the module's shared state, publishes the package block and creates the
// module with its method table.
//
// The method table holds the entries of the parts of the module that exist; each family adds its
// rows to kMethods as it lands.
#include "python/module/PythonApi.h"

#include <cxxabi.h>

#include <new>

#include "core/TextHelpers.h"
#include "engine/host/EngineGlobals.h"
#include "options/OptionReader.h"
#include "python/module/DebugFunctions.h"
#include "python/module/DebugOutput.h"
#include "python/module/InterpreterLock.h"
#include "python/module/ModuleFunctions.h"
#include "python/module/NumpyApi.h"
#include "python/module/PackageBlock.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

constexpr const char* kSetDebugDoc =
    "Returns true of the button is pressed (returns false afterwards until pressed again)";

PyMethodDef kMethods[] = {
    {"SetDebug", SetDebug, METH_O, kSetDebugDoc},
    {"SetDebugStr", SetDebugStr, METH_O, kSetDebugDoc},
    {"Canceled", Canceled, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT,
    "_pycorv",
    "Python pycorv main DLL module",
    0,
    kMethods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The process flags the toolkit reads while it starts: Python mode, the Ctrl+C keyboard hook
// (read by the GUI thread when it creates its hidden window) and "none" as an absent option value.
void SetProcessFlags() {
    PythonMode.store(true);
    GetEngineGlobals().keyboardHookSwitch.store(true);
    NoneMeansAbsent.store(true);
}

PyObject* StartModule() {
    SetProcessFlags();
    static bool hooksInstalled = false;
    if (!hooksInstalled) {
        InstallInterpreterLockRelease();
        hooksInstalled = true;
    }
    CCorvane::Create();
    if (CCorvane* corvane = CCorvane::Current()) corvane->EnableControlBreak(true);
    if (!ImportNumpy()) return nullptr;
    InstallDebugContext();
    SetModuleName("pycorv");
    GetPackageBlock().spTestMem();
    return PyModule_Create(&kModule);
}

}  // namespace

}  // namespace Corv

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__pycorv() {
    try {
        return Corv::StartModule();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (...) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ImportError, "_pycorv: module start failed");
    }
    return nullptr;
}
