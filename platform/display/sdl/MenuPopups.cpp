#include "platform/display/sdl/MenuPopups.h"

#include <SDL.h>

#include <algorithm>

#include "platform/display/Desktop.h"
#include "platform/display/sdl/ChangedRects.h"
#include "platform/display/sdl/XDisplay.h"
#include "platform/shared/MenuObject.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

// User lock. The items of a menu as the display draws them.
std::vector<CMenuPopupItem> ItemsOf(const CMenuObject& menu) {
    std::vector<CMenuPopupItem> out;
    for (const CMenuItem& item : menu.items) {
        CMenuPopupItem shown;
        shown.separator = item.IsSeparator();
        shown.enabled = item.IsEnabled();
        shown.checked = (item.state & MF_CHECKED) != 0;
        shown.popup = item.IsPopup();
        shown.id = item.id;
        shown.submenu = item.submenu ? item.submenu->Handle() : nullptr;
        size_t tab = item.text.find(L'\t');
        shown.label = MenuItemLabel(item.text);
        if (tab != std::wstring::npos) shown.shortcut = item.text.substr(tab + 1);
        out.push_back(std::move(shown));
    }
    return out;
}

bool Usable(const CMenuPopupItem& item) {
    return !item.separator && item.enabled;
}

}  // namespace

bool CMenuPopups::Owns(uint32_t windowId) const {
    return std::any_of(m_levels.begin(), m_levels.end(), [&](const CLevel& l) { return l.id == windowId; });
}

uint32_t CMenuPopups::IdOfNative(uint64_t native) const {
    for (const CLevel& level : m_levels)
        if (XDisplay::WindowOf(level.window) == native) return level.id;
    return 0;
}

POINT CMenuPopups::ScreenPoint(uint32_t windowId, int x, int y) const {
    for (const CLevel& level : m_levels) {
        if (level.id == windowId) return POINT{level.origin.x + x, level.origin.y + y};
    }
    return POINT{x, y};
}

void CMenuPopups::OpenSystemMenu(HWND hwnd, POINT at) {
    CloseAll();
    auto w = FindWindowObject(hwnd);
    if (!w) return;
    HMENU menu = nullptr;
    {
        std::lock_guard guard(UserLock());
        if (!IsEnabledLocked(*w)) return;
        auto system = SystemMenuLocked(*w);
        if (!system) return;
        RefreshSystemMenuLocked(*w);
        menu = system->Handle();
    }
    m_owner = hwnd;
    m_system = true;
    OpenLevel(menu, at);
}

void CMenuPopups::OpenBarItem(HWND hwnd, int index, POINT at) {
    CloseAll();
    auto w = FindWindowObject(hwnd);
    if (!w) return;
    CMenuPopupItem item;
    {
        std::lock_guard guard(UserLock());
        if (!IsEnabledLocked(*w)) return;
        auto bar = FindMenuObject(w->menu);
        if (!bar || index < 0 || static_cast<size_t>(index) >= bar->items.size()) return;
        std::vector<CMenuPopupItem> items = ItemsOf(*bar);
        item = items[static_cast<size_t>(index)];
    }
    if (!Usable(item)) return;
    m_owner = hwnd;
    m_system = false;
    if (!item.popup) {
        Choose(item);
        return;
    }
    OpenLevel(item.submenu, at);
}

bool CMenuPopups::OpenLevel(HMENU handle, POINT at) {
    auto menu = FindMenuObject(handle);
    if (!menu) return false;
    CLevel level;
    {
        std::lock_guard guard(UserLock());
        level.items = ItemsOf(*menu);
    }
    if (level.items.empty()) return false;
    ComposeMenuPopup(level.items, -1, &level.image, &level.tops);
    // Kept on the screen: moved left or up where it would run off.
    SIZE screen = ScreenSize();
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, screen.cx - level.image.width));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, screen.cy - level.image.height));
    level.origin = at;
    level.window = SDL_CreateWindow("menu", at.x, at.y, level.image.width, level.image.height,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU |
                                        SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!level.window) return false;
    level.id = SDL_GetWindowID(level.window);
    XDisplay::ShowWithoutFocus(level.window);
    m_levels.push_back(std::move(level));
    return true;
}

void CMenuPopups::CloseFrom(size_t level) {
    while (m_levels.size() > level) {
        SDL_DestroyWindow(m_levels.back().window);
        m_levels.pop_back();
    }
}

void CMenuPopups::CloseAll() {
    CloseFrom(0);
    m_owner = nullptr;
}

