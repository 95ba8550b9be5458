// The menus a person has open: their state, and the pointer's and the window manager's calls.
#include "platform/shared/MenuTracking.h"

#include <atomic>
#include <cwctype>

#include "platform/shared/MenuObject.h"
#include "platform/shared/UserState.h"
#include "platform/user/internal/MenuTrackState.h"

namespace Corv::Platform {
namespace {

// Mirrors whether the tracked state has an owner, so that AnyMenuOpen can answer without taking
// MenuTrackLock. MenuTrackChanged is the one place that stores it.
std::atomic<bool> g_open{false};

// The letter after the first single "&", else the first character a person reads.
wchar_t MnemonicOf(const std::wstring& text) {
    // Stopping one short of the end keeps text[i + 1] in range. "&&" is stepped over as a pair:
    // "Fish && C&hips" skips the pair and gives 'h'. A tab ends the search, so a shortcut text
    // after it cannot supply the letter.
    for (size_t i = 0; i + 1 < text.size() && text[i] != L'\t'; ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return LowerCase(text[i + 1]);
        ++i;
    }
    for (wchar_t c : MenuItemLabel(text)) {
        if (!std::iswspace(static_cast<wint_t>(c))) return LowerCase(c);
    }
    return 0;
}

// Null for a disabled window too. The items are refreshed on each call because the window may have
// been minimised or maximised since the menu was built.
HMENU SystemMenuOf(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return nullptr;
    std::lock_guard guard(UserLock());
    if (!IsEnabledLocked(*w)) return nullptr;
    auto menu = SystemMenuLocked(*w);
    if (!menu) return nullptr;
    RefreshSystemMenuLocked(*w);
    return menu->Handle();
}

}  // namespace

// ---- Item views ----

wchar_t LowerCase(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Copies what tracking needs while holding the user lock, so callers can work on the views after
// it is released. Separators keep their slot, which makes an index here equal to the item's
// position in the menu. An unknown handle gives an empty list, and the callers' range checks then
// do nothing.
std::vector<CMenuItemView> MenuItemViews(HMENU handle) {
    std::vector<CMenuItemView> out;
    auto menu = FindMenuObject(handle);
    if (!menu) return out;
    std::lock_guard guard(UserLock());
    for (const CMenuItem& item : menu->items) {
        CMenuItemView view;
        view.usable = !item.IsSeparator() && item.IsEnabled();
        view.popup = item.IsPopup() && item.submenu;
        view.id = item.id;
        view.submenu = item.submenu ? item.submenu->Handle() : nullptr;
        if (!item.IsSeparator()) view.mnemonic = MnemonicOf(item.text);
        out.push_back(view);
    }
    return out;
}

int FirstUsableItem(const std::vector<CMenuItemView>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].usable) return static_cast<int>(i);
    }
    return -1;
}

// Null for a child, desktop or disabled window, so none of these can open a bar. The handle is
// looked up again rather than returned as stored, so one that no longer names a menu also gives
// null.
HMENU MenuBarOf(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return nullptr;
    std::lock_guard guard(UserLock());
    if ((w->style & WS_CHILD) || w->isDesktop || !IsEnabledLocked(*w)) return nullptr;
    auto bar = FindMenuObject(w->menu);
    return bar ? bar->Handle() : nullptr;
}

// Called once MenuTrackLock is released. Callers pass their choice even when nothing was chosen;
// the missing owner then makes this do nothing.
void PostChoice(const CMenuChoice& choice) {
    if (!choice.owner || !IsWindow(choice.owner)) return;
    if (choice.system)
        PostMessageW(choice.owner, WM_SYSCOMMAND, choice.id, 0);
    else
        PostMessageW(choice.owner, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(choice.id), 0), 0);
}

// ---- The state ----

