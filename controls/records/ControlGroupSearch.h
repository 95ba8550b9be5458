// Finding a named control group across the engine's windows, one window after another.
#pragma once

#include <cstdint>

namespace Corv {

class CWinEngine;
struct ControlGroup;

// The group of that name in the first live window (creation order) whose 0-based id is greater than
// *windowId; *windowId becomes that window's id. Repeated calls visit every window that has such a
// group; null when none follows, for a null or empty name, or a null id. The group stays valid while
// its window lives.
ControlGroup* FindGroupInAnyWindow(CWinEngine& engine, const char* name, int32_t* windowId);

}  // namespace Corv
