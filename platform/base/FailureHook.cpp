/*
 * Keeps one process-wide hook pointer in an atomic and asks it at each failure point.
 */
#include "platform/base/FailureHook.h"

#include <atomic>

namespace Corv::Platform {
namespace {

std::atomic<FailureHook> g_hook{nullptr};

}  // namespace

void SetFailureHook(FailureHook hook) {
    g_hook.store(hook, std::memory_order_release);
}

bool FailureInjected(FailurePoint point) {
    // Loaded once, so a hook removed by another thread cannot turn null between the test and the
    // call.
    FailureHook hook = g_hook.load(std::memory_order_acquire);
    return hook && hook(point);
}

}  // namespace Corv::Platform
