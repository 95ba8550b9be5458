// Updates of engine windows: copying the back buffer to the screen (at once, paced or by the
// auto-update switch), painting from the back buffer, updating now with the covered test, buffer
// modes, the paint-finishing step, and the small queries over sizes and closing.
//
// The update-busy word keeps two update steps of one window apart (1 update now, 2 finishing paint,
// 3 writing text); it is waited for with Sleep(0). No drawing lock is held while another window is
// updated or a message is sent.
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/host/WinEngine.h"
#include "engine/windows/EngineWindow.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int32_t kLockUpdateNow = 30;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void FlushRetried(CEngineWindow& w) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (w.FlushToWindow()) break;
        Sleep(0);
    }
}

}  // namespace

bool CEngineWindow::FlushToWindow() {
    return m_surface.Flush(m_handle);
}

bool CEngineWindow::PacedUpdate(int32_t interval, bool pending, bool keepLock) {
    if (pending) m_updates.MarkDrawn();
    int32_t now = Platform::ClockMs();
    m_updates.SetLastRequest(now);
    if (now - m_updates.LastUpdate() < interval) return false;
    if (!m_updates.CanFlush()) return false;
    m_updates.SetLastUpdate(now);
    if (keepLock) {
        // The caller holds the drawing lock and has checked the window.
        FlushRetried(*this);
    } else {
        CDrawLock lock(*this, kLockUpdate);
        if (!lock) return false;
        FlushRetried(*this);
    }
    m_updates.ClearDrawn();
    return true;
}

void CEngineWindow::AutoUpdateTick() {
    if (m_updates.Immediate()) {
        const bool skip = m_updates.TakeSkip();
        if (!skip && m_updates.CanFlush()) Update(true, true);
        return;
    }
    if (m_updates.PacedUpdateDue(Platform::ClockMs()) && m_updates.CanFlush()) Update(true, true);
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
        m_engine->RemoveAutoUpdate(this);
        return 1;
    }
    m_updates.SetInterval(10);
    m_updates.SetMode(2);
    if (timerDriven) {
        if (m_engine->AddAutoUpdate(this)) {
            if (!m_engine->AutoUpdateTimerRunning())
                SendMessageW(m_engine->Status().Window(), kEngineMessage, kSubStartTimer, 0);
        }
        m_updates.SetInterval(0);
    } else {
        m_engine->RemoveAutoUpdate(this);
    }
    m_updates.SetEnabled(true);
    CDrawLock lock(*this, kLockAutoUpdateSwitch);
    if (lock) FlushToWindow();
    return 1;
}

void CEngineWindow::PaintFromBuffer() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_handle, &paint);
    HDC memoryDc = m_surface.MemoryDc();
    if (dc != nullptr && memoryDc != nullptr && memoryDc != m_surface.WindowDc()) {
        RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc, r.left, r.top, SRCCOPY);
    }
    EndPaint(m_handle, &paint);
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
        std::vector<HWND> children;
        if (m_engine != nullptr) {
            std::lock_guard<std::mutex> lock(m_engine->RecordLock());
            m_engine->Records().ForEachWindowLocked([&](CEngineWindow* child) {
                if (child != nullptr && child != this && child->m_parentHandle == m_handle &&
                    child->m_handle != nullptr)
                    children.push_back(child->m_handle);
            });
        }
        for (HWND child : children) {
            CRecordPin record = m_engine->FindControlByHwnd(child, false);
            if (record && record->type == kControlWindow && record->win.engineWindow != nullptr)
                record->win.engineWindow->UpdateNow();
        }
    } else {
        CDrawLock lock(*this, kLockUpdateNow);
        if (!lock) return;
        m_size.ReadClientRect(m_handle);
        const RECT& client = m_size.ClientRect();
        BitBlt(m_surface.WindowDc(), 0, 0, client.right, client.bottom, m_surface.MemoryDc(), 0, 0,
               SRCCOPY | CAPTUREBLT);
        m_surface.UseWindowDc();
        m_updates.SetBackBufferReady(false);
    }
    CDrawLock lock(*this, kLockUpdateNow);
    if (!lock) return;
    FlushToWindow();
    m_updates.ClearDrawn();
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
