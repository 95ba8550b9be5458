#include "platform/testing/FailureInjection.h"

#include <atomic>

namespace Corv::Platform {
namespace {

// One count per failure point: > 0 calls still to fail, -1 every call, 0 none.
std::atomic<int> g_failures[kFailurePointCount];

// The hook: consumes one injected failure of the point, if any (several threads may race for
// the last one; exactly one of them gets it).
bool TakeFailure(FailurePoint point) {
    auto& counter = g_failures[static_cast<int>(point)];
    int n = counter.load(std::memory_order_acquire);
    while (n != 0) {
        if (n < 0) return true;
        if (counter.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

}  // namespace

void InjectFailures(FailurePoint point, int count) {
    g_failures[static_cast<int>(point)].store(count, std::memory_order_release);
    SetFailureHook(&TakeFailure);
}

void InjectGdiFailures(GdiFailurePoint point, int count) {
    InjectFailures(point == GdiFailurePoint::CreateCompatibleDC ? FailurePoint::CreateCompatibleDC
                                                                : FailurePoint::CreateCompatibleBitmap,
                   count);
}

}  // namespace Corv::Platform
