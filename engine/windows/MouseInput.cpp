// Mouse input of engine windows: the main handler's mouse messages turned into the status and drag
// bits, the drag positions and the capture, and the toolkit's queries over them.
//
// The handlers run on the thread that owns the window; the queries on the caller's thread. Every
// change of the status word is one atomic read-modify-write, so a query clearing a bit never races
// with the handler setting another.
#include "engine/base/EngineMessage.h"
#include "engine/windows/DispatchContext.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// The cast to int16_t keeps the sign, so a position left of the origin, as seen during capture,
// stays negative: 0xFFFB reads as -5, not 65531.
int Low16(LPARAM value) {
    return static_cast<int16_t>(value & 0xFFFF);
}

int High16(LPARAM value) {
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}

// Replaces the status word by change(old) in one atomic step.
template <typename Change>
void UpdateStatus(std::atomic<uint16_t>& status, Change change) {
    // A failed exchange reloads `old` with the current word and runs `change` again on it.
    // `change` can therefore run more than once and must do nothing but compute its result.
    uint16_t old = status.load();
    while (!status.compare_exchange_weak(old, change(old))) {
    }
}

// fetch_and returns the word as it was before clearing, so of two callers that race for one set
// bit, one gets true. The other bits are untouched.
bool TakeBit(std::atomic<uint16_t>& status, uint16_t bit, bool peek) {
    if (peek) return (status.load() & bit) != 0;
    return (status.fetch_and(static_cast<uint16_t>(~bit)) & bit) != 0;
}

// True when the engine's own handling should follow. kHandlerSkip and kHandlerHandled both give
// false; branches that treat those two differently compare the answer themselves.
bool Normal(int answer) {
    return answer == kHandlerNormal || answer == kHandlerCallAgain;
}

}  // namespace

MouseCounters& GetMouseCounters() {
    static MouseCounters counters;
    return counters;
}

// The top bit of GetKeyState means down; the low bit is the toggle state and is masked off.
bool RightButtonDown() {
    return (GetKeyState(VK_RBUTTON) & 0x8000) != 0;
}

// ---- The main handler's mouse messages ----------------------------------------------------------

