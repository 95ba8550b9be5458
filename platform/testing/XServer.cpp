/*
 * Runs an Xvfb process or joins a running X server, and acts over one Xlib connection as its user.
 * Start finds the program on PATH, spawns it with a pipe on which it reports its display number,
 * and passes the resulting name to Connect; Attach passes a given name instead. The process id
 * tells the two cases apart: Stop and Kill signal a server only when it is above zero.
 * WindowState, CloseWindow and MoveResizeWindow go through Checked, which swaps Xlib's
 * process-wide error handler while they run. Without the XTEST libraries, the methods that need a
 * connection just report failure.
 */
#include "platform/testing/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#if CORV_HAVE_XTEST
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#endif

// POSIX leaves this declaration to the program; Start passes it on so that Xvfb inherits the
// environment.
extern char** environ;

namespace Corv::Platform {
namespace {

constexpr int kDisplayFd = 9;  // where Xvfb writes the display number it took

bool FindXvfb(std::string* path) {
    const char* env = getenv("PATH");
    std::string dirs = env ? env : "/usr/bin:/bin";
    size_t start = 0;
    // The bound includes the end of the string so that a trailing empty entry counts: for "/bin:"
    // the second round starts at 5, the size, and tries "./Xvfb".
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty PATH entry means the current directory.
        std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) {
            *path = candidate;
            return true;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// Reads the display number Xvfb writes (a line) within `timeoutMs`.
bool ReadDisplayNumber(int fd, int timeoutMs, std::string* number) {
    // The deadline is fixed once, so bytes that trickle in do not extend the wait, and a steady
    // clock ignores changes of the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupting signal goes round again, where the time left decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char c;
        ssize_t n = read(fd, &c, 1);
        // End of file means that the server ended before it wrote a whole line.
        if (n <= 0) return false;
        if (c == '\n') return !number->empty();
        *number += c;
    }
}

#if CORV_HAVE_XTEST
Display* X(void* display) {
    return static_cast<Display*>(display);
}

// BadWindow and the like while asking about a window that may be gone: counted, not fatal. Xlib
// has one handler for every connection of the process: an error of another connection (the
// display backend's, about a window it closed) goes on to the handler Checked found in place.
std::atomic<Display*> g_checking{nullptr};
std::atomic<XErrorHandler> g_found{nullptr};
// Reset by Checked before each group of requests and read after it.
int g_errors = 0;  // the checking thread's own
int CountError(Display* d, XErrorEvent* e) {
    // Xlib may call this on a thread that serves another connection, which is why the two globals
    // read here are atomic.
    if (d == g_checking.load()) {
        ++g_errors;
        return 0;
    }
    XErrorHandler found = g_found.load();
    return found ? found(d, e) : 0;
}

// Makes the requests and waits for the server's answer: false when one failed (a window already
// gone), instead of Xlib's default handler ending the test program.
template <typename Requests>
bool Checked(Display* d, Requests requests) {
    // Settles earlier requests first, so that their errors go to the handler in place until now
    // and are not counted here.
    XSync(d, False);
    g_errors = 0;
    // Set before the handler goes in, so that CountError can tell this connection's errors from
    // its first call on.
    g_checking = d;
    g_found = XSetErrorHandler(CountError);
    requests();
    // Errors arrive asynchronously. Without this round trip they could come after the old handler
    // is back, and the count would still be zero.
    XSync(d, False);
    XSetErrorHandler(g_found.load());
    g_checking = nullptr;
    return g_errors == 0;
}
#endif

}  // namespace

CXServer::~CXServer() {
    Stop();
}

bool CXServer::Available(std::string* why) {
#if !CORV_HAVE_XTEST
    *why = "this build has no X11/XTEST libraries (libx11-dev, libxtst-dev)";
    return false;
#else
    std::string path;
    if (!FindXvfb(&path)) {
        *why = "Xvfb is not installed (package xvfb)";
        return false;
    }
    return true;
#endif
}

bool CXServer::Start(int width, int height, std::string* why) {
    std::string xvfb;
    // Available fills in the reason but does not hand back the path, hence the second search.
    if (!Available(why) || !FindXvfb(&xvfb)) return false;
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(kDisplayFd);
    // With -displayfd the server picks a free display number itself, so tests running side by side
    // do not compete for one. -noreset keeps it from resetting when its last client disconnects.
    const char* argv[] = {xvfb.c_str(),   "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe's write end under the number named in its arguments.
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&m_pid, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go: while it is open, a server that dies early
    // causes no end of file, and the read below would last the full 10 seconds.
    close(fds[1]);
    std::string number;
    bool started = rc == 0 && ReadDisplayNumber(fds[0], 10000, &number);
    close(fds[0]);
    // After a failed spawn the process id is unspecified; reset, it cannot make Stop signal some
    // unrelated process.
    if (rc != 0) m_pid = -1;
    if (!started) {
        *why = "Xvfb did not start";
        // Also ends and reaps a server that was spawned but did not report its number in time.
        Stop();
        return false;
    }
    m_name = ":" + number;
    if (!Connect()) {
        *why = "cannot connect to Xvfb on " + m_name;
        Stop();
        return false;
    }
    return true;
}

bool CXServer::Attach(const std::string& display, std::string* why) {
    // Ends a server started earlier by this object and clears its process id, which is what later
    // marks the attached server as not owned.
    Stop();
#if !CORV_HAVE_XTEST
    *why = "this build has no X11/XTEST libraries (libx11-dev, libxtst-dev)";
    return false;
#endif
    if (display.empty()) {
        *why = "no display named (DISPLAY is not set)";
        return false;
    }
    m_name = display;
    if (!Connect()) {
        *why = "cannot connect to the X server on " + m_name + " or it has no XTEST";
        // Connect also fails with the connection open, when the server lacks XTEST, so it is
        // closed here.
        Disconnect();
        return false;
    }
    return true;
}

void CXServer::Stop() {
    Disconnect();
    // Zero and negative ids must not reach kill, which takes them as process groups or as every
    // process it may signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // 200 rounds of 10 ms give the server about two seconds to end by itself. waitpid also reaps
    // it, so no zombie is left.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught or ignored, so the wait after it may block.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void CXServer::Kill() {
    Disconnect();
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

#if CORV_HAVE_XTEST

bool CXServer::Connect() {
    // Up to 100 tries, 20 ms apart, allow about two seconds for a server that does not accept
    // connections yet. An open connection is kept as it is.
    for (int attempt = 0; attempt < 100 && !m_display; ++attempt) {
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!m_display) return false;
    int event, error, major, minor;
    return XTestQueryExtension(X(m_display), &event, &error, &major, &minor);
}

void CXServer::Disconnect() {
    if (m_display) XCloseDisplay(X(m_display));
    // Lets a second call do nothing, as when the destructor runs after Stop or Kill.
    m_display = nullptr;
}

bool CXServer::ReadScreen(const RECT& area, CPixelImage* image) {
    if (!m_display || area.right <= area.left || area.bottom <= area.top) return false;
    Display* d = X(m_display);
    // The area has to lie within the root window; X answers a request that reaches outside it with
    // an error.
    XImage* shot =
        XGetImage(d, DefaultRootWindow(d), area.left, area.top, static_cast<unsigned>(area.right - area.left),
                  static_cast<unsigned>(area.bottom - area.top), AllPlanes, ZPixmap);
    if (!shot) return false;
    image->width = area.right - area.left;
    image->height = area.bottom - area.top;
    // Rows follow each other from the top without padding: pixel (x, y) is at y * width + x.
    image->pixels.resize(static_cast<size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            image->pixels[static_cast<size_t>(y) * image->width + x] =
                static_cast<uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFF;
    XDestroyImage(shot);
    return true;
}

uint32_t CXServer::ScreenPixel(int x, int y) {
    CPixelImage image;
    // No real pixel can equal this value, since ReadScreen masks pixels to 24 bits.
    if (!ReadScreen(RECT{x, y, x + 1, y + 1}, &image)) return 0xFFFFFFFF;
    return image.At(0, 0);
}

bool CXServer::WindowState(uint64_t window, SIZE* size, bool* mapped) {
    if (!m_display || !window) return false;
    Display* d = X(m_display);
    XWindowAttributes attributes{};
    Status ok = 0;
    // Filled in by reference while Checked runs the lambda; both the error count and the call's
    // own status must be good before the attributes are used.
    if (!Checked(d, [&] { ok = XGetWindowAttributes(d, static_cast<Window>(window), &attributes); }) || !ok)
        return false;
    // Either result may be left out by passing null.
    if (size) *size = SIZE{attributes.width, attributes.height};
    // IsViewable also needs every ancestor to be mapped: a mapped window inside an unmapped one
    // gives false.
    if (mapped) *mapped = attributes.map_state == IsViewable;
    return true;
}

uint64_t CXServer::KeyboardWindow() {
    if (!m_display) return 0;
    Display* d = X(m_display);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // With no focus at all X reports None, which is 0 and passes through unchanged.
    return focus == PointerRoot || focus == DefaultRootWindow(d) ? 0 : static_cast<uint64_t>(focus);
}

bool CXServer::MovePointer(int x, int y) {
    if (!m_display) return false;
    // Screen -1 stands for the one the pointer is on.
    XTestFakeMotionEvent(X(m_display), -1, x, y, CurrentTime);
    XSync(X(m_display), False);
    return true;
}

bool CXServer::Button(int button, bool down) {
    if (!m_display) return false;
    XTestFakeButtonEvent(X(m_display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(X(m_display), False);
    return true;
}

bool CXServer::Click(int x, int y, int button) {
    // Stops at the first step that fails, so no button is pressed if the pointer could not be
    // moved.
    return MovePointer(x, y) && Button(button, true) && Button(button, false);
}

bool CXServer::PressKey(const std::string& keysyms) {
    if (!m_display) return false;
    std::vector<KeyCode> codes;
    for (size_t start = 0; start <= keysyms.size();) {
        // "Alt_L+F4" gives "Alt_L" from 0 to 5, then "F4" from 6 to 8; start becomes 9, past the
        // size of 8, and the loop ends. An empty name has no key symbol and is refused.
        size_t end = keysyms.find('+', start + 1);  // "plus" names the key '+' itself
        if (end == std::string::npos) end = keysyms.size();
        KeySym sym = XStringToKeysym(keysyms.substr(start, end - start).c_str());
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(X(m_display), sym);
        // Every name is resolved before the first key event goes out, so an unknown one cannot
        // leave earlier keys held down.
        if (!code) return false;
        codes.push_back(code);
        start = end + 1;
    }
    for (KeyCode code : codes) XTestFakeKeyEvent(X(m_display), code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(X(m_display), *it, False, CurrentTime);
    XSync(X(m_display), False);
    return true;
}

bool CXServer::TypeText(const std::string& text) {
    if (!m_display) return false;
    Display* d = X(m_display);
    KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (unsigned char c : text) {
        // Only printable ASCII is accepted. The characters before a refused one have already been
        // sent as key presses by then.
        if (c < 0x20 || c > 0x7E) return false;
        KeySym sym = c;  // Latin-1 key symbols are the characters themselves
        KeyCode code = XKeysymToKeycode(d, sym);
        if (!code) return false;
        // Level 0 is what the key gives without Shift. For 'A' the key gives 'a', which differs,
        // so Shift is held; for 'a' it matches and Shift stays up.
        bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XSync(d, False);
    return true;
}

bool CXServer::CloseWindow(uint64_t window) {
    if (!m_display || !window) return false;
    Display* d = X(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window);
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask X sends the event to the client that created the window. True means
    // that the server accepted the message, not that the window has closed.
    return Checked(d, [&] { XSendEvent(d, static_cast<Window>(window), False, NoEventMask, &event); });
}

bool CXServer::RequestAboutAMissingWindow(const std::string& display) {
    // A separate connection, not passed through Checked, so that the error reaches the handler the
    // process has installed.
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 32;
    const Window nobody = 0x1fffffff;
    XSendEvent(d, nobody, False, NoEventMask, &event);
    // Waits for the error to arrive before the connection is closed.
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

bool CXServer::MoveResizeWindow(uint64_t window, int x, int y, int width, int height) {
    // X does not allow a zero width or height, and a negative one would turn into a huge number in
    // the unsigned casts below.
    if (!m_display || !window || width <= 0 || height <= 0) return false;
    Display* d = X(m_display);
    return Checked(d, [&] {
        XMoveResizeWindow(d, static_cast<Window>(window), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    });
}

bool CXServer::HoldOtherClients(bool hold) {
    if (!m_display) return false;
    // The grab belongs to this connection: it lasts until it is released here or the connection
    // closes.
    if (hold)
        XGrabServer(X(m_display));
    else
        XUngrabServer(X(m_display));
    XSync(X(m_display), False);
    return true;
}

#else

// From here on, the build without the X libraries: each method returns what the real one returns
// without a connection.
bool CXServer::Connect() {
    return false;
}
void CXServer::Disconnect() {}
bool CXServer::ReadScreen(const RECT&, CPixelImage*) {
    return false;
}
uint32_t CXServer::ScreenPixel(int, int) {
    return 0xFFFFFFFF;
}
bool CXServer::WindowState(uint64_t, SIZE*, bool*) {
    return false;
}
uint64_t CXServer::KeyboardWindow() {
    return 0;
}
bool CXServer::MovePointer(int, int) {
    return false;
}
bool CXServer::Button(int, bool) {
    return false;
}
bool CXServer::Click(int, int, int) {
    return false;
}
bool CXServer::PressKey(const std::string&) {
    return false;
}
bool CXServer::TypeText(const std::string&) {
    return false;
}
bool CXServer::CloseWindow(uint64_t) {
    return false;
}
bool CXServer::MoveResizeWindow(uint64_t, int, int, int, int) {
    return false;
}
bool CXServer::HoldOtherClients(bool) {
    return false;
}
bool CXServer::RequestAboutAMissingWindow(const std::string&) {
    return false;
}

#endif

}  // namespace Corv::Platform
