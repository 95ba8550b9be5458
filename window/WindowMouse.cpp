// Mouse state and capture of a window as a program polls it: the status and drag flags the engine's
// window procedure records, positions, the wheel, the capture and the client-area drag, and the
// window's mouse regions.
//
// Runs on the caller's thread while the GUI thread writes the mouse record. Every flag is atomic and
// a query that clears one does so in the same atomic step as the read, so a flag set meanwhile is
// never lost. Peek: a query with peek 0 clears what it reports; the drag queries keep their flag
// only for peek 1.
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/MouseState.h"
#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

namespace {

bool TakeStatus(MouseState& mouse, uint16_t bit, bool keep) {
    if (keep) return (mouse.status.load() & bit) != 0;
    return (mouse.status.fetch_and(static_cast<uint16_t>(~bit)) & bit) != 0;
}

template <typename T>
bool TakeFlag(std::atomic<T>& flag, bool keep) {
    return (keep ? flag.load() : flag.exchange(0)) != 0;
}

}  // namespace

bool CWindow::MouseMoved(int peek) {
    return Usable() && TakeStatus(m_data->Input().Mouse(), kMouseMoved, peek != 0);
}

bool CWindow::MouseClicked(int peek) {
    return Usable() && TakeStatus(m_data->Input().Mouse(), kMouseLeftClicked, peek != 0);
}

bool CWindow::MouseRClicked(int peek) {
    return Usable() && TakeStatus(m_data->Input().Mouse(), kMouseRightClicked, peek != 0);
}

bool CWindow::MouseButtonDown() {
    return Usable() && m_data->LeftButtonDown();
}

bool CWindow::MouseRButtonDown() {
    return Usable() && RightButtonDown();
}

// The drag-moved flag, and with includeClick the pending click of a drag that started; the pending
// click is cleared either way (one exchange, the same word the engine publishes under its lock).
bool CWindow::MouseDragEvent(bool includeClick, int peek) {
    if (!Usable()) return false;
    MouseState& mouse = m_data->Input().Mouse();
    bool result = TakeStatus(mouse, kMouseDragStarted, peek == 1);
    const bool pendingClick = mouse.dragEvent.exchange(0) != 0;
    if (includeClick && pendingClick) result = true;
    return result;
}

bool CWindow::MouseDragEvent(int peek) {
    return Usable() && TakeStatus(m_data->Input().Mouse(), kMouseDragStarted, peek == 1);
}

bool CWindow::MouseDragEnded(int peek) {
    return Usable() && TakeStatus(m_data->Input().Mouse(), kMouseDragEnded, peek == 1);
}

PackedPair CWindow::MouseDragPos() {
    if (!Usable()) return PackPair(0, 0);
    const MouseState& mouse = m_data->Input().Mouse();
    return PackPair(mouse.dragX.load(), mouse.dragY.load());
}

PackedPair CWindow::MouseDragPrev() {
    if (!Usable()) return PackPair(0, 0);
    MouseState& mouse = m_data->Input().Mouse();
    const PackedPair previous = PackPair(mouse.dragPrevX.load(), mouse.dragPrevY.load());
    mouse.dragPrevX = mouse.dragX.load();
    mouse.dragPrevY = mouse.dragY.load();
    return previous;
}

bool CWindow::ResetMouseState() {
    if (!Usable()) return false;
    MouseState& mouse = m_data->Input().Mouse();
    m_data->ResetDragTracking();
    mouse.status.fetch_and(static_cast<uint16_t>(~(kMouseDragging | kMouseDragStarted | kMouseDragEnded)));
    mouse.dragEvent = 0;
    return true;
}

PackedPair CWindow::GetMouseClickPos() {
    if (!Usable()) return PackPair(0, 0);
    const MouseState& mouse = m_data->Input().Mouse();
    return PackPair(mouse.clickX.load(), mouse.clickY.load());
}

// The drag start while dragging, and the start of the last finished drag afterwards (a right click
// in between doesn't move it, as it moves the click position).
PackedPair CWindow::GetMouseDragStartPos() {
    if (!Usable()) return PackPair(0, 0);
    const MouseState& mouse = m_data->Input().Mouse();
    if (mouse.status.load() & kMouseDragging)
        return PackPair(mouse.dragStartX.load(), mouse.dragStartY.load());
    return PackPair(mouse.dragEndX.load(), mouse.dragEndY.load());
}

PackedPair CWindow::GetMousePos() {
    if (!Usable()) return PackPair(0, 0);
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(m_hwnd, &point);
    MouseState& mouse = m_data->Input().Mouse();
    mouse.x = point.x;
    mouse.y = point.y;
    return PackPair(point.x, point.y);
}

bool CWindow::MouseWheelMoved(int32_t* value, int peek) {
    if (!Usable()) return false;
    MouseState& mouse = m_data->Input().Mouse();
    if (!TakeFlag(mouse.wheelMoved, peek != 0)) return false;
    if (value != nullptr) *value = mouse.wheelValue.load();
    return true;
}

std::optional<int32_t> CWindow::GetMouseWheelMove(int peek) {
    int32_t value = 0;
    if (!MouseWheelMoved(&value, peek)) return std::nullopt;
    return value;
}

int32_t CWindow::TakeMouseWheelValue() {
    if (!Usable()) return 0;
    MouseState& mouse = m_data->Input().Mouse();
    mouse.wheelMoved = 0;
    return mouse.wheelValue.exchange(0);
}

bool CWindow::CaptureMouse(bool autoRelease) {
    if (!Usable() || m_data->Input().Mouse().captured.load() != 0) return false;
    return m_data->CaptureMouse(autoRelease);
}

bool CWindow::CaptureRelease() {
    if (!Usable()) return false;
    return m_engine->Windows().WindowReleaseCapture(ControlNumber(m_windowNumber).Id());
}

bool CWindow::CaptureReleased(int peek) {
    return Usable() && TakeFlag(m_data->Input().Mouse().captureLost, peek != 0);
}

bool CWindow::SetClientDrag(bool on) {
    if (!Usable()) return false;
    return m_engine->Windows().WindowSetClientDrag(ControlNumber(m_windowNumber).Id(), on);
}

IMouseRegion& CWindow::GetMouseRegion(const ckw& options) {
    if (!Usable() || !m_extras) return EmptyMouseRegion();
    if (m_extras->mouseRegion) {
        m_extras->mouseRegion->SetOptions(options);
        return *m_extras->mouseRegion;
    }
    WindowServices& services = GetWindowServices();
    if (services.newMouseRegion == nullptr) return EmptyMouseRegion();
    m_extras->mouseRegion.reset(services.newMouseRegion(this, options));
    if (!m_extras->mouseRegion) return EmptyMouseRegion();
    if (services.registerWindow != nullptr) services.registerWindow(this);
    return *m_extras->mouseRegion;
}

}  // namespace Corv
