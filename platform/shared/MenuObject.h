// The window manager's menus: a menu is a list of items, each a command, a separator or a popup
// that opens another menu. Implemented in user/Menus.cpp; the compositor and the test driver read
// the items. Private to the platform layer (platform/shared/ holds what several of its folders
// share; the toolkit never includes it).
//
// Locking: menus are process-wide and usable from any thread; their fields are guarded by
// UserLock() (UserState.h), like the window tree they hang in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/HandleTable.h"
#include "platform/user/Menus.h"

namespace Corv::Platform {

class CMenuObject;
class CWindowObject;

struct CMenuItem {
    UINT type = MF_STRING;  // MF_STRING, MF_POPUP or MF_SEPARATOR
    UINT state = 0;         // MF_GRAYED, MF_DISABLED, MF_CHECKED
    UINT_PTR id = 0;        // the command id; a popup's is its menu's handle value
    std::shared_ptr<CMenuObject> submenu;
    std::wstring text;

    bool IsSeparator() const { return type == MF_SEPARATOR; }
    bool IsPopup() const { return type == MF_POPUP; }
    bool IsEnabled() const { return !(state & (MF_GRAYED | MF_DISABLED)); }
};

class CMenuObject : public CHandleObject {
public:
    CMenuObject() : CHandleObject(HandleKind::Menu) {}
    HMENU Handle() const { return reinterpret_cast<HMENU>(HandleValue()); }
    bool IsAlive() const { return HandleValue() != 0; }

    // User lock:
    std::vector<CMenuItem> items;
    MENUINFO info{};        // cbSize 0; the fields SetMenuInfo stored
    HWND window = nullptr;  // the window whose menu bar (or system menu) this is
};

// The text a person reads on an item: "&" marks dropped ("&&" is one "&"), and nothing from a tab
// on (the shortcut column).
std::wstring MenuItemLabel(const std::wstring& text);

// The live menu behind a handle, or null; CheckMenu also sets ERROR_INVALID_MENU_HANDLE. No lock
// needed (the object stays valid while held).
std::shared_ptr<CMenuObject> FindMenuObject(HMENU menu);
std::shared_ptr<CMenuObject> CheckMenu(HMENU menu);
// User lock. A window's system menu, made with its default items on first use; null for the
// desktop and for child windows without WS_SYSMENU.
std::shared_ptr<CMenuObject> SystemMenuLocked(CWindowObject& w);
// User lock. Sets the default system-menu items enabled or greyed as the window's state allows
// (restore only when minimised or maximised, move and size only when restored...).
void RefreshSystemMenuLocked(CWindowObject& w);
// The window is going: its menu bar and system menu go with it.
void DestroyWindowMenus(CWindowObject& w);

}  // namespace Corv::Platform