bool CMenuPopups::Hit(POINT screen, size_t* level, int* item) const {
    for (size_t i = m_levels.size(); i-- > 0;) {
        const CLevel& l = m_levels[i];
        int x = screen.x - l.origin.x, y = screen.y - l.origin.y;
        if (x < 0 || y < 0 || x >= l.image.width || y >= l.image.height) continue;
        *level = i;
        *item = -1;
        for (size_t k = 0; k + 1 < l.tops.size(); ++k) {
            if (y >= l.tops[k] && y < l.tops[k + 1]) *item = static_cast<int>(k);
        }
        return true;
    }
    return false;
}

void CMenuPopups::Light(size_t level, int item) {
    CLevel& l = m_levels[level];
    if (l.highlight != item) {
        l.highlight = item;
        l.redraw = true;
    }
    if (item < 0) return;
    const CMenuPopupItem& chosen = l.items[static_cast<size_t>(item)];
    if (level + 1 < m_levels.size()) CloseFrom(level + 1);
    if (chosen.popup && Usable(chosen)) {
        POINT at{l.origin.x + l.image.width - 2, l.origin.y + l.tops[static_cast<size_t>(item)]};
        OpenLevel(chosen.submenu, at);
    }
}

void CMenuPopups::Pointer(POINT screen) {
    size_t level;
    int item;
    if (Hit(screen, &level, &item) && item >= 0 && m_levels[level].highlight != item) Light(level, item);
}

void CMenuPopups::Press(POINT screen) {
    size_t level;
    int item;
    if (!Hit(screen, &level, &item)) CloseAll();
}

void CMenuPopups::Release(POINT screen) {
    size_t level;
    int item;
    if (!Hit(screen, &level, &item) || item < 0) return;
    CMenuPopupItem chosen = m_levels[level].items[static_cast<size_t>(item)];
    if (chosen.popup) {
        Light(level, item);
        return;
    }
    if (Usable(chosen)) Choose(chosen);
}

void CMenuPopups::Key(int32_t sym) {
    if (m_levels.empty()) return;
    size_t level = m_levels.size() - 1;
    CLevel& l = m_levels[level];
    int count = static_cast<int>(l.items.size());
    switch (sym) {
        case SDLK_ESCAPE:
            CloseFrom(level);
            if (m_levels.empty()) m_owner = nullptr;
            break;
        case SDLK_UP:
        case SDLK_DOWN: {
            int step = sym == SDLK_DOWN ? 1 : -1;
            int at = l.highlight;
            for (int tries = 0; tries < count; ++tries) {
                at = (at + step + count) % count;
                if (Usable(l.items[static_cast<size_t>(at)])) break;
            }
            l.highlight = at;
            l.redraw = true;
            break;
        }
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (l.highlight >= 0) {
                CMenuPopupItem chosen = l.items[static_cast<size_t>(l.highlight)];
                if (chosen.popup)
                    Light(level, l.highlight);
                else if (Usable(chosen))
                    Choose(chosen);
            }
            break;
        default:
            break;
    }
}

void CMenuPopups::Choose(const CMenuPopupItem& item) {
    HWND owner = m_owner;
    bool system = m_system;
    CloseAll();
    if (!IsWindow(owner)) return;
    // Posted, never sent: the display thread does not wait on a window's thread.
    if (system)
        PostMessageW(owner, WM_SYSCOMMAND, item.id, 0);
    else
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(item.id), 0), 0);
}

void CMenuPopups::Exposed(uint32_t windowId) {
    for (CLevel& level : m_levels) {
        if (level.id != windowId) continue;
        level.fresh = true;
        level.redraw = true;
    }
}

void CMenuPopups::WindowGone(HWND hwnd) {
    if (hwnd == m_owner) CloseAll();
}

void CMenuPopups::Raise() {
    for (CLevel& level : m_levels) XDisplay::Raise(level.window);
}

void CMenuPopups::Present() {
    for (CLevel& level : m_levels) {
        if (!level.redraw) continue;
        level.redraw = false;
        SDL_Surface* target = SDL_GetWindowSurface(level.window);
        if (!target || target->format->BytesPerPixel != 4) continue;
        ComposeMenuPopup(level.items, level.highlight, &level.image, &level.tops);
        CPixelView to{static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
        CPixelView from{level.image.pixels.data(), level.image.width, level.image.width, level.image.height};
        std::vector<CChangedRect> changed;
        CopyChanged(from, to, 0, 0, level.fresh, &changed);
        level.fresh = false;
        std::vector<SDL_Rect> rects;
        for (const CChangedRect& r : changed) rects.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(level.window, rects.data(), static_cast<int>(rects.size()));
    }
}

}  // namespace Corv::Platform
