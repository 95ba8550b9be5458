// Updates and small queries of engine windows: copying the back buffer to the screen now, the
// covered test, buffer modes, the close queries, and the paint-finishing step.
//
// The update-busy word keeps two update steps of one window apart (1 update now, 2 finishing paint,
// 3 writing text); it is waited for with Sleep(0). No drawing lock is held while another window is
// updated or a message is sent.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/EngineWindow.h"
#include "engine/NameCompare.h"
#include "engine/WinEngine.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Owner tag passed with each drawing lock UpdateNow takes; it labels the holder and does not
// change how the lock works.
constexpr int32_t kLockUpdateNow = 30;
constexpr int32_t kBusyUpdateNow = 1;
constexpr int32_t kBusyFinishPaint = 2;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Spins until the word goes from 0 to value. A failed exchange overwrites expected, so it is reset
// to 0 on each pass. The word does not count nesting: a thread that already holds it would wait
// for itself forever.
void CEngineWindow::TakeUpdateBusy(int32_t value) {
    for (;;) {
        int32_t expected = 0;
        if (updateBusy.compare_exchange_weak(expected, value, std::memory_order_acquire)) return;
        Sleep(0);
    }
}

// Brings the screen up to date by one of two routes, then flushes the buffer and restarts the
// update clock. The busy word is held throughout, while the drawing lock is taken in short pieces
// so that it is free during the child updates.
void CEngineWindow::UpdateNow() {
    if (captionDrag || !backBufferReady.load() || IsDestroyed()) return;
    CUpdateBusy busy(*this, kBusyUpdateNow);
    bool covered = false;
    {
        CDrawLock lock(*this, kLockUpdateNow);
        if (!lock) return;
        covered = IsPartlyCovered();
    }
    // Mode 2 takes this branch whether covered or not, and mode 1 never does. In other modes a
    // covered window comes here and an uncovered one goes to the direct copy below.
    if ((covered && bufferMode != 1) || (!covered && bufferMode == 2)) {
        // Children are drawn over this window: bring them up to date first.
        std::vector<HWND> children;
        if (engine != nullptr) {
            // Handles are collected under the record lock and used after it is released, because
            // the recursive UpdateNow takes locks of its own.
            std::lock_guard<std::mutex> lock(engine->RecordLock());
            for (EngineWindowNode* node = engine->windowList; node != nullptr; node = node->next) {
                if (node->window != nullptr && node->window != this && node->window->parentHandle == handle &&
                    node->window->handle != nullptr)
                    children.push_back(node->window->handle);
            }
        }
        for (HWND child : children) {
            // A child may have gone since the list was built, so each handle is looked up again
            // and the record stays pinned during its update.
            CRecordPin record = engine->FindControlByHwnd(child, false);
            if (record && record->type == kControlWindow && record->win.engineWindow != nullptr)
                record->win.engineWindow->UpdateNow();
        }
    } else {
        CDrawLock lock(*this, kLockUpdateNow);
        if (!lock) return;
        GetClientRect(handle, &clientRect);
        BitBlt(windowDc, 0, 0, clientRect.right, clientRect.bottom, memoryDc, 0, 0, SRCCOPY | CAPTUREBLT);
        // From here drawing goes straight to the window. With backBufferReady at 0, the next
        // UpdateNow returns at its first test until the buffer is marked ready again.
        currentDc = windowDc;
        backBufferReady = 0;
    }
    CDrawLock lock(*this, kLockUpdateNow);
    if (!lock) return;
    FlushToWindow();
    drawnSinceUpdate = 0;
    lastUpdate = Platform::ClockMs();
}

// Called with the drawing lock held.
bool CEngineWindow::IsPartlyCovered() {
    // Compares the visible part of the window DC with the client area. With a client of
    // 0,0,400,300 and a visible box of 0,0,400,200 the rectangles differ, so the answer is true. A
    // text clip smaller than the client gives the same result.
    if (windowDc == nullptr) return false;
    if (text.clipOn) SelectClipRgn(windowDc, text.clipRegion);
    RECT box{};
    int kind = ERROR;
    // GetClipBox can fail for a moment, so it gets up to 100 tries, yielding between them.
    for (int attempt = 0; attempt < 100; ++attempt) {
        kind = GetClipBox(windowDc, &box);
        if (kind != ERROR) break;
        Sleep(0);
    }
    RECT client{};
    GetClientRect(handle, &client);
    const bool covered = kind == COMPLEXREGION || !SameRect(box, client);
    // Puts back the text clip, or removes clipping altogether when none is on.
    SelectClipRgn(windowDc, text.clipOn ? text.clipRegion : nullptr);
    return covered;
}

