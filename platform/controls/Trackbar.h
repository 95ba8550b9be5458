// The trackbar class "msctls_trackbar32": a thumb that slides along a channel over a range of
// integer positions (default 0..100, line size 1, page size 20).
//
// The user drags the thumb, clicks the channel (a page toward the pointer, repeated while the
// button is held), presses the arrow keys, Page Up/Down, Home and End, or turns the wheel (one line
// per notch, a notch away from the user moving toward the minimum). Each step sends WM_HSCROLL
// (WM_VSCROLL with TBS_VERT) to the parent with the TB_ code in the low word (and the position in
// the high word for TB_THUMBTRACK and TB_THUMBPOSITION) and the trackbar as lParam; every
// interaction ends with TB_ENDTRACK. Messages that set the position or the range send nothing;
// positions are clamped into the range, and a bound set past the other one moves it along.
//
// Geometry (client coordinates): the channel runs 9 pixels in from both ends; the thumb is 11
// pixels along it and TBM_GETTHUMBLENGTH across (fixed with TBS_FIXEDLENGTH, else following the
// height); ticks go on the side TBS_TOP/TBS_LEFT or TBS_BOTH name (below or right by default), one
// per position with TBS_AUTOTICKS, else at both ends, none with TBS_NOTICKS.
//
// Painting: the background is filled with the brush the parent answers to WM_CTLCOLORSTATIC, then
// NM_CUSTOMDRAW goes to the parent through WM_NOTIFY: CDDS_PREPAINT; with CDRF_NOTIFYITEMDRAW,
// CDDS_ITEMPREPAINT for TBCD_TICS, TBCD_CHANNEL and TBCD_THUMB in that order (CDRF_SKIPDEFAULT
// skips drawing that part, CDRF_NOTIFYPOSTPAINT asks for its CDDS_ITEMPOSTPAINT); with
// CDRF_NOTIFYPOSTPAINT to the first, CDDS_POSTPAINT at the end. WM_UPDATEUISTATE with
// UISF_HIDEFOCUS hides or shows the focus rectangle.
#pragma once

#include "platform/user/Messages.h"

#define TRACKBAR_CLASSW L"msctls_trackbar32"

#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080
#define TBS_TOOLTIPS 0x0100

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
#define TBM_SETTHUMBLENGTH (WM_USER + 27)
#define TBM_GETTHUMBLENGTH (WM_USER + 28)
// This layer's own pair, past the standard messages: a band of wParam pixels at the far end
// (bottom, or right) that the channel, the thumb and the ticks leave to the parent's custom
// drawing; TBM_GETENDMARGIN answers it (0 by default).
#define TBM_SETENDMARGIN (WM_USER + 96)
#define TBM_GETENDMARGIN (WM_USER + 97)

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

#define TBCD_TICS 0x0001
#define TBCD_THUMB 0x0002
#define TBCD_CHANNEL 0x0003
