// CWindow's geometry setters: position, window and canvas sizes, tracking limits, showing, z-order,
// frame, title, shadow and enabling. The engine's by-id operations send message 1046 to the window
// and wait until the GUI thread has handled it; the style changes call Win32 from the caller's
// thread.
#include <algorithm>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The frame styles a frameless window loses.
constexpr LONG kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

// The engine's record id is the window number less one, here and in the other calls by id. For a
// child window x and y are in the parent's coordinates, which is why ClampToDesktop takes its
// offset off first.
bool CWindow::SetPos(int32_t x, int32_t y) {
    if (!Usable()) return false;
    return m_engine->Windows().WindowMove(RecordId(m_windowNumber - 1), x, y);
}

// Sizes below 1 are raised to 1. With clientSize the frame is measured as outer minus client size
// and added: with an outer size of 816 x 639 around a client of 800 x 600, a request for 400 x 300
// becomes 416 x 339.
bool CWindow::SetWindowSize(int32_t width, int32_t height, bool clientSize) {
    if (!Usable()) return false;
    width = std::max(width, int32_t{1});
    height = std::max(height, int32_t{1});
    if (clientSize) {
        const PackedPair outer = GetWindowSize(true), client = GetWindowSize(false);
        const auto grow = [](int32_t size, int32_t frame) {
            // The sum is made in 64 bits, so a request near INT32_MAX is held there instead of
            // overflowing.
            const int64_t total = int64_t{size} + frame;
            return static_cast<int32_t>(std::clamp<int64_t>(total, 1, INT32_MAX));
        };
        width = grow(width, PackedLow(outer) - PackedLow(client));
        height = grow(height, PackedHigh(outer) - PackedHigh(client));
    }
    return m_engine->Windows().WindowResize(RecordId(m_windowNumber - 1), width, height, false);
}

bool CWindow::SetCanvasSize(int32_t width, int32_t height, bool resizable) {
    if (!Usable() || width <= 0 || height <= 0) return false;
    const RecordId id(m_windowNumber - 1);
    // The canvas comes first: when the engine refuses the new size, the maximum and the resizable
    // flag stay as they were.
    if (!m_engine->Windows().WindowResizeCanvas(id, width, height)) return false;
    if (resizable) m_engine->Windows().WindowSetMaxSize(id, SIZE{width, height});
    m_engine->Windows().SetWindowResizable(id.value, resizable);
    return true;
}

// A maximum of 1 or less in either dimension changes nothing and gives false; a minimum counts
// when both its parts are positive. The canvas grows to cover the maximum but does not shrink: 800
// x 600 with a maximum of 1000 x 500 becomes 1000 x 600.
bool CWindow::SetMinMaxSize(PackedPair minimum, PackedPair maximum) {
    if (!Usable()) return false;
    const int32_t maxWidth = PackedLow(maximum), maxHeight = PackedHigh(maximum);
    if (maxWidth <= 1 || maxHeight <= 1) return false;
    const bool minimumCounts = PackedLow(minimum) > 0 && PackedHigh(minimum) > 0;
    const RecordId id(m_windowNumber - 1);
    const PackedPair canvas = GetCanvasSize();
    if (PackedLow(canvas) < maxWidth || PackedHigh(canvas) < maxHeight)
        SetCanvasSize(std::max(PackedLow(canvas), maxWidth), std::max(PackedHigh(canvas), maxHeight), true);
    else
        m_engine->Windows().SetWindowResizable(id.value, true);
    // This must follow SetCanvasSize, which sets the maximum to the whole canvas: in the example
    // above 1000 x 600 is narrowed here to 1000 x 500.
    m_engine->Windows().WindowSetMaxSize(id, SIZE{maxWidth, maxHeight});
    if (minimumCounts)
        m_engine->Windows().WindowSetMinSize(id, SIZE{PackedLow(minimum), PackedHigh(minimum)});
    const PackedPair client = GetWindowSize(false);
    // One dimension over its limit is enough to set both, so 1200 x 300 is resized to 1000 x 500.
    if (PackedLow(client) > maxWidth || PackedHigh(client) > maxHeight)
        SetWindowSize(maxWidth, maxHeight, false);
    return true;
}

