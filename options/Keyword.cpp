#include "options/Keyword.h"

namespace Corv {

constinit const ckw kwNone{};

}  // namespace Corv
