// Menus: menu bars of top-level windows, their submenus, and each window's system menu.
//
// Menus are process-wide: any thread may build, change and attach them. The layer draws a
// window's menu bar in its frame (one line of CFrameMetrics::kMenu pixels), so attaching one
// keeps the window rectangle and shrinks the client area; AdjustWindowRectEx with the menu flag
// gives the same frame. A chosen item reaches its window as WM_COMMAND (MAKEWPARAM(id, 0), 0),
// a system-menu item as WM_SYSCOMMAND (id, 0), both posted.
//
// By command (MF_BYCOMMAND), an id is looked for in the menu and its submenus; a popup item's id
// is its submenu's handle, and separators never match.
#pragma once

#include "platform/base/Types.h"

#define MF_INSERT 0x00000000u
#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_STRING 0x00000000u
#define MF_POPUP 0x00000010u
#define MF_SEPARATOR 0x00000800u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_BITMAP 0x00000004u
#define MF_OWNERDRAW 0x00000100u

#define MIM_MAXHEIGHT 0x00000001u
#define MIM_BACKGROUND 0x00000002u
#define MIM_HELPID 0x00000004u
#define MIM_MENUDATA 0x00000008u
#define MIM_STYLE 0x00000010u
#define MIM_APPLYTOSUBMENUS 0x80000000u

#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456u
#endif

struct MENUINFO {
    DWORD cbSize;
    DWORD fMask;
    DWORD dwStyle;
    UINT cyMax;
    HBRUSH hbrBack;
    DWORD dwContextHelpID;
    ULONG_PTR dwMenuData;
};
using LPMENUINFO = MENUINFO*;
using LPCMENUINFO = const MENUINFO*;

HMENU CreateMenu();
// Destroys the menu and its submenus; a menu bar is taken off its window first.
BOOL DestroyMenu(HMENU menu);
// MF_BYPOSITION: before the item at `position` (appended when it is past the end or -1).
// MF_BYCOMMAND: before the item with that id, in whichever menu holds it; appended to `menu` when
// no item has it. MF_POPUP: `item` is the submenu (which may not contain `menu`). MF_SEPARATOR
// takes no text. Bitmap and owner-drawn items are not supported.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
int GetMenuItemCount(HMENU menu);
// The command id of the item at a position; -1 for a popup item or a bad position, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's text (the "W" call in characters, the "A" call in UTF-8 bytes), cut to size - 1; with
// no buffer, its length. 0 when there is no such item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// cbSize must be sizeof(MENUINFO).
BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info);
BOOL GetMenuInfo(HMENU menu, LPMENUINFO info);
// MF_GRAYED and MF_DISABLED both disable the item. Return the previous state (MF_ENABLED,
// MF_GRAYED, MF_DISABLED), or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Returns the previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);

// Top-level windows only. Attaching keeps the window rectangle and shrinks the client area by the
// bar (WM_SIZE follows); NULL takes the bar off. The menu is destroyed with the window.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// The window's own system menu, made on first use with the default items (restore, move, size,
// minimise, maximise, a separator and close; their ids the SC_* commands). `revert` TRUE throws
// away the window's changed copy and returns NULL. NULL for a child window without WS_SYSMENU.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

namespace Corv::Platform {

// An item a program adds to the system menus of a window: a string with its command id, or a
// separator (no id, no text).
struct SystemMenuAddition {
    UINT flags;  // MF_STRING or MF_SEPARATOR
    UINT_PTR id;
    const wchar_t* text;
};

// The layer's own: the items a window's system menu gets after its default ones whenever it is
// made (its first use, or the first after a revert), so a window whose system menu nobody asks
// for keeps none; a menu made already gets them at once. The table is read, not copied: it must
// outlive the window (a static one). FALSE, nothing kept, for a window that has no system menu
// (GetSystemMenu's NULL) or a handle that is not a window.
BOOL SetSystemMenuAdditions(HWND hwnd, const SystemMenuAddition* items, size_t count);

}  // namespace Corv::Platform