bool CWindow::SetCanvasMinSize(PackedPair minimum) {
    if (!Usable()) return false;
    const int32_t minWidth = PackedLow(minimum), minHeight = PackedHigh(minimum);
    if (minWidth <= 1 || minHeight <= 1) return false;
    const PackedPair canvas = GetCanvasSize();
    // Growing the canvas goes through SetCanvasSize, which also makes the window resizable and
    // sets its maximum to the new canvas; a canvas that is large enough leaves both alone.
    if (PackedLow(canvas) < minWidth || PackedHigh(canvas) < minHeight)
        SetCanvasSize(std::max(PackedLow(canvas), minWidth), std::max(PackedHigh(canvas), minHeight), true);
    m_engine->Windows().WindowSetMinSize(RecordId(m_windowNumber - 1), SIZE{minWidth, minHeight});
    return true;
}

bool CWindow::Show(bool show) {
    if (!Usable()) return false;
    if (show) m_shownOnce = true;
    // The label is a separate object, so it has to be shown and hidden along with the window.
    if (m_extras != nullptr && m_extras->label != nullptr) m_extras->label->ShowLabel(show);
    return m_engine->Windows().WindowShow(RecordId(m_windowNumber - 1), show) != 0;
}

bool CWindow::Hide(bool hide) {
    return Show(!hide);
}

namespace {

// Sub-codes that take the window's own handle as their parameter.
bool SendWithHandle(HWND window, WPARAM subCode) {
    // SendMessageW returns after the window's thread has handled the message. Its result is
    // dropped, so true means sent, not that the window changed.
    SendMessageW(window, kEngineMessage, subCode, reinterpret_cast<LPARAM>(window));
    return true;
}

}  // namespace

bool CWindow::Maximize() {
    return Usable() && SendWithHandle(m_hwnd, kSubMaximize);
}

bool CWindow::BringToTop() {
    return Usable() && SendWithHandle(m_hwnd, kSubToTop);
}

bool CWindow::SendToBack() {
    return Usable() && SendWithHandle(m_hwnd, kSubToBottom);
}

bool CWindow::SetTopMost(bool on) {
    return Usable() && SendWithHandle(m_hwnd, on ? kSubTopmost : kSubNotTopmost);
}

bool CWindow::SetFrameless(bool frameless, bool visible) {
    if (!Usable()) return false;
    m_engine->Windows().UpdateAllWindowsForced();
    LONG style = 0;
    if (frameless) {
        m_savedStyle = static_cast<uint32_t>(GetWindowLongW(m_hwnd, GWL_STYLE));
        style = static_cast<LONG>(m_savedStyle) & ~kFrameStyles;
    } else {
        // Without a saved style the window gets the standard overlapped frame.
        style = m_savedStyle != 0 ? static_cast<LONG>(m_savedStyle) : static_cast<LONG>(WS_OVERLAPPEDWINDOW);
    }
    if (visible) style |= WS_VISIBLE;
    SetWindowLongW(m_hwnd, GWL_STYLE, style);
    if (frameless) {
        const PackedPair desktop = GetDesktopSize(), canvas = GetCanvasSize();
        // Centred by canvas size: 800 x 600 on a 1920 x 1080 desktop goes to (560, 240).
        SetPos((PackedLow(desktop) - PackedLow(canvas)) / 2, (PackedHigh(desktop) - PackedHigh(canvas)) / 2);
    }
    return true;
}

bool CWindow::SetResizeable(bool on) {
    if (!Usable()) return false;
    return m_engine->Windows().SetWindowResizable(m_windowNumber - 1, on);
}

bool CWindow::SetWindowTitle(const char* title) {
    if (!Usable()) return false;
    return m_data->SetWindowText(title);
}

bool CWindow::AddShadow() {
    if (!Usable()) return false;
    return m_engine->Windows().WindowAddShadow(RecordId(m_windowNumber - 1), false);
}

bool CWindow::Enable(bool enable) {
    if (!Usable()) return false;
    return m_engine->Windows().WindowEnable(RecordId(m_windowNumber - 1), enable);
}

}  // namespace Corv
