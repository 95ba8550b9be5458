#include "python/module/ModuleState.h"

namespace Corv {

std::atomic<const char*> CurrentFunctionName{nullptr};
std::atomic<bool> CanceledFlag{false};
std::atomic<int> BoundSliderCount{0};

}  // namespace Corv
