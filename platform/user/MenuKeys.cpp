// The keyboard's way into the menus (SC_KEYMENU and the tap of Alt or F10) and the keys that
// drive them while they are open.
#include <atomic>

#include "platform/shared/MenuTracking.h"
#include "platform/shared/UserState.h"
#include "platform/user/internal/MenuTrackState.h"

namespace Corv::Platform {
namespace {

// The key (VK_MENU or VK_F10) whose press was the last input a thread took; 0 for none.
std::atomic<UINT> g_tapKey{0};

HWND RootWindow(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (!w) return nullptr;
    std::lock_guard guard(UserLock());
    return RootOf(*w)->hwnd;
}

// ---- Under MenuTrackLock ----

bool PopupAt(const std::vector<CMenuItemView>& items, int at) {
    return at >= 0 && static_cast<size_t>(at) < items.size() && items[static_cast<size_t>(at)].popup &&
           items[static_cast<size_t>(at)].usable;
}

void CloseDeepest() {
    CMenuTrack& t = MenuTrackState();
    if (t.levels.size() > 1) {
        t.levels.pop_back();
        MenuTrackChanged();
    } else {
        CloseMenusLocked();
    }
}

// The light of the deepest level to the next usable item up or down, round the end.
void MoveLight(int step) {
    CMenuTrack& t = MenuTrackState();
    if (t.levels.empty()) return;
    CMenuTrackLevel& deepest = t.levels.back();
    std::vector<CMenuItemView> items = MenuItemViews(deepest.menu);
    int count = static_cast<int>(items.size());
    if (count == 0) return;
    int at = deepest.highlight < 0 && step < 0 ? count : deepest.highlight;
    for (int tries = 0; tries < count; ++tries) {
        at = ((at + step) % count + count) % count;
        if (items[static_cast<size_t>(at)].usable) break;
    }
    deepest.highlight = at;
    MenuTrackChanged();
}

// To the neighbouring usable bar item, its drop-down open with the first item lit.
void MoveBar(int step, CMenuChoice* choice) {
    CMenuTrack& t = MenuTrackState();
    HMENU bar = MenuBarOf(t.owner);
    std::vector<CMenuItemView> items = MenuItemViews(bar);
    int count = static_cast<int>(items.size());
    for (int tries = 1; tries <= count; ++tries) {
        int at = ((t.barItem + step * tries) % count + count) % count;
        if (items[static_cast<size_t>(at)].usable) {
            OpenBarLocked(t.owner, bar, at, true, false, choice);
            return;
        }
    }
}

// The item of the deepest level (of the bar when no level is open) whose mnemonic `c` is: a
// command is chosen, a popup opens.
void Mnemonic(wchar_t c, CMenuChoice* choice) {
    CMenuTrack& t = MenuTrackState();
    c = LowerCase(c);
    bool bar = t.levels.empty();
    HMENU menu = bar ? MenuBarOf(t.owner) : t.levels.back().menu;
    std::vector<CMenuItemView> items = MenuItemViews(menu);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].usable || items[i].mnemonic != c) continue;
        if (bar)
            OpenBarLocked(t.owner, menu, static_cast<int>(i), true, true, choice);
        else if (items[i].popup)
            LightLocked(t.levels.size() - 1, static_cast<int>(i), true);
        else
            ChooseLocked(items[i], choice);
        return;
    }
}

// The lit item of the deepest level (the lit bar command when no level is open) is taken.
void Enter(CMenuChoice* choice) {
    CMenuTrack& t = MenuTrackState();
    bool bar = t.levels.empty();
    int lit = bar ? t.barItem : t.levels.back().highlight;
    std::vector<CMenuItemView> items = MenuItemViews(bar ? MenuBarOf(t.owner) : t.levels.back().menu);
    if (lit < 0 || static_cast<size_t>(lit) >= items.size()) return;
    const CMenuItemView item = items[static_cast<size_t>(lit)];
    if (item.popup && !bar)
        LightLocked(t.levels.size() - 1, lit, true);
    else if (item.usable && !item.popup)
        ChooseLocked(item, choice);
}

void Key(UINT vk, wchar_t character, CMenuChoice* choice) {
    CMenuTrack& t = MenuTrackState();
    switch (vk) {
        case VK_ESCAPE:
            CloseDeepest();
            return;
        case VK_MENU:
        case VK_F10:
            CloseMenusLocked();
            return;
        case VK_UP:
        case VK_DOWN:
            MoveLight(vk == VK_DOWN ? 1 : -1);
            return;
        case VK_LEFT:
            if (t.levels.size() > 1)
                CloseDeepest();
            else if (!t.system)
                MoveBar(-1, choice);
            return;
        case VK_RIGHT:
            if (!t.levels.empty() && PopupAt(MenuItemViews(t.levels.back().menu), t.levels.back().highlight))
                LightLocked(t.levels.size() - 1, t.levels.back().highlight, true);
            else if (!t.system)
                MoveBar(1, choice);
            return;
        case VK_RETURN:
            Enter(choice);
            return;
        default:
            break;
    }
    if (!character && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        character = static_cast<wchar_t>(vk);
    if (character > L' ') Mnemonic(character, choice);
}

}  // namespace

void EnterMenusFromKeyboard(HWND hwnd, wchar_t character) {
    CMenuChoice choice;
    {
        std::lock_guard guard(MenuTrackLock());
        CloseMenusLocked();
        HMENU bar = MenuBarOf(hwnd);
        if (!bar) return;
        if (character) {
            // Looked for among the bar's items, as while the bar alone is lit.
            MenuTrackState().owner = hwnd;
            Mnemonic(character, &choice);
            if (MenuTrackState().levels.empty() && MenuTrackState().barItem < 0)
                MenuTrackState().owner = nullptr;
        } else if (int first = FirstUsableItem(MenuItemViews(bar)); first >= 0) {
            OpenBarLocked(hwnd, bar, first, true, false, &choice);
        }
    }
    PostChoice(choice);
}

bool MenusTakeKey(const MSG& msg) {
    if (!AnyMenuOpen()) return false;
    bool down;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            down = true;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            down = false;
            break;
        default:
            return false;
    }
    HWND root = RootWindow(msg.hwnd);
    CMenuChoice choice;
    {
        std::lock_guard guard(MenuTrackLock());
        if (!MenuTrackState().owner || MenuTrackState().owner != root) return false;
        if (down) Key(static_cast<UINT>(msg.wParam), static_cast<wchar_t>(msg.lPrivate), &choice);
    }
    PostChoice(choice);
    return true;
}

void NoteInputForMenus(const MSG& msg) {
    switch (msg.message) {
        case WM_SYSKEYDOWN:
            g_tapKey.store(msg.wParam == VK_MENU || msg.wParam == VK_F10 ? static_cast<UINT>(msg.wParam) : 0);
            break;
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            g_tapKey.store(0);
            break;
        default:
            break;
    }
}

bool TakeKeyTap(UINT vk) {
    return g_tapKey.exchange(0) == vk;
}

}  // namespace Corv::Platform
