// Updates of engine windows: copying the back buffer to the screen (at once, paced or by the
// auto-update switch), painting from the back buffer, updating now with the covered test, buffer
// modes, the paint-finishing step, and the small queries over sizes and closing.
//
// The update-busy word keeps two update steps of one window apart (1 update now, 2 finishing paint,
// 3 writing text); it is waited for with Sleep(0). No drawing lock is held while another window is
// updated or a message is sent.
#include <mutex>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"

namespace Corv {

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Flushes (not forced) up to 100 times, yielding between failures; the last result.
int FlushRetried(CEngineWindow& w) {
    int result = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        result = w.FlushToWindow(false);
        if (result != 0) break;
        Sleep(0);
    }
    return result;
}

// A flush with updates forced on for its length (the copy itself checks the switch).
int FlushWithUpdatesOn(CEngineWindow& w) {
    CUpdateState& u = w.Updates();
    const bool enabled = u.Enabled();
    u.SetEnabled(true);
    const int result = FlushRetried(w);
    u.SetEnabled(enabled);
    return result;
}

}  // namespace

// Called with the drawing lock held (or on the thread that tears the window down).
int CEngineWindow::FlushToWindow(bool force) {
    if (!m_updates.Enabled()) return 1;
    const bool due = m_updates.Drawn() && DrawsToMemory();
    if (!due && !(force && !m_updates.PaintHeld())) return 1;
    HDC windowDc = m_surface.WindowDc(), memoryDc = m_surface.MemoryDc();
    if (IsDestroyed() || windowDc == nullptr || memoryDc == nullptr) return 1;
    CBlitLock blit(m_surface);
    m_updates.ClearDrawn();
    RECT client{};
    GetClientRect(m_handle, &client);
    int result = BitBlt(windowDc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY | CAPTUREBLT);
    if (m_updates.BlitMode() && m_updates.BufferMode() != 1) {
        BitBlt(memoryDc, 0, 0, 1, 1, windowDc, 0, 0, SRCCOPY);
        result = 1;
    }
    return result;
}

int CEngineWindow::PacedUpdate(int32_t interval, bool enable, bool lockHeld) {
    if (enable)
        m_updates.SetEnabled(true);
    else if (!m_updates.Enabled())
        return 1;
    if (!DrawsToMemory()) return 0;
    const int32_t now = Platform::ClockMs();
    if (interval > 0 && now - m_updates.LastPaced() < interval) return 0;
    m_updates.SetLastUpdate(now);
    m_updates.SetLastPaced(now);
    if (lockHeld) return FlushWithUpdatesOn(*this);  // the caller holds the lock and checked the window
    CDrawLock lock(*this, kLockUpdate);
    if (!lock) return 0;
    return FlushWithUpdatesOn(*this);
}

void CEngineWindow::AutoUpdateTick() {
    m_updates.MarkDrawn();
    if (m_updates.Immediate()) {
        if (!m_updates.SkipPending() && m_updates.Enabled() && DrawsToMemory()) {
            const int32_t now = Platform::ClockMs();
            m_updates.SetLastUpdate(now);
            m_updates.SetLastPaced(now);
            CDrawLock lock(*this, kLockUpdate);
            if (lock) FlushWithUpdatesOn(*this);
        }
        m_updates.SetSkipPending(false);
        return;
    }
    const int32_t interval = m_updates.Interval();
    if (m_updates.Mode() == 0 || interval <= 0) return;
    // Run after every drawing step: the coarse clock is read in a few ns, and an update it finds
    // due comes at most a clock tick late.
    if (Platform::ClockCoarseMs() - m_updates.LastUpdate() >= interval && m_updates.Enabled() &&
        DrawsToMemory())
        PacedUpdate(0, false, false);
}

bool CEngineWindow::UpdateFollowsDrawing() const {
    if (!m_updates.Enabled() || !DrawsToMemory()) return false;
    if (m_updates.Immediate()) return !m_updates.SkipPending();
    const int32_t interval = m_updates.Interval();
    return m_updates.Mode() != 0 && interval > 0 &&
           Platform::ClockCoarseMs() - m_updates.LastUpdate() >= interval;
}

// The time stamps of the update the drawing step made itself; nothing is left pending (and no
// skip was set, or the step would not have updated).
void CEngineWindow::ShownWithDrawing() {
    const int32_t now = Platform::ClockMs();
    m_updates.SetLastUpdate(now);
    m_updates.SetLastPaced(now);
}

