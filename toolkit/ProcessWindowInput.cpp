// The process window's mouse handling: the close box, the buttons, dragging, the hover state, the
// hot corner and the help window. All of it runs on the window thread.
#include "platform/win32.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {

namespace {

constexpr char kHelpTitle[] = "Runlet Process Window Help";

// How far the window's top right corner may lie from the screen's for the hot corner to find the
// window at the corner.
constexpr int kCornerSlack = 9;

}  // namespace

// The Top record (collapsed) or the Bottom record (expanded) of a button pair; `top` names the Top
// record, whose Bottom record follows it.
const CProcessWindow::ProcessButton& CProcessWindow::StateButton(ButtonId top) const {
    return m_look->buttons[m_expanded.load() ? top + 1 : top];
}

void CProcessWindow::OnLeftButtonDown(int x, int y) {
    HWND hwnd = m_window.load();
    bool acted = true;
    if (x >= m_look->backdrop.width - m_look->closeBox.x && y < m_look->closeBox.y) {
        SetVisible(false);
    } else if (StateButton(kHelpTop).Hit(x, y)) {
        if (!m_helpOpen) {
            m_helpRequested = !m_helpRequested;
            PaintAll();
        }
    } else if (StateButton(kShowDebugTop).Hit(x, y)) {
        m_expanded = !m_expanded.load();
        Layout(false);
        PaintAll();
    } else if (StateButton(kShowLinesTop).Hit(x, y)) {
        m_lineNumbers = !m_lineNumbers.load();
        PaintAll();
    } else if (m_look->buttons[kTerminate].Hit(x, y)) {
        // Ends the program whatever its threads are doing; the button shows pressed meanwhile.
        m_terminating = true;
        m_terminateDrawnPressed = !m_terminateDrawnPressed;
        PaintAll();
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    } else {
        acted = false;
    }
    if (m_helpRequested && !m_helpOpen) OpenHelp();
    if (acted) return;
    m_dragging = true;
    // Where the button went down, not where the cursor is by now: it may have moved on already.
    m_dragCursorStart = POINT{x, y};
    ClientToScreen(hwnd, &m_dragCursorStart);
    RECT window{};
    GetWindowRect(hwnd, &window);
    m_dragWindowStart = POINT{window.left, window.top};
    if (GetCapture() != hwnd) {
        SetCapture(hwnd);
        m_dragCaptured = true;
    }
}

void CProcessWindow::OnMouseMove(int x, int y, WPARAM keys) {
    HWND hwnd = m_window.load();
    bool held = (keys & MK_LBUTTON) != 0;
    if (m_dragging) {
        if (!held) {
            m_dragging = false;
            return;
        }
        POINT cursor{};
        GetCursorPos(&cursor);
        SetWindowPos(hwnd, HWND_TOPMOST, m_dragWindowStart.x + cursor.x - m_dragCursorStart.x,
                     m_dragWindowStart.y + cursor.y - m_dragCursorStart.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    if (m_expanded.load()) UpdateScrollBar();
    RECT client{};
    GetClientRect(hwnd, &client);
    bool inside = x >= client.left && x < client.right && y >= client.top && y < client.bottom;
    if (inside && !held && !m_expanded.load() && !m_hoverCaptured) {
        SetCapture(hwnd);
        m_hoverCaptured = true;
        Layout(false);
        PaintAll();
    } else if (!inside && m_hoverCaptured) {
        // The capture change that follows lays the window out as a title bar again.
        ReleaseCapture();
    }
}

void CProcessWindow::OnCaptureChanged() {
    if (!m_hoverCaptured && !m_dragging) return;
    m_hoverCaptured = false;
    m_dragging = false;
    m_dragCaptured = false;
    Layout(false);
    PaintAll();
}

// The hot corner: the mouse in the screen's top right corner shows or hides the window, once per
// visit of the corner.
void CProcessWindow::OnTimer() {
    POINT cursor{};
    GetCursorPos(&cursor);
    const int right = DesktopWidth() - 1;
    if (m_hotCornerLatch) {
        if (cursor.y >= 0 && cursor.x < right) m_hotCornerLatch = false;
        return;
    }
    if (cursor.x < right || cursor.y > 0) return;
    RECT window{};
    GetWindowRect(m_window.load(), &window);
    const int width = right + 1;
    bool atCorner = window.right >= width - kCornerSlack && window.right <= width + kCornerSlack &&
                    window.top >= -kCornerSlack && window.top <= kCornerSlack;
    bool visible = m_visible.load();
    if (visible && !atCorner) {
        Layout(true);  // a dragged window comes back first
    } else {
        if (!visible) Layout(true);
        SetVisible(!visible);
    }
    m_hotCornerLatch = true;
}

// ---- Help ----

void CProcessWindow::OpenHelp() {
    if (!ReadHelpBitmap()) {
        m_help.Free();
        m_helpRequested = false;
        return;
    }
    m_helpOpen = true;
    HWND help =
        CreateWindowExW(0, L"RUNLETDEBUG_HELP", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, m_instance, this);
    if (help == nullptr) {
        m_helpOpen = false;
        m_helpRequested = false;
        PaintAll();
    }
}

LRESULT CALLBACK CProcessWindow::HelpWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE && lParam != 0) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (auto* self = static_cast<CProcessWindow*>(create->lpCreateParams)) {
            self->m_helpWindow = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<CProcessWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->m_helpWindow != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->HelpWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CProcessWindow::HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = m_window.load();
    const CBitmap& picture = m_help;
    auto draw = [&](HDC dc) {
        BITMAPINFO info{};
        MakeDibHeader(info.bmiHeader, picture.width, picture.height);
        SetDIBitsToDevice(dc, 0, 0, picture.width, picture.height, 0, 0, 0, picture.height, picture.pixels,
                          &info, DIB_RGB_COLORS);
    };
    switch (message) {
        case WM_CREATE: {
            RECT desktop{};
            GetClientRect(GetDesktopWindow(), &desktop);
            SetWindowTextA(hwnd, kHelpTitle);
            if (picture.pixels == nullptr || picture.isInvalid()) {
                PostMessageW(hwnd, WM_CLOSE, 0, 0);
                return 0;
            }
            RECT frame{0, 0, picture.width, picture.height};
            AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
            int w = frame.right - frame.left, h = frame.bottom - frame.top;
            SetWindowPos(hwnd, HWND_TOPMOST, desktop.left + (desktop.right - desktop.left - w) / 2,
                         desktop.top + (desktop.bottom - desktop.top - h) / 2, w, h, 0);
            HDC dc = GetDC(hwnd);
            draw(dc);
            ReleaseDC(hwnd, dc);
            ShowWindow(hwnd, SW_SHOW);
            EnableWindow(window, FALSE);
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(hwnd, &paint);
            if (picture.pixels != nullptr) draw(dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_CLOSE:
            m_helpRequested = false;
            PaintAll();
            OnShow(true, false);
            m_help.Free();
            DestroyWindow(hwnd);
            m_helpOpen = false;
            EnableWindow(window, TRUE);
            return 0;
        case WM_DESTROY:
            EnableWindow(window, TRUE);
            m_helpOpen = false;
            m_help.Free();
            m_helpWindow = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace Corv
