#include "python/module/InterpreterLock.h"

#include "python/module/PythonApi.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/base/Kernel.h"

namespace Corv {

namespace {

void* EnterBlockingCall() {
    if (!Py_IsInitialized() || !PyGILState_Check()) return nullptr;
    return PyEval_SaveThread();
}

void LeaveBlockingCall(void* token) {
    if (token == nullptr) return;
    // Once the interpreter is being finalized, a thread other than the finalizing (main) one is
    // ended by CPython when it takes the lock back, by an unwind the platform's wait cannot pass.
    // Such a thread stays parked instead; the process is ending.
    if (_Py_IsFinalizing() && syscall(SYS_gettid) != getpid()) {
        for (;;) pause();
    }
    PyEval_RestoreThread(static_cast<PyThreadState*>(token));
}

}  // namespace

void InstallInterpreterLockRelease() {
    Platform::SetBlockingCallHooks(EnterBlockingCall, LeaveBlockingCall);
}

}  // namespace Corv
