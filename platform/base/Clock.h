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

}  // namespace Corv::Platform
