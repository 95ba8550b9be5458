// The desktop window manager's functions (dwmapi) as the toolkit uses them.
//
// Composition is always on. DwmFlush waits for the next frame of the frame clock (FrameClock.h).
// Window attributes are accepted and read back as zeros: no attribute changes anything here.
#pragma once

#include "platform/base/Types.h"

#define WM_DWMCOMPOSITIONCHANGED 0x031Eu

#define DWM_EC_DISABLECOMPOSITION 0u
#define DWM_EC_ENABLECOMPOSITION 1u

#define DWMWA_NCRENDERING_ENABLED 1u
#define DWMWA_NCRENDERING_POLICY 2u
#define DWMWA_TRANSITIONS_FORCEDISABLED 3u
#define DWMWA_ALLOW_NCPAINT 4u
#define DWMWA_CAPTION_BUTTON_BOUNDS 5u
#define DWMWA_NONCLIENT_RTL_LAYOUT 6u
#define DWMWA_FORCE_ICONIC_REPRESENTATION 7u
#define DWMWA_FLIP3D_POLICY 8u
#define DWMWA_EXTENDED_FRAME_BOUNDS 9u
#define DWMWA_CLOAKED 14u

// Blocks until the next frame; S_OK.
HRESULT DwmFlush();
HRESULT DwmIsCompositionEnabled(BOOL* enabled);
// Composition cannot be turned off: accepted (S_OK) for either value, E_INVALIDARG for others.
HRESULT DwmEnableComposition(UINT action);
// E_HANDLE for a handle that is not a window; E_INVALIDARG for a null or empty attribute buffer.
HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD attribute, LPCVOID value, DWORD size);
HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, PVOID value, DWORD size);
