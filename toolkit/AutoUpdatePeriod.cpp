/*
 * Keeps the period in one atomic shared by two setters and a getter, so threads may call them
 * unlocked; a false result can still have changed the value.
 */
#include "toolkit/AutoUpdatePeriod.h"

#include <atomic>

namespace Corv {

namespace {

std::atomic<int32_t> period{22};

}  // namespace

bool SetAutoUpdatePeriod(int32_t milliseconds) {
    if (milliseconds < 22) {
        period = 22;
        return false;
    }
    if (milliseconds > 10000) return false;
    period = milliseconds;
    return true;
}

bool SetAutoUpdatePeriodFromDefaults(int32_t milliseconds) {
    if (milliseconds < 1) return false;
    period = milliseconds;
    return true;
}

int32_t GetAutoUpdatePeriod() {
    return period.load();
}

}  // namespace Corv
