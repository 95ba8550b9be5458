/*
 * Keeps one atomic counter per failure point, set by one function and counted down by the other
 * without a lock.
 */
#include "platform/gdi/FailureInjection.h"

#include <atomic>

namespace Corv::Platform {
namespace {
std::atomic<int> g_failures[2];
}  // namespace

void InjectGdiFailures(GdiFailurePoint point, int count) {
    g_failures[static_cast<int>(point)].store(count, std::memory_order_release);
}

bool TakeInjectedGdiFailure(GdiFailurePoint point) {
    auto& counter = g_failures[static_cast<int>(point)];
    int n = counter.load(std::memory_order_acquire);
    while (n != 0) {
        if (n < 0) return true;
        // A failed exchange reloads n, so no injected failure is taken twice.
        if (counter.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

}  // namespace Corv::Platform
