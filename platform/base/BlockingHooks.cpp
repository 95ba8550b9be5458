#include <atomic>

#include "platform/base/BlockingScope.h"
#include "platform/base/Kernel.h"

namespace Corv::Platform {
namespace {

struct Hooks {
    void* (*enter)();
    void (*leave)(void*);
};
// Replaced as a whole so a thread never sees an enter of one pair and the leave of another.
std::atomic<const Hooks*> g_hooks{nullptr};

}  // namespace

void SetBlockingCallHooks(void* (*enter)(), void (*leave)(void*)) {
    // The previous pair is leaked: a thread may be inside its enter right now.
    const Hooks* hooks = (enter || leave) ? new Hooks{enter, leave} : nullptr;
    g_hooks.store(hooks, std::memory_order_release);
}

CBlockingScope::CBlockingScope() {
    const Hooks* hooks = g_hooks.load(std::memory_order_acquire);
    if (!hooks) return;
    m_leave = hooks->leave;
    if (hooks->enter) m_token = hooks->enter();
}

CBlockingScope::~CBlockingScope() {
    if (m_leave) m_leave(m_token);
}

}  // namespace Corv::Platform
