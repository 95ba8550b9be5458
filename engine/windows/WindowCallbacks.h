// CWindowCallbacks: the functions the engine calls on an engine window's events (sub-code 23 and a
// linked window's events): an owner-event function taking the toolkit's owner window, or else a
// window-event function taking the engine window. A part of CEngineWindow; set by the toolkit before
// events flow, called on the thread that owns the window.
#pragma once

namespace Corv {

class CEngineWindow;
class CWindow;

class CWindowCallbacks {
public:
    using OwnerEventFunction = void (*)(CWindow* owner, void* data);
    using WindowEventFunction = void (*)(CEngineWindow* window, void* data);

    void SetOwnerEvent(OwnerEventFunction function, CWindow* owner, void* data) {
        m_ownerEvent = function;
        m_owner = owner;
        m_ownerData = data;
    }
    void SetWindowEvent(WindowEventFunction function, void* data) {
        m_windowEvent = function;
        m_windowData = data;
    }

    bool HasOwnerEvent() const { return m_ownerEvent != nullptr; }
    CWindow* Owner() const { return m_owner; }
    void CallOwnerEvent() const { m_ownerEvent(m_owner, m_ownerData); }
    // The window-event function with the window; false without one.
    bool CallWindowEvent(CEngineWindow* window) const {
        if (m_windowEvent == nullptr) return false;
        m_windowEvent(window, m_windowData);
        return true;
    }

private:
    OwnerEventFunction m_ownerEvent = nullptr;
    CWindow* m_owner = nullptr;
    void* m_ownerData = nullptr;
    WindowEventFunction m_windowEvent = nullptr;
    void* m_windowData = nullptr;
};

}  // namespace Corv
