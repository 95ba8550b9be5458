#include "platform/user/UserWaits.h"

#include <vector>

#include "platform/user/Messages.h"
#include "platform/user/User.h"

namespace Corv::Platform {

namespace {
// The window of each wait the thread is inside, outermost first (null for a wait on no window).
thread_local std::vector<HWND> userWaits;
}  // namespace

int UserWaitDepth() {
    return static_cast<int>(userWaits.size());
}

bool IsWindowOfUserWait(HWND window, int outer) {
    if (window == nullptr) return false;
    const HWND root = GetAncestor(window, GA_ROOT);
    for (size_t i = outer < 0 ? 0 : static_cast<size_t>(outer); i < userWaits.size(); ++i)
        if (userWaits[i] != nullptr && (userWaits[i] == window || userWaits[i] == root)) return true;
    return false;
}

CUserWait::CUserWait(HWND own) {
    userWaits.push_back(own);
}

CUserWait::~CUserWait() {
    userWaits.pop_back();
}

}  // namespace Corv::Platform
