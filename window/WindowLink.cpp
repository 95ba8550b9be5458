/*
 * Sets a link's open flag from the window's token, or null.
 */
#include "window/WindowLink.h"

#include "window/Window.h"

namespace Corv {

WindowLink::WindowLink(const CWindow* window) : m_open(window != nullptr ? window->GetOpenToken() : nullptr) {}

}  // namespace Corv
