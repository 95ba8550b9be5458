// Items a program adds to a window's system menu. Their ids run from 64 per window; the engine hands
// ids 64 to 114 to the handler's OnSysMenuItem slot, so items past the 51st are shown but reach no
// handler.
#include "platform/base/Text.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kFirstUserItem = 64;
// The engine's own first item (About); the separator goes before it.
constexpr UINT kSysMenuAbout = 16;

}  // namespace

int32_t CWindow::AddSysMenuItem(const char* text) {
    if (!Usable() || text == nullptr || text[0] == '\0' || !m_extras) return 0;
    const int32_t id = kFirstUserItem + m_extras->sysMenuItems;
    HMENU menu = GetSystemMenu(m_hwnd, FALSE);
    if (menu == nullptr) return 0;
    const std::wstring wide = Platform::Utf8ToWide(text);
    // By command id 0, which no item has: the item goes to the end of the menu.
    if (!InsertMenuW(menu, 0, MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(id), wide.c_str())) return 0;
    ++m_extras->sysMenuItems;
    return id;
}

bool CWindow::AddSysMenuSeparator(int32_t id) {
    if (!Usable()) return false;
    HMENU menu = GetSystemMenu(m_hwnd, FALSE);
    if (menu == nullptr) return false;
    if (id != 0) InsertMenuW(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    if (m_extras && !m_extras->sysMenuSeparator) {
        InsertMenuW(menu, kSysMenuAbout, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
        m_extras->sysMenuSeparator = true;
    }
    return true;
}

}  // namespace Corv
