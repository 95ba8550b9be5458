// Layered windows: a whole-window alpha and colour key (SetLayeredWindowAttributes), or a picture
// with per-pixel alpha that replaces what the window shows (UpdateLayeredWindow).
//
// The window's own client surface is never changed by these calls: the compositor applies them
// when it builds the screen (screen reads, GetDC(NULL), the display). Both need WS_EX_LAYERED;
// clearing that style forgets what was set.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/BlendFunction.h"

#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u

#define ULW_COLORKEY 0x00000001u
#define ULW_ALPHA 0x00000002u
#define ULW_OPAQUE 0x00000004u

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// Fails unless SetLayeredWindowAttributes was called for the window (not UpdateLayeredWindow).
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
// Copies `size` pixels of `source` from `sourcePoint` as the window's picture (32-bit, blue green
// red alpha; premultiplied when the blend has AC_SRC_ALPHA) and moves the window to `position`
// with that size. A null position or size keeps the window's; a null source keeps the picture.
// `screen` (the destination DC) is not used. Fails for a window given SetLayeredWindowAttributes.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);
