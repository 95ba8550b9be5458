// Module start: importing _pycorv starts the toolkit (once per process), installs the module's
// shared state, publishes the package block and creates the module with its method table. numpy's
// C interface is imported later, by the first call that meets a numpy object (NumpyApi.h).
//
// The method table joins the rows of every family of entries (MethodFamilies.h).
#include "python/module/PythonApi.h"

#include <cxxabi.h>

#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "core/TextHelpers.h"
#include "engine/host/EngineGlobals.h"
#include "options/OptionReader.h"
#include "platform/gdi/FontStart.h"
#include "python/module/DebugOutput.h"
#include "python/module/InterpreterLock.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/PackageBlock.h"
#include "python/module/ProgramName.h"
#include "python/module/StalePackageBlocks.h"
#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"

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

// The script engine: built while the module starts (the holder builds the host, the runner and the
// engine, which compiles and runs "Begin;End;"), once per process, torn down at process exit.
struct ScriptEngine {
    std::unique_ptr<CScriptHolder> holder;
    bool built = false;
};
ScriptEngine scriptEngine;

void BuildScriptEngine() {
    if (scriptEngine.built) return;
    scriptEngine.built = true;
    try {
        scriptEngine.holder = std::make_unique<CScriptHolder>();
    } catch (...) {
        scriptEngine.holder.reset();
    }
}

// The fixed program's status on the debug output: at Verbose when it ran, always when it did not.
void ReportScriptEngine() {
    if (scriptEngine.holder == nullptr) {
        Report(kDebugAlways, "Script engine: not built.");
        return;
    }
    const std::string& status = scriptEngine.holder->Host().Runner().Engine().StatusText();
    Report(status == "Ok." ? kDebugVerbose : kDebugAlways, "Script engine: %s", status.c_str());
}

// The process flags the toolkit reads while it starts: Python mode, the Ctrl+C keyboard hook
// (read by the GUI thread when it creates its hidden window) and "none" as an absent option value.
void SetProcessFlags() {
    PythonMode.store(true);
    GetEngineGlobals().keyboardHookSwitch.store(true);
    NoneMeansAbsent.store(true);
}

// The package block's print callback: the text in the toolkit's information window (an absent
// text shows as empty). It waits for the window to be answered; the platform layer's waits give
// up the interpreter lock when the caller holds it.
void ShowInInfoWindow(const char* text) {
    CCorvane::InfoWindow(text != nullptr ? text : "");
}

// A step of module start that runs on a helper thread of its own while the toolkit starts (or in
// turn when no thread can be had), joined when it is needed or when module start ends, whichever
// way it ends.
class CStartStep {
public:
    explicit CStartStep(void (*step)()) {
        try {
            m_thread = std::thread(step);
        } catch (const std::system_error&) {
            step();
        }
    }
    ~CStartStep() { Join(); }
    CStartStep(const CStartStep&) = delete;
    CStartStep& operator=(const CStartStep&) = delete;

    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

// What module start prepares beside the toolkit's own start, which it does not touch: the look and
// the fonts of the process window, which module start opens once the toolkit is up, and the script
// engine. The fonts come last: they wait for the font system's start.
void PrepareLookAndScript() {
    CProcessWindow::PrepareLook();
    BuildScriptEngine();
    CProcessWindow::PrepareTextFonts();
}

PyObject* StartModule() {
    // The font system starts first: the toolkit's windows measure text as they are made, and would
    // otherwise wait for its start in turn.
    CStartStep fonts(PrepareFonts);
    CStartStep prepared(PrepareLookAndScript);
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
    CCorvane::PrepareProcessWindow(0);
    InstallDebugContext();
    prepared.Join();
    ReportScriptEngine();
    SetModuleName("pycorv");
    RemoveStalePackageBlocks();
    GetPackageBlock().SetPrintCallback(&ShowInInfoWindow);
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
