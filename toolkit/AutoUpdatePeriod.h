// The process-wide auto-update period of the engine's timer, in milliseconds (22 at load).
#pragma once

#include <cstdint>

namespace Corv {

// Below 22 stores 22 and gives false; up to 10000 stores the value and gives true; a larger value
// is refused (false, period unchanged). The engine's timer reads the period when it starts.
bool SetAutoUpdatePeriod(int32_t milliseconds);
// The defaults file's "WinUpdateTimerMs": any value of 1 or more is stored as it is (no clamp, no
// upper limit); a smaller value is refused (false, period unchanged).
bool SetAutoUpdatePeriodFromDefaults(int32_t milliseconds);
int32_t GetAutoUpdatePeriod();

}  // namespace Corv
