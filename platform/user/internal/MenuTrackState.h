// The open menus' state, shared by the pointer's calls (MenuTracking.cpp) and the keyboard's
// (MenuKeys.cpp). Internal to the platform layer; see platform/shared/MenuTracking.h.
#pragma once

#include <mutex>
#include <vector>

#include "platform/shared/MenuTracking.h"

namespace Corv::Platform {

// One item as the menus use it.
struct CMenuItemView {
    bool usable = false;  // neither a separator nor disabled
    bool popup = false;
    UINT_PTR id = 0;
    HMENU submenu = nullptr;
    wchar_t mnemonic = 0;  // lower case; 0 for none
};

// A choice made under the lock, posted (PostChoice) once it is let go.
struct CMenuChoice {
    HWND owner = nullptr;
    bool system = false;
    UINT_PTR id = 0;
};

// No lock needed: they take the user lock themselves.
std::vector<CMenuItemView> MenuItemViews(HMENU menu);
int FirstUsableItem(const std::vector<CMenuItemView>& items);
// The menu bar of an enabled top-level window; null otherwise.
HMENU MenuBarOf(HWND hwnd);
wchar_t LowerCase(wchar_t c);
void PostChoice(const CMenuChoice& choice);

std::mutex& MenuTrackLock();

// ---- Under MenuTrackLock ----
CMenuTrack& MenuTrackState();
// Every change of the state ends with it (the version, and whether anything is open).
void MenuTrackChanged();
void CloseMenusLocked();
void ChooseLocked(const CMenuItemView& item, CMenuChoice* choice);
// The bar item `index` lit and its drop-down open (its first item lit when `lightFirst`); a
// command item is chosen when `chooseCommand`, else only lit. False for an unusable item.
bool OpenBarLocked(HWND hwnd, HMENU bar, int index, bool lightFirst, bool chooseCommand, CMenuChoice* choice);
// Lights `item` of `level`; deeper levels close, and a usable popup item opens its menu (its first
// item lit when `lightFirstBelow`).
void LightLocked(size_t level, int item, bool lightFirstBelow);

}  // namespace Corv::Platform
