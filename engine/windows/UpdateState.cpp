/*
 * Spins, yielding the time slice, until the busy word swaps from 0; a holder calling again never
 * returns.
 */
#include "engine/windows/UpdateState.h"

#include "platform/win32.h"

namespace Corv {

void CUpdateState::TakeBusy(int32_t value) {
    for (;;) {
        int32_t expected = 0;
        if (m_busy.compare_exchange_weak(expected, value, std::memory_order_acquire)) return;
        Sleep(0);
    }
}

}  // namespace Corv
