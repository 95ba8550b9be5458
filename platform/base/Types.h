// Basic types of the platform layer: the integer widths, handles, structures and helper macros
// that toolkit code written against the Windows API expects.
//
// Widths: BOOL, INT, UINT, LONG, DWORD are 32-bit (LONG is never C `long`, which is 64-bit here);
// WPARAM, LPARAM, LRESULT and the *_PTR types are pointer-wide. Narrow ("A") text is UTF-8, wide
// ("W") text is wchar_t, which is 32-bit on Linux: nothing may assume two-byte wide characters.
//
// Handles are opaque pointer-sized values handed out by the handle table (HandleTable.h). They
// are distinct pointer types so that passing a pen where a window is expected does not compile.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int32_t;
using BOOLEAN = uint8_t;
using BYTE = uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = wchar_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using WORD = uint16_t;
using INT = int32_t;
using UINT = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using FLOAT = float;
using ATOM = WORD;
using COLORREF = DWORD;
using HRESULT = int32_t;
using LCID = DWORD;

using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using SSIZE_T = ptrdiff_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using PSTR = char*;
using PCSTR = const char*;
using PWSTR = wchar_t*;
using PCWSTR = const wchar_t*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using LPINT = INT*;
using LPWORD = WORD*;

#ifndef TRUE
// BOOL is a 32-bit integer, so a true result may be some other nonzero value. Test it against
// FALSE or for truth, not for equality with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Calling-convention markers of the original API: meaningless on this platform.
#define WINAPI
#define CALLBACK
#define APIENTRY
#define WINAPIV

// DECLARE_HANDLE(HPEN) declares struct HPEN__ and makes HPEN a pointer to it. Each of these
// pointers converts to HANDLE or HGDIOBJ without a cast, since both are void*; the way back needs
// an explicit cast. The macro leaves out the last semicolon, which its user supplies.
#define DECLARE_HANDLE(name) \
    struct name##__ {        \
        int unused;          \
    };                       \
    typedef struct name##__* name

using HANDLE = void*;
using LPHANDLE = HANDLE*;
using HGDIOBJ = void*;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HTHEME_);
using HTHEME = HANDLE;
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;

// All bits are set, so this is not null and a null check does not catch it. GetStdHandle returns
// it for an unknown stream.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

using FARPROC = intptr_t (*)();
using PROC = FARPROC;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;
using PPOINT = POINT*;

// The 16-bit form of POINT: two signed halves in four bytes, the width in which mouse messages
// pack a position.
struct POINTS {
    SHORT x;
    SHORT y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// By Windows convention right and bottom lie just outside the area. A rectangle from left 10 to
// right 30 is 20 wide, and x = 30 is no longer in it.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using PRECT = RECT*;

struct POINTL {
    LONG x;
    LONG y;
};
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A 64-bit count split into two DWORDs. The structure is aligned to four bytes only, so build the
// number as (high << 32) | low in 64-bit arithmetic instead of casting the pointer to a 64-bit
// one.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// ---- Packing helpers -------------------------------------------------------------------------

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// Takes bits 16 to 31 and ignores what lies above them in a 64-bit WPARAM or LPARAM: 0x00120034
// gives 0x0012. The static_cast accepts integers but rejects pointers, which must be cast first.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// The first argument is the low byte: MAKEWORD(0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b) \
    (static_cast<WORD>((static_cast<BYTE>(static_cast<DWORD_PTR>(a) & 0xff)) | \
                       (static_cast<WORD>(static_cast<BYTE>(static_cast<DWORD_PTR>(b) & 0xff)) << 8)))
// Both halves are cut to 16 bits before they are joined, so a negative low part cannot spill into
// the high one: MAKELONG(-1, 2) is 0x0002FFFF. The shift is done on an unsigned DWORD because the
// high half may reach the sign bit.
#define MAKELONG(a, b) \
    (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(static_cast<DWORD_PTR>(a) & 0xffff)) | \
                       (static_cast<DWORD>(static_cast<WORD>(static_cast<DWORD_PTR>(b) & 0xffff)) << 16)))
// MAKELONG yields a signed LONG. Without the DWORD step a high half of 0x8000 or more would be
// sign-extended and fill the upper 32 bits of the 64-bit result with ones.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// The cast to short brings back the sign. With the mouse captured and 5 pixels left of the window,
// the low word is 0xFFFB, which must read as -5 and not as 65531.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// Red is in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Each component is cut to eight
// bits, so 256 becomes 0.
#define RGB(r, g, b)                                                    \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) |                     \
                           (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
// Narrowing to WORD drops blue before the shift: 0x00332211 becomes 0x2211, then 0x22.
#define GetGValue(rgb) (LOBYTE((static_cast<WORD>(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Carries a 16-bit number in a pointer argument. The result points at no text, so a receiver has
// to test it with IS_INTRESOURCE before reading characters.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True for pointer values below 0x10000. Null also passes, so code that treats null differently
// must check for it first.
#define IS_INTRESOURCE(p) ((static_cast<ULONG_PTR>(reinterpret_cast<uintptr_t>(p)) >> 16) == 0)

// ---- HRESULT values --------------------------------------------------------------------------

#define S_OK (static_cast<HRESULT>(0))
// A success code although it is not zero: SUCCEEDED(S_FALSE) is true, and comparing with S_OK
// gives a different answer.
#define S_FALSE (static_cast<HRESULT>(1))
// The literal has its top bit set and becomes negative as a 32-bit HRESULT, which is what FAILED
// tests.
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
// Codes starting with 0x8007 wrap a last-error code in their low 16 bits: 0x57 is 87,
// ERROR_INVALID_PARAMETER. In the same way E_OUTOFMEMORY holds 14 and E_HANDLE holds 6.
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#define E_HANDLE (static_cast<HRESULT>(0x80070006u))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// ---- Last-error codes ------------------------------------------------------------------------

#define ERROR_SUCCESS 0u
// The codes carry the u suffix because last errors are DWORD, so comparisons do not mix signed and
// unsigned operands.
#define NO_ERROR 0u
#define ERROR_INVALID_FUNCTION 1u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_OUTOFMEMORY 14u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_ENVVAR_NOT_FOUND 203u
#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_INVALID_MENU_HANDLE 1401u
#define ERROR_INVALID_CURSOR_HANDLE 1402u
#define ERROR_INVALID_ACCEL_HANDLE 1403u
#define ERROR_INVALID_HOOK_HANDLE 1404u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u
#define ERROR_WINDOW_OF_OTHER_THREAD 1408u
#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_CLASS_HAS_WINDOWS 1412u
#define ERROR_INVALID_INDEX 1413u
#define ERROR_TIMEOUT 1460u
#define ERROR_NOT_ENOUGH_QUOTA 1816u
