// Processes, threads, waits and the environment of the platform layer (modules and run-time
// libraries: runtime/Modules.h).
//
// Threads: every thread that calls into the layer gets its own record (created on first use), so
// threads started by Python or by std::thread work like those from CreateThread. SuspendThread and
// ResumeThread are cooperative: a suspended thread stops at its next wait point inside the layer
// (a cross-thread send, a message wait, Sleep, WaitForSingleObject) and goes on after the matching
// ResumeThread. Counts nest; a resume that arrives before the thread reached its wait point is not
// lost, because the thread only ever looks at the count.
#pragma once

#include "platform/base/Types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_ABANDONED 0x80u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x4u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x10000u
#define DUPLICATE_CLOSE_SOURCE 0x1u
#define DUPLICATE_SAME_ACCESS 0x2u
#define THREAD_ALL_ACCESS 0x1FFFFFu
#define SYNCHRONIZE 0x100000u
#define EVENT_ALL_ACCESS 0x1F0003u

// ---- Processes and threads -------------------------------------------------------------------

// Pseudo-handles: they name the caller's process or thread wherever a handle is accepted.
HANDLE GetCurrentProcess();  // (HANDLE)-1
HANDLE GetCurrentThread();   // (HANDLE)-2
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// The new thread starts at once (or stopped, with CREATE_SUSPENDED, until ResumeThread). A stack
// size below the system default is raised to it: a size given for another system's commit
// granularity must not make threads that run interpreter code overflow.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
// Returns the previous suspend count, or (DWORD)-1 for a bad handle.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target, DWORD access,
                     BOOL inherit, DWORD options);
BOOL CloseHandle(HANDLE handle);
// Only the current process can be ended: stdout and stderr are flushed, then the process exits at
// once with code & 0xFF (no exit handlers, no destructors), from any thread.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// ---- Waiting ---------------------------------------------------------------------------------

// Sleep(0) yields the processor and handles no messages.
void Sleep(DWORD milliseconds);
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Thread handles are signalled when the thread has ended; events when set (an auto-reset event is
// reset by the wait that sees it).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// ---- Environment and directory ---------------------------------------------------------------

// Length without the terminating zero when it fits; the size needed (with the zero) when the
// buffer is too small, buffer untouched; 0 with ERROR_ENVVAR_NOT_FOUND when absent.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);

namespace Corv::Platform {

// Hooks the layer calls around every wait that can block (a cross-thread send, a message wait,
// Sleep with a time, WaitForSingleObject, a suspended thread's stop): `enter` before blocking,
// `leave` with enter's result after. The Python module releases and retakes the interpreter lock
// there. Process-wide; pass nulls to remove. Set it before other threads use the layer.
void SetBlockingCallHooks(void* (*enter)(), void (*leave)(void*));

}  // namespace Corv::Platform
