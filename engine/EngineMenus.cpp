// Menu records: a window's menu kept as a record of type 0x8003 {menu, window}. Menu records have no
// window of their own, so nothing destroys them; look-ups by window handle skip them.
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

int32_t CWinEngine::CreateMenuRecord(int32_t windowId) {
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

}  // namespace Corv
