// The console functions of the platform layer, on the process's terminal.
//
// Output handles write through the C runtime's own streams (stdout, stderr), so their text stays in
// order with putchar and printf; every write flushes the stream. On a terminal, text attributes
// become ANSI SGR sequences and the title an OSC sequence. When the stream is not a terminal
// (redirected to a file or a pipe), WriteConsoleA/W still write the plain text, nothing lost, while
// the attribute, fill and screen-buffer calls fail as they do without a console.
//
// The text attribute is tracked by the layer (one per process, starting at 0x07, gray on black):
// SetConsoleTextAttribute records it and GetConsoleScreenBufferInfo reports it.
#pragma once

#include "platform/base/Types.h"

struct COORD {
    SHORT X;
    SHORT Y;
};
using PCOORD = COORD*;

struct SMALL_RECT {
    SHORT Left;
    SHORT Top;
    SHORT Right;
    SHORT Bottom;
};
using PSMALL_RECT = SMALL_RECT*;

struct CONSOLE_SCREEN_BUFFER_INFO {
    COORD dwSize;
    COORD dwCursorPosition;
    WORD wAttributes;
    SMALL_RECT srWindow;
    COORD dwMaximumWindowSize;
};
using PCONSOLE_SCREEN_BUFFER_INFO = CONSOLE_SCREEN_BUFFER_INFO*;

#define STD_INPUT_HANDLE (static_cast<DWORD>(-10))
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))

#define FOREGROUND_BLUE 0x0001
#define FOREGROUND_GREEN 0x0002
#define FOREGROUND_RED 0x0004
#define FOREGROUND_INTENSITY 0x0008
#define BACKGROUND_BLUE 0x0010
#define BACKGROUND_GREEN 0x0020
#define BACKGROUND_RED 0x0040
#define BACKGROUND_INTENSITY 0x0080
#define COMMON_LVB_LEADING_BYTE 0x0100
#define COMMON_LVB_TRAILING_BYTE 0x0200
#define COMMON_LVB_GRID_HORIZONTAL 0x0400
#define COMMON_LVB_GRID_LVERTICAL 0x0800
#define COMMON_LVB_GRID_RVERTICAL 0x1000
#define COMMON_LVB_REVERSE_VIDEO 0x4000
#define COMMON_LVB_UNDERSCORE 0x8000

// The handle of standard input (fd 0), output (fd 1) or error (fd 2); INVALID_HANDLE_VALUE for any
// other value. The same handle comes back on every call.
HANDLE GetStdHandle(DWORD which);

// A window handle standing for the console while stdout or stdin is a terminal, else null. It is
// no window of the window manager: window functions given it fail (see IsConsoleWindow).
HWND GetConsoleWindow();

// Sets the terminal's title with an OSC sequence (control characters removed). TRUE while there is a
// console; the sequence is written only when stdout is a terminal.
BOOL SetConsoleTitleA(LPCSTR title);
BOOL SetConsoleTitleW(LPCWSTR title);

// Size of the terminal (80 x 25 when it does not say), cursor at 0,0 (not tracked), the tracked
// attribute. Fails unless the handle is an output handle on a terminal.
BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info);

// Records the attribute and, on a terminal, switches the terminal to it: foreground bits 0-3 and
// background bits 4-7 as ANSI colours (intensity -> the bright colours), underscore and reverse
// video; the grid bits are ignored. Gray foreground and black background select the terminal's own
// default colours, so uncoloured text looks as the user's terminal shows it. Fails unless the
// handle is an output handle on a terminal.
BOOL SetConsoleTextAttribute(HANDLE console, WORD attributes);

// The line background: from the cursor to the end of the line the terminal shows the background
// bits of `attribute` (the row and length are the caller's intent; the terminal erases to the end of
// the line), then the tracked attribute is in effect again. Fails unless on a terminal.
BOOL FillConsoleOutputAttribute(HANDLE console, WORD attribute, DWORD length, COORD start, LPDWORD written);

// Writes the text as it is (UTF-8; wide text is converted) to the handle's stream and flushes it;
// on a terminal and redirected alike. `written` receives the count of units written.
BOOL WriteConsoleA(HANDLE console, const void* text, DWORD length, LPDWORD written, LPVOID reserved);
BOOL WriteConsoleW(HANDLE console, const void* text, DWORD length, LPDWORD written, LPVOID reserved);

namespace Corv::Platform {

// True for the handle GetConsoleWindow gives (ShowWindow treats it as a no-op).
bool IsConsoleWindow(HWND window);

}  // namespace Corv::Platform
