// The per-thread last-error value of the platform layer.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {
// Sets the calling thread's last error (what GetLastError returns next).
void SetLastErrorCode(DWORD code);
}  // namespace Corv::Platform

DWORD GetLastError();
void SetLastError(DWORD code);
