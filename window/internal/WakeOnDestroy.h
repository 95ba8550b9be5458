// A guard that wakes a caller blocked in the engine's event wait on a window when that window is
// destroyed (the engine raises no event for it). Lives on the waiting caller's stack; the window's
// clean-up list calls it on the GUI thread.
#pragma once

#include <atomic>

#include "engine/windows/EngineWindows.h"
#include "window/Window.h"

namespace Corv {

class CWakeOnDestroy {
public:
    explicit CWakeOnDestroy(CWindow& window) : m_window(window) {
        m_engine = window.GetEngine();
        m_registered = window.RegisterCleanup(this, &CWakeOnDestroy::Wake);
    }
    // Always unregisters: the window may be mid-destruction with Wake about to run on the GUI thread,
    // and unregistering waits for a running Wake to return before this guard's stack goes.
    ~CWakeOnDestroy() {
        if (m_registered) m_window.UnregisterCleanup(this);
    }
    CWakeOnDestroy(const CWakeOnDestroy&) = delete;
    CWakeOnDestroy& operator=(const CWakeOnDestroy&) = delete;

    // The window is being destroyed: nothing of it may be touched any more.
    bool Destroyed() const { return m_destroyed.load(); }

private:
    static void Wake(void* self) {
        auto* guard = static_cast<CWakeOnDestroy*>(self);
        guard->m_destroyed = true;
        if (guard->m_engine != nullptr) guard->m_engine->Windows().RaiseEvent(15, nullptr, nullptr);
    }

    CWindow& m_window;
    CEngineCore* m_engine = nullptr;
    bool m_registered = false;
    std::atomic<bool> m_destroyed{false};
};

}  // namespace Corv
