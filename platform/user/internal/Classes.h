// Window class look-up for the window manager. Internal to the platform layer.
#pragma once

#include <memory>

#include "platform/shared/WindowObject.h"

namespace Corv::Platform {

// By name (case-insensitive) or atom (MAKEINTATOM); null when not registered.
std::shared_ptr<CWindowClass> FindWindowClass(LPCWSTR name);

}  // namespace Corv::Platform
