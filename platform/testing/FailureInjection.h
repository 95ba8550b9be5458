// Failure injection for tests: the next `count` calls at a failure point fail as if the system were
// out of resources (ERROR_NOT_ENOUGH_MEMORY); -1 fails every call until reset with 0. Any thread.
// Part of the testing library: it installs the platform's failure hook (base/FailureHook.h) on
// first use, so a product that never links this library never fails a call on purpose.
#pragma once

#include "platform/base/FailureHook.h"

namespace Corv::Platform {

void InjectFailures(FailurePoint point, int count);

// The GDI creation points, for the GDI tests.
enum class GdiFailurePoint { CreateCompatibleDC, CreateCompatibleBitmap };
void InjectGdiFailures(GdiFailurePoint point, int count);

}  // namespace Corv::Platform
