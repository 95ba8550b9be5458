#include "python/module/InterpreterLock.h"

#include "python/module/PythonApi.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/Kernel.h"

namespace Corv {

namespace {

// The exit gate: closed by the exit function, which then waits until no thread is between its
// look at the gate and the lock it takes back. Both sequentially consistent: a thread counts
// itself and then looks at the gate, the exit function closes the gate and then looks at the
// count, so at least one of the two sees the other.
std::atomic<bool> exitGateClosed{false};
std::atomic<int> retaking{0};
// The thread that runs the exit functions (the main thread until they start).
std::atomic<long> exitingThread{0};

long ThreadId() {
    return syscall(SYS_gettid);
}

bool IsExitingThread() {
    const long exiting = exitingThread.load();
    return ThreadId() == (exiting != 0 ? exiting : static_cast<long>(getpid()));
}

[[noreturn]] void ParkForever() {
    for (;;) pause();
}

void* ReleaseLock() {
    return PyEval_SaveThread();
}

// Takes the lock back, unless the interpreter is ending: CPython ends any other thread that asks
// for the lock then by unwinding its stack, which the waits in the toolkit (destructors, locks
// held by the layer) cannot let pass. Such a thread parks instead; the process is ending.
void RetakeLock(void* state) {
    retaking.fetch_add(1);
    if ((exitGateClosed.load() || _Py_IsFinalizing()) && !IsExitingThread()) {
        retaking.fetch_sub(1);
        ParkForever();
    }
    PyEval_RestoreThread(static_cast<PyThreadState*>(state));
    retaking.fetch_sub(1);
}

void* EnterBlockingCall() {
    if (!Py_IsInitialized() || !PyGILState_Check()) return nullptr;
    return ReleaseLock();
}

void LeaveBlockingCall(void* token) {
    if (token != nullptr) RetakeLock(token);
}

// Registered with atexit: the exit functions run before the interpreter marks itself finalizing.
// Threads already on their way back to the lock get it first (it is released meanwhile).
PyObject* CloseExitGate(PyObject*, PyObject*) {
    exitingThread.store(ThreadId());
    exitGateClosed.store(true);
    while (retaking.load() > 0) {
        Py_BEGIN_ALLOW_THREADS std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Py_END_ALLOW_THREADS
    }
    Py_RETURN_NONE;
}

PyMethodDef kCloseExitGateDef = {"_close_wait_exit_gate", CloseExitGate, METH_NOARGS, nullptr};

// Without it the finalizing check still parks most threads, only not one that asks for the lock
// in the moment finalization begins.
void RegisterExitFunction() {
    PyObject* function = PyCFunction_New(&kCloseExitGateDef, nullptr);
    PyObject* atexit = function != nullptr ? PyImport_ImportModule("atexit") : nullptr;
    PyObject* result = atexit != nullptr ? PyObject_CallMethod(atexit, "register", "O", function) : nullptr;
    if (result == nullptr) PyErr_Clear();
    Py_XDECREF(result);
    Py_XDECREF(atexit);
    Py_XDECREF(function);
}

}  // namespace

void InstallInterpreterLockRelease() {
    RegisterExitFunction();
    Platform::SetBlockingCallHooks(EnterBlockingCall, LeaveBlockingCall);
}

// The module's own waits release and retake the lock as the platform's waits do.
CUnlocked::CUnlocked() : m_state(EnterBlockingCall()) {}

CUnlocked::~CUnlocked() {
    LeaveBlockingCall(m_state);
}

}  // namespace Corv
