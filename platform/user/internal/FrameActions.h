// The default window procedure's handling of the frame: where a point falls on it, presses on
// the caption, edges and caption buttons, and the move/size loop. Internal to the platform layer.
// Everything here runs on the window's own thread (inside DefWindowProcW).
#pragma once

#include "platform/user/User.h"

#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8

namespace Corv::Platform {

class CWindowObject;

// The hit-test code of a screen point (HTCLIENT, HTCAPTION, HTLEFT.., HTCLOSE...).
LRESULT FrameHitTest(CWindowObject& w, POINT screen);
// WM_NCLBUTTONDOWN: a caption press starts a move (WM_SYSCOMMAND SC_MOVE | HTCAPTION), an edge
// press a size (SC_SIZE | WMSZ_*), a caption button is tracked until the release and then sends
// its command.
LRESULT NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM screenPoint);
// The move (edge 0) or size (edge WMSZ_*) loop, driven by the pointer until the left button is
// released or the window loses the capture: WM_ENTERSIZEMOVE; per pointer step WM_MOVING or
// WM_SIZING with the proposed screen rectangle, which is applied as the handler left it
// (WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE/WM_SIZE); WM_EXITSIZEMOVE.
void RunSizeMoveLoop(HWND hwnd, int edge, POINT start);

}  // namespace Corv::Platform
