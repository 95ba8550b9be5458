/*
 * Takes the lock by swapping the word from 0 to 1.
 */
#include "engine/base/SpinLock.h"

#include <sched.h>

namespace Corv {

bool SpinLock::Lock() {
    for (int tries = 0;; ++tries) {
        // Reset on each pass, because a failed exchange overwrites it.
        int32_t expected = 0;
        if (word.compare_exchange_weak(expected, 1, std::memory_order_acquire)) return true;
        if (tries >= 64) sched_yield();
    }
}

}  // namespace Corv