void CEngineWindow::SkipNextUpdate() {
    // One-shot flag, consumed by the next AutoUpdateTick. Outside immediate mode the request is
    // dropped, so it cannot suppress an update much later.
    if (immediateUpdate.load()) skipNextUpdate = 1;
}

int CEngineWindow::SetBufferMode1(bool noUpdate) {
    // The mode is set before the two calls because both read it: FinishPaint then skips its copy
    // and just flushes GDI, and UpdateNow takes the direct route that moves drawing to the window.
    bufferMode = 1;
    if (!noUpdate) {
        FinishPaint();
        UpdateNow();
    }
    return 1;
}

int CEngineWindow::DisableAutoUpdate(bool disable) {
    // Gates the paced and automatic updates; UpdateNow does not look at it.
    updateEnabled = disable ? 0 : 1;
    return 1;
}

bool CEngineWindow::GetClientSize(SIZE* size) const {
    RECT client{};
    GetClientRect(handle, &client);
    if (size != nullptr) *size = SIZE{client.right, client.bottom};
    return true;
}

bool CEngineWindow::CloseButtonPressed(bool peek) {
    // The exchange reads and clears in one step, so two threads polling without peek cannot both
    // receive the same press.
    return (peek ? closeButtonPressed.load() : closeButtonPressed.exchange(0)) != 0;
}

bool CEngineWindow::IsClosing(CEngineWindow* window) {
    // A missing window counts as closing, which lets a loop that polls this function end.
    if (window == nullptr) return true;
    // Polling also drives the display: with automatic updates on, each call may flush the buffer
    // if the interval has passed.
    if (window->autoUpdateMode.load() != 0)
        window->PacedUpdate(window->autoUpdateInterval.load(), false, false);
    return window->closeRequested.load() != 0;
}

// Copies in the opposite direction to a flush, from window to memory, so that the buffer catches
// up with what was drawn directly. It applies while backBufferReady is 0. The busy word is taken
// before the drawing lock, the same order as in UpdateNow.
void CEngineWindow::FinishPaint() {
    CUpdateBusy busy(*this, kBusyFinishPaint);
    GdiFlush();
    CDrawLock lock(*this, kLockUpdate);
    if (lock && !backBufferReady.load() && bufferMode != 1 && windowDc != nullptr && memoryDc != nullptr &&
        memoryDc != windowDc) {
        RECT client{};
        GetClientRect(handle, &client);
        BitBlt(memoryDc, 0, 0, client.right, client.bottom, windowDc, 0, 0, SRCCOPY);
    }
}

// ---- Menus (menu ids are 1-based, window ids 0-based) ----------------------------------------

int CWinEngine::AttachMenu(int32_t menuId) {
    CRecordPin record = FindControl(menuId - 1);
    if (!record || !record->IsMenu()) return 0;
    HWND owner = record->menu.window;
    SetMenu(owner, record->menu.menu);
    CRecordPin window = FindControlByHwnd(owner, false);
    if (window && window->type == kControlWindow) {
        // A menu bar takes height from the client area, so the row count has to be worked out
        // again.
        if (window->win.engineWindow != nullptr) window->win.engineWindow->UpdateTextMetrics(nullptr, false);
        DrawMenuBar(owner);
    }
    return 1;
}

int CWinEngine::InsertMenuItem(int32_t menuId, const char* text, UINT_PTR itemId, const char* options) {
    // "Position=<n>" places the item before the n-th item; without it the item is appended.
    UINT position = static_cast<UINT>(-1);
    bool popup = false;
    if (options != nullptr) {
        // Folding keeps the length, so an offset found in the folded copy also fits the original.
        // In "POPUP POSITION=3" the key is at 6 and the digits are read from 6 + 9 = 15.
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
    // Positions count from zero here, so Position=0 makes the item the first one. With MF_POPUP,
    // itemId has to carry the handle of the submenu.
    InsertMenuW(record->menu.menu, position, MF_BYPOSITION | MF_STRING | (popup ? MF_POPUP : 0), itemId,
                wide.c_str());
    DrawMenuBar(record->menu.window);
    return 1;
}

HMENU CWinEngine::GetMenuHandle(int32_t menuId) {
    CRecordPin record = FindControl(menuId - 1);
    return record && record->IsMenu() ? record->menu.menu : nullptr;
}

int32_t CWinEngine::GetSelectedMenuItem(int32_t windowId) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return 0;
    // Reading the id does not clear it; MenuItemSelected tells whether a selection is new.
    return record->win.engineWindow->menuItemId.load();
}

bool CWinEngine::MenuItemSelected(int32_t windowId, bool peek) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return false;
    std::atomic<uint8_t>& flag = record->win.engineWindow->menuItemSelected;
    return (peek ? flag.load() : flag.exchange(0)) != 0;
}

}  // namespace Corv
