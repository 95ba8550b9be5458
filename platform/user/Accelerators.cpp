// Accelerator tables and TranslateAcceleratorW.
#include <vector>

#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/input/Input.h"
#include "platform/user/User.h"

using namespace Corv::Platform;

namespace {

// Turns keyboard messages into WM_COMMAND through tables kept as handle objects. Creation copies
// the caller's entries into such an object; translation finds it again by handle and kind, tries
// the entries in order and sends the command of the first match. The entry list has no setter, so
// changing a table means creating another one.
class CAcceleratorTable : public CHandleObject {
public:
    explicit CAcceleratorTable(std::vector<ACCEL> entries)
        : CHandleObject(HandleKind::Accelerator), m_entries(std::move(entries)) {}
    const std::vector<ACCEL>& Entries() const { return m_entries; }

private:
    std::vector<ACCEL> m_entries;  // read-only after creation: any thread may translate with it
};

bool Down(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

bool Matches(const ACCEL& entry, const MSG& msg) {
    if (entry.fVirt & FVIRTKEY) {
        // Key presses made with Alt held arrive as WM_SYSKEYDOWN, so entries with FALT depend on
        // the second test.
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (msg.wParam != entry.key) return false;
        // Modifiers must match both ways: an entry for S with only FCONTROL fires on Ctrl+S but
        // not on Ctrl+Shift+S, where Shift is down and FSHIFT is absent.
        return Down(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
               Down(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) &&
               Down(VK_MENU) == ((entry.fVirt & FALT) != 0);
    }
    // A character entry: the character already carries its modifiers (Ctrl+C is character 3).
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if (msg.wParam != entry.key) return false;
    // Only FALT is checked here, and only as a requirement: without it the entry matches whether
    // or not Alt is held. FSHIFT and FCONTROL have no effect on character entries.
    return !(entry.fVirt & FALT) || Down(VK_MENU);
}

}  // namespace

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<ACCEL> copy(entries, entries + count);
    uintptr_t value = CHandleTable::Insert(std::make_shared<CAcceleratorTable>(std::move(copy)));
    if (!value) SetLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HACCEL>(value);
}

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
    return CreateAcceleratorTableW(entries, count);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    // Checking the kind first keeps a handle of some other object from being removed through this
    // call.
    if (!CHandleTable::FindAs<CAcceleratorTable>(table, HandleKind::Accelerator)) {
        SetLastErrorCode(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    CHandleTable::Remove(reinterpret_cast<uintptr_t>(table));
    return TRUE;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
    auto accelerators = CHandleTable::FindAs<CAcceleratorTable>(table, HandleKind::Accelerator);
    if (!accelerators) {
        SetLastErrorCode(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (!msg || !hwnd || !IsWindow(hwnd)) return 0;
    for (const ACCEL& entry : accelerators->Entries()) {
        if (!Matches(entry, *msg)) continue;
        // The 1 in the high word marks the command as coming from an accelerator: cmd 40001
        // (0x9C41) gives wParam 0x00019C41. The send finishes before 1 is returned, and the table
        // is not read again afterwards.
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
