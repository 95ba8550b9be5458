// Failure injection for the test driver: the next `count` calls of a GDI creation function fail
// as if the system were out of resources (-1: every call until reset with 0). Any thread.
#pragma once

namespace Corv::Platform {

enum class GdiFailurePoint { CreateCompatibleDC, CreateCompatibleBitmap };

void InjectGdiFailures(GdiFailurePoint point, int count);
// True when this call is to fail (consumes one injected failure).
bool TakeInjectedGdiFailure(GdiFailurePoint point);

}  // namespace Corv::Platform
