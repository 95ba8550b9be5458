// The process clock: milliseconds since the platform layer was loaded, from CLOCK_MONOTONIC.
//
// It replaces the C `clock()` that toolkit code reads as "milliseconds since start" (on Linux
// `clock()` is processor time and stands still while a thread sleeps). The value is an int32 that
// wraps after about 24 days: compare readings by subtraction, never by `<`.
#pragma once

#include <cstdint>

namespace Corv::Platform {

int32_t ClockMs();
// The same clock without wrap, for deadlines inside the layer.
int64_t ClockMs64();
// The same clock as the kernel last ticked it: up to a tick (a few ms) behind ClockMs, never ahead,
// and several times cheaper to read. For checks made thousands of times a second whose deadline
// may pass a few ms late (an auto-update after each drawing step).
int32_t ClockCoarseMs();

}  // namespace Corv::Platform
