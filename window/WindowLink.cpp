#include "window/WindowLink.h"

#include "window/Window.h"

namespace Corv {

WindowLink::WindowLink(CWindow* window)
    : m_window(window), m_alive(window != nullptr ? window->GetLiveToken() : nullptr) {}

bool WindowLink::IsOpen() const {
    if (m_window == nullptr) return true;
    return m_alive != nullptr && m_alive->load() && m_window->IsOpen();
}

}  // namespace Corv
