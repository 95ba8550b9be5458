// Items a program adds to a window's system menu. Their ids run from 64 per window, the range the
// engine hands to the handler's OnSysMenuItem slot.
#include "platform/base/Text.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kFirstUserItem = 64;
constexpr int32_t kLastUserItem = 114;

}  // namespace

int32_t CWindow::AddSysMenuItem(const char* text) {
    if (!Usable() || text == nullptr || !m_extras) return 0;
    const int32_t id = kFirstUserItem + m_extras->sysMenuItems;
    if (id > kLastUserItem) return 0;
    HMENU menu = GetSystemMenu(m_hwnd, FALSE);
    if (menu == nullptr) return 0;
    const std::wstring wide = Platform::Utf8ToWide(text);
    if (!AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), wide.c_str())) return 0;
    ++m_extras->sysMenuItems;
    return id;
}

bool CWindow::AddSysMenuSeparator(int32_t id) {
    if (!Usable() || id <= 0) return false;
    HMENU menu = GetSystemMenu(m_hwnd, FALSE);
    return menu != nullptr &&
           InsertMenuW(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr) != FALSE;
}

}  // namespace Corv
