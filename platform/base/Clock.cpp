#include "platform/base/Clock.h"

#include <time.h>

namespace Corv::Platform {
namespace {

int64_t MonotonicMs(clockid_t clock = CLOCK_MONOTONIC) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Read once at load (static initialisation), or on first use by another static initialiser.
int64_t LoadTime() {
    static const int64_t start = MonotonicMs();
    return start;
}
[[maybe_unused]] const int64_t g_forceLoadTime = LoadTime();

}  // namespace

int64_t ClockMs64() {
    return MonotonicMs() - LoadTime();
}

int32_t ClockMs() {
    return static_cast<int32_t>(static_cast<uint32_t>(ClockMs64()));
}

int32_t ClockCoarseMs() {
#if defined(CLOCK_MONOTONIC_COARSE)
    // The coarse clock is the monotonic clock read at the last tick: the same time line.
    return static_cast<int32_t>(static_cast<uint32_t>(MonotonicMs(CLOCK_MONOTONIC_COARSE) - LoadTime()));
#else
    return ClockMs();
#endif
}

}  // namespace Corv::Platform
