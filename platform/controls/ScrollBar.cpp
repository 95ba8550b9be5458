// The "ScrollBar" class procedure and the scroll functions for scroll bar controls.
#include "platform/controls/ScrollBar.h"

#include <cstdint>

#include "platform/base/LastError.h"
#include "platform/controls/internal/ControlSupport.h"
#include "platform/controls/internal/Registration.h"
#include "platform/controls/internal/ScrollBarPart.h"
#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

// Keeps a scroll bar's range and position, and turns mouse and key input into scroll messages
// without moving the position itself. A message enters through ScrollBarProc, whose handler finds
// the state of the window, offers the message to the handling shared by the controls, and then
// switches on it. The functions at the end keep nothing: they check their arguments and send SBM_
// messages to the same procedure, so both routes work on one position. The bar's rectangle is
// refreshed through Synced before painting, a press and a timer tick.
struct CScrollBarState : CControlState {
    static constexpr uint32_t kTag = 3;
    CScrollBarState() : CControlState(kTag) {}
    CScrollBarPart bar{true};
    CScrollTracker tracker;
};

// SBS_HORZ is 0 and cannot be tested as a bit, so a bar without SBS_VERT counts as horizontal.
UINT ScrollMessage(HWND hwnd) {
    return (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
}

// Keeps the part's orientation and rectangle those of the window.
CScrollBarPart& Synced(HWND hwnd, CScrollBarState& s) {
    // Read at each call instead of being stored on WM_SIZE, so a resize or style change since the
    // last use is picked up.
    RECT client;
    GetClientRect(hwnd, &client);
    s.bar.SetVertical((StyleOf(hwnd) & SBS_VERT) != 0);
    s.bar.SetRect(client);
    return s.bar;
}

bool ValidInfoSize(UINT size) {
    // Both the full structure and the one without nTrackPos are accepted.
    return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int);
}

