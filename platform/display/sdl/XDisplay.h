// The few things the SDL backend asks of the X server directly, behind plain types (Xlib's names
// clash with the layer's). Display thread only, like every SDL call. Internal to the SDL backend.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace Corv::Platform::XDisplay {

// A pointer button pressed or released, or the pointer moved, as the X server reported it to one
// of our windows. While a button is held the server keeps reporting to the window it was pressed
// on, wherever the pointer goes: the point may then lie outside that window (negative, or past
// its size).
struct RawPointer {
    enum class Kind { Press, Release, Motion };
    Kind kind = Kind::Motion;
    uint64_t window = 0;  // the X window
    int x = 0, y = 0;     // in that window
    int button = 0;       // 1 left, 2 middle, 3 right (4 and up: the wheel and side buttons); 0: a move
    unsigned held = 0;    // the buttons down once the event is done: bit 0 left, 1 middle, 2 right
};
// The pointer event among the raw events SDL hands on (SDL_SYSWMEVENT); false for any other event.
bool PointerOf(const SDL_SysWMmsg& message, RawPointer* pointer);

// The pointer as the X server has it now: its screen point and the buttons down (as RawPointer::held),
// and the buttons whose release has come to one of our windows but waits, not yet handed on, among
// the events read: a server busy with other clients can answer after the button went up.
struct PointerNow {
    int x = 0, y = 0;
    unsigned held = 0;
    unsigned releasing = 0;
};
// Keeps every pointer event on `window` while a button is down, as the grab a press starts does
// (which SDL ends whenever the keyboard focus moves, a button down or not). Asks the server where
// the pointer is after taking the grab: with no button down any more the grab is let go at once,
// so the pointer is never held without a button. False when the window is not an X11 window.
bool HoldPointer(SDL_Window* window, PointerNow* now);
// Lets go of the pointer held for `window`'s program.
void ReleasePointer(SDL_Window* window);

// The X window showing an SDL window; 0 when it is not an X11 window.
uint64_t WindowOf(SDL_Window* window);
// Maps the window on top of its siblings without giving it the keyboard: it refuses the input
// focus (a window manager gives it none), and nothing sets the focus on it (SDL_ShowWindow does
// when no window manager runs). For the windows shown without activation: menus, drop-down lists,
// hover windows.
void ShowWithoutFocus(SDL_Window* window);
// Asks for the window on top of its siblings (a window manager, when there is one, decides).
void Raise(SDL_Window* window);
// Waits until the X server has handled every request made so far.
void Sync(SDL_Window* window);
// Whether a compositing manager runs on the window's screen, so a window's alpha can be shown.
bool HasCompositor(SDL_Window* window);
// Watches the connection for its end (the X server went away): `lost` is then called on the
// calling thread, the display thread, which never comes back from it. A broken connection of
// any other thread keeps Xlib's usual handling. Errors about a window already gone from the
// server are dropped instead of ending the program.
void WatchConnection(void (*lost)());

}  // namespace Corv::Platform::XDisplay
