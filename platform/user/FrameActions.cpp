// The frame: hit testing, caption buttons and the move/size loop.
#include "platform/user/internal/FrameActions.h"

#include <algorithm>

#include "platform/display/Desktop.h"
#include "platform/input/Input.h"
#include "platform/shared/InputState.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

bool Inside(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool IsPointerMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

bool IsLeftRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
}

// Input the loops swallow: keys and the other buttons mean nothing to a drag.
bool IsOtherInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The button is up and its release is not on its way into a queue (the state changes before the
// message is queued).
bool LeftButtonUp() {
    return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000) && !ButtonInputPending();
}

// The proposed rectangle of a size step: the dragged edges follow the pointer, never past the
// opposite edge less the frame.
RECT SizedRect(const RECT& original, int edge, LONG dx, LONG dy, const SIZE& minimum) {
    RECT r = original;
    bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    if (left) r.left = std::min(original.left + dx, original.right - minimum.cx);
    if (right) r.right = std::max(original.right + dx, original.left + minimum.cx);
    if (top) r.top = std::min(original.top + dy, original.bottom - minimum.cy);
    if (bottom) r.bottom = std::max(original.bottom + dy, original.top + minimum.cy);
    return r;
}

// Runs a nested loop that gives every pointer position to `step` until the left button is
// released (or the window loses the capture); returns the position of the release.
POINT TrackPointer(HWND hwnd, const std::function<void(POINT)>& step) {
    bool released = false;
    POINT last{};
    GetCursorPos(&last);
    RunModalLoop(
        [&](MSG& m) {
            if (IsPointerMessage(m.message) || IsLeftRelease(m.message)) {
                last = m.pt;
                if (step) step(m.pt);
                released = IsLeftRelease(m.message);
                return true;
            }
            return IsOtherInput(m.message);
        },
        [&] { return released || GetCapture() != hwnd; },
        // Nothing queued and the button is up: the release went elsewhere.
        LeftButtonUp);
    return last;
}

}  // namespace

LRESULT FrameHitTest(CWindowObject& w, POINT pt) {
    std::lock_guard guard(UserLock());
    RECT r = WindowRectOnScreen(w);
    if (!Inside(r, pt.x, pt.y)) return HTNOWHERE;
    POINT origin = ClientOriginOnScreen(w);
    if (Inside(RECT{0, 0, ClientWidth(w), ClientHeight(w)}, pt.x - origin.x, pt.y - origin.y))
        return HTCLIENT;
    RECT insets = FrameInsetsOf(w);
    int x = pt.x - r.left, y = pt.y - r.top, width = r.right - r.left, height = r.bottom - r.top;
    int border = insets.left;
    if ((w.style & WS_THICKFRAME) && !(w.style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        const int corner = CFrameMetrics::kSizingFrame + CFrameMetrics::kCaption / 2;
        bool left = x < border, right = x >= width - border, top = y < border, bottom = y >= height - border;
        if (top || bottom || left || right) {
            bool nearLeft = x < corner, nearRight = x >= width - corner;
            bool nearTop = y < corner, nearBottom = y >= height - corner;
            if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
            if (top) return HTTOP;
            if (bottom) return HTBOTTOM;
            return left ? HTLEFT : HTRIGHT;
        }
    }
    CFrameLayout layout = FrameLayoutOf(w);
    if (Inside(layout.closeBox, x, y)) return HTCLOSE;
    if (Inside(layout.maximizeBox, x, y)) return HTMAXBUTTON;
    if (Inside(layout.minimizeBox, x, y)) return HTMINBUTTON;
    if (Inside(layout.icon, x, y)) return HTSYSMENU;
    if (Inside(layout.caption, x, y)) return HTCAPTION;
    if (Inside(layout.menuBar, x, y)) return HTMENU;
    return HTBORDER;
}

LRESULT NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM point) {
    if (hit == HTCAPTION) return SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, point);
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        return SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE | (hit - HTLEFT + WMSZ_LEFT), point);
    if (hit != HTCLOSE && hit != HTMINBUTTON && hit != HTMAXBUTTON) return 0;
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    WPARAM command = hit == HTCLOSE             ? SC_CLOSE
                     : hit == HTMINBUTTON       ? ((style & WS_MINIMIZEBOX) ? SC_MINIMIZE : 0)
                     : (style & WS_MAXIMIZEBOX) ? ((style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE)
                                                : 0;
    if (!command) return 0;  // a greyed box does nothing
    // The box acts when the button is released over it.
    SetCapture(hwnd);
    POINT release = TrackPointer(hwnd, nullptr);
    bool captured = GetCapture() == hwnd;
    if (captured) ReleaseCapture();
    if (!captured || !IsWindow(hwnd)) return 0;
    if (static_cast<WPARAM>(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(release.x, release.y))) != hit)
        return 0;
    SendMessageW(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(release.x, release.y));
    return 0;
}

void RunSizeMoveLoop(HWND hwnd, int edge, POINT start) {
    auto w = FindWindowObject(hwnd);
    if (!w) return;
    RECT original;
    SIZE minimum;
    HWND parent;
    {
        std::lock_guard guard(UserLock());
        DWORD style = w->style;
        if (style & (edge ? WS_MINIMIZE | WS_MAXIMIZE : WS_MAXIMIZE)) return;  // placed by its state
        if (edge && !(style & WS_THICKFRAME)) return;
        original = WindowRectOnScreen(*w);
        RECT insets = FrameInsetsOf(*w);
        minimum = SIZE{insets.left + insets.right, insets.top + insets.bottom};
        parent = w->parent ? w->parent->hwnd : nullptr;
    }
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    POINT last = start;
    auto step = [&](POINT pt) {
        if ((pt.x == last.x && pt.y == last.y) || !IsWindow(hwnd)) return;
        last = pt;
        LONG dx = pt.x - start.x, dy = pt.y - start.y;
        RECT r;
        if (edge) {
            r = SizedRect(original, edge, dx, dy, minimum);
            SendMessageW(hwnd, WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
        } else {
            r = RECT{original.left + dx, original.top + dy, original.right + dx, original.bottom + dy};
            SendMessageW(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        }
        // The handler may have changed the screen rectangle: that is where the window goes.
        POINT topLeft{r.left, r.top};
        if (parent) ScreenToClient(parent, &topLeft);
        SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, std::max<LONG>(r.right - r.left, 0),
                     std::max<LONG>(r.bottom - r.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    TrackPointer(hwnd, step);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace Corv::Platform
