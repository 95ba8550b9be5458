// The layer's record of one thread: how other threads wake it, its cooperative suspension, and the
// message queue the window manager attaches to it. Private to the platform layer: base/'s kernel
// functions and the window manager's queues (platform/shared/ThreadQueue.h) use it; the toolkit
// never includes it.
//
// Waking: every event aimed at a thread (a sent or posted message, a reply to its send, a resume,
// an invalidation) changes something under the record's lock (or an atomic) and then calls
// Wake(). The thread itself waits with the pattern
//     seen = Signal(); if (!condition()) Park(seen, timeout);
// so an event that lands between the check and the park is never lost.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Corv::Platform {

// What the window manager keeps per thread (its queues); destroyed with the record.
class CThreadExtension {
public:
    virtual ~CThreadExtension() = default;
    // Called on the thread itself when it ends (not for the process's main thread).
    virtual void OnThreadExit() = 0;
    // Called with the record's lock held when the thread has ended: fail whatever waits on it.
    virtual void OnThreadFinished() = 0;
};

class CThreadInfo {
public:
    CThreadInfo();
    ~CThreadInfo();
    CThreadInfo(const CThreadInfo&) = delete;
    CThreadInfo& operator=(const CThreadInfo&) = delete;

    pid_t Tid() const { return m_tid.load(std::memory_order_acquire); }
    bool IsMainThread() const;

    std::mutex& Lock() { return m_lock; }

    uint32_t Signal() const { return m_signal.load(std::memory_order_acquire); }
    // Any thread: wakes the owner out of Park.
    void Wake();
    // Owner thread only: returns when Signal() != seen, after timeoutMs (< 0: never), or
    // spuriously. Spins briefly first (cross-thread replies usually come within microseconds),
    // then blocks inside the process's blocking hooks.
    void Park(uint32_t seen, int64_t timeoutMs);

    // Cooperative suspension (see Kernel.h). Return the previous count.
    uint32_t Suspend();
    uint32_t Resume();
    // Owner thread only, at wait points: holds the thread while its suspend count is non-zero.
    void StopIfSuspended();

    // Ended threads: the exit code, and a condition that WaitForSingleObject waits on.
    bool Finished();
    uint32_t ExitCode();
    bool WaitFinished(int64_t timeoutMs);
    void SetExitCode(uint32_t code) { m_exitCode = code; }

    // The window manager's per-thread data; created on the owner thread, read by any thread.
    CThreadExtension* Extension() const { return m_extension.load(std::memory_order_acquire); }
    // Installs the extension unless one exists; returns the one in place.
    CThreadExtension* SetExtension(std::unique_ptr<CThreadExtension> extension);

    // Called once on the thread when it ends (by the thread-local holder).
    void Finish();

private:
    friend std::shared_ptr<CThreadInfo> BindCurrentThread(std::shared_ptr<CThreadInfo> info);

    std::atomic<pid_t> m_tid{0};
    std::mutex m_lock;
    std::atomic<uint32_t> m_signal{0};
    std::atomic<bool> m_sleeping{false};
    uint32_t m_suspendCount = 0;  // under m_lock
    bool m_finished = false;      // under m_lock
    uint32_t m_exitCode = 259;    // STILL_ACTIVE until the thread ends
    std::condition_variable m_finishedCondition;
    std::atomic<CThreadExtension*> m_extension{nullptr};
};

// The calling thread's record (created on first use).
CThreadInfo& CurrentThread();
std::shared_ptr<CThreadInfo> CurrentThreadShared();
// The calling thread's record when it has one, else null; never makes one. At exit the exiting
// thread's record has already ended (its thread-local holder is gone) and this is null.
CThreadInfo* ExistingCurrentThread();
// Makes `info` the calling thread's record (CreateThread's threads, before anything else runs).
std::shared_ptr<CThreadInfo> BindCurrentThread(std::shared_ptr<CThreadInfo> info);
// The record of a live thread by id, or null.
std::shared_ptr<CThreadInfo> FindThread(pid_t tid);
// Every live thread record.
std::vector<std::shared_ptr<CThreadInfo>> AllThreads();

}  // namespace Corv::Platform
