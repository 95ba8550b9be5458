#include "python/module/EventCallback.h"

#include <pythread.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "toolkit/Corvane.h"
#include "toolkit/DialogRuns.h"

namespace Corv {

namespace {

// Interpreter lock: the stored callable and whether the exit function is registered.
PyObject* eventCallable = nullptr;
bool exitFunctionRegistered = false;

// The exit gate and the count of trampolines past their first look at it. Both are sequentially
// consistent: the trampoline counts itself and then looks at the gate, the exit function closes
// the gate and then looks at the count, so at least one of the two sees the other.
std::atomic<bool> gateClosed{false};
std::atomic<int> inFlight{0};
// The Python thread id of the thread running the callback (the GUI thread), for the interruption.
std::atomic<unsigned long> callbackThread{0};

constexpr auto kGracePeriod = std::chrono::seconds(2);
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

class CInFlight {
public:
    CInFlight() { inFlight.fetch_add(1); }
    ~CInFlight() { inFlight.fetch_sub(1); }
    CInFlight(const CInFlight&) = delete;
    CInFlight& operator=(const CInFlight&) = delete;
};

// The GUI thread keeps one Python thread state for all its calls: the first trampoline takes an
// extra hold on it that is never given back, so each later call only swaps the lock instead of
// making and deleting a thread state (and threading sees one thread, not a new one per event).
// When the thread already holds the lock (a nested call), the lock stays held.
void KeepThreadState() {
    thread_local bool kept = false;
    if (kept) return;
    kept = true;
    if (PyGILState_Ensure() == PyGILState_UNLOCKED) PyEval_SaveThread();
}

void CallStoredCallable() {
    if (eventCallable == nullptr) return;
    PyObject* callable = eventCallable;
    Py_INCREF(callable);  // the callback may replace or remove itself while it runs
    // A call of the module interrupted here (the trampoline runs nested in a module call made on
    // this thread) keeps its pending error.
    PyObject *type, *value, *trace;
    PyErr_Fetch(&type, &value, &trace);
    callbackThread.store(PyThread_get_thread_ident());
    PyObject* result = PyObject_CallNoArgs(callable);
    if (result == nullptr) PyErr_WriteUnraisable(callable);
    Py_XDECREF(result);
    Py_DECREF(callable);
    PyErr_Restore(type, value, trace);
}

// Waits until no trampoline is in flight; interpreter lock held on entry and exit, released while
// waiting. A callback still running after the grace period gets SystemExit raised in it.
void WaitForTrampolines() {
    const auto start = std::chrono::steady_clock::now();
    bool interrupted = false;
    while (inFlight.load() > 0) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > kGiveUpAfter) break;
        if (!interrupted && waited > kGracePeriod) {
            interrupted = true;
            if (const unsigned long thread = callbackThread.load())
                PyThreadState_SetAsyncExc(thread, PyExc_SystemExit);
        }
        Py_BEGIN_ALLOW_THREADS std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Py_END_ALLOW_THREADS
    }
}

// Registered with atexit: runs before the interpreter is torn down. A callback waiting in a
// dialog or message box would never return without a user: every dialog and box running ends as if
// its close button were pressed, and so does any the callbacks open before they return. Dialogs
// and boxes shown after that (another exit function's) wait for their user again.
PyObject* CloseGateAtExit(PyObject*, PyObject*) {
    gateClosed.store(true);
    CCorvane::RemoveEventCallback();
    Py_BEGIN_ALLOW_THREADS CDialogRuns::EndAll(true);
    Py_END_ALLOW_THREADS WaitForTrampolines();
    CDialogRuns::EndAll(false);
    Py_RETURN_NONE;
}

PyMethodDef kCloseGateDef = {"_close_event_callback_gate", CloseGateAtExit, METH_NOARGS, nullptr};

void RegisterExitFunction() {
    if (exitFunctionRegistered) return;
    PyObject* function = PyCFunction_New(&kCloseGateDef, nullptr);
    PyObject* atexit = function != nullptr ? PyImport_ImportModule("atexit") : nullptr;
    PyObject* result = atexit != nullptr ? PyObject_CallMethod(atexit, "register", "O", function) : nullptr;
    exitFunctionRegistered = result != nullptr;
    // Without it the trampoline still refuses to run once finalization has begun.
    if (result == nullptr) PyErr_Clear();
    Py_XDECREF(result);
    Py_XDECREF(atexit);
    Py_XDECREF(function);
}

}  // namespace

void InstallEventCallable(PyObject* callable) {
    Py_INCREF(callable);
    Py_XSETREF(eventCallable, callable);
    RegisterExitFunction();
    if (!gateClosed.load()) CCorvane::SetEventCallback(&EventCallbackTrampoline);
}

void RemoveEventCallable() {
    Py_CLEAR(eventCallable);
    CCorvane::RemoveEventCallback();
}

bool HasEventCallable() {
    return eventCallable != nullptr;
}

void EventCallbackTrampoline(void*) {
    if (gateClosed.load()) return;
    CInFlight counted;
    if (gateClosed.load() || !Py_IsInitialized() || _Py_IsFinalizing()) return;
    KeepThreadState();
    const PyGILState_STATE state = PyGILState_Ensure();
    if (!gateClosed.load()) CallStoredCallable();
    PyGILState_Release(state);
}

}  // namespace Corv
