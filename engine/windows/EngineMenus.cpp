// Menu records: a window's menu kept as a record of type 0x8003 {menu, window}. Menu records have no
// window of their own, so nothing destroys them; look-ups by window handle skip them. And the menu
// operations by number (menu ids are 1-based, window ids 0-based).
#include <cstdlib>
#include <string>

#include "engine/records/NameCompare.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

int32_t CEngineWindows::CreateMenuRecord(int32_t windowId) {
    HWND window = nullptr;
    {
        CRecordPin owner = FindControl(windowId);
        if (!owner || owner->type != kControlWindow) return 0;
        window = owner->handle;
    }
    HMENU menu = CreateMenu();
    if (menu == nullptr) return 0;
    // Each request is staged on its own; no field of an earlier creation leaks into the record.
    ControlRecord request{};
    request.type = kControlMenu;
    request.id = -1;
    request.userId = -1;
    request.menu = MenuPart{menu, window, 0};
    ControlRecord* record = AddControlRecord(request, nullptr);
    return record->id + 1;
}

int CEngineWindows::AttachMenu(int32_t menuId) {
    CRecordPin record = FindControl(menuId - 1);
    if (!record || !record->IsMenu()) return 0;
    HWND owner = record->menu.window;
    SetMenu(owner, record->menu.menu);
    CRecordPin window = FindControlByHwnd(owner, false);
    if (window && window->type == kControlWindow) {
        // The owning thread has stored the client size the bar leaves (SetMenu's size messages);
        // the text metrics follow it here, under the drawing lock the text writers use.
        if (CEngineWindow* w = window->win.engineWindow) {
            CDrawLock lock(*w, kLockUpdate);
            if (lock) w->UpdateTextMetrics(nullptr, false);
        }
        DrawMenuBar(owner);
    }
    return 1;
}

int CEngineWindows::InsertMenuItem(int32_t menuId, const char* text, UINT_PTR itemId, const char* options) {
    // "Position=<n>" places the item before the n-th item; without it the item is appended.
    UINT position = static_cast<UINT>(-1);
    bool popup = false;
    if (options != nullptr) {
        std::string folded(options);
        for (char& c : folded) c = FoldCase(c);
        const size_t at = folded.find("POSITION=");
        if (at != std::string::npos)
            position = static_cast<UINT>(std::strtoul(options + at + 9, nullptr, 10));
        popup = folded.find("POPUP") != std::string::npos;
    }
    CRecordPin record = FindControl(menuId - 1);
    if (!record || !record->IsMenu()) return 0;
    const std::wstring wide = Platform::Utf8ToWide(text != nullptr ? text : "");
    InsertMenuW(record->menu.menu, position, MF_BYPOSITION | MF_STRING | (popup ? MF_POPUP : 0), itemId,
                wide.c_str());
    DrawMenuBar(record->menu.window);
    return 1;
}

HMENU CEngineWindows::GetMenuHandle(int32_t menuId) {
    CRecordPin record = FindControl(menuId - 1);
    return record && record->IsMenu() ? record->menu.menu : nullptr;
}

int32_t CEngineWindows::GetSelectedMenuItem(int32_t windowId) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return 0;
    return record->win.engineWindow->MenuSelection().ItemId();
}

bool CEngineWindows::MenuItemSelected(int32_t windowId, bool peek) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return false;
    return record->win.engineWindow->MenuSelection().Selected(peek);
}

}  // namespace Corv
