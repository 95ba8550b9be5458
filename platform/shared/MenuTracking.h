// The menus a person has open: the drop-down of one menu bar item and the submenus opened from it,
// or a window's system menu. One set at a time in the process. Opened with the pointer (the
// display's menu strip) or from the keyboard (SC_KEYMENU, which the default window procedure makes
// of a release of F10 or Alt, or of Alt+letter), and driven by keys while open. A choice is posted
// to the window: WM_COMMAND (MAKEWPARAM(id, 0), 0) for the menu bar, WM_SYSCOMMAND (id, 0) for the
// system menu, as a click on the item is.
//
// Keys reach the open menus in the order they were typed: the owner's thread hands each key
// message to them as it takes it from its queue (MessageQueue.cpp), so keys typed ahead of a busy
// thread still land in the menu the earlier ones opened. The display backend shows what is open
// (one drop-down per level, MenuPopups.h) and hands the pointer's moves, presses and releases on
// it to the calls below; headless nothing is drawn and the keys alone drive it.
//
// Any thread. The state has a lock of its own, taken before the user lock and never held while a
// message is sent or posted. Private to the platform layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Types.h"
#include "platform/user/User.h"

namespace Corv::Platform {

struct CMenuTrackLevel {
    HMENU menu = nullptr;
    int highlight = -1;  // the lit item; -1 for none
};

struct CMenuTrack {
    HWND owner = nullptr;  // null: no menu is open
    bool system = false;   // the owner's system menu (else its menu bar)
    int barItem = -1;      // menu bar: the item whose drop-down is levels[0]
    std::vector<CMenuTrackLevel> levels;
    uint64_t version = 0;  // changes with every change of the above
};

// What is open now.
CMenuTrack OpenMenus();
bool AnyMenuOpen();

// ---- The pointer (the display) ----
// Opens the drop-down of the menu bar item `index` of hwnd, nothing lit; a command item on the bar
// is chosen at once. False when nothing opened (a disabled window or item, no such item).
bool OpenMenuBarItem(HWND hwnd, int index);
bool OpenSystemMenuOf(HWND hwnd);
// The pointer slid onto the menu bar item `index` of hwnd while hwnd's menus are open: that item's
// drop-down opens in place of what is open, nothing lit in it; a command item on the bar is only
// lit (nothing opens below it, nothing is chosen). False, and nothing changes, when hwnd's menus
// are not the open ones, the item is open already, or it cannot open (disabled, no such item).
bool SlideToMenuBarItem(HWND hwnd, int index);
// Lights an item of an open level; the levels below it close, and a popup item opens its menu.
void LightMenuItem(size_t level, int item);
// Chooses an item of an open level (an enabled command); a popup item opens its menu instead.
void ChooseMenuItemAt(size_t level, int item);
void CloseMenus();

// ---- The keyboard ----
// SC_KEYMENU on a top-level window: 0 opens its first bar menu with the first item lit; a
// character opens the bar item whose mnemonic it is (the letter after "&", else the first letter)
// or chooses it when it is a command. Nothing for a window without a menu bar.
void EnterMenusFromKeyboard(HWND hwnd, wchar_t character);
// The calling thread took a key message (WM_KEYDOWN .. WM_SYSKEYUP) from its queue: true when the
// open menus used it (it goes no further). Up and Down move the light, Left and Right go to the
// neighbouring bar menu (or close and open submenus), Return chooses, Escape closes the deepest
// level, Alt and F10 leave, and a letter chooses (or opens) the item it is the mnemonic of.
bool MenusTakeKey(const MSG& msg);
// The calling thread took input from its queue that the menus did not take (tap detection).
void NoteInputForMenus(const MSG& msg);
// Whether the release of `vk` (VK_MENU or VK_F10) now being handled ends a tap of that key alone:
// its press was the last input taken. Clears the tap.
bool TakeKeyTap(UINT vk);

// ---- The window manager ----
// The owner was destroyed, or another window (null: another program) became the foreground window.
void MenuOwnerGone(HWND hwnd);
void MenuForegroundChanged(HWND foreground);

}  // namespace Corv::Platform
