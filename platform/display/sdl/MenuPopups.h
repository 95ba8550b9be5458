// The menus a person opens on the display: the drop-downs of a window's menu bar and its system
// menu (from the strip's button). Each open level is an unmanaged display window of its own,
// drawn and driven on the display thread; while any is open, the pointer and the keys are the
// menus'. Choosing an item posts WM_COMMAND (menu bar) or WM_SYSCOMMAND (system menu) to the
// window, as the test driver's menu choices do. Display thread only. Internal to the SDL backend.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Types.h"
#include "platform/display/Compositor.h"

struct SDL_Window;

namespace Corv::Platform {

class CMenuPopups {
public:
    CMenuPopups() = default;
    CMenuPopups(const CMenuPopups&) = delete;
    CMenuPopups& operator=(const CMenuPopups&) = delete;

    bool Open() const { return !m_levels.empty(); }
    bool Owns(uint32_t windowId) const;
    // The SDL id of the menu window shown in the X window `native`; 0 when none is.
    uint32_t IdOfNative(uint64_t native) const;
    // The screen position of a point of one of the menus' windows.
    POINT ScreenPoint(uint32_t windowId, int x, int y) const;

    // Opens the system menu of `hwnd`, or the drop-down of its menu bar item `index` (a command
    // item is chosen at once), with its top-left corner at `at` (screen).
    void OpenSystemMenu(HWND hwnd, POINT at);
    void OpenBarItem(HWND hwnd, int index, POINT at);
    void CloseAll();

    // The pointer at a screen point: the item under it lights up (a popup item opens its menu).
    void Pointer(POINT screen);
    // A press: outside every menu it closes them. A release over an enabled command chooses it.
    void Press(POINT screen);
    void Release(POINT screen);
    // Escape closes the deepest menu; Up and Down move the light; Return chooses (SDL key codes).
    void Key(int32_t sym);

    // One of the menus' windows lost its contents on the display: it is drawn again.
    void Exposed(uint32_t windowId);
    void WindowGone(HWND hwnd);
    // Back on top after the other windows were restacked.
    void Raise();
    // Draws what changed.
    void Present();

private:
    struct CLevel {
        SDL_Window* window = nullptr;
        uint32_t id = 0;
        std::vector<CMenuPopupItem> items;
        std::vector<int> tops;
        CPixelImage image;
        POINT origin{};
        int highlight = -1;
        bool redraw = true;
        bool fresh = true;
    };

    bool OpenLevel(HMENU menu, POINT at);
    void CloseFrom(size_t level);
    // The level and item under a screen point; false outside every menu.
    bool Hit(POINT screen, size_t* level, int* item) const;
    void Light(size_t level, int item);
    void Choose(const CMenuPopupItem& item);

    HWND m_owner = nullptr;
    bool m_system = false;
    std::vector<CLevel> m_levels;
};

}  // namespace Corv::Platform
