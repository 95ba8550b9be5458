// The SDL backend's picture of the windows: what the window tree asks the display to show (read
// each frame under the user lock) and what the display shows now. Internal to the SDL backend;
// the display thread owns every CShownWindow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/display/Compositor.h"
#include "platform/display/DisplayBackend.h"

struct SDL_Window;
struct SDL_Surface;

namespace Corv::Platform {

class CWindowSurface;

enum class ShowKind {
    Framed,     // the window manager's decorations; our strip and the client area inside
    Frameless,  // borderless: the window rectangle, our border (if any) included
    Helper,     // borderless and unmanaged (tool windows that never take the keyboard)
    Layered,    // unmanaged; composed over what lies below it, or with its alpha by a compositor
};

// What is drawn into a display window, and from where.
enum class ComposeFrom {
    Client,  // the client area (and children) at (0, strip): only what was marked is looked at
    Whole,   // the whole window rectangle, redrawn when anything in it was marked
    Screen,  // the composed screen under the window (software composition of a layered window)
};

// A visible descendant's surface and where its client area lies in the top-level's client area.
struct CChildLayer {
    std::shared_ptr<CWindowSurface> surface;
    RECT client{};
};

// One visible top-level window as the window tree has it.
struct CWantedWindow {
    std::shared_ptr<CWindowSurface> surface;
    HWND hwnd = nullptr;
    ShowKind kind = ShowKind::Framed;
    ComposeFrom from = ComposeFrom::Client;
    POINT origin{};  // screen position of the display window's contents
    SIZE size{};     // its size (clamped to the screen)
    RECT windowRect{};
    int strip = 0;  // height of the strip over the client area (0: none)
    bool button = false;
    bool minimized = false;
    bool topmost = false;
    bool resizable = false;
    bool toolWindow = false;
    bool takesKeyboard = true;
    BYTE opacity = 255;  // shown by a compositor (ComposeFrom::Whole of a layered window)
    std::wstring title;
    std::vector<CChildLayer> children;
    uint64_t layout = 0;  // a digest of where the children are
};

// One window on the display (display thread only).
struct CShownWindow {
    HWND hwnd = nullptr;
    SDL_Window* window = nullptr;
    uint32_t id = 0;
    uint64_t native = 0;
    SDL_Surface* target = nullptr;  // the window surface last presented to
    ShowKind kind = ShowKind::Framed;
    ComposeFrom from = ComposeFrom::Client;
    POINT origin{};
    SIZE size{};
    int strip = 0;
    bool button = false;
    bool minimized = false;
    bool topmost = false;
    bool resizable = false;
    BYTE opacity = 255;
    std::wstring title;
    uint64_t layout = 0;
    bool copyAll = true;   // the next present copies everything (new window surface)
    bool sendAll = false;  // the display lost the contents (exposed): send them all again
    std::vector<CMenuStripItem> stripItems;
    uint64_t stripMenus = 0;    // the open menus' version the strip was last drawn with
    CPresentStats lastPresent;  // the last present that sent anything
    CPresentStats sinceFlush;   // every present since the last Flush that asked about it
    // A move or resize the user made on the display, kept until the window tree has it.
    bool userMoved = false;
    POINT userOrigin{};
    int64_t userMovedAt = 0;
    bool userSized = false;
    SIZE userSize{};
    int64_t userSizedAt = 0;
};

}  // namespace Corv::Platform
