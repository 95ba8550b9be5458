#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/internal/GpObject.h"

namespace {

// Live start-up tokens; the library is started while any is live. Leaked on purpose: exit
// handlers may still shut down or draw during static destruction.
struct StartState {
    std::mutex lock;
    std::set<ULONG_PTR> tokens;
    ULONG_PTR nextToken = 1;
};
StartState& State() {
    static StartState* state = new StartState;
    return *state;
}
std::atomic<bool> g_started{false};

Gdiplus::Status NotificationHook(ULONG_PTR* token) {
    if (!token) return Gdiplus::InvalidParameter;
    *token = 0;
    return Gdiplus::Ok;
}

void NotificationUnhook(ULONG_PTR) {}

}  // namespace

namespace Corv::Platform {
bool GpIsStarted() {
    return g_started.load(std::memory_order_acquire);
}
}  // namespace Corv::Platform

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    // Without the library's background thread the caller drives notifications: it needs the hooks.
    if (input->SuppressBackgroundThread) {
        if (!output) return InvalidParameter;
        output->NotificationHook = NotificationHook;
        output->NotificationUnhook = NotificationUnhook;
    }
    StartState& state = State();
    std::lock_guard guard(state.lock);
    *token = state.nextToken++;
    state.tokens.insert(*token);
    g_started.store(true, std::memory_order_release);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    StartState& state = State();
    std::lock_guard guard(state.lock);
    state.tokens.erase(token);
    g_started.store(!state.tokens.empty(), std::memory_order_release);
}

}  // namespace Gdiplus

void* GdipAlloc(size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void GdipFree(void* ptr) {
    std::free(ptr);
}
