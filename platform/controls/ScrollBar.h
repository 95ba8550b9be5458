// The "ScrollBar" class (SBS_HORZ or SBS_VERT) and the scroll functions for it (SB_CTL).
//
// The control only reports: the arrows (line), the areas beside the thumb (page; both repeat while
// the button is held), dragging the thumb (SB_THUMBTRACK with the track position in the high word,
// then SB_THUMBPOSITION), and the arrow keys, Page Up/Down, Home and End when it has the focus,
// send WM_VSCROLL (WM_HSCROLL for SBS_HORZ) to the parent with the scroll bar as lParam; each
// interaction ends with SB_ENDSCROLL. The program moves the thumb with SetScrollPos or
// SetScrollInfo. A new scroll bar has the range 0..0.
//
// Ranges and positions: the maximum is never below the minimum, the page never larger than the
// range (max - min + 1), and the position stays within [min, max - max(page - 1, 0)]. The track
// colour comes from WM_CTLCOLORSCROLLBAR.
//
// The functions work from any thread; `bar` must be SB_CTL (the scroll bars of other windows are
// drawn by the controls themselves and are not reached through these functions).
#pragma once

#include "platform/base/Types.h"

#define WC_SCROLLBARW L"ScrollBar"

#define SBS_HORZ 0x0000
#define SBS_VERT 0x0001

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SBM_SETPOS 0x00E0u
#define SBM_GETPOS 0x00E1u
#define SBM_SETRANGE 0x00E2u
#define SBM_GETRANGE 0x00E3u
#define SBM_SETRANGEREDRAW 0x00E6u
#define SBM_SETSCROLLINFO 0x00E9u
#define SBM_GETSCROLLINFO 0x00EAu

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// The position after the change; 0 on failure.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// The previous position; 0 on failure.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
// FALSE when max - min exceeds 0x7FFFFFFF or the bar is not SB_CTL.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
