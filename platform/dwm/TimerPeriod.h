// The multimedia timer period (winmm). The layer's timers and waits are as fine as the system
// allows: the period is accepted and changes nothing.
#pragma once

#include "platform/base/Types.h"

using MMRESULT = UINT;
#define TIMERR_NOERROR 0u
#define TIMERR_NOCANDO 97u

MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
