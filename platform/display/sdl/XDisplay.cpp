#include "platform/display/sdl/XDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace Corv::Platform::XDisplay {
namespace {

struct CWatch {
    std::atomic<bool> on{false};
    pthread_t thread{};
    void (*lost)() = nullptr;
    XIOErrorHandler previous = nullptr;
    XErrorHandler previousError = nullptr;
};

CWatch& Watch() {
    static CWatch* watch = new CWatch;
    return *watch;
}

bool Info(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

int OnConnectionBroken(Display* display) {
    CWatch& watch = Watch();
    if (watch.on.load(std::memory_order_acquire) && pthread_equal(pthread_self(), watch.thread)) {
        // Xlib ends the process when this returns: the display thread stops here for good
        // instead, and the rest of the program goes on without a display.
        watch.lost();
        for (;;) pause();
    }
    return watch.previous ? watch.previous(display) : 0;
}

// A request naming a window the server has already destroyed (a menu popup or box closed while a
// request about it was still on its way) fails with BadWindow or BadDrawable. Nothing is left to
// do for that window, and Xlib's default handler would end the program: these are dropped. Every
// other error keeps the handling installed before.
int OnProtocolError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    XErrorHandler previous = Watch().previousError;
    return previous ? previous(display, error) : 0;
}

// The buttons 1..3 of a key-and-button mask, as RawPointer::held has them.
unsigned HeldOf(unsigned state) {
    return ((state & Button1Mask) ? 1u : 0u) | ((state & Button2Mask) ? 2u : 0u) |
           ((state & Button3Mask) ? 4u : 0u);
}

// The bit of button 1..3 in RawPointer::held; 0 for the others.
unsigned BitOf(unsigned button) {
    return button >= 1 && button <= 3 ? 1u << (button - 1) : 0u;
}

// Looks at each event waiting in the queue and takes none: notes the buttons released.
Bool NoteRelease(Display*, XEvent* event, XPointer releasing) {
    if (event->type == ButtonRelease) *reinterpret_cast<unsigned*>(releasing) |= BitOf(event->xbutton.button);
    return False;
}

}  // namespace

bool PointerOf(const SDL_SysWMmsg& message, RawPointer* pointer) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
            pointer->kind = event.type == ButtonPress ? RawPointer::Kind::Press : RawPointer::Kind::Release;
            pointer->window = static_cast<uint64_t>(event.xbutton.window);
            pointer->x = event.xbutton.x;
            pointer->y = event.xbutton.y;
            pointer->button = static_cast<int>(event.xbutton.button);
            // The state is the one before the event.
            pointer->held = event.type == ButtonPress
                                ? HeldOf(event.xbutton.state) | BitOf(event.xbutton.button)
                                : HeldOf(event.xbutton.state) & ~BitOf(event.xbutton.button);
            return true;
        case MotionNotify:
            pointer->kind = RawPointer::Kind::Motion;
            pointer->window = static_cast<uint64_t>(event.xmotion.window);
            pointer->x = event.xmotion.x;
            pointer->y = event.xmotion.y;
            pointer->button = 0;
            pointer->held = HeldOf(event.xmotion.state);
            return true;
        default:
            return false;
    }
}

bool HoldPointer(SDL_Window* window, PointerNow* now) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return false;
    Display* display = info.info.x11.display;
    constexpr unsigned kEvents =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    XGrabPointer(display, info.info.x11.window, False, kEvents, GrabModeAsync, GrabModeAsync, None, None,
                 CurrentTime);
    Window root, child;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned state = 0;
    bool known =
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &state);
    *now = PointerNow{rootX, rootY, known ? HeldOf(state) : 0u, 0u};
    // Events sent before the answer were read with it.
    XEvent unused;
    XCheckIfEvent(display, &unused, NoteRelease, reinterpret_cast<XPointer>(&now->releasing));
    if (!now->held) XUngrabPointer(display, CurrentTime);
    XFlush(display);
    return known;
}

void ReleasePointer(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return;
    XUngrabPointer(info.info.x11.display, CurrentTime);
    XFlush(info.info.x11.display);
}

uint64_t WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return Info(window, &info) ? static_cast<uint64_t>(info.info.x11.window) : 0;
}

void ShowWithoutFocus(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) {
        SDL_ShowWindow(window);
        return;
    }
    Display* display = info.info.x11.display;
    Window xwindow = info.info.x11.window;
    XWMHints* hints = XGetWMHints(display, xwindow);
    if (!hints) hints = XAllocWMHints();
    if (hints) {
        hints->flags |= InputHint;
        hints->input = False;
        XSetWMHints(display, xwindow, hints);
        XFree(hints);
    }
    // SDL learns of the mapping from the server's MapNotify, as for a window it mapped itself.
    XMapRaised(display, xwindow);
    XFlush(display);
}

void Raise(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return;
    XRaiseWindow(info.info.x11.display, info.info.x11.window);
}

void Sync(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (Info(window, &info)) XSync(info.info.x11.display, False);
}

bool HasCompositor(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return false;
    Display* display = info.info.x11.display;
    char name[32];
    snprintf(name, sizeof(name), "_NET_WM_CM_S%d", DefaultScreen(display));
    Atom selection = XInternAtom(display, name, False);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

void WatchConnection(void (*lost)()) {
    CWatch& watch = Watch();
    watch.thread = pthread_self();
    watch.lost = lost;
    watch.previous = XSetIOErrorHandler(OnConnectionBroken);
    watch.previousError = XSetErrorHandler(OnProtocolError);
    watch.on.store(true, std::memory_order_release);
}

}  // namespace Corv::Platform::XDisplay
