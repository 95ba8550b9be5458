// WindowDebugDefaults: the two process-wide settings every engine window copies when it is made:
// how many times a failing GDI line is tried, and the pause after each failed try. Debug mode
// (CCorvane::EnterDebugMode) sets both to 0, so windows made afterwards try once and a failing
// draw shows at once instead of being retried away; windows that exist keep their copies.
//
// Threads: any thread may set them; a window reads them once, on the thread that makes it.
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

class WindowDebugDefaults {
public:
    static constexpr int32_t kLineAttempts = 250;
    static constexpr int32_t kLinePauseMs = 0;

    static int32_t LineAttempts() { return s_lineAttempts.load(); }
    static int32_t LinePauseMs() { return s_linePauseMs.load(); }
    // Debug mode: both settings become 0 for windows made from now on.
    static void Clear() {
        s_lineAttempts = 0;
        s_linePauseMs = 0;
    }

private:
    static inline std::atomic<int32_t> s_lineAttempts{kLineAttempts};
    static inline std::atomic<int32_t> s_linePauseMs{kLinePauseMs};
};

}  // namespace Corv
