/*
 * Carries out console calls as writes to the C streams, with ANSI escape sequences for colour and
 * title. A handle is looked up in the handle table and resolved to stdout or stderr by
 * OutputStream; the attribute, fill and size calls go through TerminalStream, which also requires
 * a terminal. SetConsoleTextAttribute stores the current attribute in g_attribute, and the fill
 * and size calls read it back. Handle creation is serialised by one shared mutex. The wide
 * functions convert to UTF-8 and hand over to the narrow ones.
 */
#include "platform/console/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"

namespace Corv::Platform {
namespace {

// A standard stream's handle: fd 0, 1 or 2.
class CStdHandleObject : public CHandleObject {
public:
    // Standard streams and the console window share HandleKind::Other, so the kind alone cannot
    // tell them apart; OutputStream and IsConsoleWindow check the dynamic type as well.
    explicit CStdHandleObject(int descriptor) : CHandleObject(HandleKind::Other), fd(descriptor) {}
    const int fd;
};

// The stand-in for the console window.
class CConsoleWindowObject : public CHandleObject {
public:
    CConsoleWindowObject() : CHandleObject(HandleKind::Other) {}
};

// 0x07 sets the three foreground colour bits without intensity, which AttributeSgr turns into the
// terminal's default colours.
std::atomic<WORD> g_attribute{0x07};

// A static inside a function is constructed on the first call, so the mutex is ready even when
// called during static initialisation.
std::mutex& HandleLock() {
    static std::mutex lock;
    return lock;
}

// The handles are made on first use and live as long as the process.
uintptr_t StdHandleValue(int fd) {
    static uintptr_t values[3] = {};
    std::lock_guard<std::mutex> guard(HandleLock());
    // Check and insertion happen under the same lock, so two threads asking at once get one
    // handle. The lookup also replaces a remembered value that the table no longer holds. fd
    // indexes the array and must be 0 to 2.
    if (values[fd] == 0 || !CHandleTable::Find(values[fd], HandleKind::Other)) {
        values[fd] = CHandleTable::Insert(std::make_shared<CStdHandleObject>(fd));
    }
    return values[fd];
}

uintptr_t ConsoleWindowValue() {
    static uintptr_t value = 0;
    std::lock_guard<std::mutex> guard(HandleLock());
    if (value == 0 || !CHandleTable::Find(value, HandleKind::Other)) {
        value = CHandleTable::Insert(std::make_shared<CConsoleWindowObject>());
    }
    return value;
}

// The C stream of an output handle, or null (with the last error set).
FILE* OutputStream(HANDLE console) {
    auto object = std::dynamic_pointer_cast<CStdHandleObject>(
        CHandleTable::Find(reinterpret_cast<uintptr_t>(console), HandleKind::Other));
    // The cast gives null for the console window's object, and fd 0 is refused because standard
    // input cannot be written.
    if (!object || object->fd == 0) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object->fd == 1 ? stdout : stderr;
}

// The stream of an output handle that is a terminal, or null.
FILE* TerminalStream(HANDLE console) {
    FILE* stream = OutputStream(console);
    if (stream != nullptr && isatty(fileno(stream)) == 0) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return stream;
}

// Writes by length, not up to a zero byte. The flush puts the sequence on the terminal before
// later output from elsewhere.
void Emit(FILE* stream, const std::string& bytes) {
    fwrite(bytes.data(), 1, bytes.size(), stream);
    fflush(stream);
}

// Console colour index (bit 0 blue, 1 green, 2 red) to ANSI index (bit 0 red, 1 green, 2 blue).
int AnsiIndex(int consoleIndex) {
    // Red and blue swap places and green stays: 4 (red) becomes 1, 1 (blue) becomes 4, and 6 (red
    // and green) becomes 3.
    return (consoleIndex & 2) | ((consoleIndex & 1) << 2) | ((consoleIndex & 4) >> 2);
}

std::string ForegroundSgr(WORD attributes) {
    int index = attributes & 0x07;
    bool bright = (attributes & FOREGROUND_INTENSITY) != 0;
    // Plain gray maps to code 39, the default foreground. Other values are computed: red 0x04
    // gives 31, and bright white 0x0F gives 97.
    if (index == 7 && !bright) return "39";
    return std::to_string((bright ? 90 : 30) + AnsiIndex(index));
}

std::string BackgroundSgr(WORD attributes) {
    int index = (attributes >> 4) & 0x07;
    bool bright = (attributes & BACKGROUND_INTENSITY) != 0;
    // Plain black maps to code 49, the default background. Blue 0x10 gives 44, bright red 0xC0
    // gives 101.
    if (index == 0 && !bright) return "49";
    return std::to_string((bright ? 100 : 40) + AnsiIndex(index));
}

std::string AttributeSgr(WORD attributes) {
    // The leading 0 resets the terminal, so underline or reverse video from an earlier attribute
    // does not linger. Attribute 0x1E yields the parameters 0;93;44, bright yellow on blue.
    std::string sgr = "\x1b[0;" + ForegroundSgr(attributes) + ";" + BackgroundSgr(attributes);
    if ((attributes & COMMON_LVB_UNDERSCORE) != 0) sgr += ";4";
    if ((attributes & COMMON_LVB_REVERSE_VIDEO) != 0) sgr += ";7";
    return sgr + "m";
}

bool IsTerminal(int fd) {
    return isatty(fd) != 0;
}

}  // namespace

bool IsConsoleWindow(HWND window) {
    auto object = CHandleTable::Find(reinterpret_cast<uintptr_t>(window), HandleKind::Other);
    return object != nullptr && dynamic_cast<CConsoleWindowObject*>(object.get()) != nullptr;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

HANDLE GetStdHandle(DWORD which) {
    int fd = which == STD_INPUT_HANDLE    ? 0
             : which == STD_OUTPUT_HANDLE ? 1
             : which == STD_ERROR_HANDLE  ? 2
                                          : -1;
    if (fd < 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(StdHandleValue(fd));
}

HWND GetConsoleWindow() {
    // One terminal among stdout and stdin is enough; stderr is not consulted.
    if (!IsTerminal(1) && !IsTerminal(0)) return nullptr;
    return CHandleTable::ToHandle<HWND>(ConsoleWindowValue());
}

BOOL SetConsoleTitleA(LPCSTR title) {
    if (GetConsoleWindow() == nullptr) {
        SetLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Here only stdin is a terminal. Writing the sequence would put escape bytes into the
    // redirected output.
    if (!IsTerminal(1)) return TRUE;
    // Control characters (C0, DEL and the UTF-8 encoded C1 range) would end or extend the sequence.
    std::string clean;
    for (const char* p = title != nullptr ? title : ""; *p != 0; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) continue;
        // Reading p[1] stays inside the string: at the last character it is the terminating zero,
        // which fails the range test. Both bytes of the pair are skipped.
        if (c == 0xC2 && static_cast<unsigned char>(p[1]) >= 0x80 &&
            static_cast<unsigned char>(p[1]) <= 0x9F) {
            ++p;
            continue;
        }
        clean += static_cast<char>(c);
    }
    Emit(stdout, "\x1b]0;" + clean + "\x07");
    return TRUE;
}

BOOL SetConsoleTitleW(LPCWSTR title) {
    std::string utf8 = title != nullptr ? WideToUtf8(title) : std::string();
    return SetConsoleTitleA(utf8.c_str());
}

BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info) {
    FILE* stream = TerminalStream(console);
    if (stream == nullptr || info == nullptr) return FALSE;
    winsize size{};
    SHORT columns = 80, rows = 25;
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        // The terminal reports unsigned 16-bit sizes, but SHORT is signed; without the cap a value
        // above 32767 would turn negative.
        columns = static_cast<SHORT>(size.ws_col > 32767 ? 32767 : size.ws_col);
        rows = static_cast<SHORT>(size.ws_row > 32767 ? 32767 : size.ws_row);
    }
    info->dwSize = {columns, rows};
    info->dwCursorPosition = {0, 0};
    info->wAttributes = g_attribute.load();
    // The window rectangle is inclusive: 80 columns run from 0 to 79.
    info->srWindow = {0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    info->dwMaximumWindowSize = {columns, rows};
    return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attributes) {
    FILE* stream = TerminalStream(console);
    if (stream == nullptr) return FALSE;
    // Stored only after the terminal check, so a failed call leaves the tracked attribute
    // unchanged.
    g_attribute.store(attributes);
    Emit(stream, AttributeSgr(attributes));
    return TRUE;
}

BOOL FillConsoleOutputAttribute(HANDLE console, WORD attribute, DWORD length, COORD, LPDWORD written) {
    FILE* stream = TerminalStream(console);
    if (written != nullptr) *written = 0;
    if (stream == nullptr) return FALSE;
    // Sets the background, erases to the end of the line in it, then restores the tracked
    // attribute so that later text is not affected. Attribute 0x20 selects code 42.
    Emit(stream, "\x1b[" + BackgroundSgr(attribute) + "m\x1b[K" + AttributeSgr(g_attribute.load()));
    if (written != nullptr) *written = length;
    return TRUE;
}

BOOL WriteConsoleA(HANDLE console, const void* text, DWORD length, LPDWORD written, LPVOID) {
    if (written != nullptr) *written = 0;
    FILE* stream = OutputStream(console);
    if (stream == nullptr) return FALSE;
    if (text == nullptr && length > 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t done = length > 0 ? fwrite(text, 1, length, stream) : 0;
    fflush(stream);
    if (written != nullptr) *written = static_cast<DWORD>(done);
    // On a short write the call fails, but `written` still tells how much was accepted.
    return done == length ? TRUE : FALSE;
}

BOOL WriteConsoleW(HANDLE console, const void* text, DWORD length, LPDWORD written, LPVOID) {
    if (written != nullptr) *written = 0;
    if (text == nullptr && length > 0) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string utf8 = WideToUtf8(std::wstring_view(static_cast<const wchar_t*>(text), length));
    DWORD bytes = 0;
    if (!WriteConsoleA(console, utf8.data(), static_cast<DWORD>(utf8.size()), &bytes, nullptr)) return FALSE;
    // Counts wide characters, not the UTF-8 bytes sent: one é counts as 1 though it takes two
    // bytes. After a failure the count stays 0.
    if (written != nullptr) *written = length;
    return TRUE;
}
