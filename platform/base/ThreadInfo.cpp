/*
 * Keeps one record per thread, a process-wide registry from thread id to record, and the sleep and
 * wake protocol between threads. A record is attached by BindCurrentThread, either explicitly or
 * on first use; a thread-local holder then owns it and runs Finish when the thread ends. Waiting
 * rests on the signal counter: Wake raises it, and Park returns once it differs from the value its
 * caller read earlier. The registry has its own lock and holds weak references, so it keeps no
 * record alive.
 */
#include "platform/base/ThreadInfo.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <map>

#include "platform/base/BlockingScope.h"

namespace Corv::Platform {
namespace {

// How long Park spins before it blocks: long enough to catch a reply from a thread that is
// running right now, short enough not to matter when the wait is long.
constexpr int64_t kSpinNanoseconds = 20000;

// For a wait, the kernel compares the word with `value` and goes to sleep as one atomic step, so a
// change just before the call makes it return at once. The wait's timeout is relative.
long Futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout) {
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, timeout, nullptr, 0);
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Registry {
    std::mutex lock;
    std::map<pid_t, std::weak_ptr<CThreadInfo>> threads;
};
// Leaked on purpose: threads end (and unregister) during static destruction.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

pid_t CurrentTid() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Owns the calling thread's record; ends it when the thread ends.
struct Holder {
    std::shared_ptr<CThreadInfo> info;
    ~Holder();
};
thread_local Holder t_holder;
// A plain pointer for quick access; t_holder has the ownership.
thread_local CThreadInfo* t_current = nullptr;

Holder::~Holder() {
    // Runs while t_current is still set, so the extension's exit code can still reach this
    // thread's record.
    if (info) info->Finish();
    t_current = nullptr;
}

void Register(const std::shared_ptr<CThreadInfo>& info) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // Assignment rather than insertion: the system reuses thread ids, and a new thread must
    // replace a stale entry.
    registry.threads[info->Tid()] = info;
}

}  // namespace

CThreadInfo::CThreadInfo() = default;

CThreadInfo::~CThreadInfo() {
    // SetExtension gave up the unique_ptr's ownership to this pointer.
    delete m_extension.load();
}

bool CThreadInfo::IsMainThread() const {
    // On Linux the main thread's id equals the process id.
    return Tid() == getpid();
}

void CThreadInfo::Wake() {
    m_signal.fetch_add(1, std::memory_order_seq_cst);
    // Wake raises the signal and then reads the sleeping flag; Park sets the flag and then reads
    // the signal. With sequentially consistent order at least one side sees the other's write, so
    // no wake is lost, and the system call is skipped when nobody sleeps.
    if (m_sleeping.load(std::memory_order_seq_cst)) Futex(&m_signal, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
}

void CThreadInfo::Park(uint32_t seen, int64_t timeoutMs) {
    if (timeoutMs == 0) return;
    int64_t start = NowNs();
    for (int i = 0;; ++i) {
        if (m_signal.load(std::memory_order_acquire) != seen) return;
        CpuRelax();
        // The clock is read only every 32nd turn, which keeps the spin cheap.
        if ((i & 31) == 31 && NowNs() - start > kSpinNanoseconds) break;
    }
    CBlockingScope blocking;
    m_sleeping.store(true, std::memory_order_seq_cst);
    if (m_signal.load(std::memory_order_seq_cst) == seen) {
        if (timeoutMs < 0) {
            Futex(&m_signal, FUTEX_WAIT_PRIVATE, seen, nullptr);
        } else {
            // 1500 ms becomes 1 s and 500000000 ns.
            timespec timeout{static_cast<time_t>(timeoutMs / 1000),
                             static_cast<long>(timeoutMs % 1000) * 1000000};
            Futex(&m_signal, FUTEX_WAIT_PRIVATE, seen, &timeout);
        }
    }
    m_sleeping.store(false, std::memory_order_relaxed);
}

uint32_t CThreadInfo::Suspend() {
    std::lock_guard guard(m_lock);
    // Only counts; the target keeps running until it next reaches StopIfSuspended.
    return m_suspendCount++;
}

uint32_t CThreadInfo::Resume() {
    uint32_t previous;
    {
        std::lock_guard guard(m_lock);
        previous = m_suspendCount;
        if (previous > 0) --m_suspendCount;
    }
    // Only the step from 1 to 0 releases the thread. The wake comes after the lock is dropped, so
    // the woken thread does not run straight into it.
    if (previous == 1) Wake();
    return previous;
}

void CThreadInfo::StopIfSuspended() {
    for (;;) {
        // Read before the count is checked: a Resume in between changes the signal, and Park then
        // returns at once.
        uint32_t seen = Signal();
        {
            std::lock_guard guard(m_lock);
            if (m_suspendCount == 0) return;
        }
        Park(seen, -1);
    }
}

bool CThreadInfo::Finished() {
    std::lock_guard guard(m_lock);
    return m_finished;
}

uint32_t CThreadInfo::ExitCode() {
    std::lock_guard guard(m_lock);
    return m_exitCode;
}

bool CThreadInfo::WaitFinished(int64_t timeoutMs) {
    {
        std::lock_guard quick(m_lock);
        // Answers finished threads and polls without entering the blocking hooks.
        if (m_finished || timeoutMs == 0) return m_finished;
    }
    // The blocking hooks run outside the lock: the hook that ends the scope may wait (for the
    // interpreter lock), and a thread holding what it waits for may need this lock meanwhile.
    CBlockingScope blocking;
    std::unique_lock guard(m_lock);
    if (timeoutMs < 0) {
        m_finishedCondition.wait(guard, [&] { return m_finished; });
        return true;
    }
    return m_finishedCondition.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                        [&] { return m_finished; });
}

