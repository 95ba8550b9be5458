// The open menus on the display: the drop-downs of a window's menu bar and its system menu, as
// the menu state of the window manager has them (MenuTracking.h), each open level an unmanaged
// display window of its own that never takes the keyboard. While any is shown the pointer is the
// menus': its moves light items, a release over an item chooses it and a press outside closes
// them, all through that menu state; the keys reach it through the owner's thread. Display thread
// only. Internal to the SDL backend.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Types.h"
#include "platform/display/Compositor.h"
#include "platform/shared/MenuTracking.h"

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

    // Shows what is open: the first level with its top-left corner at `anchor` (screen), each
    // deeper one beside the item that opened it. Nothing is shown when `anchored` is false (the
    // owner is not on the display).
    void Follow(const CMenuTrack& open, bool anchored, POINT anchor);
    // Closes every menu window (the menu state stays as it is).
    void CloseAll();

    // The pointer at a screen point: the item under it lights up (a popup item opens its menu).
    void Pointer(POINT screen);
    // A press outside every menu closes them. A release over an enabled command chooses it.
    void Press(POINT screen);
    void Release(POINT screen);

    // One of the menus' windows lost its contents on the display: it is drawn again.
    void Exposed(uint32_t windowId);
    // Back on top after the other windows were restacked.
    void Raise();
    // Draws what changed.
    void Present();

private:
    struct CLevel {
        HMENU menu = nullptr;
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

    bool OpenLevel(HMENU menu, POINT at, int highlight);
    void CloseFrom(size_t level);
    // The level and item under a screen point; false outside every menu.
    bool Hit(POINT screen, size_t* level, int* item) const;

    HWND m_owner = nullptr;
    POINT m_anchor{};
    std::vector<CLevel> m_levels;
};

}  // namespace Corv::Platform
