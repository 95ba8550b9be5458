// The menu text of a window: one line such as File[Open,Save,Exit=99],Help read into a tree of
// items with their ids, before any menu is made (CWindow::CreateMenuString builds the tree).
//
// Syntax: items separated by commas; an item is a text, optionally "=" and a non-zero decimal id,
// optionally a submenu in square brackets. The text runs to the first "[", "," or "=" and is
// trimmed of blanks and control characters; an empty text ends the list. Ids are counted from the
// caller's counter in text order (submenus included), and an explicit id restarts the count after
// it. A bracket without its match opens no submenu and the text goes on after it.
//
// Errors stop the level they occur in: the level yields no menu, so at the top there is no menu
// bar, and inside a submenu the item that should have opened it becomes a plain item. Each error's
// text is added to `errors` in the order met.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corv {

struct MenuTextItem {
    std::string text;
    int32_t id = 0;
    bool hasSubmenu = false;
    std::vector<MenuTextItem> submenu;  // the items of the submenu, when hasSubmenu
};

// The first id of a parse.
inline constexpr int32_t kFirstMenuId = 5000;
// Submenus nested deeper than this open nothing: their item stays a plain item (the menus are
// built and searched recursively, so the depth must stay small whatever the text).
inline constexpr int kMaxMenuDepth = 32;

inline constexpr const char* kMenuErrorNoValue = "Value was not found after '='";
inline constexpr const char* kMenuErrorZeroValue = "Menu values must be non-zero";
inline constexpr const char* kMenuErrorTooDeep = "Menus nest more than 32 levels deep";

// One level of menu text. Empty (no menu) when the text is empty after trimming, when an error
// stopped it, or when no item was read. `counter` is shared by every level of one parse.
std::optional<std::vector<MenuTextItem>> ParseMenuText(std::string_view text, int32_t& counter,
                                                       std::vector<std::string>& errors, int depth = 0);

// Blanks and control characters (bytes 0..32) removed at both ends.
std::string_view TrimMenuText(std::string_view text);

}  // namespace Corv
