// The close flags and open tallies of an engine window as the program sets them, its default
// button and title, the attach notification (event 15), the close of a deleted window's engine
// window, and the user messages between windows.
//
// Runs on the program's thread. Flags are plain atomic stores the GUI thread reads when it next
// handles the window; work for the GUI thread goes with message 1046.
#include <memory>
#include <mutex>
#include <new>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/GlobalCallbackRuns.h"
#include "platform/win32.h"

namespace Corv {

// ---- Close flags and tallies -------------------------------------------------------------------

void CEngineWindow::SetCloseRequested() {
    m_close.SetButtonPressed(true);
    m_close.RaiseExternalFlag();
    if (!m_close.KeepOpen()) m_close.SetRequested(true);
}

void CEngineWindow::RequestClose() {
    m_close.SetButtonPressed(true);
    m_close.RaiseExternalFlag();
    m_close.SetRequested(true);
}

bool CEngineWindow::TakeCloseRequest(CEngineWindow* window) {
    if (window == nullptr) return false;
    if (window->m_updates.Mode() != 0) window->PacedUpdate(window->m_updates.Interval(), false, false);
    return window->m_close.TakeRequested();
}

bool CEngineWindow::CloseButtonPressed(CEngineWindow* window, bool peek) {
    return window != nullptr && window->m_close.ButtonPressed(peek);
}

bool CEngineWindow::SetCountsAsOpen(bool value) {
    if (m_handle == nullptr) return false;
    m_close.SetCountsAsPrimary(value);
    if (!value) m_close.SetCountsAsSecondary(false);
    if (m_engine != nullptr) m_engine->Windows().CountVisibleWindows(false);
    return true;
}

bool CEngineWindow::SetDefaultButton(CEngineWindow* window, ControlRecord* button) {
    if (window == nullptr) return false;
    window->m_close.SetControl(button);
    return true;
}

bool CEngineWindow::SetWindowText(const char* text) {
    if (m_handle == nullptr) return false;
    const char* title = text != nullptr ? text : "";
    SetWindowTextA(m_handle, title);
    if (m_engine != nullptr)
        if (CRecordPin record = m_engine->PinRecord(m_record); record && record->IsLive()) {
            std::lock_guard<std::mutex> lock(m_engine->RecordLock());
            record->win.title.Assign(title);
        }
    return true;
}

void CEngineWindow::Close() {
    m_updates.SetImmediate(false);
    m_updates.SetMode(0);
    if (m_engine != nullptr) m_engine->Windows().RemoveAutoUpdate(this);
}

// ---- Event 15 ------------------------------------------------------------------------------------

// A handler attached by the event callback's own work (a view it opens) raises its event after the
// callback returned: marked, so that the callback is not called for it either.
bool CEngineWindow::PostHandlerAttached(int32_t value) {
    if (m_handle == nullptr) return false;
    m_eventValue = value;
    const LPARAM raise = InGlobalCallbackWork() ? kRaiseFromEventCallback : 15;
    return PostMessageW(m_handle, kEngineMessage, kSubRaiseEvent, raise) != 0;
}

bool CEngineWindow::RaiseEvent15(int32_t value) {
    if (m_handle == nullptr) return false;
    m_eventValue = value;
    return RaiseEvent15(m_handle);
}

bool CEngineWindow::RaiseEvent15(HWND window) {
    if (window == nullptr || !IsWindow(window)) return false;
    SendMessageW(window, kEngineMessage, kSubRaiseEvent, 15);
    return true;
}

// ---- User messages -------------------------------------------------------------------------------

bool CEngineWindow::SendUserMessage(CEngineWindow* source, HWND target, CWindow* sender, int32_t value) {
    if (source == nullptr || target == nullptr || !IsWindow(target)) return false;
    // The block lives on this stack while the send waits, so two threads sending from one window
    // never share it.
    Notification block{sender, value, static_cast<uint8_t>(target != source->m_handle), 0};
    SendMessageW(target, kEngineMessage, kSubNotify, reinterpret_cast<LPARAM>(&block));
    return true;
}

bool CEngineWindow::PostUserMessage(CEngineWindow* source, HWND target, CWindow* sender, int32_t value) {
    if (source == nullptr || target == nullptr) return false;
    std::unique_ptr<Notification> block(
        new (std::nothrow) Notification{sender, value, static_cast<uint8_t>(target != source->m_handle), 1});
    if (block == nullptr) return false;
    if (!PostMessageW(target, kEngineMessage, kSubNotify, reinterpret_cast<LPARAM>(block.get())))
        return false;
    block.release();  // posted: the receiving window frees it (WindowEngineMessage.cpp, kSubNotify)
    return true;
}

}  // namespace Corv
