// An X server of the test's own (Xvfb on a free display number) and a connection to it that acts
// as the person at the screen: it reads the screen's pixels from the server and sends pointer and
// key input through the XTEST extension, and closes windows the way a window manager does. For
// the tests and benchmarks of the display backend; part of the testing library.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/base/Types.h"
#include "platform/display/Compositor.h"

namespace Corv::Platform {

class CXServer {
public:
    CXServer() = default;
    ~CXServer();
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;

    // Whether Xvfb is installed (and this build can talk to it); `why` says what is missing.
    static bool Available(std::string* why);

    // Starts Xvfb with one screen of width x height x 24 on a display number it picks, and
    // connects. False, with the reason, when it does not start within a few seconds.
    bool Start(int width, int height, std::string* why);
    // Connects to a server that is already running (":N", as DISPLAY names it) without owning it:
    // Stop and Kill then only close the connection. False, with the reason, when it cannot.
    bool Attach(const std::string& display, std::string* why);
    // Closes the connection and ends the server (SIGTERM, then SIGKILL), waiting for it; an attached
    // server is left running.
    void Stop();
    // Closes the connection, then kills the server at once, as a crash would (not an attached one).
    void Kill();
    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }
    pid_t Pid() const { return m_pid; }

    // ---- What the screen shows, read from the server ----
    bool ReadScreen(const RECT& area, CPixelImage* image);
    // 0x00RRGGBB of one screen pixel; 0xFFFFFFFF when it cannot be read.
    uint32_t ScreenPixel(int x, int y);
    // The window's size and whether it is mapped; false for a window the server does not know.
    bool WindowState(uint64_t window, SIZE* size, bool* mapped);
    // The window the server sends the keys to (its input focus); 0 for none or the root.
    uint64_t KeyboardWindow();

    // ---- Input through XTEST (each call waits until the server has taken it) ----
    bool MovePointer(int x, int y);
    // 1 left, 2 middle, 3 right.
    bool Button(int button, bool down);
    bool Click(int x, int y, int button = 1);
    // One key by its X key symbol name ("Return", "Escape", "a", "Tab"...), pressed and released;
    // or keys held together, joined by "+" ("Alt_L+F4"): pressed in order, released in reverse.
    bool PressKey(const std::string& keysyms);
    // Each character of an ASCII text as the key presses that type it (Shift where needed).
    bool TypeText(const std::string& text);
    // What a window manager sends when its close button is pressed (WM_DELETE_WINDOW).
    bool CloseWindow(uint64_t window);
    // Moves and sizes a window as a window manager does when the user drags it.
    bool MoveResizeWindow(uint64_t window, int x, int y, int width, int height);
    // While held, the server handles the requests of this connection alone: another client's
    // round trip (a question it asks the server) waits, while the events of the input sent
    // meanwhile still reach it. As a server too busy to answer at once.
    bool HoldOtherClients(bool hold);

    // Opens a connection of its own to `display`, sends an event to a window nobody has and waits
    // for the server's refusal, which the process's installed X error handling then sees. Returns
    // whether the call came back (Xlib's default handling ends the process instead).
    static bool RequestAboutAMissingWindow(const std::string& display);

private:
    bool Connect();
    void Disconnect();

    pid_t m_pid = -1;
    std::string m_name;
    void* m_display = nullptr;  // Display*
};

}  // namespace Corv::Platform
