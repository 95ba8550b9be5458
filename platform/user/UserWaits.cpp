#include "platform/user/UserWaits.h"

namespace Corv::Platform {

namespace {
thread_local int userWaits = 0;
}  // namespace

int UserWaitDepth() {
    return userWaits;
}

CUserWait::CUserWait() {
    ++userWaits;
}

CUserWait::~CUserWait() {
    --userWaits;
}

}  // namespace Corv::Platform