bool CEngineWindow::Update(bool ifDrawn, bool force) {
    if (IsDestroyed()) return false;
    if (m_updates.Mode() == 0 && !force) return true;
    if (ifDrawn && m_updates.Drawn()) {
        if (m_updates.CanFlush()) {
            m_updates.Stamp(Platform::ClockMs());
            CDrawLock lock(*this, kLockUpdate);
            if (!lock) return false;
            FlushRetried(*this);
            m_updates.ClearDrawn();
        }
        return true;
    }
    PacedUpdate(m_updates.Interval(), false, false);
    return true;
}

int CEngineWindow::SetAutoUpdate(bool on, bool timerDriven) {
    if (!m_updates.Enabled() || m_engine == nullptr || IsDestroyed()) return 1;
    m_updates.SetImmediate(false);
    if (!on) {
        m_updates.SetMode(0);
        m_engine->Windows().RemoveAutoUpdate(this);
        return 1;
    }
    m_updates.SetInterval(10);
    m_updates.SetMode(2);
    if (timerDriven) {
        if (m_engine->Windows().AddAutoUpdate(this)) {
            if (!m_engine->Windows().AutoUpdateTimerRunning())
                SendMessageW(m_engine->Status().Window(), kEngineMessage, kSubStartTimer, 0);
        }
        m_updates.SetInterval(0);
    } else {
        m_engine->Windows().RemoveAutoUpdate(this);
    }
    m_updates.SetEnabled(true);
    CDrawLock lock(*this, kLockAutoUpdateSwitch);
    if (lock) FlushToWindow(true);
    return 1;
}

// WM_PAINT, on the owning thread with the drawing lock held (the window procedure takes it).
//
// The back buffer was filled with the background when the window was attached, so the first
// paint shows it like any other: what was drawn between creation and this paint (a panel drawn
// while hidden, a gradient background from the options) stays. Only a window whose updates are
// off gets the background on screen instead, the back buffer left as it is.
BOOL CEngineWindow::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_handle, &paint);
    HDC memoryDc = m_surface.MemoryDc();
    const bool firstPaint = !m_paintedOnce;
    m_paintedOnce = true;
    if (firstPaint && !m_updates.Enabled() && dc != nullptr) {
        RECT client{};
        GetClientRect(m_handle, &client);
        FillRect(dc, &client, m_surface.Brush());
    } else if (!DrawsToMemory()) {
        FlushToWindow(true);
    } else if (m_updates.Enabled() && dc != nullptr && memoryDc != nullptr) {
        m_size.ReadClientRect(m_handle);
        const RECT& client = m_size.ClientRect();
        BitBlt(dc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY | CAPTUREBLT);
    }
    return EndPaint(m_handle, &paint);
}

BOOL CEngineWindow::SwitchToMemoryDC() {
    {
        CUpdateBusy busy(*this, CUpdateState::kBusyFinishPaint);
        {
            CDrawLock lock(*this, kLockUpdate);
            GdiFlush();
        }
        if (!DrawsToMemory() && m_updates.BufferMode() != 1) {
            CDrawLock lock(*this, kLockUpdate);
            HDC windowDc = m_surface.WindowDc(), memoryDc = m_surface.MemoryDc();
            if (!lock || windowDc == nullptr || memoryDc == nullptr || windowDc == memoryDc)
                return GdiFlush();
            RECT client{};
            GetClientRect(m_handle, &client);
            BitBlt(memoryDc, 0, 0, client.right, client.bottom, windowDc, 0, 0, SRCCOPY);
            m_surface.UseMemoryDc();
            m_updates.SetBackBufferReady(true);
        }
        // Child windows are drawn over this one: they switch too.
        for (HWND child : ChildHandles()) {
            CRecordPin record = m_engine->FindControlByHwnd(child, false);
            if (record && record->type == kControlWindow && record->win.engineWindow != nullptr)
                record->win.engineWindow->SwitchToMemoryDC();
        }
        CDrawLock lock(*this, kLockUpdate);
        if (lock) FlushToWindow(false);
    }
    return GdiFlush();
}

bool CEngineWindow::ShowDrawnPicture() {
    // At exit other threads may still draw: the lock is tried for about a second, never waited on.
    for (int tries = 0; tries < 200 && !IsDestroyed(); ++tries) {
        CDrawLock lock(*this, kLockUpdate, std::try_to_lock);
        if (!lock) {
            Sleep(5);
            continue;
        }
        if (!DrawsToMemory() || !m_surface.HasBackBuffer() || !m_surface.OwnBufferSelected()) return false;
        return m_surface.Flush(m_handle);
    }
    return false;
}