bool DispatchContext::OnMouse() {
    CEngineWindow* w = window;
    MouseState& m = w->Input().Mouse();
    MouseCounters& counters = GetMouseCounters();
    const int x = Low16(lParam), y = High16(lParam);
    auto raise = [&] { engine->Windows().RaiseEvent(0, hwnd, record); };
    // The flag has to be set first: ReleaseCapture sends WM_CAPTURECHANGED before it returns, and
    // that branch consumes the flag to tell this release from a capture taken away by something
    // else.
    auto engineRelease = [&] {
        m.engineReleased = 1;
        ReleaseCapture();
    };

    switch (message) {
        case WM_LBUTTONDOWN: {
            counters.leftPresses.fetch_add(1);
            // Passing true arms releaseOnLeftUp, so the matching left release, or a later move
            // without the button, gives the capture back.
            if (w->Input().AutoCapture()) w->CaptureMouse(true);
            m.clickX = x, m.clickY = y;
            m.x = x, m.y = y;
            // Set before delivery, so the bit is there whatever the handler answers. kHandlerSkip
            // below leaves this bit and the positions in place but starts no drag.
            UpdateStatus(m.status, [](uint16_t s) { return static_cast<uint16_t>(s | kMouseLeftDown); });
            const int answer = Deliver(10, x, y);
            if (answer == kHandlerSkip) return false;
            // The drag start is recorded even for kHandlerHandled, although kMouseDragging is then
            // not set. In that case clickArmed keeps the first move from starting the drag a
            // second time.
            m.clickArmed = 1;
            w->StartDrag(POINT{x, y});
            if (answer != kHandlerHandled) {
                UpdateStatus(m.status, [](uint16_t s) {
                    s &= static_cast<uint16_t>(~kMouseLeftReleased);
                    return static_cast<uint16_t>(s | kMouseLeftClicked | kMouseLeftPressed | kMouseLeftDown |
                                                 kMouseDragging);
                });
                w->ResetDragState();
                raise();
                Repeat(answer, 10, x, y);
            }
            result = 0;
            return true;
        }
        case WM_LBUTTONUP: {
            counters.leftReleases.fetch_add(1);
            // Done before delivery, so no handler answer can leave the mouse captured after the
            // button is up.
            if (GetCapture() == hwnd && m.releaseOnLeftUp.load()) engineRelease();
            const int answer = Deliver(9, x, y);
            if (Normal(answer)) {
                const bool wasDragging = (m.status.load() & kMouseDragging) != 0;
                if (wasDragging) {
                    w->ResetDragState();
                    w->Input().EndDrag();
                }
                // The click and press bits stay for the queries: 0x01A2 (clicked, pressed, down,
                // dragging) becomes 0x04A6. kMouseLeftDown stays too; OnMouseMove clears it at the
                // next move without the button.
                UpdateStatus(m.status, [wasDragging](uint16_t s) {
                    s |= kMouseLeftReleased;
                    if (wasDragging) s |= kMouseDragEnded;
                    return static_cast<uint16_t>(s & ~kMouseDragging);
                });
                raise();
                Repeat(answer, 9, x, y);
            }
            return false;
        }
        case WM_RBUTTONDOWN: {
            const int answer = Deliver(13, x, y);
            // A right press updates the click position but not the last position, which here only
            // left presses and moves write.
            if (Normal(answer)) {
                m.clickX = x, m.clickY = y;
                UpdateStatus(m.status, [](uint16_t s) {
                    s &= static_cast<uint16_t>(~kMouseRightReleased);
                    return static_cast<uint16_t>(s | kMouseRightClicked | kMouseRightPressed);
                });
                raise();
                Repeat(answer, 13, x, y);
            }
            return false;
        }
        case WM_RBUTTONUP: {
            const int answer = Deliver(12, x, y);
            // kHandlerHandled still updates the status and raises the event here. The right-click
            // bit is dropped on release, so MouseRClicked can report it only between press and
            // release, while the left-click bit outlives its release.
            if (answer != kHandlerSkip) {
                UpdateStatus(m.status, [](uint16_t s) {
                    s &= static_cast<uint16_t>(~kMouseRightClicked);
                    return static_cast<uint16_t>(s | kMouseRightReleased);
                });
                raise();
                Repeat(answer, 12, x, y);
            }
            return false;
        }
        case WM_MBUTTONDBLCLK:
            UpdateStatus(m.status, [](uint16_t s) { return static_cast<uint16_t>(s | kMouseLeftPressed); });
            return false;
        case WM_MOUSEMOVE:
            return OnMouseMove(x, y);
        case WM_MOUSEWHEEL: {
            const int delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
            // One notch is 120, positive away from the user; dividing by -120 turns the sign
            // round. A delta of 120 gives -1, and -240 gives 2.
            const int steps = delta / -120;
            RECT r{};
            GetWindowRect(hwnd, &r);
            // Wheel messages carry screen coordinates, unlike the other mouse messages. The result
            // is relative to the window's outer corner, not its client area: x 500 with r.left 300
            // gives 200.
            const int wx = x - r.left, wy = y - r.top;
            const int answer = Deliver(16, steps, wx, wy);
            if (Normal(answer)) {
                // The value is stored before the flag, because MouseWheelMoved tests the flag
                // first and then reads the value.
                m.wheelValue = steps;
                m.wheelMoved = 1;
                raise();
                Repeat(answer, 16, steps, wx, wy);
            }
            return false;
        }
        case WM_CAPTURECHANGED: {
            // Taken before the early returns, so a mark left by one release cannot be applied to a
            // later, unrelated loss of capture.
            const bool engineReleased = m.engineReleased.exchange(0) != 0;
            if (GetCapture() == hwnd && m.captured.load()) return false;
            // Read before `captured` is cleared below; it separates losing a capture the engine
            // had recorded from a mere change of capture.
            const bool wasCaptured = m.captured.load() != 0;
            const int answer = Deliver(15);
            if (answer == kHandlerSkip) return false;
            if (wasCaptured) m.captureLost = 1;
            m.captureChanged = 1;
            m.captured = 0;
            // Event 20 is raised only for a recorded capture that ended without the engine
            // releasing it. captureLost is set in both cases.
            if (wasCaptured && !engineReleased) engine->Windows().RaiseEvent(20, hwnd, record);
            Repeat(answer, 15);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

bool DispatchContext::OnMouseMove(int x, int y) {
    CEngineWindow* w = window;
    MouseState& m = w->Input().Mouse();
    GetMouseCounters().moves.fetch_add(1);
    const bool left = (wParam & MK_LBUTTON) != 0;
    // Covers a left release whose WM_LBUTTONUP did not reach this window: the button is up, yet
    // the capture meant to end with it is still held.
    if (!left && GetCapture() == hwnd && m.releaseOnLeftUp.load()) {
        m.engineReleased = 1;
        ReleaseCapture();
    }
    result = 0;
    UpdateStatus(m.status, [left](uint16_t s) {
        return static_cast<uint16_t>(left ? s | kMouseLeftDown : s & ~kMouseLeftDown);
    });

    // Taken before the status is rewritten below. A press that was not handled has already set
    // kMouseDragging, so its first move counts as a continued drag and sets kMouseDragStarted.
    const bool wasDragging = (m.status.load() & kMouseDragging) != 0;
    bool dragging = false, ended = false;
    if (left) {
        if (!wasDragging && !m.clickArmed) w->StartDrag(POINT{x, y});  // pressed outside, moved in
        dragging = true;
    } else {
        ended = wasDragging;
        if (ended) w->Input().EndDrag();
    }
    m.clickArmed = 0;
    if (dragging) m.dragX = x, m.dragY = y;

    const int answer = Deliver(5, x, y);
    if (answer == kHandlerSkip) return false;
    if (answer != kHandlerHandled) {
        // Windows also sends WM_MOUSEMOVE when the pointer has not moved; such a message sets no
        // moved flag and raises no event.
        if (x == m.x.load() && y == m.y.load()) return true;
        m.moved = 1;
        m.x = x, m.y = y;
        // The mask 0x7E keeps the click, press and release bits; moved, down and the three drag
        // bits are worked out anew. If 0x0102 (dragging, left clicked) meets a move without the
        // button, the result is 0x0603: moved, clicked, drag started, drag ended.
        UpdateStatus(m.status, [&](uint16_t s) {
            uint16_t low = static_cast<uint16_t>((s & 0x7E) | kMouseMoved | (left ? kMouseLeftDown : 0));
            uint16_t high = static_cast<uint16_t>(s & 0xF800);
            if (dragging) high |= kMouseDragging;
            if (wasDragging || (s & kMouseDragStarted)) high |= kMouseDragStarted;
            if (ended || (s & kMouseDragEnded)) high |= kMouseDragEnded;
            return static_cast<uint16_t>(low | high);
        });
        engine->Windows().RaiseEvent(0, hwnd, record);
    }
    if (!dragging && m.dragRectActive) w->ResetDragState();
    Repeat(answer, 5, x, y);
    return true;
}

// ---- Capture ----------------------------------------------------------------------------------

bool CEngineWindow::CaptureMouse(bool releaseOnUp) {
    // A window that already holds the capture also gets false, and its releaseOnLeftUp setting
    // stays as it was.
    if (m_handle == nullptr || GetCapture() == m_handle) return false;
    MouseState& mouse = m_input.Mouse();
    mouse.releaseOnLeftUp = releaseOnUp ? 1 : 0;
    // Capture belongs to the thread that owns the window, while this may be called from another
    // one. SendMessageW runs the window procedure on the owning thread and waits for its answer.
    const bool taken =
        SendMessageW(m_handle, kEngineMessage, kSubCapture, reinterpret_cast<LPARAM>(m_handle)) != 0;
    mouse.captured = taken ? 1 : 0;
    return taken;
}

bool CEngineWindows::CaptureMouse(int32_t windowId, bool releaseOnUp) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->win.engineWindow == nullptr || record->type != kControlWindow) return false;
    return record->win.engineWindow->CaptureMouse(releaseOnUp);
}

// ---- Queries ------------------------------------------------------------------------------------

bool CEngineWindow::MouseMoved(bool peek) {
    return TakeBit(m_input.Mouse().status, kMouseMoved, peek);
}

bool CEngineWindow::MouseClicked(bool peek) {
    return TakeBit(m_input.Mouse().status, kMouseLeftClicked, peek);
}

bool CEngineWindow::MouseRClicked(bool peek) {
    return TakeBit(m_input.Mouse().status, kMouseRightClicked, peek);
}

bool CEngineWindow::MouseDragEvent(bool peek) {
    return TakeBit(m_input.Mouse().status, kMouseDragStarted, peek);
}

bool CEngineWindow::MouseDragEnded(bool peek) {
    return TakeBit(m_input.Mouse().status, kMouseDragEnded, peek);
}

// Both parts are needed: the key state alone is also true for a press made in another window, and
// the status bit alone can outlast the release until the next move.
bool CEngineWindow::LeftButtonDown() const {
    return (GetKeyState(VK_LBUTTON) & 0x8000) != 0 && (m_input.Mouse().status.load() & kMouseLeftDown) != 0;
}

bool CEngineWindows::MouseWheelMoved(int32_t windowId, int32_t* value, bool peek) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->win.engineWindow == nullptr) return false;
    MouseState& m = record->win.engineWindow->Input().Mouse();
    // Without a wheel move `*value` is left untouched. With `peek` the flag stays set, so the same
    // steps are reported again.
    if (!m.wheelMoved.load()) return false;
    if (value != nullptr) *value = m.wheelValue.load();
    if (!peek) m.wheelMoved = 0;
    return true;
}

}  // namespace Corv
