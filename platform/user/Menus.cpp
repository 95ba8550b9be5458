// Menus: building and querying them, menu bars of windows, and the system menu.
#include "platform/user/Menus.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/display/WindowSurface.h"
#include "platform/shared/MenuObject.h"
#include "platform/shared/MenuTracking.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

// A place in a menu, valid only while the user lock is held and the item list is unchanged, since
// it keeps a raw pointer and an index.
struct Found {
    CMenuObject* menu = nullptr;
    size_t index = 0;
    CMenuItem& Item() const { return menu->items[index]; }
};

// User lock. By command: plain items first (anywhere in the tree), then popup items by their
// submenu's handle, so a command id that happens to equal a handle value still finds its item.
bool FindCommand(CMenuObject& menu, UINT_PTR id, bool popups, Found* found) {
    // Goes depth first, entering a submenu before looking at the next sibling. One call matches
    // just one kind of item, so callers run it with popups false and then true to get the order
    // described above.
    for (size_t i = 0; i < menu.items.size(); ++i) {
        CMenuItem& item = menu.items[i];
        if (item.IsSeparator()) continue;
        if (item.IsPopup() == popups && item.id == id) {
            *found = Found{&menu, i};
            return true;
        }
        if (item.submenu && FindCommand(*item.submenu, id, popups, found)) return true;
    }
    return false;
}

// User lock. The item `item` names by position or by command; false (error set) when none.
bool Locate(CMenuObject& menu, UINT item, UINT flags, Found* found) {
    // A position counts in this menu alone, while a command is searched for through the submenus
    // as well.
    if (flags & MF_BYPOSITION) {
        if (item < menu.items.size()) {
            *found = Found{&menu, item};
            return true;
        }
    } else if (FindCommand(menu, item, false, found) || FindCommand(menu, item, true, found)) {
        return true;
    }
    SetLastErrorCode(ERROR_MENU_ITEM_NOT_FOUND);
    return false;
}

// User lock. Whether `inner` is `outer` or lies somewhere below it.
bool Contains(const CMenuObject& outer, const CMenuObject* inner) {
    // The recursion ends because InsertMenuW uses this test to refuse any insertion that would
    // make a loop.
    if (&outer == inner) return true;
    for (const CMenuItem& item : outer.items) {
        if (item.submenu && Contains(*item.submenu, inner)) return true;
    }
    return false;
}

// User lock. A menu and every menu below it, each once.
void Collect(const std::shared_ptr<CMenuObject>& menu, std::vector<std::shared_ptr<CMenuObject>>* out) {
    // Two items may share one submenu; the search keeps it from being listed twice.
    if (std::find(out->begin(), out->end(), menu) != out->end()) return;
    out->push_back(menu);
    for (const CMenuItem& item : menu->items) {
        if (item.submenu) Collect(item.submenu, out);
    }
}

// Callers clear the links to these menus under the user lock, release it and then come here; their
// vector keeps the objects alive meanwhile.
void RemoveHandles(const std::vector<std::shared_ptr<CMenuObject>>& menus) {
    for (auto& m : menus) {
        if (uintptr_t value = m->HandleValue()) CHandleTable::Remove(value);
    }
}

// User lock. The window showing `menu` as its bar, or null.
std::shared_ptr<CWindowObject> BarWindowLocked(const CMenuObject& menu) {
    auto w = FindWindowObject(menu.window);
    return w && !(w->style & WS_CHILD) && w->menu == menu.Handle() ? w : nullptr;
}

void MarkFrameChanged(const std::shared_ptr<CWindowObject>& w) {
    if (w && w->surface) w->surface->MarkDirty();
}

CMenuItem MakeItem(UINT type, UINT_PTR id, const wchar_t* text) {
    CMenuItem item;
    item.type = type;
    item.id = id;
    if (text) item.text = text;
    return item;
}