// The handles of the open engine windows whose parent is this window, in the record list's order;
// the caller looks each one up again (pinned) outside the record lock. A closed window has no
// pixels to switch or show, and a program keeps all it closed: they are not walked.
std::vector<HWND> CEngineWindow::ChildHandles() const {
    std::vector<HWND> children;
    if (m_engine == nullptr || m_handle == nullptr) return children;
    std::lock_guard<std::mutex> lock(m_engine->RecordLock());
    m_engine->Records().ForEachOpenWindowLocked([&](const ControlRecord& r) {
        const CEngineWindow* child = r.win.engineWindow;
        if (child != nullptr && child != this && child->m_parentHandle == m_handle &&
            child->m_handle != nullptr)
            children.push_back(child->m_handle);
    });
    return children;
}

void CEngineWindow::UpdateNow() {
    if (m_input.CaptionDrag() || !m_updates.BackBufferReady() || IsDestroyed()) return;
    CUpdateBusy busy(*this, CUpdateState::kBusyUpdateNow);
    bool covered = false;
    {
        CDrawLock lock(*this, kLockUpdateNow);
        if (!lock) return;
        covered = IsPartlyCovered();
    }
    const int32_t bufferMode = m_updates.BufferMode();
    if ((covered && bufferMode != 1) || (!covered && bufferMode == 2)) {
        // Children are drawn over this window: bring them up to date first.
        for (HWND child : ChildHandles()) {
            CRecordPin record = m_engine->FindControlByHwnd(child, false);
            if (record && record->type == kControlWindow && record->win.engineWindow != nullptr)
                record->win.engineWindow->UpdateNow();
        }
    } else {
        CDrawLock lock(*this, kLockUpdateNow);
        if (!lock) return;
        RECT client{};  // the stored rectangle is the owning thread's to write
        GetClientRect(m_handle, &client);
        BitBlt(m_surface.WindowDc(), 0, 0, client.right, client.bottom, m_surface.MemoryDc(), 0, 0,
               SRCCOPY | CAPTUREBLT);
        m_surface.UseWindowDc();
        m_updates.SetBackBufferReady(false);
    }
    CDrawLock lock(*this, kLockUpdateNow);
    if (!lock) return;
    FlushToWindow(true);
    m_updates.SetLastUpdate(Platform::ClockMs());
}

// Called with the drawing lock held.
bool CEngineWindow::IsPartlyCovered() {
    HDC windowDc = m_surface.WindowDc();
    if (windowDc == nullptr) return false;
    const TextState& text = m_text.State();
    if (text.clipOn) SelectClipRgn(windowDc, text.clipRegion);
    RECT box{};
    int kind = ERROR;
    for (int attempt = 0; attempt < 100; ++attempt) {
        kind = GetClipBox(windowDc, &box);
        if (kind != ERROR) break;
        Sleep(0);
    }
    RECT client{};
    GetClientRect(m_handle, &client);
    const bool covered = kind == COMPLEXREGION || !SameRect(box, client);
    SelectClipRgn(windowDc, text.clipOn ? text.clipRegion : nullptr);
    return covered;
}

void CEngineWindow::SkipNextUpdate() {
    m_updates.RequestSkip();
}

int CEngineWindow::SetBufferMode1(bool noUpdate) {
    m_updates.SetBufferMode(1);
    if (!noUpdate) {
        FinishPaint();
        UpdateNow();
    }
    return 1;
}

int CEngineWindow::DisableAutoUpdate(bool disable) {
    m_updates.SetEnabled(!disable);
    return 1;
}

void CEngineWindow::FinishPaint() {
    CUpdateBusy busy(*this, CUpdateState::kBusyFinishPaint);
    GdiFlush();
    CDrawLock lock(*this, kLockUpdate);
    HDC windowDc = m_surface.WindowDc(), memoryDc = m_surface.MemoryDc();
    if (lock && !m_updates.BackBufferReady() && m_updates.BufferMode() != 1 && windowDc != nullptr &&
        memoryDc != nullptr && memoryDc != windowDc) {
        RECT client{};
        GetClientRect(m_handle, &client);
        BitBlt(memoryDc, 0, 0, client.right, client.bottom, windowDc, 0, 0, SRCCOPY);
    }
}

// ---- Queries ---------------------------------------------------------------------------------

bool CEngineWindow::GetClientSize(SIZE* size) const {
    RECT client{};
    GetClientRect(m_handle, &client);
    if (size != nullptr) *size = SIZE{client.right, client.bottom};
    return true;
}

bool CEngineWindow::IsClosing(CEngineWindow* window) {
    if (window == nullptr) return true;
    if (window->m_updates.Mode() != 0) window->PacedUpdate(window->m_updates.Interval(), false, false);
    return window->m_close.Requested();
}

}  // namespace Corv
