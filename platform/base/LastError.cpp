/*
 * Keeps one error code per thread, initially 0; both setters write the variable that GetLastError
 * reads.
 */
#include "platform/base/LastError.h"

namespace {
thread_local DWORD t_lastError = 0;
}

namespace Corv::Platform {
void SetLastErrorCode(DWORD code) { t_lastError = code; }
}  // namespace Corv::Platform

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }
