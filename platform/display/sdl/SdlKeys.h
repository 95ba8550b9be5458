// The layer's virtual-key codes for the display's keys (SDL2 key symbols and scan codes). Internal
// to the SDL backend.
#pragma once

#include "platform/base/Types.h"

struct SDL_Keysym;

namespace Corv::Platform {

// The virtual key of a key event, or 0 for a key the layer has no code for. Letters, digits and
// punctuation follow the keyboard layout (the symbol); the other keys their place (the scan code).
UINT VirtualKeyOf(const SDL_Keysym& key);

}  // namespace Corv::Platform
