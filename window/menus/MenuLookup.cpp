// Finding menu items by id or by path (see MenuLookup.h).
#include "window/menus/MenuLookup.h"

#include <string>
#include <string_view>

#include "platform/win32.h"
#include "window/menus/MenuText.h"

namespace Corv {
namespace {

// Searches a Win32 menu tree in two ways, by item id and by a path of item texts. Both public
// searches check their arguments and hand over to a recursive helper that starts at depth 0 and
// stops after kMaxMenuDepth levels. They share SubmenuId, because Windows reports no ordinary id
// for an item that opens a submenu. Nothing is cached: each call reads the live menu.
constexpr int kTextLimit = 500;  // item texts are compared up to 499 bytes

// Folds A to Z only, so the result does not depend on the locale and other bytes must match
// exactly.
bool SameTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string ItemText(HMENU menu, int position) {
    char buffer[kTextLimit];
    const int length = GetMenuStringA(menu, static_cast<UINT>(position), buffer, kTextLimit, MF_BYPOSITION);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// Depth first and in menu order: with duplicate ids, an item inside an earlier submenu wins over a
// later item of this level.
MenuItemPlace FindIn(HMENU menu, int32_t id, int depth) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU submenu = GetSubMenu(menu, i);
        if (submenu == nullptr) {
            if (GetMenuItemID(menu, i) == static_cast<UINT>(id)) return {menu, nullptr};
            continue;
        }
        if (SubmenuId(submenu) == id) return {submenu, menu};
        if (depth + 1 < kMaxMenuDepth) {
            const MenuItemPlace inner = FindIn(submenu, id, depth + 1);
            if (inner.menu != nullptr) return inner;
        }
    }
    return {};
}

// Each level trims what it receives, so "File: Open" looks for "File" here and for "Open" in its
// submenu. Item texts are compared as Windows returns them, including any "&".
int32_t FindPathIn(HMENU menu, std::string_view path, HMENU* parent, int depth) {
    path = TrimMenuText(path);
    const size_t colon = path.find(':');
    const std::string_view first = path.substr(0, colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const std::string text = ItemText(menu, i);
        // Skipping empty texts keeps separators from matching an empty path.
        if (text.empty() || !SameTextNoCase(text, first)) continue;
        HMENU submenu = GetSubMenu(menu, i);
        if (colon != std::string_view::npos) {
            // The first item with a matching text decides. If it has no submenu or the path fails
            // inside it, a later item of the same name is not tried.
            return submenu != nullptr && depth + 1 < kMaxMenuDepth
                       ? FindPathIn(submenu, rest, parent, depth + 1)
                       : 0;
        }
        if (parent != nullptr) *parent = menu;
        return submenu != nullptr ? SubmenuId(submenu) : static_cast<int32_t>(GetMenuItemID(menu, i));
    }
    return 0;
}

}  // namespace

int32_t SubmenuId(HMENU submenu) {
    // GetMenuInfo needs cbSize set, and fills only the fields named in fMask. A failed call and a
    // submenu without menu data both give 0.
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_MENUDATA;
    if (!GetMenuInfo(submenu, &info)) return 0;
    return static_cast<int32_t>(info.dwMenuData);
}

MenuItemPlace FindMenuItem(HMENU menu, int32_t id) {
    // Separators and submenus without data usually report id 0, so searching for it would find an
    // arbitrary one.
    if (menu == nullptr || id == 0) return {};
    return FindIn(menu, id, 0);
}

int32_t FindMenuItemID(HMENU menu, const char* path, HMENU* parent) {
    // Cleared first, so a failed search leaves null there and not the caller's old value.
    if (parent != nullptr) *parent = nullptr;
    if (menu == nullptr || path == nullptr) return 0;
    return FindPathIn(menu, path, parent, 0);
}

// Looks at the direct items only. `submenu` must not be null, since GetSubMenu gives null for
// plain items and the first of them would match.
int FindSubmenuPosition(HMENU menu, HMENU submenu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetSubMenu(menu, i) == submenu) return i;
    }
    return -1;
}

}  // namespace Corv
