// The process window's start, thread, window procedure and layout.
#include "toolkit/ProcessWindow.h"

#include <algorithm>
#include <mutex>

#include "platform/win32.h"

namespace Corv {

namespace {

constexpr wchar_t kClassName[] = L"RUNLETDEBUG";
constexpr wchar_t kHelpClassName[] = L"RUNLETDEBUG_HELP";

// call_once keeps a second CProcessWindow from registering the names again. The results are not
// checked here: without its class the window cannot be created, and ThreadMain handles that.
void RegisterClasses(HINSTANCE instance, WNDPROC window, WNDPROC help) {
    static std::once_flag registered;
    std::call_once(registered, [&] {
        WNDCLASSW wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpfnWndProc = window;
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
        wc.lpfnWndProc = help;
        wc.lpszClassName = kHelpClassName;
        RegisterClassW(&wc);
    });
}

}  // namespace

bool CProcessWindow::ProcessButton::Usable() const {
    return normal.pixels != nullptr && !normal.isInvalid() && pressed.pixels != nullptr &&
           !pressed.isInvalid();
}

// The area comes from the normal picture and excludes its far edges: at x 10 with width 20,
// columns 10 to 29 hit. A button lacking either picture does not react.
bool CProcessWindow::ProcessButton::Hit(int x, int y) const {
    return show && Usable() && x >= location.x && x < location.x + normal.width && y >= location.y &&
           y < location.y + normal.height;
}

// An empty look stands in until Start, so the region and size queries can read m_look without a
// null test.
CProcessWindow::CProcessWindow() {
    static const Look kNoLook;
    m_look = &kNoLook;
}

// A window can be destroyed only by the thread that made it, so the request is sent there;
// WM_DESTROY then ends the message loop and with it the thread. Running this on the window thread
// would make it wait for itself.
CProcessWindow::~CProcessWindow() {
    if (m_thread != nullptr) {
        if (HWND hwnd = m_window.load()) SendMessageW(hwnd, kMsgClose, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    // Closed only once the window thread has ended: it may set the event until then.
    if (m_readyEvent != nullptr) CloseHandle(m_readyEvent);
}

// The flag is set before the event, so a Start woken by the event finds it. The event is
// manual-reset and stays signalled.
void CProcessWindow::SetReady() {
    m_ready = true;
    if (m_readyEvent != nullptr) SetEvent(m_readyEvent);
}

// The region is relative to the text frame, hence the two offsets: a frame at x 5 and a region at
// 3 with width 400 give left 8 and right 408, the right edge being exclusive.
RECT CProcessWindow::TextRegion() const {
    LONG left = m_look->debugWindowAt.x + m_look->regionAt.x;
    LONG top = m_look->debugWindowAt.y + m_look->regionAt.y;
    return RECT{left, top, left + m_look->regionSize.x, top + m_look->regionSize.y};
}

// ---- Start ----

bool CProcessWindow::Start(HINSTANCE instance, int mode) {
    m_startVisible = mode != 1;
    if (m_failed.load() || instance == nullptr) return false;
    if (m_started.load()) return true;
    m_look = &SharedLook();
    if (!m_ring.Allocate()) {
        m_failed = true;
        return false;
    }
    m_lineNumberBrush = CreateSolidBrush(m_look->lineNumberBackground.ToColorRef());
    m_instance = instance;
    m_readyEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The look, the instance and the event are plain members that the new thread reads without a
    // lock, so they must be set before this call.
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (m_thread == nullptr) {
        m_failed = true;
        return false;
    }
    // The window thread sets ready (and its event) even when it could not create its window.
    // Messages sent to this thread are handled meanwhile, between short waits for the event: the
    // caller may be the GUI thread (system-menu item 48). Waiting rather than yielding leaves the
    // processor to the window thread, which the caller waits for.
    int32_t start = Platform::ClockMs();
    // PeekMessageW delivers messages sent from other threads, while PM_NOREMOVE leaves posted ones
    // queued for the caller's own loop. Without it, a window thread sending to one of the caller's
    // windows would block while the caller waits for it.
    while (!m_ready.load()) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        if (Platform::ClockMs() - start > kStartTimeoutMs) break;
        if (m_readyEvent != nullptr)
            WaitForSingleObject(m_readyEvent, 1);
        else
            Sleep(1);
    }
    // The window handle decides, not the ready flag: after a time-out, a window that has reached
    // WM_CREATE still counts as started. When no window came up the call still returns true, and
    // IsFailed() tells the difference.
    bool exists = m_window.load() != nullptr;
    m_started = exists;
    m_failed = !exists;
    return true;
}

// ---- The window thread ----

DWORD WINAPI CProcessWindow::ThreadProc(void* self) {
    static_cast<CProcessWindow*>(self)->ThreadMain();
    return 0;
}

void CProcessWindow::ThreadMain() {
    RegisterClasses(m_instance, WindowProcedure, HelpWindowProcedure);
    // Made where and as large as its layout places it (OnCreate lays it out again, to the same place).
    SIZE size = LayoutSize();
    HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN, DesktopWidth() - size.cx, 0,
                                size.cx, size.cy, nullptr, nullptr, m_instance, this);
    if (hwnd == nullptr) {
        m_window = nullptr;
        SetReady();
        return;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    FreeSurfaces();
}

// Messages that arrive before WM_CREATE, such as WM_NCCREATE, find no object and take the default
// path. The handle is stored before WindowProc runs because OnCreate reads m_window.
LRESULT CALLBACK CProcessWindow::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE && lParam != 0) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<CProcessWindow*>(create->lpCreateParams);
        if (self != nullptr) {
            self->m_window = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<CProcessWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->WindowProc(hwnd, message, wParam, lParam);
}

LRESULT CProcessWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case kMsgReady:
            SetReady();
            return 0;
        case kMsgRepaintText:
            m_repaintPending = false;  // writes from now on ask for another repaint
            RepaintText();
            return 0;
        case kMsgFirstOutput:
            OnFirstOutput();
            return 0;
        case kMsgShow:
            OnShow(wParam != 0, lParam != 0);
            return 0;
        case kMsgLineNumbers:
            if (m_lineNumbers.exchange(wParam != 0) != (wParam != 0)) PaintAll();
            return 0;
        case kMsgClose:
            if (m_helpWindow != nullptr) DestroyWindow(m_helpWindow);
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(hwnd, &paint);
            PaintAll(dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        // Reporting the background as erased keeps Windows from filling it with the class brush
        // before a paint, which would flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            if (wParam == kTimerId) OnTimer();
            return 0;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            // The flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so
            // enters OnCaptureChanged before it returns. A capture the drag did not take itself is
            // left alone.
            if (m_dragging) {
                m_dragging = false;
                if (m_dragCaptured) {
                    m_dragCaptured = false;
                    ReleaseCapture();
                }
            }
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_CAPTURECHANGED:
            OnCaptureChanged();
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_CLOSE:
            return 0;  // only the close box hides the window; nothing closes it
        // Clearing m_window makes later Write and Show calls return false. The scroll bar is a
        // child window and goes with its parent, so just its handle is dropped.
        case WM_DESTROY:
            if (m_timerRunning) KillTimer(hwnd, kTimerId);
            m_timerRunning = false;
            PostQuitMessage(0);
            m_window = nullptr;
            m_scrollBar = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void CProcessWindow::OnCreate() {
    HWND hwnd = m_window.load();
    Layout(true);
    CreateSurfaces();
    CreateFonts();
    PaintAll();
    m_timerRunning = SetTimer(hwnd, kTimerId, kTimerMs, nullptr) != 0;
    m_visible = m_startVisible;
    ShowWindow(hwnd, m_startVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    RECT region = TextRegion();
    m_scrollBar = CreateWindowExW(0, WC_SCROLLBARW, L"", WS_CHILD | SBS_VERT, region.right - kScrollBarWidth,
                                  region.top, kScrollBarWidth, region.bottom - region.top, hwnd, nullptr,
                                  m_instance, nullptr);
    if (m_scrollBar != nullptr)
        SetWindowPos(m_scrollBar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Posted, not handled directly: the message loop fetches it after CreateWindowExW has
    // returned, so the ready flag means that the loop is running.
    PostMessageW(hwnd, kMsgReady, 0, 0);
}

// Write saw an unexpanded window, but that may have changed before this message arrived, so the
// state is tested again. A window hidden earlier is updated and stays hidden; one merely started
// hidden has m_wasHidden false and is shown now.
void CProcessWindow::OnFirstOutput() {
    if (!m_expanded.load()) {
        m_expanded = true;
        Layout(true);
    }
    m_shownBefore = true;
    PaintAll();
    if (!m_wasHidden) {
        m_visible = true;
        ShowWindow(m_window.load(), SW_SHOWNOACTIVATE);
    }
}

// Expansion applies to the first show; later ones keep the present state. Layout(false) does not
// move the window, so it reappears where it was left.
void CProcessWindow::OnShow(bool show, bool expand) {
    if (show) {
        if (expand && !m_shownBefore) m_expanded = true;
        Layout(false);
        m_shownBefore = true;
        PaintAll();
    }
    SetVisible(show);
}

void CProcessWindow::SetVisible(bool show) {
    m_visible = show;
    if (!show) m_wasHidden = true;
    SetWindowPos(
        m_window.load(), nullptr, 0, 0, 0, 0,
        SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

int CProcessWindow::DesktopWidth() const {
    return GetSystemMetrics(SM_CXSCREEN);
}

// Here collapsed is the size with the button row, used while hovering or terminating, and titleBar
// is the size at rest.
SIZE CProcessWindow::LayoutSize() const {
    if (m_expanded.load()) return m_look->expanded;
    return m_hoverCaptured || m_terminating ? m_look->collapsed : m_look->titleBar;
}

// The right edge is tied to the screen's: on a screen 1920 wide, a window 400 wide goes to x 1520.
// Without move, SWP_NOMOVE makes SetWindowPos ignore the position, while the size and the topmost
// order still apply.
void CProcessWindow::Layout(bool move) {
    HWND hwnd = m_window.load();
    bool expanded = m_expanded.load();
    SIZE size = LayoutSize();
    if (expanded) m_shownBefore = true;
    UpdateScrollBar();
    SetScrollBarShown(expanded && m_ring.Count() > m_linesPerPage.load());
    UINT flags = SWP_NOACTIVATE | (move ? 0 : SWP_NOMOVE);
    SetWindowPos(hwnd, HWND_TOPMOST, DesktopWidth() - size.cx, 0, size.cx, size.cy, flags);
}

// ---- Calls from other threads ----

bool CProcessWindow::Write(const char* text) {
    HWND hwnd = m_window.load();
    if (!m_started.load() || m_failed.load() || hwnd == nullptr) return false;
    if (text == nullptr || text[0] == 0) return true;
    AppendText(text);
    // exchange lets exactly one of several writing threads see the first write. If the window is
    // not expanded, that thread sends and waits until the text, already in the ring, has been
    // handled; other writes request a repaint and go on.
    if (!m_written.exchange(true) && !m_expanded.load())
        SendMessageW(hwnd, kMsgFirstOutput, 0, 0);
    else
        RequestTextRepaint();
    return true;
}

void CProcessWindow::RequestTextRepaint() {
    if (m_repaintPending.exchange(true)) return;
    // If the post fails the flag has to be taken back, or later requests would take a repaint to
    // be on its way and post none.
    if (HWND hwnd = m_window.load(); hwnd == nullptr || !PostMessageW(hwnd, kMsgRepaintText, 0, 0))
        m_repaintPending = false;
}

bool CProcessWindow::Show(bool show, bool expand) {
    HWND hwnd = m_window.load();
    if (hwnd == nullptr) return false;
    SendMessageW(hwnd, kMsgShow, show ? 1 : 0, expand ? 1 : 0);
    return true;
}

void CProcessWindow::SetLineNumbers(bool on) {
    if (HWND hwnd = m_window.load()) SendMessageW(hwnd, kMsgLineNumbers, on ? 1 : 0, 0);
}

// m_visible keeps its last value when the window is destroyed, so the handle is tested as well.
bool CProcessWindow::IsVisible() const {
    return m_window.load() != nullptr && m_visible.load();
}

}  // namespace Corv
