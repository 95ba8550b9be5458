// Windows, classes, messages and queues, timers, painting, geometry, focus and capture,
// accelerators, the low-level keyboard hook, system metrics and message boxes.
//
// Threads: every call works from any thread. A window belongs to the thread that created it; the
// messages a call causes are sent to the window's procedure on that thread (a cross-thread send
// blocks until the owner has handled it, and meanwhile the caller still handles messages sent to
// its own windows). DestroyWindow is the exception: only the owner thread may call it.
// Window procedures are never called with a lock of the layer held.
//
// Text: the "W" calls take wchar_t text (32-bit here), the "A" calls UTF-8.
#pragma once

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    DWORD lPrivate;  // the layer's own: the character of a VK_PACKET key message
};
using LPMSG = MSG*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

struct KBDLLHOOKSTRUCT {
    DWORD vkCode;
    DWORD scanCode;
    DWORD flags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};

// ---- Classes ---------------------------------------------------------------------------------

// Class names are case-insensitive and unique in the process whatever the instance.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// Finds any registered class by name (the instance is not compared), for superclassing.
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IMAGE_ICON 1u
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// No icon resources exist: these return NULL.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

// ---- Creation and destruction ----------------------------------------------------------------

// WM_NCCREATE and WM_CREATE are sent before the call returns, then WM_SIZE and WM_MOVE, then the
// window is shown when WS_VISIBLE was given. For a WS_CHILD window `parent` is the parent; for any
// other it is the owner.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Owner thread only. Destroys owned windows first, then sends WM_DESTROY to the window and then to
// its children (parents first), and WM_NCDESTROY to the children and last to the window.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// ---- Window data and procedures --------------------------------------------------------------

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// ---- Messages and queues ---------------------------------------------------------------------

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// As SendMessageW; the text of WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH is UTF-8 bytes.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// NULL hwnd posts to the calling thread's queue.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Order: sent messages (handled inside, never returned), posted and input messages, WM_QUIT,
// WM_PAINT, WM_TIMER. Returns 0 for WM_QUIT, -1 for a bad window filter.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// ---- Timers ----------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Painting --------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// ---- Geometry, z-order, show state -----------------------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// Whether the point lies in the rectangle: left and top edges inside, right and bottom outside.
BOOL PtInRect(const RECT* rect, POINT point);
HWND WindowFromPoint(POINT point);
HWND GetParent(HWND hwnd);
HWND GetAncestor(HWND hwnd, UINT flags);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDesktopWindow();
HWND GetTopWindow(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT command);
// The next (or previous) visible, enabled child of `dialog` in the group of `control`: the
// children from one WS_GROUP child up to the next, in z-order, wrapping round. `control` itself
// when no other qualifies; null when `control` is not a child of `dialog`.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
// Cuts on a character boundary so the UTF-8 text fits size - 1 bytes.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLengthW(HWND hwnd);

// ---- Focus, activation, capture --------------------------------------------------------------

// Focus is per thread; SetFocus on another thread's window is carried out by that thread.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- Accelerators and hooks ------------------------------------------------------------------

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count);
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Entries with FVIRTKEY match WM_KEYDOWN/WM_SYSKEYDOWN of that key with exactly the modifiers
// given; the others match WM_CHAR/WM_SYSCHAR of that character. A match sends
// WM_COMMAND(MAKEWPARAM(cmd, 1), 0) to `hwnd` and returns non-zero.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

// Only WH_KEYBOARD_LL. The hook runs on the installing thread for every key event of the layer's
// windows (before the key is queued; a non-zero result swallows it), and for SIGINT, which
// arrives as Ctrl+C (vkCode 0x43 with VK_CONTROL down) while any such hook is installed.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---- System metrics and colours --------------------------------------------------------------

int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
UINT GetDoubleClickTime();

// ---- Message boxes ---------------------------------------------------------------------------

// Modal on the calling thread: the owner's top-level window (of any thread) is disabled while the
// box is up, and messages sent to the caller's windows are still handled. Headless: writes
// "caption: text" to stderr and returns the default button, or the next scripted answer
// (CORV_MSGBOX_ANSWERS=ok,cancel,... or the test driver, which can also hold a box open until it
// answers). Every box is recorded.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace Corv::Platform {

// The layer's own: a window that closed gives its pixels back. The client surfaces of the window
// and of every window inside it that is not on screen keep no pixels (drawing through their DCs
// draws nothing) until they are shown again: then each gets pixels for its client area, white,
// and is invalidated to be painted anew. FALSE for a handle that is not a window.
BOOL ReleaseWindowPixels(HWND hwnd);

}  // namespace Corv::Platform
