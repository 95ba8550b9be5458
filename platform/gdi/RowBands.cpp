#include "platform/gdi/RowBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Corv::Platform {
namespace {

// A copy is cut into bands of about this many bytes: small enough that the two threads end close
// together, large enough that taking a band costs nothing beside copying it.
constexpr size_t kBandBytes = size_t{256} << 10;

// One copy. Lives on the caller's stack: the helper touches it only between taking it and
// setting helperLeft, and the caller waits for that before it returns.
//
// The caller takes bands from the top, the helper from the bottom, until they meet. A program's
// frame loop moves the same rows several times (a picture into the back buffer, then the back
// buffer onto the window, frame after frame): taken from the two ends, each row goes through the
// same core every time and is still in that core's caches the next time, whereas bands handed out
// in turn send about half the rows across cores between two passes, which made sharing slower
// than copying alone.
struct CJob {
    void (*band)(void*, int, int) = nullptr;
    void* context = nullptr;
    int top = 0;
    int bottom = 0;
    int bandRows = 1;
    // The bands not yet taken: [first, end) as first << 32 | end.
    std::atomic<uint64_t> open{0};
    std::atomic<bool> helperLeft{false};
};

// Takes the next band from the top (or from the bottom); false when none is left.
bool TakeBand(CJob& job, bool fromTop, int* band) {
    uint64_t open = job.open.load(std::memory_order_relaxed);
    for (;;) {
        const uint32_t first = static_cast<uint32_t>(open >> 32), end = static_cast<uint32_t>(open);
        if (first >= end) return false;
        const uint64_t rest = fromTop ? uint64_t{first + 1} << 32 | end : uint64_t{first} << 32 | (end - 1);
        if (job.open.compare_exchange_weak(open, rest, std::memory_order_relaxed)) {
            *band = static_cast<int>(fromTop ? first : end - 1);
            return true;
        }
    }
}

// Takes bands from one end until none is left.
void RunBands(CJob& job, bool fromTop) {
    for (int i = 0; TakeBand(job, fromTop, &i);) {
        const int from = job.top + i * job.bandRows;
        job.band(job.context, from, std::min(from + job.bandRows, job.bottom));
    }
}

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class CHelper {
public:
    // Never destroyed: its thread sleeps on it until the process ends.
    static CHelper& Instance() {
        static CHelper* helper = new CHelper();
        return *helper;
    }

    // Hands the job to the helper thread (starting it the first time); false when the helper is
    // serving another copy or cannot be started.
    bool Offer(CJob* job) {
        if (m_busy.exchange(true)) return false;
        std::lock_guard guard(m_lock);
        if (!m_started && !m_failed) {
            try {
                std::thread([this] { Run(); }).detach();
                m_started = true;
            } catch (...) {
                m_failed = true;
            }
        }
        if (!m_started) {
            m_busy.store(false);
            return false;
        }
        m_offered = job;
        m_wake.notify_one();
        return true;
    }

    // After the caller ran out of bands: takes back a job the helper has not taken. True when the
    // helper took it (the caller then waits for helperLeft).
    bool Withdraw(CJob* job) {
        std::lock_guard guard(m_lock);
        if (m_offered != job) return true;
        m_offered = nullptr;
        m_busy.store(false);
        return false;
    }

private:
    void Run() {
        for (;;) {
            CJob* job = nullptr;
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this] { return m_offered != nullptr; });
                job = m_offered;
                m_offered = nullptr;
            }
            RunBands(*job, false);
            m_busy.store(false);
            job->helperLeft.store(true, std::memory_order_release);  // the last touch of the job
        }
    }

    std::mutex m_lock;  // guards the fields below it and the start
    std::condition_variable m_wake;
    CJob* m_offered = nullptr;  // offered and not yet taken
    bool m_started = false;
    bool m_failed = false;
    std::atomic<bool> m_busy{false};  // a job is offered or being served
};

}  // namespace

void ForRowBands(int top, int bottom, size_t rowBytes, void (*band)(void* context, int from, int to),
                 void* context) {
    if (top >= bottom) return;
    const int rows = bottom - top;
    if (rows < 2 || rowBytes == 0 || size_t(rows) * rowBytes < kSharedRowsBytes) {
        band(context, top, bottom);
        return;
    }
    CJob job;
    job.band = band;
    job.context = context;
    job.top = top;
    job.bottom = bottom;
    job.bandRows = static_cast<int>(std::clamp<size_t>(kBandBytes / rowBytes, 1, size_t(rows)));
    job.open.store(static_cast<uint64_t>((rows + job.bandRows - 1) / job.bandRows),
                   std::memory_order_relaxed);
    CHelper& helper = CHelper::Instance();
    const bool offered = helper.Offer(&job);
    RunBands(job, true);
    if (offered && helper.Withdraw(&job)) {
        // The helper is finishing its last band (microseconds), unless the system stopped it.
        for (int i = 0; !job.helperLeft.load(std::memory_order_acquire); ++i) {
            if (i < 4096)
                Pause();
            else
                std::this_thread::yield();
        }
    }
}

}  // namespace Corv::Platform
