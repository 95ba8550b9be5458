// The seam where a test makes a platform call fail as if the system were out of resources. The
// product never sets the hook: each failure point costs one atomic load that finds it empty. The
// testing library (platform/testing/FailureInjection.h) installs it and keeps the counts. Private to
// the platform layer and to the Python module's object registry (its one point above the platform);
// the toolkit never includes it.
#pragma once

namespace Corv::Platform {

// The calls that can be made to fail; each fails with ERROR_NOT_ENOUGH_MEMORY, except
// RegisterObject: the Python module's registry taking an entry for a new object, which fails as
// running out of memory there does (std::bad_alloc).
enum class FailurePoint {
    CreateThread,
    CreateWindow,
    CreateCompatibleDC,
    CreateCompatibleBitmap,
    RegisterObject
};
constexpr int kFailurePointCount = 5;
static_assert(static_cast<int>(FailurePoint::RegisterObject) + 1 == kFailurePointCount);

// Asked on the calling thread at each failure point; true makes that call fail. Several threads
// may ask at once, so it must be thread-safe.
using FailureHook = bool (*)(FailurePoint point);

// Any thread; null removes the hook.
void SetFailureHook(FailureHook hook);
// At a failure point: true when this call is to fail.
bool FailureInjected(FailurePoint point);

}  // namespace Corv::Platform
