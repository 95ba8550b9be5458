// Finding the items of a window's menu tree by id or by a path of item texts. A submenu carries the
// id its item was given in its menu data (MIM_MENUDATA), so an item that opens a submenu is found
// by id too. The searches go at most kMaxMenuDepth levels down.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

// Where an item lies. For a plain item: the menu holding it, no parent. For an item that opens a
// submenu: that submenu, and as parent the menu holding the item (at any depth). Nothing found:
// both null (id 0 never matches).
struct MenuItemPlace {
    HMENU menu = nullptr;
    HMENU parent = nullptr;
};
MenuItemPlace FindMenuItem(HMENU menu, int32_t id);

// The id of the item a path names: the path is trimmed and split at its first ":"; the first part
// is compared with each item's text without case (ASCII), and a rest is looked for in the matching
// item's submenu. 0 when no item matches. `parent` (when given) receives the menu holding the item.
int32_t FindMenuItemID(HMENU menu, const char* path, HMENU* parent = nullptr);

// The position of the item opening `submenu` in `menu`; -1 when it is not there.
int FindSubmenuPosition(HMENU menu, HMENU submenu);

// The id a submenu carries in its menu data.
int32_t SubmenuId(HMENU submenu);

}  // namespace Corv