// Null with the error set when the handle table takes no more. On success the menu already has its
// handle.
std::shared_ptr<CMenuObject> NewMenu() {
    auto menu = std::make_shared<CMenuObject>();
    if (!CHandleTable::Insert(menu)) {
        SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return menu;
}

// Copies a text into a caller's buffer cut to size - 1 units; with no buffer, tells the length.
template <class Char>
int CopyOut(const std::basic_string<Char>& text, Char* buffer, int size) {
    // The result leaves out the terminator in both cases. "Save" with size 3 stores "Sa" and
    // returns 2; with no buffer it returns 4.
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

}  // namespace

// Drops the mnemonic marks and everything from the tab on, and turns "&&" into one "&": "&Save &&
// Exit\tCtrl+S" becomes "Save & Exit". A lone "&" at the end vanishes.
std::wstring MenuItemLabel(const std::wstring& text) {
    std::wstring label;
    for (size_t i = 0; i < text.size() && text[i] != L'\t'; ++i) {
        if (text[i] != L'&') {
            label += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == L'&') {
            label += L'&';
            ++i;
        }
    }
    return label;
}

// Leaves the last error alone, for lookups where a missing menu is normal. CheckMenu is the
// variant for public calls that must report it.
std::shared_ptr<CMenuObject> FindMenuObject(HMENU menu) {
    return CHandleTable::FindAs<CMenuObject>(menu, HandleKind::Menu);
}

std::shared_ptr<CMenuObject> CheckMenu(HMENU menu) {
    auto found = FindMenuObject(menu);
    if (!found) SetLastErrorCode(ERROR_INVALID_MENU_HANDLE);
    return found;
}

namespace {

// A child window has a system menu only if it carries WS_SYSMENU; other windows apart from the
// desktop have one whatever their style.
bool HasNoSystemMenu(const CWindowObject& w) {
    return w.isDesktop || ((w.style & WS_CHILD) && !(w.style & WS_SYSMENU));
}

// Appends without looking at what is there, so each call adds the whole list again. A separator's
// text is not read.
void AppendAdditionsLocked(const CWindowObject& w, CMenuObject& menu) {
    for (size_t i = 0; i < w.systemMenuAdditionCount; ++i) {
        const SystemMenuAddition& addition = w.systemMenuAdditions[i];
        menu.items.push_back(MakeItem(addition.flags & MF_SEPARATOR ? MF_SEPARATOR : MF_STRING, addition.id,
                                      addition.flags & MF_SEPARATOR ? nullptr : addition.text));
    }
}

}  // namespace

// User lock. Builds the menu on first use and returns the same one afterwards, until it is
// destroyed or reverted. Null when the window has none or no handle could be made.
std::shared_ptr<CMenuObject> SystemMenuLocked(CWindowObject& w) {
    if (w.systemMenu && w.systemMenu->IsAlive()) return w.systemMenu;
    if (HasNoSystemMenu(w)) return nullptr;
    auto menu = NewMenu();
    if (!menu) return nullptr;
    menu->items = {
        MakeItem(MF_STRING, SC_RESTORE, L"&Restore"),    MakeItem(MF_STRING, SC_MOVE, L"&Move"),
        MakeItem(MF_STRING, SC_SIZE, L"&Size"),          MakeItem(MF_STRING, SC_MINIMIZE, L"Mi&nimize"),
        MakeItem(MF_STRING, SC_MAXIMIZE, L"Ma&ximize"),  MakeItem(MF_SEPARATOR, 0, nullptr),
        MakeItem(MF_STRING, SC_CLOSE, L"&Close\tAlt+F4")};
    AppendAdditionsLocked(w, *menu);
    menu->window = w.hwnd;
    // Must be stored before the refresh, which works on w.systemMenu and returns at once when that
    // is null.
    w.systemMenu = menu;
    RefreshSystemMenuLocked(w);
    return menu;
}

// User lock. Sets the standard commands from the window's style. A maximised window with both
// boxes and a thick frame gets Restore and Minimize enabled, with Move, Size and Maximize greyed.
void RefreshSystemMenuLocked(CWindowObject& w) {
    if (!w.systemMenu) return;
    bool minimised = (w.style & WS_MINIMIZE) != 0, maximised = (w.style & WS_MAXIMIZE) != 0;
    for (CMenuItem& item : w.systemMenu->items) {
        bool enabled;
        switch (item.id) {
            case SC_RESTORE:
                enabled = minimised || maximised;
                break;
            case SC_MOVE:
                enabled = !maximised;
                break;
            case SC_SIZE:
                enabled = (w.style & WS_THICKFRAME) && !minimised && !maximised;
                break;
            case SC_MINIMIZE:
                enabled = (w.style & WS_MINIMIZEBOX) && !minimised;
                break;
            case SC_MAXIMIZE:
                enabled = (w.style & WS_MAXIMIZEBOX) && !maximised;
                break;
            default:
                continue;  // the program's own items and close keep their state
        }
        // A matching id is not enough: a popup's id is its submenu's handle and might equal one of
        // the command values.
        if (item.IsSeparator() || item.IsPopup()) continue;
        // Only the check mark survives from the old state, so a grey or disabled bit the program
        // set on these commands is replaced.
        item.state = (item.state & MF_CHECKED) | (enabled ? 0 : MF_GRAYED);
    }
}

// Ends tracking, unlinks the window's menus and removes their handles, in that order.
// MenuOwnerGone comes before the user lock because it takes MenuTrackLock, and menu tracking nests
// the two the other way round; reversing that here could deadlock.
void DestroyWindowMenus(CWindowObject& w) {
    MenuOwnerGone(w.hwnd);
    std::vector<std::shared_ptr<CMenuObject>> doomed;
    {
        std::lock_guard guard(UserLock());
        if (!(w.style & WS_CHILD) && w.menu) {
            auto bar = FindMenuObject(w.menu);
            // The bar goes down with the window only if it still records this window as its own.
            if (bar && bar->window == w.hwnd) Collect(bar, &doomed);
            w.menu = nullptr;
        }
        if (w.systemMenu) Collect(w.systemMenu, &doomed);
        w.systemMenu = nullptr;
        for (auto& m : doomed) m->window = nullptr;
    }
    RemoveHandles(doomed);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

// The handle table's entry is what keeps the menu alive once the local pointer is gone.
HMENU CreateMenu() {
    auto menu = NewMenu();
    return menu ? menu->Handle() : nullptr;
}

// Destroys the whole tree below the menu as well. If it is a window's bar, the window loses it and
// is reframed; if it is a system menu, the window forgets it and SystemMenuLocked builds a new one
// when next asked.
BOOL DestroyMenu(HMENU handle) {
    auto menu = CheckMenu(handle);
    if (!menu) return FALSE;
    std::vector<std::shared_ptr<CMenuObject>> doomed;
    std::shared_ptr<CWindowObject> barOf;
    bool clientChanged = false;
    {
        std::lock_guard guard(UserLock());
        if (auto w = FindWindowObject(menu->window)) {
            if (w->systemMenu == menu) w->systemMenu = nullptr;
            if ((barOf = BarWindowLocked(*menu))) {
                // ClientHeight depends on the bar, so it is measured on both sides of the change;
                // the surface is resized only if the two differ.
                int height = ClientHeight(*barOf);
                barOf->menu = nullptr;
                clientChanged = ClientHeight(*barOf) != height;
                if (clientChanged) ResizeSurfaceLocked(*barOf);
            }
        }
        Collect(menu, &doomed);
        for (auto& m : doomed) m->window = nullptr;
    }
    RemoveHandles(doomed);
    // barOf was kept from the locked block so that the reframing can happen with the user lock
    // released.
    if (barOf) ReframeWindow(barOf->hwnd, clientChanged);
    return TRUE;
}

// `position` is an index with MF_BYPOSITION and otherwise the command to insert in front of.
// `item` is the new command's id, or the submenu's handle with MF_POPUP.
BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    auto menu = CheckMenu(handle);
    if (!menu) return FALSE;
    // Bitmap and owner-drawn items are refused, and so is an item that claims to be both popup and
    // separator.
    if ((flags & (MF_BITMAP | MF_OWNERDRAW)) || ((flags & MF_POPUP) && (flags & MF_SEPARATOR))) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CMenuItem entry;
    entry.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (flags & MF_SEPARATOR) {
        entry.type = MF_SEPARATOR;
    } else {
        entry.type = (flags & MF_POPUP) ? MF_POPUP : MF_STRING;
        entry.id = item;
        if (text) entry.text = text;
    }
    if (entry.IsPopup()) {
        // Resolved before anything is inserted, so a bad submenu handle fails with the menu
        // unchanged. The item holds a reference to the submenu, and its id stays the handle value,
        // which is what FindCommand compares for popups.
        entry.submenu = CheckMenu(reinterpret_cast<HMENU>(item));
        if (!entry.submenu) return FALSE;
    }
    std::shared_ptr<CWindowObject> bar;
    {
        std::lock_guard guard(UserLock());
        // Covers inserting a menu into itself and into any menu below it. Contains, Collect,
        // FindCommand and ApplyInfo recurse through submenus and rely on there being no loop.
        if (entry.submenu && Contains(*entry.submenu, menu.get())) {
            SetLastErrorCode(ERROR_INVALID_PARAMETER);  // the menu would open itself
            return FALSE;
        }
        Found at;
        if (flags & MF_BYPOSITION) {
            // A position past the end is cut to the item count: 10 in a menu of 3 items inserts at
            // 3, which is the end.
            size_t index = std::min<size_t>(position, menu->items.size());
            menu->items.insert(menu->items.begin() + static_cast<long>(index), std::move(entry));
        } else if (FindCommand(*menu, position, false, &at) || FindCommand(*menu, position, true, &at)) {
            at.menu->items.insert(at.menu->items.begin() + static_cast<long>(at.index), std::move(entry));
        } else {
            menu->items.push_back(std::move(entry));
        }
        bar = BarWindowLocked(*menu);
    }
    MarkFrameChanged(bar);
    return TRUE;
}

// Position -1 becomes the largest UINT, which InsertMenuW cuts to the item count.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
    return InsertMenuW(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, item, text);
}

