/*
 * Both atomics are constant-initialized, so they hold these values before dynamic initializers
 * run.
 */
#include "python/module/ModuleState.h"

namespace Corv {

std::atomic<const char*> CurrentFunctionName{nullptr};
std::atomic<bool> CanceledFlag{false};

}  // namespace Corv
