// Threads, thread handles, events, Sleep and TerminateProcess.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/base/BlockingScope.h"
#include "platform/base/FailureHook.h"
#include "platform/base/Kernel.h"
#include "platform/base/LastError.h"
#include "platform/base/internal/KernelObjects.h"

using namespace Corv::Platform;

namespace {

// Pseudo handles: recognised by value, before any table lookup.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// Carries the start data from CreateThread to the new thread, which owns and frees it once it
// runs.
struct StartBlock {
    std::shared_ptr<CThreadInfo> info;
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
};

void* ThreadMain(void* argument) {
    std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(argument));
    std::shared_ptr<CThreadInfo> info = BindCurrentThread(block->info);
    // Drops only the block's reference; the local pointer and the thread-local holder keep the
    // record alive. The block itself stays until the end, as the next steps still read from it.
    block->info.reset();
    info->Tid();  // published by BindCurrentThread; CreateThread is waiting for it
    // A thread created suspended is held here, before any of its start routine runs.
    info->StopIfSuspended();
    DWORD code = block->start(block->parameter);
    // Stored before the thread-local holder runs Finish, so a thread that sees this one finished
    // also sees its exit code.
    info->SetExitCode(code);
    return nullptr;
}

// Sets the error code itself when the table gives 0, so callers only need to pass the null on.
HANDLE NewThreadHandle(std::shared_ptr<CThreadInfo> info) {
    uintptr_t value = CHandleTable::Insert(std::make_shared<CThreadHandle>(std::move(info)));
    if (!value) SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<CEventState> EventFromHandle(HANDLE handle) {
    auto object = CHandleTable::FindAs<CEventHandle>(handle, HandleKind::Event);
    return object ? object->State() : nullptr;
}

}  // namespace

namespace Corv::Platform {

std::shared_ptr<CThreadInfo> ThreadFromHandle(HANDLE handle) {
    // Stands for whichever thread makes the call, so the same value names a different record on
    // each thread.
    if (handle == kCurrentThread) return CurrentThreadShared();
    auto object = CHandleTable::FindAs<CThreadHandle>(handle, HandleKind::Thread);
    return object ? object->Info() : nullptr;
}

}  // namespace Corv::Platform

HANDLE GetCurrentProcess() {
    return kCurrentProcess;
}
HANDLE GetCurrentThread() {
    return kCurrentThread;
}
DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}
DWORD GetCurrentThreadId() {
    // The first call on a thread creates and registers its record.
    return static_cast<DWORD>(CurrentThread().Tid());
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId) {
    if (!start) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (FailureInjected(FailurePoint::CreateThread)) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto info = std::make_shared<CThreadInfo>();
    // Counted before the thread exists, so it cannot slip past its first StopIfSuspended.
    if (flags & CREATE_SUSPENDED) info->Suspend();
    // Made before the thread: if the table is full, there is no running thread to undo.
    HANDLE handle = NewThreadHandle(info);
    if (!handle) return nullptr;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nobody joins these threads; their end is learned through the record instead.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    size_t defaultSize = 0;
    pthread_attr_getstacksize(&attributes, &defaultSize);
    // Only ever raises the size: 0 or anything below the default keeps the default.
    if (stackSize > defaultSize) pthread_attr_setstacksize(&attributes, stackSize);
    auto* block = new StartBlock{info, start, parameter};
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, ThreadMain, block);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        // ThreadMain never ran, so the block still belongs to this function, and the handle must
        // leave the table too.
        delete block;
        CHandleTable::Remove(reinterpret_cast<uintptr_t>(handle));
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The thread id is known once the thread has bound its record: wait for it (microseconds).
    while (info->Tid() == 0) sched_yield();
    // Reached for a suspended thread as well, since ThreadMain binds its record before it stops.
    if (threadId) *threadId = static_cast<DWORD>(info->Tid());
    return handle;
}

DWORD SuspendThread(HANDLE thread) {
    auto info = ThreadFromHandle(thread);
    // A finished thread would never reach another stopping point, so it is refused like a bad
    // handle.
    if (!info || info->Finished()) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return info->Suspend();
}

DWORD ResumeThread(HANDLE thread) {
    auto info = ThreadFromHandle(thread);
    if (!info) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    // Returns the count before the call: 2 means the thread is still held, 1 that this call
    // released it, 0 that it was not suspended.
    return info->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto info = ThreadFromHandle(thread);
    if (!info || !exitCode) {
        // A bad handle is reported first; a valid one here means that `exitCode` was null.
        SetLastErrorCode(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = info->ExitCode();
    return TRUE;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target, DWORD, BOOL,
                     DWORD options) {
    if (sourceProcess != kCurrentProcess || targetProcess != kCurrentProcess || !target) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HANDLE copy = nullptr;
    if (auto info = ThreadFromHandle(source)) {
        // The new handle refers to the same record. Duplicating the current-thread pseudo handle
        // this way gives a real one that other threads can use for this thread.
        copy = NewThreadHandle(std::move(info));
    } else if (auto event = EventFromHandle(source)) {
        // Both handles share one state, so SetEvent through either wakes waiters on both.
        copy =
            reinterpret_cast<HANDLE>(CHandleTable::Insert(std::make_shared<CEventHandle>(std::move(event))));
    } else {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!copy) return FALSE;
    // Closed only once the copy exists, so a failed duplication leaves the source open.
    if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
    *target = copy;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentProcess || handle == kCurrentThread) return TRUE;
    auto object = CHandleTable::Find(reinterpret_cast<uintptr_t>(handle));
    // An unknown handle is treated as Free and so fails the same test as a handle of the wrong
    // kind.
    HandleKind kind = object ? object->Kind() : HandleKind::Free;
    if (kind != HandleKind::Thread && kind != HandleKind::Event && kind != HandleKind::Mapping) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only the table's reference goes. A running thread keeps its record through its holder, and a
    // wait in progress holds its own reference to the event state.
    CHandleTable::Remove(reinterpret_cast<uintptr_t>(handle));
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    if (process != kCurrentProcess) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // _exit skips the normal flushing of stdio streams, so buffered output would be lost without
    // this.
    fflush(nullptr);
    // Exit handlers and static destructors do not run. Only the low eight bits are kept: 259
    // becomes 3 and 256 becomes 0.
    _exit(static_cast<int>(exitCode & 0xFF));
}

void Sleep(DWORD milliseconds) {
    CThreadInfo& self = CurrentThread();
    self.StopIfSuspended();
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    {
        CBlockingScope blocking;
        timespec remaining{static_cast<time_t>(milliseconds / 1000),
                           static_cast<long>(milliseconds % 1000) * 1000000};
        // When a signal interrupts the sleep, nanosleep writes the time left into the same
        // variable, so the next turn sleeps only the rest.
        while (nanosleep(&remaining, &remaining) != 0) {
        }
    }
    // A suspension that arrived during the sleep takes effect here, after the blocking scope has
    // closed.
    self.StopIfSuspended();
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    if (name) {
        // Named events would be shared between processes; nothing here needs them.
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<CEventState>();
    state->manualReset = manualReset != FALSE;
    state->signalled = initialState != FALSE;
    uintptr_t value = CHandleTable::Insert(std::make_shared<CEventHandle>(std::move(state)));
    if (!value) SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HANDLE>(value);
}

BOOL SetEvent(HANDLE event) {
    auto state = EventFromHandle(event);
    if (!state) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard guard(state->lock);
        // Changed under the lock, so a waiter cannot miss it between testing the flag and going to
        // sleep.
        state->signalled = true;
    }
    // Wakes every waiter even for an auto-reset event: the first to get the lock clears the flag,
    // and the others find it false and wait on.
    state->changed.notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto state = EventFromHandle(event);
    if (!state) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(state->lock);
    state->signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // A negative timeout means no limit, as in WaitFinished.
    int64_t timeout = milliseconds == INFINITE ? -1 : static_cast<int64_t>(milliseconds);
    CThreadInfo& self = CurrentThread();
    std::shared_ptr<CThreadInfo> thread =
        handle == kCurrentThread ? nullptr : ThreadFromHandle(handle);  // waiting for oneself never ends
    std::shared_ptr<CEventState> event = thread ? nullptr : EventFromHandle(handle);
    if (!thread && !event && handle != kCurrentThread) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    self.StopIfSuspended();
    bool done = false;
    if (thread) {
        done = thread->WaitFinished(timeout);
    } else if (event) {
        auto ready = [&] { return event->signalled; };
        auto take = [&] {  // event lock held
            // An auto-reset event is used up by the wait it satisfies; a manual-reset one stays
            // signalled until ResetEvent.
            if (!event->manualReset) event->signalled = false;
            return true;
        };
        {
            // Tries without the blocking hooks first; with a timeout of 0 this is the whole wait.
            std::lock_guard guard(event->lock);
            if (ready()) done = take();
        }
        if (!done && timeout != 0) {
            // The blocking hooks run outside the event's lock: the hook that ends the scope may
            // wait (for the interpreter lock) while its holder calls SetEvent on this event.
            CBlockingScope blocking;
            std::unique_lock guard(event->lock);
            if (timeout < 0) {
                event->changed.wait(guard, ready);
                done = true;
            } else {
                // Gives the flag's value even at the deadline, so an event set at the last moment
                // still counts as a success.
                done = event->changed.wait_for(guard, std::chrono::milliseconds(timeout), ready);
            }
            // Still under the lock the wait returned with, so no other waiter can take the same
            // signal.
            if (done) take();
        }
    } else if (timeout > 0) {
        // A timed wait on the calling thread itself is a plain sleep; `done` stays false, and the
        // result is WAIT_TIMEOUT.
        Sleep(static_cast<DWORD>(timeout));
    } else if (timeout < 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);  // would wait for ever
        return WAIT_FAILED;
    }
    // A thread suspended while it waited is held here before it returns; an auto-reset signal it
    // took stays taken meanwhile.
    self.StopIfSuspended();
    return done ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
