// A window's menu bar from a menu text: building it level by level over the engine's menu records,
// attaching it, and the operations on its items by id or by path.
#include <string>

#include "engine/windows/EngineWindows.h"
#include "options/KeywordIds.h"
#include "platform/win32.h"
#include "window/Window.h"
#include "window/WindowServices.h"
#include "window/menus/MenuBuilder.h"
#include "window/menus/MenuLookup.h"
#include "window/menus/MenuText.h"

namespace Corv {
namespace {

// An option that was not given comes back as a null pointer and counts as false, so windows are
// resizable unless the option is present and true.
bool NotResizable(const ckw& options) {
    kwTable table;
    kwTable::Fill(options, table);
    const bool* value = table.Get<bool>(kwId::NotResizable);
    return value != nullptr && *value;
}

void ReportMenuErrors(const std::vector<std::string>& errors) {
    auto write = GetWindowServices().consoleWrite;
    // Without a console writer the messages are dropped; the menu is still built or refused as the
    // text decides.
    if (write == nullptr) return;
    for (const std::string& error : errors) write(("Menu Not processed: {y}" + error + "{}\n").c_str());
}

// Makes the menus of one level (its submenus first, as the text reads) and returns its builder;
// an inert builder when the engine refused the record.
MenuBuilder BuildLevel(CWindow& window, const std::vector<MenuTextItem>& items) {
    MenuBuilder builder;
    if (!window.NewMenuBuilder(builder, 0)) return builder;
    for (const MenuTextItem& item : items) {
        if (item.hasSubmenu) {
            // The inner level must be finished first, because AddSubmenu needs its menu handle.
            // Recursion depth is bounded by the parser, which opens no submenu below
            // kMaxMenuDepth.
            const MenuBuilder inner = BuildLevel(window, item.submenu);
            if (inner.menu != nullptr && builder.AddSubmenu(item.text.c_str(), item.id, inner.menu)) continue;
        }
        // Also reached when the submenu could not be made or inserted: the item then stays in the
        // menu as a plain one with the same text and id.
        builder.AddItem(item.text.c_str(), item.id);
    }
    return builder;
}

}  // namespace

// The bookkeeping changes only after the engine has accepted the item, so a failed insert leaves
// lastId, itemIds and count as they were. An id of zero or below is listed and counted but does
// not move lastId.
bool MenuBuilder::AddItem(const char* text, int32_t id) {
    if (window == nullptr || engine == nullptr) return false;
    if (!engine->Windows().InsertMenuItem(menuRecord, text, static_cast<UINT>(id), nullptr)) return false;
    if (id > 0) lastId = id;
    itemIds.push_back(id);
    ++count;
    return true;
}

bool MenuBuilder::AddSubmenu(const char* text, int32_t id, HMENU submenu) {
    if (window == nullptr || engine == nullptr) return false;
    // For a popup the id argument carries the submenu's handle, so the item's own id has no place
    // here and is stored on the submenu below.
    if (!engine->Windows().InsertMenuItem(menuRecord, text, reinterpret_cast<UINT_PTR>(submenu), "popup"))
        return false;
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_MENUDATA;
    // Going through uint32_t stops sign extension on 64-bit builds: id -1 is stored as 0xFFFFFFFF,
    // not as sixteen F digits.
    info.dwMenuData = static_cast<ULONG_PTR>(static_cast<uint32_t>(id));
    SetMenuInfo(submenu, &info);
    return true;
}

// The builder is reset first, so nothing from an earlier use survives a failure. Engine window
// indexes start at zero, hence window number 1 is passed as 0, and a record of 0 means refusal.
bool CWindow::NewMenuBuilder(MenuBuilder& builder, int32_t base) {
    builder = MenuBuilder{};
    if (!Usable()) return false;
    const int32_t record = m_engine->Windows().CreateMenuRecord(m_windowNumber - 1);
    if (record == 0) return false;
    builder.window = this;
    builder.engine = m_engine;
    builder.menuRecord = record;
    builder.base = base;
    builder.menu = m_engine->Windows().GetMenuHandle(record);
    return builder.menu != nullptr;
}

bool CWindow::CreateMenuString(const char* text, const ckw& options) {
    if (!Usable() || text == nullptr || text[0] == 0) return false;
    // Measured before the bar is attached, since a menu bar takes its height out of the client
    // area.
    const PackedPair clientSize = GetWindowSize();
    int32_t counter = kFirstMenuId;
    std::vector<std::string> errors;
    const auto items = ParseMenuText(text, counter, errors);
    // Reported before the result is tested, because an error inside a submenu still yields a bar:
    // in File[Open=],Help the item File becomes plain and Help is kept.
    ReportMenuErrors(errors);
    if (!items) return false;
    const MenuBuilder top = BuildLevel(*this, *items);
    if (top.menu == nullptr || !m_engine->Windows().AttachMenu(top.menuRecord)) return false;
    // The old bar is off the window now; its menus go with it.
    if (m_menu != nullptr && m_menu != top.menu) DestroyMenu(m_menu);
    m_menu = top.menu;
    // If a client height of 400 drops to 380 under the new bar, the window is set back to 400. A
    // window marked not resizable keeps the smaller client area.
    if (PackedHigh(GetWindowSize()) < PackedHigh(clientSize) && !NotResizable(options))
        SetWindowSize(clientSize, true);
    return true;
}

int32_t CWindow::GetMenuItemID(const char* path) {
    if (!Usable()) return 0;
    return FindMenuItemID(m_menu, path);
}

bool CWindow::EnableMenuItem(int32_t id, bool enable) {
    if (!Usable() || id < 0) return false;
    const UINT state = enable ? MF_ENABLED : MF_GRAYED;
    // A result without a parent is a plain item, reached by its id. With a parent, the id belongs
    // to a submenu, whose entry must be addressed by its position in that parent.
    const MenuItemPlace place = FindMenuItem(m_menu, id);
    // Windows returns -1 for an item that does not exist, so starting there makes an id that was
    // not found report failure too.
    BOOL previous = -1;
    if (place.menu != nullptr && place.parent == nullptr) {
        previous = ::EnableMenuItem(place.menu, static_cast<UINT>(id), MF_BYCOMMAND | state);
    } else if (place.parent != nullptr) {
        const int position = FindSubmenuPosition(place.parent, place.menu);
        if (position >= 0)
            previous = ::EnableMenuItem(place.parent, static_cast<UINT>(position), MF_BYPOSITION | state);
    }
    // Windows does not repaint the bar by itself when an item on it changes state.
    DrawMenuBar(m_hwnd);
    return previous != -1;
}

bool CWindow::EnableMenuItem(const char* path, bool enable) {
    if (!Usable() || path == nullptr || path[0] == 0) return false;
    const int32_t id = FindMenuItemID(m_menu, path);
    return id != 0 && EnableMenuItem(id, enable);
}

bool CWindow::SetMenuItemCheck(int32_t id, bool checked) {
    // Unlike EnableMenuItem, this refuses only id 0 and lets negative ids through to the search.
    if (!Usable() || id == 0) return false;
    const UINT state = checked ? MF_CHECKED : MF_UNCHECKED;
    const MenuItemPlace place = FindMenuItem(m_menu, id);
    DWORD previous = static_cast<DWORD>(-1);
    if (place.menu != nullptr && place.parent == nullptr) {
        previous = ::CheckMenuItem(place.menu, static_cast<UINT>(id), MF_BYCOMMAND | state);
    } else if (place.parent != nullptr) {
        const int position = FindSubmenuPosition(place.parent, place.menu);
        if (position >= 0)
            previous = ::CheckMenuItem(place.parent, static_cast<UINT>(position), MF_BYPOSITION | state);
    }
    return previous != static_cast<DWORD>(-1);
}

bool CWindow::SetMenuItemCheck(const char* path, bool checked) {
    if (!Usable() || path == nullptr || path[0] == 0) return false;
    const int32_t id = FindMenuItemID(m_menu, path);
    return id != 0 && SetMenuItemCheck(id, checked);
}

int32_t CWindow::GetSelectedMenuItem() {
    return Usable() ? m_engine->Windows().GetSelectedMenuItem(m_windowNumber - 1) : 0;
}

std::optional<int32_t> CWindow::MenuItemSelected(bool peek) {
    // The id is read only after the engine reports a selection, so an empty result means none was
    // reported.
    if (!Usable() || !m_engine->Windows().MenuItemSelected(m_windowNumber - 1, peek)) return std::nullopt;
    return m_engine->Windows().GetSelectedMenuItem(m_windowNumber - 1);
}

bool CWindow::MenuItemSelected(const char* path) {
    if (!Usable() || path == nullptr || path[0] == 0) return false;
    const int32_t id = FindMenuItemID(m_menu, path);
    return id != 0 && id == m_engine->Windows().GetSelectedMenuItem(m_windowNumber - 1);
}

bool CWindow::ShowMenu(bool show) {
    // A window that never had a menu has nothing to show or hide.
    if (!Usable() || m_menu == nullptr) return false;
    // SetMenu with null detaches the bar without destroying it, and m_menu keeps the handle, so a
    // later call can show the same menu again.
    return SetMenu(m_hwnd, show ? m_menu : nullptr) != FALSE;
}

bool CWindow::HideMenu(bool hide) {
    return ShowMenu(!hide);
}

}  // namespace Corv
