// CWindow's geometry queries: sizes, positions, the canvas, the resized flag and visibility. The
// rectangle queries call Win32 on the window from the caller's thread; the recorded values come
// from the engine's record and window data.
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

PackedPair CWindow::GetWindowSize(bool outer) {
    if (!Usable()) return PackedPair{};
    if (outer) {
        RECT box{};
        if (!GetWindowRect(m_hwnd, &box)) return PackedPair{};
        return PackPair(box.right - box.left, box.bottom - box.top);
    }
    const SIZE size = m_engine->WindowGetSize(m_windowNumber - 1);
    if (size.cx == CEngineCore::kNoPair) return PackedPair{};
    return PackPair(size.cx, size.cy);
}

int32_t CWindow::GetWindowWidth(bool outer) {
    return PackedLow(GetWindowSize(outer));
}

int32_t CWindow::GetWindowHeight(bool outer) {
    return PackedHigh(GetWindowSize(outer));
}

PackedPair CWindow::GetWindowCenter() {
    const PackedPair size = GetWindowSize(false);
    return PackPair(PackedLow(size) / 2, PackedHigh(size) / 2);
}

PackedPair CWindow::GetWindowPos() {
    if (!Usable()) return PackedPair{};
    if ((GetWindowLongW(m_hwnd, GWL_STYLE) & WS_CHILD) == 0) {
        RECT box{};
        if (!GetWindowRect(m_hwnd, &box)) return PackedPair{};
        return PackPair(box.left, box.top);
    }
    CRecordPin record = m_engine->FindControl(m_windowNumber - 1);
    if (!record) return PackedPair{};
    const POINT position = record->GetPosition();
    return PackPair(position.x, position.y);
}

PackedPair CWindow::GetDesktopSize() {
    if (!Usable()) return PackedPair{};
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    return PackPair(desktop.right - desktop.left, desktop.bottom - desktop.top);
}

PackedPair CWindow::GetCanvasSize() {
    if (!Usable()) return PackedPair{};
    const SIZE size = m_engine->Windows().WindowGetCanvasSize(RecordId(m_windowNumber - 1));
    return PackPair(size.cx, size.cy);
}

PackedPair CWindow::GetLastClientSize() {
    if (!Usable()) return PackedPair{};
    return PackPair(m_data->Size().ClientWidth(), m_data->Size().ClientHeight());
}

bool CWindow::WindowResized(bool peek) {
    if (!Usable()) return false;
    // The engine counts every resize; a count this window has not taken as read is the flag.
    const int32_t count = m_data->Size().ResizeCount();
    if (peek) return count != m_resizesSeen.load();
    return m_resizesSeen.exchange(count) != count;
}

bool CWindow::isVisible() {
    if (!Usable()) return false;
    return m_engine->Windows().IsControlVisible(m_windowNumber - 1);
}

}  // namespace Corv