CThreadExtension* CThreadInfo::SetExtension(std::unique_ptr<CThreadExtension> extension) {
    CThreadExtension* expected = nullptr;
    // If another extension is already in place, the exchange loads it into `expected`, and the one
    // passed in is destroyed on return.
    if (m_extension.compare_exchange_strong(expected, extension.get(), std::memory_order_acq_rel)) {
        return extension.release();
    }
    return expected;
}

void CThreadInfo::Finish() {
    // The main thread's windows stay until the process ends: exit handlers (snapshots) read them.
    if (CThreadExtension* extension = Extension(); extension && !IsMainThread()) extension->OnThreadExit();
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        auto it = registry.threads.find(Tid());
        // The id may already belong to a newer thread's record, so the entry goes only if it is
        // still this one. The registry lock is released before m_lock is taken; the two are not
        // nested here.
        if (it != registry.threads.end() && it->second.lock().get() == this) registry.threads.erase(it);
    }
    {
        std::lock_guard guard(m_lock);
        // Set under the same lock hold as the extension's notice, so whoever takes the lock sees
        // both or neither.
        m_finished = true;
        if (CThreadExtension* extension = Extension()) extension->OnThreadFinished();
    }
    m_finishedCondition.notify_all();
    Wake();
}

std::shared_ptr<CThreadInfo> BindCurrentThread(std::shared_ptr<CThreadInfo> info) {
    // Must precede Register, which uses the id as its key; CreateThread also waits for it to
    // become non-zero.
    info->m_tid.store(CurrentTid(), std::memory_order_release);
    t_holder.info = info;
    t_current = info.get();
    Register(info);
    return info;
}

CThreadInfo& CurrentThread() {
    if (t_current) return *t_current;
    BindCurrentThread(std::make_shared<CThreadInfo>());
    return *t_current;
}

CThreadInfo* ExistingCurrentThread() {
    return t_current;
}

std::shared_ptr<CThreadInfo> CurrentThreadShared() {
    CurrentThread();
    return t_holder.info;
}

std::shared_ptr<CThreadInfo> FindThread(pid_t tid) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.threads.find(tid);
    // An entry whose record is already gone yields null as well.
    return it == registry.threads.end() ? nullptr : it->second.lock();
}

std::vector<std::shared_ptr<CThreadInfo>> AllThreads() {
    std::vector<std::shared_ptr<CThreadInfo>> threads;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (auto& [tid, weak] : registry.threads) {
        // Strong references are taken under the lock, so the records stay valid for the caller
        // after it is released.
        if (auto info = weak.lock()) threads.push_back(std::move(info));
    }
    return threads;
}

}  // namespace Corv::Platform
