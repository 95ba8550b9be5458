// CConsoleOutput: the toolkit's writer to the process's console, with the brace colour markup.
//
// A text is compiled into a stream of one-byte items (ConsoleMarkupRecord), then played to the
// console: runs of plain characters through WriteConsoleA, tabs, line breaks, column moves and raw
// bytes through the C runtime's stdout (the same stream, so the order is kept), colours through
// SetConsoleTextAttribute. On a terminal the colours show as ANSI colours; when stdout is
// redirected the attribute calls fail and the plain text still arrives whole.
//
// Markup: "{r}" "{g}" "{y}" "{w}" "{cyan}" ... set the foreground, "{bg=blue}" the background,
// "{lbg=blue}" the background of the whole line, "{x=20}" moves to column 20, "{u}" "{rev}" add
// underscore and reverse video, "{/}" and "{}" go back to the colour before the last tag (at most 10
// nested), "{{" is a "{". Colours chosen by markup last until the end of the text that chose them.
//
// One instance per process (Instance()). It is not usable until bound to an output handle; every
// write then first makes sure the toolkit runs (the start hook). Calls are serialised by a lock.
//
// Number input (GetFloat, GetInteger) writes its prompt and hints through the writer and reads lines
// of at most 49 characters from standard input; one caller at a time reads, the others wait.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "core/MemClass.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"

namespace Corv {

enum ConsoleItemCode : uint8_t {
    kItemEnd = 0,
    kItemForeground = 1,  // attribute byte, then two 0 bytes
    kItemBackground = 2,  // attribute byte (colour index x 16), then two 0 bytes
    kItemColumn = 5,      // 16-bit column 1..65534
    kItemBell = 7,
    kItemTab = 11,
    kItemLineBreak = 12,
    kItemAddFlags = 14,  // 16-bit attribute flag mask
    kItemEscaped = 17,   // the next byte is written as it is
    kItemRestore = 18,
};

struct ConsoleMarkupRecord {
    static constexpr int kBudget = 3072;
    int32_t streamLength;
    RgbColor lineBackground;  // r: the background attribute of an "lbg" tag; all -1 when none
    uint8_t items[kBudget + 1];
};

// Set by every Write on a usable writer; the toolkit's start-up prints its banner only while false.
extern std::atomic<bool> ConsoleWritten;

class CConsoleOutput {
public:
    static constexpr int kInitialBuffer = 2049;
    static constexpr int kBufferLimit = 20480;
    static constexpr int kStackDepth = 10;

    CConsoleOutput();
    CConsoleOutput(const CConsoleOutput&) = delete;
    CConsoleOutput& operator=(const CConsoleOutput&) = delete;

    // The process's writer, constructed unbound on first use.
    static CConsoleOutput& Instance();

    // Called before every write, colour change and formatted write (not re-entered): the toolkit
    // installs the start of its singleton here, so the first console output starts the toolkit.
    static void SetStartHook(void (*hook)());

    // Stores the console output handle and records the console's attribute as the colour "default"
    // stands for. Returns true when the writer is NOT usable.
    bool Bind(HANDLE handle);
    bool IsUsable() const { return !notUsable; }

    // Compiles and writes a markup text; false when not usable, for a null text or an empty stream.
    bool Write(const char* text);
    // Formats (printf) and writes; false only when not usable.
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool VPrintf(const char* format, va_list args);
    // Sets the foreground by a colour name (kept after the call). False without a handle, for a
    // null or empty name, or a name that is no colour.
    bool SetColor(const char* name);

    // The output buffer and the size it may grow to, for callers that format into it themselves and
    // then Write its text. Such a caller must be the only user of the writer meanwhile.
    struct Buffer {
        CTextString* text;
        int limit;
    };
    Buffer GetBuffer() { return {&outputBuffer, kBufferLimit}; }

    // Compiles a text into the writer's record and returns it (null when there is no record).
    const ConsoleMarkupRecord* CompileMarkup(const char* text);

    // Reads a number typed on standard input: writes the prompt (markup applies), reads one line and
    // repeats with a hint until the line is a number within the limits. Options: kw::MinValue,
    // kw::MaxValue, kw::Range (replaces both), kw::Default, kw::NoBlanks (and for integers
    // kw::NoCancel) to refuse an empty line, which otherwise gives the default, or the minimum when
    // there is no default. Limits are single precision for GetFloat and compared at that precision.
    // A null prompt takes the first line as it converts, unchecked. At the end of the input the
    // result is the default (else 0) and *cancelled is set; otherwise *cancelled is cleared.
    double GetFloat(const char* prompt, const ckw& options = kwNone, bool* cancelled = nullptr);
    int64_t GetInteger(const char* prompt, const ckw& options = kwNone, bool* cancelled = nullptr);
    // The stream the number input reads; null (the default) is stdin. For tests.
    static void SetInputStream(FILE* stream);

private:
    bool WriteText(const char* text);  // Write without the start hook
    void Play(const ConsoleMarkupRecord& record);

    bool notUsable = true;
    CTextString outputBuffer;
    CMemClass<ConsoleMarkupRecord> compiled;
    HANDLE console = nullptr;
    WORD bindAttribute = 0x07;  // what "default" selects
    WORD lastAttribute = 0x07;  // the writer's own record of the attribute, for when it cannot be read
    std::recursive_mutex lock;
};

}  // namespace Corv
