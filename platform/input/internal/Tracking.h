// Mouse tracking state shared by TrackMouseEvent and the input router. Internal.
#pragma once

#include <mutex>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CMouseTracking {
    HWND leaveWindow = nullptr;  // TME_LEAVE
    HWND hoverWindow = nullptr;  // TME_HOVER
    DWORD hoverTime = 0;
    POINT hoverOrigin{};  // screen point where the current rest began
};

// Guards MouseTracking() and the double-click memory of the router.
std::mutex& InputLock();
CMouseTracking& MouseTracking();

// Starts (or restarts) the hover timer of a window's thread; stops it with `stop`.
void ScheduleHover(HWND hwnd, DWORD hoverTime, bool stop);
// The MK_ flags of the current button and modifier state (physical state).
WPARAM MouseKeyFlags();
constexpr DWORD kDefaultHoverTime = 400;
constexpr int kHoverHalfSize = 2;  // the pointer rests while within this many pixels

}  // namespace Corv::Platform
