// The Python event callback: the callable SetEventCallback stores, and the trampoline the toolkit
// calls on the GUI thread for every event notification of every window.
//
// Threads: the stored callable is written on Python threads and read by the trampoline on the GUI
// thread, always under the interpreter lock (the trampoline takes it for the call). The
// trampoline runs inside the GUI thread's window procedure while the Python thread may be blocked
// in a toolkit call; those calls release the interpreter lock while they wait, so the trampoline
// can take it.
//
// Interpreter exit: installing the trampoline the first time registers a Python atexit function.
// It runs while the interpreter is still whole, closes the gate (events from then on never reach
// Python), ends every toolkit dialog still running as its close button would (a callback waiting
// in one then returns), and waits, with the lock released, until no trampoline is in flight. A
// callback that is still running after a grace period is interrupted with SystemExit.
//
// A callback's exception is reported as unraisable (printed with its traceback) and cleared; the
// program goes on. The engine does not call the trampoline for the events the callback's own calls
// raise, so a callback is never entered again from inside itself except through a dialog or message
// box it waits in (engine/windows/GlobalCallbackRuns.h).
#pragma once

#include "python/module/PythonApi.h"

namespace Corv {

// Stores the callable (a new reference; the previous one is released) and installs the trampoline
// as the toolkit's event callback. Interpreter lock held.
void InstallEventCallable(PyObject* callable);
// Releases the stored callable, if any, and removes the toolkit's event callback. Interpreter lock
// held.
void RemoveEventCallable();
// Whether a callable is stored (interpreter lock held).
bool HasEventCallable();

// The toolkit's global event callback; ignores its argument. GUI thread.
void EventCallbackTrampoline(void* engine);

}  // namespace Corv
