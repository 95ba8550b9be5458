// The global event callback's runs on the calling thread (engine/windows/EngineEvents.cpp, which
// calls it): the callback is not entered again on a thread while it runs there, and is not called
// for the events its own calls raise, at once or by a post that arrives after it returned. The one
// way back in is a wait for the user (platform/user/UserWaits.h) that began inside it.
//
// Threads: each thread's runs are its own.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

// The lParam of a posted sub-code 6 (an event raise) that the callback's own work posted: the
// raise is handled as inside the callback when it comes, so the callback is not called for it.
inline constexpr LPARAM kRaiseFromEventCallback = -15;

// Whether the calling thread does the global callback's own work now: the callback runs here and
// the thread is in no user wait that began inside it.
bool InGlobalCallbackWork();

// For its scope the calling thread counts as doing the callback's own work: the global callback is
// not called for what the scope raises.
class CGlobalCallbackEcho {
public:
    CGlobalCallbackEcho();
    ~CGlobalCallbackEcho();
    CGlobalCallbackEcho(const CGlobalCallbackEcho&) = delete;
    CGlobalCallbackEcho& operator=(const CGlobalCallbackEcho&) = delete;

private:
    bool m_running;
    int m_userWaits;
};

}  // namespace Corv