// One table serves both directions because SB_LINELEFT equals SB_LINEUP, and so on. SB_LINEUP is
// 0, so "no scroll key" has to be -1 and callers test for >= 0.
int KeyCode(WPARAM key) {
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            return SB_LINEUP;
        case VK_DOWN:
        case VK_RIGHT:
            return SB_LINEDOWN;
        case VK_PRIOR:
            return SB_PAGEUP;
        case VK_NEXT:
            return SB_PAGEDOWN;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

LRESULT HandleScrollBar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The last message of a window: the state is freed here, before any pointer to it is taken.
    if (message == WM_NCDESTROY) {
        DestroyControlState(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CScrollBarState* s = ControlState<CScrollBarState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(*s, hwnd, message, wParam, lParam, &result)) return result;
    UINT scrollMessage = ScrollMessage(hwnd);
    auto report = [hwnd, scrollMessage](int code, int pos) { SendScroll(hwnd, scrollMessage, code, pos); };
    // Meaningful for mouse messages only. The macros keep the sign, so a captured pointer left of
    // or above the client area gives negative coordinates.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case SBM_SETPOS: {
            int old = s->bar.Pos();
            // SetPos stands first so that it runs even when lParam asks for no redraw.
            if (s->bar.SetPos(static_cast<int>(wParam)) && lParam) InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case SBM_GETPOS:
            return s->bar.Pos();
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            int old = s->bar.Pos();
            SCROLLINFO info{
                sizeof(info), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
            bool changed = s->bar.SetInfo(info);
            if (changed && message == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, FALSE);
            // The old position is returned only if the new range moved it: with no page, position
            // 80 cut to 50 by the range 0..50 gives 80, while position 30 stays and gives 0.
            return s->bar.Pos() != old ? old : 0;
        }
        case SBM_GETRANGE:
            if (wParam) *reinterpret_cast<LPINT>(wParam) = s->bar.Min();
            if (lParam) *reinterpret_cast<LPINT>(lParam) = s->bar.Max();
            return 0;
        case SBM_SETSCROLLINFO: {
            auto info = reinterpret_cast<LPCSCROLLINFO>(lParam);
            if (!info || !ValidInfoSize(info->cbSize)) return 0;
            if (s->bar.SetInfo(*info) && wParam) InvalidateRect(hwnd, nullptr, FALSE);
            return s->bar.Pos();
        }
        case SBM_GETSCROLLINFO: {
            auto info = reinterpret_cast<LPSCROLLINFO>(lParam);
            if (!info || !ValidInfoSize(info->cbSize) || !(info->fMask & SIF_ALL)) return FALSE;
            // The short structure ends before nTrackPos, so the bit is cleared to keep GetInfo
            // from writing past the caller's memory.
            if (info->cbSize < sizeof(SCROLLINFO)) info->fMask &= ~SIF_TRACKPOS;
            s->bar.GetInfo(info);
            return TRUE;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintThrough(hwnd, [&](HDC dc) {
                CControlColours colours =
                    AskColours(NotifyTarget(hwnd), WM_CTLCOLORSCROLLBAR, dc, hwnd,
                               GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_SCROLLBAR));
                // Looked up again because the parent's colour handler has just run and may have
                // destroyed this window, leaving s dangling.
                if (CScrollBarState* now = ControlState<CScrollBarState>(hwnd))
                    Synced(hwnd, *now).Paint(dc, colours.brush, IsEnabled(hwnd));
            });
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A quick second click can arrive as a double click, so it is treated as another
            // press; otherwise fast clicking on an arrow would lose steps.
            s->tracker.Press(hwnd, Synced(hwnd, *s), pt, report);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
            if (s->tracker.Active()) {
                s->tracker.Move(pt, report);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (s->tracker.Active()) {
                // The flag tells a real button release from a capture taken away in the middle of
                // a drag.
                s->tracker.Release(report, message == WM_LBUTTONUP);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_TIMER:
            if (wParam != CScrollTracker::kTimerId) return DefWindowProcW(hwnd, message, wParam, lParam);
            // Called for its effect on s->bar, the object handed to the tracker at the press;
            // Timer takes no bar as an argument.
            Synced(hwnd, *s);
            s->tracker.Timer(report);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KEYDOWN: {
            int code = KeyCode(wParam);
            if (code >= 0) report(code, 0);
            return 0;
        }
        case WM_KEYUP:
            // Key repeat sends many WM_KEYDOWN but one WM_KEYUP, so a held arrow gives a run of
            // line codes closed by a single SB_ENDSCROLL.
            if (KeyCode(wParam) >= 0) report(SB_ENDSCROLL, 0);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool CheckControlBar(HWND hwnd, int bar) {
    if (bar != SB_CTL) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return false;
    }
    return IsWindow(hwnd) != FALSE;
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(0, [&] { return HandleScrollBar(hwnd, message, wParam, lParam); });
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!CheckControlBar(hwnd, bar) || !info) return 0;
    // SendMessageW returns only after the control has handled the message, so info need not
    // outlive this call.
    return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!CheckControlBar(hwnd, bar) || !info) return FALSE;
    return SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (!CheckControlBar(hwnd, bar)) return 0;
    // A negative position survives the trip: -5 widens to WPARAM and the handler's cast to int
    // gives -5 again.
    return static_cast<int>(SendMessageW(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
    if (!CheckControlBar(hwnd, bar)) return 0;
    return static_cast<int>(SendMessageW(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!CheckControlBar(hwnd, bar)) return FALSE;
    // Subtracted in 64 bits because the difference may not fit an int: -2000000000 to 2000000000
    // spans 4000000000 and is refused.
    if (int64_t{maxPos} - minPos > INT32_MAX) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SendMessageW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    // Stricter than SBM_GETRANGE, which accepts a null pointer for either bound.
    if (!CheckControlBar(hwnd, bar) || !minPos || !maxPos) return FALSE;
    SendMessageW(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
}
