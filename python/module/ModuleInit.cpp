// Module start: importing _pycorv starts the toolkit (once per process), installs the module's
// shared state, publishes the package block and creates the module with its method table. numpy's
// C interface is imported later, by the first call that meets a numpy object (NumpyApi.h).
//
// The method table joins the rows of every family of entries (MethodFamilies.h).
#include "python/module/PythonApi.h"

#include <cxxabi.h>

#include <new>

#include "core/TextHelpers.h"
#include "engine/host/EngineGlobals.h"
#include "options/OptionReader.h"
#include "python/module/DebugOutput.h"
#include "python/module/InterpreterLock.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/PackageBlock.h"
#include "python/module/ProgramName.h"
#include "python/module/StalePackageBlocks.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT,
    "_pycorv",
    "Python pycorv main DLL module",
    0,
    nullptr,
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
    // The toolkit's console readers set the module's cancelled flag, which Canceled() reads.
    CCorvane::BindCanceledFlag(&CanceledFlag);
    AssignProgramName();
    if (CCorvane* corvane = CCorvane::Current()) corvane->EnableControlBreak(true);
    // The process/debug window starts now, hidden on its own thread, so that the first debug line
    // finds it ready; this also enables the break accelerator again.
    CCorvane::DebugWindow(0);
    InstallDebugContext();
    SetModuleName("pycorv");
    RemoveStalePackageBlocks();
    GetPackageBlock().spTestMem();
    kModule.m_methods = ModuleMethodTable();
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
