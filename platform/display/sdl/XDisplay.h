// The few things the SDL backend asks of the X server directly, behind plain types (Xlib's names
// clash with the layer's). Display thread only, like every SDL call. Internal to the SDL backend.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace Corv::Platform::XDisplay {

// The X window showing an SDL window; 0 when it is not an X11 window.
uint64_t WindowOf(SDL_Window* window);
// Asks for the window on top of its siblings (a window manager, when there is one, decides).
void Raise(SDL_Window* window);
// Waits until the X server has handled every request made so far.
void Sync(SDL_Window* window);
// Whether a compositing manager runs on the window's screen, so a window's alpha can be shown.
bool HasCompositor(SDL_Window* window);
// Watches the connection for its end (the X server went away): `lost` is then called on the
// calling thread, the display thread, which never comes back from it. A broken connection of
// any other thread keeps Xlib's usual handling.
void WatchConnection(void (*lost)());

}  // namespace Corv::Platform::XDisplay