std::mutex& MenuTrackLock() {
    // Allocated once and not freed, so the lock and the state below outlast static destructors at
    // exit.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

CMenuTrack& MenuTrackState() {
    static CMenuTrack* track = new CMenuTrack;
    return *track;
}

// Call under MenuTrackLock after each change of the state, owner included: the open flag is
// derived from the owner at this moment.
void MenuTrackChanged() {
    CMenuTrack& t = MenuTrackState();
    ++t.version;
    g_open.store(t.owner != nullptr, std::memory_order_release);
}

// With no owner it returns before MenuTrackChanged, so closing twice does not raise the version
// again.
void CloseMenusLocked() {
    CMenuTrack& t = MenuTrackState();
    if (!t.owner) return;
    t.owner = nullptr;
    t.system = false;
    t.barItem = -1;
    t.levels.clear();
    MenuTrackChanged();
}

// The choice must be filled in first, because closing clears the owner and the system flag it is
// built from.
void ChooseLocked(const CMenuItemView& item, CMenuChoice* choice) {
    *choice = CMenuChoice{MenuTrackState().owner, MenuTrackState().system, item.id};
    CloseMenusLocked();
}

// Under MenuTrackLock. An index that is out of range or not usable returns false and leaves the
// state as it was. A popup becomes level 0; a command leaves the levels empty with just barItem
// lit, unless chooseCommand takes it at once, which closes the menus and still returns true.
bool OpenBarLocked(HWND hwnd, HMENU bar, int index, bool lightFirst, bool chooseCommand,
                   CMenuChoice* choice) {
    std::vector<CMenuItemView> items = MenuItemViews(bar);
    if (index < 0 || static_cast<size_t>(index) >= items.size() || !items[static_cast<size_t>(index)].usable)
        return false;
    const CMenuItemView item = items[static_cast<size_t>(index)];
    CMenuTrack& t = MenuTrackState();
    t.owner = hwnd;
    t.system = false;
    t.barItem = index;
    t.levels.clear();
    if (item.popup)
        t.levels.push_back({item.submenu, lightFirst ? FirstUsableItem(MenuItemViews(item.submenu)) : -1});
    MenuTrackChanged();
    if (!item.popup && chooseCommand) ChooseLocked(item, choice);
    return true;
}

// Under MenuTrackLock. Levels below `level` are dropped before a submenu is added: with three
// levels open, lighting a plain item in level 0 leaves one level, and lighting a usable popup
// there leaves two.
void LightLocked(size_t level, int item, bool lightFirstBelow) {
    CMenuTrack& t = MenuTrackState();
    if (level >= t.levels.size()) return;
    std::vector<CMenuItemView> items = MenuItemViews(t.levels[level].menu);
    if (item < 0 || static_cast<size_t>(item) >= items.size()) return;
    t.levels[level].highlight = item;
    t.levels.resize(level + 1);
    const CMenuItemView& lit = items[static_cast<size_t>(item)];
    if (lit.popup && lit.usable)
        t.levels.push_back({lit.submenu, lightFirstBelow ? FirstUsableItem(MenuItemViews(lit.submenu)) : -1});
    MenuTrackChanged();
}

// ---- The public calls ----

CMenuTrack OpenMenus() {
    std::lock_guard guard(MenuTrackLock());
    return MenuTrackState();
}

bool AnyMenuOpen() {
    return g_open.load(std::memory_order_acquire);
}

// Whatever was open is closed first, so a failed call leaves no menu open.
bool OpenMenuBarItem(HWND hwnd, int index) {
    CMenuChoice choice;
    bool opened;
    {
        std::lock_guard guard(MenuTrackLock());
        CloseMenusLocked();
        HMENU bar = MenuBarOf(hwnd);
        opened = bar && OpenBarLocked(hwnd, bar, index, false, true, &choice);
    }
    PostChoice(choice);
    return opened;
}

// Moves along a bar only while this window's menus are open. If its system menu is the open one,
// barItem is no guide and the bar item opens in any case.
bool SlideToMenuBarItem(HWND hwnd, int index) {
    std::lock_guard guard(MenuTrackLock());
    const CMenuTrack& t = MenuTrackState();
    if (!hwnd || t.owner != hwnd || (!t.system && t.barItem == index)) return false;
    HMENU bar = MenuBarOf(hwnd);
    CMenuChoice none;  // a command is lit, not chosen
    return bar && OpenBarLocked(hwnd, bar, index, false, false, &none);
}

bool OpenSystemMenuOf(HWND hwnd) {
    std::lock_guard guard(MenuTrackLock());
    CloseMenusLocked();
    HMENU menu = SystemMenuOf(hwnd);
    if (!menu) return false;
    CMenuTrack& t = MenuTrackState();
    t.owner = hwnd;
    t.system = true;
    t.levels.push_back({menu, -1});
    MenuTrackChanged();
    return true;
}

// The early return keeps deeper levels open while the pointer rests on their parent item;
// LightLocked would cut them and open the submenu afresh.
void LightMenuItem(size_t level, int item) {
    std::lock_guard guard(MenuTrackLock());
    CMenuTrack& t = MenuTrackState();
    if (level < t.levels.size() && t.levels[level].highlight == item) return;  // lit (its menu open) already
    LightLocked(level, item, false);
}

// A popup is opened rather than chosen, and an unusable item leaves the menus open. The message is
// posted after the lock is released.
void ChooseMenuItemAt(size_t level, int item) {
    CMenuChoice choice;
    {
        std::lock_guard guard(MenuTrackLock());
        CMenuTrack& t = MenuTrackState();
        if (level >= t.levels.size()) return;
        std::vector<CMenuItemView> items = MenuItemViews(t.levels[level].menu);
        if (item < 0 || static_cast<size_t>(item) >= items.size()) return;
        const CMenuItemView& chosen = items[static_cast<size_t>(item)];
        if (chosen.popup)
            LightLocked(level, item, false);
        else if (chosen.usable)
            ChooseLocked(chosen, &choice);
    }
    PostChoice(choice);
}

void CloseMenus() {
    std::lock_guard guard(MenuTrackLock());
    CloseMenusLocked();
}

// Takes MenuTrackLock, so it must not be called with the user lock held: other paths here take the
// user lock while holding MenuTrackLock.
void MenuOwnerGone(HWND hwnd) {
    std::lock_guard guard(MenuTrackLock());
    if (MenuTrackState().owner == hwnd) CloseMenusLocked();
}

void MenuForegroundChanged(HWND foreground) {
    std::lock_guard guard(MenuTrackLock());
    if (MenuTrackState().owner && MenuTrackState().owner != foreground) CloseMenusLocked();
}

}  // namespace Corv::Platform
