// The engine's operations over its windows: the memory DC by number, the sizing frame, the broadcast
// of an event value and the count of visible windows.
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/WinEngine.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

int CWinEngine::WindowUseMemoryDC(int32_t windowNumber) {
    // Window numbers start at 1 and record ids at 0, so window 1 is record 0.
    CRecordPin record = FindControl(windowNumber - 1);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return 0;
    CEngineWindow* w = record->win.engineWindow;
    w->Updates().SetBufferMode(2);
    // The buffer mode is set even when the surface has no memory DC yet; the switch to the DC is
    // then left out and the result is still 1.
    if (w->Surface().MemoryDc() != nullptr) w->Surface().UseMemoryDc();
    return 1;
}

bool CWinEngine::SetWindowResizable(int32_t id, bool resizable) {
    CRecordPin record = FindControl(id);
    if (!record || record->win.engineWindow == nullptr) return false;
    HWND hwnd = record->handle;
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(hwnd, GWL_STYLE, resizable ? style | WS_THICKFRAME : style & ~WS_THICKFRAME);
    record->win.engineWindow->Size().SetUserResizable(resizable);
    return true;
}

void CWinEngine::BroadcastEvent(int32_t value) {
    // Handles are collected first and the messages sent after the walk, because SendMessageW runs
    // window procedures that may themselves use the record list.
    std::vector<HWND> windows;
    m_records.ForEach([&windows](const ControlRecord& r) {
        if (r.IsLive() && r.type == kControlWindow && r.handle != nullptr) windows.push_back(r.handle);
    });
    for (HWND h : windows) SendMessageW(h, kEngineMessage, kSubBroadcast, value);
}

int CWinEngine::CountVisibleWindows(bool markAllClosed) {
    int32_t primary = 0, secondary = 0;
    {
        // ForEachWindowLocked relies on the caller holding this mutex; the block releases it
        // before the tallies are updated.
        std::lock_guard<std::mutex> lock(m_records.Mutex());
        m_records.ForEachWindowLocked([&](CEngineWindow* w) {
            if (w == nullptr || w->Handle() == nullptr || !IsWindowVisible(w->Handle())) return;
            // The two tests are independent: with two visible windows, one primary and one
            // counting as both, the tallies are 2 and 1, and 2 is returned.
            if (w->CloseState().CountsAsPrimary()) ++primary;
            if (w->CloseState().CountsAsSecondary()) ++secondary;
        });
    }
    m_closeTallies.SetVisible(primary, secondary, markAllClosed);
    return primary;
}

}  // namespace Corv