int GetMenuItemCount(HMENU handle) {
    auto menu = CheckMenu(handle);
    if (!menu) return -1;
    std::lock_guard guard(UserLock());
    return static_cast<int>(menu->items.size());
}

// A popup item has no command id to give, so it returns -1 just as a bad handle or position does.
UINT GetMenuItemID(HMENU handle, int position) {
    auto menu = CheckMenu(handle);
    if (!menu) return static_cast<UINT>(-1);
    std::lock_guard guard(UserLock());
    if (position < 0 || static_cast<size_t>(position) >= menu->items.size()) return static_cast<UINT>(-1);
    const CMenuItem& item = menu->items[static_cast<size_t>(position)];
    if (item.IsPopup()) return static_cast<UINT>(-1);
    return static_cast<UINT>(item.id);
}

// A command item and a position out of range both give null with no error set; only a bad handle
// sets one.
HMENU GetSubMenu(HMENU handle, int position) {
    auto menu = CheckMenu(handle);
    if (!menu) return nullptr;
    std::lock_guard guard(UserLock());
    if (position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
    const CMenuItem& item = menu->items[static_cast<size_t>(position)];
    return item.IsPopup() && item.submenu ? item.submenu->Handle() : nullptr;
}

// Gives the text as stored, with its "&" marks and any tab part. It is copied under the user lock
// and written to the caller's buffer after the lock is released.
int GetMenuStringW(HMENU handle, UINT item, LPWSTR buffer, int size, UINT flags) {
    auto menu = CheckMenu(handle);
    if (!menu) return 0;
    std::wstring text;
    {
        std::lock_guard guard(UserLock());
        Found found;
        if (!Locate(*menu, item, flags, &found)) {
            if (buffer && size > 0) buffer[0] = 0;
            return 0;
        }
        text = found.Item().text;
    }
    return CopyOut(text, buffer, size);
}

int GetMenuStringA(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags) {
    // The first call only measures. The text can change before the second, which has room for
    // length + 1 units, so the string is then cut to what that call really returned.
    int length = GetMenuStringW(handle, item, nullptr, 0, flags);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    wide.resize(static_cast<size_t>(GetMenuStringW(handle, item, wide.data(), length + 1, flags)));
    std::string utf8 = WideToUtf8(wide);
    if (!buffer || size <= 0) return static_cast<int>(utf8.size());
    // One byte is kept for the terminator, and the cut moves back to a character boundary. "Té" is
    // 3 bytes; size 3 leaves room for 2, which would split the é, so only "T" is stored and 1
    // returned.
    size_t fit = Utf8BoundaryAtOrBefore(utf8.data(), utf8.size(),
                                        std::min(utf8.size(), static_cast<size_t>(size) - 1));
    std::memcpy(buffer, utf8.data(), fit);
    buffer[fit] = 0;
    return static_cast<int>(fit);
}

namespace {

// User lock.
void ApplyInfo(CMenuObject& menu, const MENUINFO& info) {
    if (info.fMask & MIM_STYLE) menu.info.dwStyle = info.dwStyle;
    if (info.fMask & MIM_MAXHEIGHT) menu.info.cyMax = info.cyMax;
    if (info.fMask & MIM_BACKGROUND) menu.info.hbrBack = info.hbrBack;
    if (info.fMask & MIM_HELPID) menu.info.dwContextHelpID = info.dwContextHelpID;
    if (info.fMask & MIM_MENUDATA) menu.info.dwMenuData = info.dwMenuData;
    // The same info is passed down, this flag included, so the fields reach every level below and
    // not just the direct submenus.
    if (!(info.fMask & MIM_APPLYTOSUBMENUS)) return;
    for (CMenuItem& item : menu.items) {
        if (item.submenu) ApplyInfo(*item.submenu, info);
    }
}

}  // namespace

BOOL SetMenuInfo(HMENU handle, LPCMENUINFO info) {
    if (!info || info->cbSize != sizeof(MENUINFO)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto menu = CheckMenu(handle);
    if (!menu) return FALSE;
    std::lock_guard guard(UserLock());
    ApplyInfo(*menu, *info);
    return TRUE;
}

// fMask is input here: it picks which fields are filled, and the others keep what the caller had
// in them.
BOOL GetMenuInfo(HMENU handle, LPMENUINFO info) {
    if (!info || info->cbSize != sizeof(MENUINFO)) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto menu = CheckMenu(handle);
    if (!menu) return FALSE;
    std::lock_guard guard(UserLock());
    const MENUINFO& stored = menu->info;
    if (info->fMask & MIM_STYLE) info->dwStyle = stored.dwStyle;
    if (info->fMask & MIM_MAXHEIGHT) info->cyMax = stored.cyMax;
    if (info->fMask & MIM_BACKGROUND) info->hbrBack = stored.hbrBack;
    if (info->fMask & MIM_HELPID) info->dwContextHelpID = stored.dwContextHelpID;
    if (info->fMask & MIM_MENUDATA) info->dwMenuData = stored.dwMenuData;
    return TRUE;
}

// Returns the grey and disabled bits the item had before, so 0 means it was enabled and -1 that
// there is no such menu or item.
BOOL EnableMenuItem(HMENU handle, UINT item, UINT flags) {
    auto menu = CheckMenu(handle);
    if (!menu) return -1;
    std::shared_ptr<CWindowObject> bar;
    UINT previous;
    {
        std::lock_guard guard(UserLock());
        Found found;
        if (!Locate(*menu, item, flags, &found)) return -1;
        CMenuItem& entry = found.Item();
        previous = entry.state & (MF_GRAYED | MF_DISABLED);
        // Both bits are replaced together: flags with neither of them enable the item, and its
        // check mark is kept.
        entry.state = (entry.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
        // Asks about the menu that holds the item, so a frame is marked only when the item sits
        // directly on a bar.
        bar = BarWindowLocked(*found.menu);
    }
    MarkFrameChanged(bar);
    return static_cast<BOOL>(previous);
}

// Returns the old check bit, or -1 when the menu or item is not found. Flags without MF_CHECKED
// clear the mark.
DWORD CheckMenuItem(HMENU handle, UINT item, UINT flags) {
    auto menu = CheckMenu(handle);
    if (!menu) return static_cast<DWORD>(-1);
    std::lock_guard guard(UserLock());
    Found found;
    if (!Locate(*menu, item, flags, &found)) return static_cast<DWORD>(-1);
    CMenuItem& entry = found.Item();
    DWORD previous = entry.state & MF_CHECKED;
    entry.state = (entry.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

// A null handle takes the bar away. The previous bar is only unlinked, not destroyed, so its
// handle stays valid and remains the caller's to destroy.
BOOL SetMenu(HWND hwnd, HMENU handle) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    std::shared_ptr<CMenuObject> menu;
    if (handle && !(menu = CheckMenu(handle))) return FALSE;
    bool clientChanged;
    {
        std::lock_guard guard(UserLock());
        if (w->isDesktop || (w->style & WS_CHILD)) {
            SetLastErrorCode(ERROR_INVALID_PARAMETER);  // only top-level windows have menu bars
            return FALSE;
        }
        if (menu) {
            auto other = BarWindowLocked(*menu);
            bool isSystemMenu = false;
            // A system menu also records its window, so it is recognised by comparing it with that
            // window's systemMenu.
            if (auto owner = FindWindowObject(menu->window)) isSystemMenu = owner->systemMenu == menu;
            if ((other && other != w) || isSystemMenu) {
                SetLastErrorCode(ERROR_INVALID_PARAMETER);  // a menu is the bar of one window at a time
                return FALSE;
            }
        }
        int height = ClientHeight(*w);
        // The old bar is unlinked before the new one is linked. When both are the same menu, this
        // order leaves it linked to the window; the reverse would clear the link just made.
        if (auto old = FindMenuObject(w->menu); old && old->window == hwnd) old->window = nullptr;
        w->menu = handle;
        if (menu) menu->window = hwnd;
        clientChanged = ClientHeight(*w) != height;
        if (clientChanged) ResizeSurfaceLocked(*w);
    }
    // Runs with the user lock released, as in DestroyMenu, and even when the height is unchanged,
    // since the bar's content may differ.
    ReframeWindow(hwnd, clientChanged);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w) return nullptr;
    std::lock_guard guard(UserLock());
    return (w->style & WS_CHILD) || w->isDesktop ? nullptr : w->menu;
}

BOOL DrawMenuBar(HWND hwnd) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    MarkFrameChanged(w);
    return TRUE;
}

// Reverting drops the current system menu and returns null, and handles taken from it earlier stop
// working. The next call without revert builds a standard menu with the window's additions.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    auto w = CheckWindow(hwnd);
    if (!w) return nullptr;
    std::vector<std::shared_ptr<CMenuObject>> doomed;
    HMENU result = nullptr;
    {
        std::lock_guard guard(UserLock());
        if (revert) {
            if (w->systemMenu) Collect(w->systemMenu, &doomed);
            w->systemMenu = nullptr;
            for (auto& m : doomed) m->window = nullptr;
        } else if (auto menu = SystemMenuLocked(*w)) {
            result = menu->Handle();
        }
    }
    RemoveHandles(doomed);
    return result;
}

// Keeps the pointer and not a copy, so the array and its texts must stay valid for as long as the
// window may build its system menu again.
BOOL Corv::Platform::SetSystemMenuAdditions(HWND hwnd, const SystemMenuAddition* items, size_t count) {
    auto w = CheckWindow(hwnd);
    if (!w) return FALSE;
    std::lock_guard guard(UserLock());
    if (HasNoSystemMenu(*w)) return FALSE;
    // The two lines give a null pointer and a zero count together whenever either argument is
    // empty, so AppendAdditionsLocked never indexes a null array.
    w->systemMenuAdditions = count > 0 ? items : nullptr;
    w->systemMenuAdditionCount = items != nullptr ? count : 0;
    // A menu that is already built gets the items now; otherwise SystemMenuLocked adds them when
    // it first builds one.
    if (w->systemMenu && w->systemMenu->IsAlive()) {
        AppendAdditionsLocked(*w, *w->systemMenu);
        RefreshSystemMenuLocked(*w);
    }
    return TRUE;
}
