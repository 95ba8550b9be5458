/*
 * Mirrors the chain of open menus in SDL windows, one per level, and passes the pointer on to the
 * menu state. Follow keeps the front levels that still match the wanted chain and reopens from the
 * first difference; Present then draws the levels marked for redraw. Pointer, Press and Release
 * alter no level here: they call the menu state, and a new highlight or level appears once Follow
 * is given the changed chain.
 */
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

// The items of a menu as the display draws them.
std::vector<CMenuPopupItem> ItemsOf(HMENU handle) {
    // Copied under the user lock once, when a level opens, so that later drawing and hit tests
    // need neither the lock nor the menu. Text after a tab becomes the shortcut: "Open\tCtrl+O"
    // gives "Ctrl+O".
    std::vector<CMenuPopupItem> out;
    auto menu = FindMenuObject(handle);
    if (!menu) return out;
    std::lock_guard guard(UserLock());
    for (const CMenuItem& item : menu->items) {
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

void CMenuPopups::Follow(const CMenuTrack& open, bool anchored, POINT anchor) {
    // A new owner or a moved anchor closes every level, because kept windows are never moved; the
    // loop below opens them again at the new place.
    if (!open.owner || !anchored || open.owner != m_owner || anchor.x != m_anchor.x || anchor.y != m_anchor.y)
        CloseFrom(0);
    m_owner = anchored ? open.owner : nullptr;
    m_anchor = anchor;
    if (!m_owner) return;
    for (size_t i = 0; i < open.levels.size(); ++i) {
        const CMenuTrackLevel& wanted = open.levels[i];
        if (i < m_levels.size() && m_levels[i].menu == wanted.menu) {
            if (m_levels[i].highlight != wanted.highlight) {
                m_levels[i].highlight = wanted.highlight;
                m_levels[i].redraw = true;
            }
            continue;
        }
        // Deeper levels hang on this one, so they go too. At most i levels are left, which makes
        // the new one land at index i.
        CloseFrom(i);
        POINT at = anchor;
        if (i > 0) {
            // Beside the item of the level above that opened it.
            const CLevel& above = m_levels[i - 1];
            size_t item = static_cast<size_t>(std::max(0, above.highlight));
            // Overlaps the level above by two pixels: with that level at (100, 40), 150 wide, and
            // its item's top at 66, the new one opens at (248, 106). With no item lit, the first
            // item's top is used.
            at = POINT{above.origin.x + above.image.width - 2,
                       above.origin.y + (item < above.tops.size() ? above.tops[item] : 0)};
        }
        // Deeper levels need this one for their place. The next Follow finds it absent and tries
        // again.
        if (!OpenLevel(wanted.menu, at, wanted.highlight)) return;
    }
    CloseFrom(open.levels.size());
}

bool CMenuPopups::OpenLevel(HMENU menu, POINT at, int highlight) {
    CLevel level;
    level.menu = menu;
    level.items = ItemsOf(menu);
    if (level.items.empty()) return false;
    level.highlight = highlight;
    ComposeMenuPopup(level.items, highlight, &level.image, &level.tops);
    // Kept on the screen: moved left or up where it would run off.
    SIZE screen = ScreenSize();
    // The upper limit is applied first, so a menu larger than the screen starts at 0 and keeps its
    // top-left corner visible. On a screen 1920 wide, a menu 200 wide asked for at 1800 opens at
    // 1720.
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
        // CLevel holds a plain pointer, so the window must be destroyed before its entry is
        // dropped.
        SDL_DestroyWindow(m_levels.back().window);
        m_levels.pop_back();
    }
}

void CMenuPopups::CloseAll() {
    CloseFrom(0);
    m_owner = nullptr;
}

bool CMenuPopups::Hit(POINT screen, size_t* level, int* item) const {
    // Deepest level first, since a submenu overlaps the one that opened it.
    for (size_t i = m_levels.size(); i-- > 0;) {
        const CLevel& l = m_levels[i];
        int x = screen.x - l.origin.x, y = screen.y - l.origin.y;
        if (x < 0 || y < 0 || x >= l.image.width || y >= l.image.height) continue;
        *level = i;
        *item = -1;
        // Item k covers tops[k] up to but not including tops[k + 1]. With tops 4, 24, 44, y = 30
        // is item 1, while y = 2 is inside the menu but on no item and leaves -1.
        for (size_t k = 0; k + 1 < l.tops.size(); ++k) {
            if (y >= l.tops[k] && y < l.tops[k + 1]) *item = static_cast<int>(k);
        }
        return true;
    }
    return false;
}

void CMenuPopups::Pointer(POINT screen) {
    size_t level;
    int item;
    // Moves within the item already lit are dropped here, so the menu state is called only for a
    // change.
    if (Hit(screen, &level, &item) && item >= 0 && m_levels[level].highlight != item)
        LightMenuItem(level, item);
}

void CMenuPopups::Press(POINT screen) {
    size_t level;
    int item;
    // A press inside a menu does nothing by itself; the choice waits for Release.
    if (!Hit(screen, &level, &item)) CloseMenus();
}

void CMenuPopups::Release(POINT screen) {
    size_t level;
    int item;
    if (Hit(screen, &level, &item) && item >= 0) ChooseMenuItemAt(level, item);
}

void CMenuPopups::Exposed(uint32_t windowId) {
    for (CLevel& level : m_levels) {
        if (level.id != windowId) continue;
        // The window surface in memory still matches the picture, so a comparison would find
        // nothing to send; `fresh` forces a full copy.
        level.fresh = true;
        level.redraw = true;
    }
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
        // SDL's pitch is in bytes and the view's stride in pixels: a pitch of 800 is a stride of
        // 200.
        CPixelView to{static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
        CPixelView from{level.image.pixels.data(), level.image.width, level.image.width, level.image.height};
        std::vector<CChangedRect> changed;
        // Unless the level is fresh, only the pixels that a moved highlight altered are copied and
        // sent.
        CopyChanged(from, to, 0, 0, level.fresh, &changed);
        level.fresh = false;
        std::vector<SDL_Rect> rects;
        for (const CChangedRect& r : changed) rects.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(level.window, rects.data(), static_cast<int>(rects.size()));
    }
}

}  // namespace Corv::Platform
