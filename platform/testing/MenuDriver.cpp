// The test driver's menus: listing them and choosing items as a person would.
#include <cwctype>

#include "platform/shared/MenuObject.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/UserState.h"
#include "platform/testing/TestDriver.h"

namespace Corv::Platform {
namespace {

// User lock.
std::vector<CMenuItemState> Describe(const CMenuObject& menu, int depth) {
    std::vector<CMenuItemState> out;
    for (const CMenuItem& item : menu.items) {
        CMenuItemState state;
        state.id = item.id;
        state.text = item.text;
        state.separator = item.IsSeparator();
        state.popup = item.IsPopup();
        state.enabled = item.IsEnabled();
        state.checked = (item.state & MF_CHECKED) != 0;
        if (item.submenu) {
            state.submenu = item.submenu->Handle();
            state.menuData = item.submenu->info.dwMenuData;
            if (depth < 32) state.items = Describe(*item.submenu, depth + 1);
        }
        out.push_back(std::move(state));
    }
    return out;
}

// User lock. A system menu's default items follow its window's state.
void RefreshIfSystemMenu(const std::shared_ptr<CMenuObject>& menu) {
    if (auto w = FindWindowObject(menu->window); w && w->systemMenu == menu) RefreshSystemMenuLocked(*w);
}

bool SameLabel(const std::wstring& itemText, const std::wstring& wanted) {
    std::wstring a = MenuItemLabel(itemText), b = MenuItemLabel(wanted);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// User lock. An enabled command item with that id, reached through enabled popups only.
bool FindChoosable(const CMenuObject& menu, UINT id, int depth) {
    for (const CMenuItem& item : menu.items) {
        if (item.IsSeparator() || !item.IsEnabled()) continue;
        if (!item.IsPopup() && item.id == id) return true;
        if (item.IsPopup() && item.submenu && depth < 32 && FindChoosable(*item.submenu, id, depth + 1))
            return true;
    }
    return false;
}

// User lock. The id of the enabled command item at the end of the path.
bool FindPath(const CMenuObject& menu, const std::vector<std::wstring>& path, size_t at, UINT* id) {
    for (const CMenuItem& item : menu.items) {
        if (item.IsSeparator() || !SameLabel(item.text, path[at])) continue;
        if (!item.IsEnabled()) return false;
        if (at + 1 == path.size()) {
            if (item.IsPopup()) return false;
            *id = static_cast<UINT>(item.id);
            return true;
        }
        return item.IsPopup() && item.submenu && FindPath(*item.submenu, path, at + 1, id);
    }
    return false;
}

// The menu bar or the system menu of a window that can take input, with the lock held for `use`.
template <class F>
bool WithMenu(HWND hwnd, bool system, F use) {
    auto w = FindWindowObject(hwnd);
    if (!w || w->isDesktop) return false;
    std::lock_guard guard(UserLock());
    if (!IsEnabledLocked(*RootOf(*w)) || !IsEnabledLocked(*w)) return false;
    std::shared_ptr<CMenuObject> menu;
    if (system) {
        menu = SystemMenuLocked(*w);
        if (menu) RefreshSystemMenuLocked(*w);
    } else if (!(w->style & WS_CHILD)) {
        menu = FindMenuObject(w->menu);
    }
    return menu && use(*menu);
}

bool Choose(HWND hwnd, bool system, UINT id) {
    CloseMenus();  // a choice made elsewhere ends what the keys opened
    if (system)
        PostMessageW(hwnd, WM_SYSCOMMAND, id, 0);
    else
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    CTestDriver::WaitIdle();
    return true;
}

}  // namespace

std::vector<CMenuItemState> CTestDriver::ListMenu(HMENU handle) {
    auto menu = FindMenuObject(handle);
    if (!menu) return {};
    std::lock_guard guard(UserLock());
    RefreshIfSystemMenu(menu);
    return Describe(*menu, 0);
}

bool CTestDriver::ChooseMenuItem(HWND hwnd, UINT id) {
    if (!WithMenu(hwnd, false, [&](CMenuObject& m) { return FindChoosable(m, id, 0); })) return false;
    return Choose(hwnd, false, id);
}

bool CTestDriver::ChooseMenuPath(HWND hwnd, const std::vector<std::wstring>& path) {
    UINT id = 0;
    if (path.empty() || !WithMenu(hwnd, false, [&](CMenuObject& m) { return FindPath(m, path, 0, &id); }))
        return false;
    return Choose(hwnd, false, id);
}

bool CTestDriver::ChooseSystemMenuItem(HWND hwnd, UINT id) {
    if (!WithMenu(hwnd, true, [&](CMenuObject& m) { return FindChoosable(m, id, 0); })) return false;
    return Choose(hwnd, true, id);
}

bool CTestDriver::ChooseSystemMenuPath(HWND hwnd, const std::vector<std::wstring>& path) {
    UINT id = 0;
    if (path.empty() || !WithMenu(hwnd, true, [&](CMenuObject& m) { return FindPath(m, path, 0, &id); }))
        return false;
    return Choose(hwnd, true, id);
}

}  // namespace Corv::Platform
