// The test driver's frame actions: presses and drags on captions, edges and caption buttons,
// through the same input routing as a user's.
#include "platform/display/Desktop.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"
#include "platform/testing/TestDriver.h"

namespace Corv::Platform {
namespace {

POINT Middle(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// User lock. Where a frame part lies in the window rectangle's coordinates; false when the window
// has no such part.
bool FramePart(const CWindowObject& w, int hit, POINT* at) {
    RECT r = WindowRectOnScreen(w);
    LONG width = r.right - r.left, height = r.bottom - r.top;
    CFrameLayout layout = FrameLayoutOf(w);
    RECT part{};
    switch (hit) {
        case HTCAPTION:
            part = layout.title;
            break;
        case HTCLOSE:
            part = layout.closeBox;
            break;
        case HTMAXBUTTON:
            part = layout.maximizeBox;
            break;
        case HTMINBUTTON:
            part = layout.minimizeBox;
            break;
        case HTSYSMENU:
            part = layout.icon;
            break;
        case HTMENU:
            part = layout.menuBar;
            break;
        default: {
            if (hit < HTLEFT || hit > HTBOTTOMRIGHT) return false;
            if (!(w.style & WS_THICKFRAME) || (w.style & (WS_MINIMIZE | WS_MAXIMIZE))) return false;
            LONG b = FrameInsetsOf(w).left / 2;
            bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
            bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
            bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
            bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
            LONG x = left ? b : right ? width - 1 - b : width / 2;
            LONG y = top ? b : bottom ? height - 1 - b : height / 2;
            part = RECT{x, y, x + 1, y + 1};
        }
    }
    if (IsEmpty(part)) return false;
    POINT p = Middle(part);
    *at = POINT{r.left + p.x, r.top + p.y};
    return true;
}

// Whether input at a screen point reaches the window (visible there, not covered, enabled).
bool Reaches(HWND hwnd, POINT pt) {
    std::lock_guard guard(UserLock());
    CWindowObject* under = WindowAtLocked(pt, true);
    return under && under->hwnd == hwnd && IsEnabledLocked(*RootOf(*under)) && IsEnabledLocked(*under);
}

// Lets the window's thread hit-test the press before the window takes the pointer (taken first,
// the press would reach it as a client press). On another thread the press is also handled, and a
// move/size loop it starts waits there for the moves; on this thread it is only routed, as handling
// it would run that loop here before the moves are queued.
void RoutePress(HWND hwnd) {
    auto w = FindWindowObject(hwnd);
    if (w && w->thread.get() == &CurrentThread())
        RouteWaitingInput(CurrentQueue());
    else
        CTestDriver::WaitIdle();
}

// Press at `from`, move by (dx, dy) in steps, release. The window takes the pointer as soon as it
// is pressed, as the move/size loop does, so no step strays to another window.
bool Drag(HWND hwnd, POINT from, int dx, int dy, int steps) {
    if (!Reaches(hwnd, from)) return false;
    steps = std::max(steps, 1);
    CTestDriver::MoveMouse(from.x, from.y);
    CTestDriver::MouseDown();
    RoutePress(hwnd);
    SetCapture(hwnd);
    for (int i = 1; i <= steps; ++i) CTestDriver::MoveMouse(from.x + dx * i / steps, from.y + dy * i / steps);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    if (GetCapture() == hwnd) ReleaseCapture();  // the window did not start a loop
    CTestDriver::WaitIdle();
    return true;
}

}  // namespace

bool CTestDriver::FramePoint(HWND hwnd, int hitCode, POINT* screen) {
    auto w = FindWindowObject(hwnd);
    if (!w || w->isDesktop || !screen) return false;
    std::lock_guard guard(UserLock());
    return FramePart(*w, hitCode, screen);
}

bool CTestDriver::ClickFrameButton(HWND hwnd, int hitCode) {
    POINT pt;
    if (hitCode != HTCLOSE && hitCode != HTMINBUTTON && hitCode != HTMAXBUTTON) return false;
    if (!FramePoint(hwnd, hitCode, &pt) || !Reaches(hwnd, pt)) return false;
    MoveMouse(pt.x, pt.y);
    MouseDown();
    MouseUp();
    WaitIdle();
    return true;
}

bool CTestDriver::DoubleClickCaption(HWND hwnd) {
    POINT pt;
    if (!FramePoint(hwnd, HTCAPTION, &pt) || !Reaches(hwnd, pt)) return false;
    MoveMouse(pt.x, pt.y);
    // The first press runs (and ends) a move loop before the second comes.
    MouseDown();
    MouseUp();
    WaitIdle();
    MouseDown();
    MouseUp();
    WaitIdle();
    return true;
}

bool CTestDriver::DragFrame(HWND hwnd, int hitCode, int dx, int dy, int steps) {
    POINT pt;
    if (hitCode != HTCAPTION && (hitCode < HTLEFT || hitCode > HTBOTTOMRIGHT)) return false;
    return FramePoint(hwnd, hitCode, &pt) && Drag(hwnd, pt, dx, dy, steps);
}

bool CTestDriver::DragClient(HWND hwnd, int clientX, int clientY, int dx, int dy, int steps) {
    POINT pt{clientX, clientY};
    return ClientToScreen(hwnd, &pt) && Drag(hwnd, pt, dx, dy, steps);
}

}  // namespace Corv::Platform
