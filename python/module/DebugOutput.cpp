/*
 * Builds debug texts that name the current Python function, filters them by level and prints them
 * on the toolkit console. Report drives the whole path: WouldReport decides, FuncMessage adds the
 * prefix, and ReportLine hands the text to DebugPrint, which applies the level filter again
 * because ReportLine can also be called directly. The installed context pointer and its atomic
 * level are shared between threads, while the composed texts live in thread-local buffers. Until
 * InstallDebugContext has run, ReportLine prints the "Debug empty" line whatever the level.
 */
#include "python/module/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/TextHelpers.h"
#include "platform/win32.h"
#include "python/module/CallFrame.h"
#include "python/module/ModuleState.h"
#include "python/module/TextFormat.h"
#include "toolkit/ConsoleOutput.h"

namespace Corv {

namespace {

constexpr int kMessageBuffer = 500;  // the formatted message: at most 499 characters
constexpr int kResultBuffer = 300;   // the prefixed result: at most 299 characters

std::atomic<DebugContext*> installedContext{nullptr};

// The toolkit's coloured console output, bound to the process's standard output on first use.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintf(const char* format, ...) {
    CConsoleOutput& console = CConsoleOutput::Instance();
    if (!console.IsUsable()) console.Bind(GetStdHandle(STD_OUTPUT_HANDLE));
    va_list args;
    va_start(args, format);
    console.VPrintf(format, args);
    va_end(args);
}

// Formats into the 500-byte message buffer (cut on a character boundary).
void FormatMessage(char (&message)[kMessageBuffer], const char* format, va_list args) {
    std::string full = FormatTextV(format, args);
    CopyTextN(full.c_str(), message, kMessageBuffer);
}

// The builder's thread-local result: the composed text cut to 299 characters.
const char* Compose(char (&result)[kResultBuffer], const std::string& composed) {
    CopyTextN(composed.c_str(), result, kResultBuffer);
    return result;
}

std::string Prefixed(const char* message) {
    std::string text = "{w}";
    text += CurrentFunctionNameText();
    text += "():{/} ";
    text += message;
    return text;
}

}  // namespace

const char* DebugContext::Label(int32_t messageLevel) {
    return messageLevel >= 0 && messageLevel < 10 ? kLabels[messageLevel] : kLabels[9];
}

DebugContext* GetDebugContext() {
    return installedContext.load(std::memory_order_acquire);
}

void InstallDebugContext() {
    static DebugContext context;
    // The release store pairs with the acquire load in GetDebugContext, so a thread that sees the
    // pointer sees a constructed context. A repeated call stores the same address and keeps the
    // current level.
    installedContext.store(&context, std::memory_order_release);
}

// True does not mean printed: a filtered message returns true as well. A null context counts as
// Off, so only level 8 prints then.
bool DebugPrint(DebugContext* context, const char* moduleName, const char* text, int32_t messageLevel) {
    const int32_t level = context != nullptr ? context->level.load(std::memory_order_relaxed) : kDebugOff;
    if (level == kDebugOff && messageLevel != kDebugAlways) return true;
    if (text == nullptr || text[0] == 0) return false;
    if (messageLevel <= level || messageLevel == kDebugFatal || messageLevel == kDebugAlways)
        ConsolePrintf("{w}pycorv debug: {cyan}%s{/}[{r}%s{/}]{/} {g}%s\n", moduleName,
                      DebugContext::Label(messageLevel), text);
    return true;
}

// Must agree with DebugPrint's filter, or Report would drop lines that should print. At debug
// level 3, message levels 2 and 6 pass and 4 does not.
bool WouldReport(int32_t messageLevel) {
    DebugContext* context = GetDebugContext();
    if (context == nullptr) return true;
    const int32_t level = context->level.load(std::memory_order_relaxed);
    if (messageLevel == kDebugAlways) return true;
    if (level == kDebugOff) return false;
    return messageLevel <= level || messageLevel == kDebugFatal;
}

const char* FuncMessage(const char* format, ...) {
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    FormatMessage(message, format, args);
    va_end(args);
    thread_local char result[kResultBuffer];
    return Compose(result, Prefixed(message));
}

const char* FuncSubMessage(const char* subName, const char* format, ...) {
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    FormatMessage(message, format, args);
    va_end(args);
    std::string text = "{w}";
    text += CurrentFunctionNameText();
    text += "()->";
    text += subName != nullptr ? subName : "";
    text += "():{/} ";
    text += message;
    // Each builder has its own buffer, so this result survives a later FuncMessage call on the
    // same thread.
    thread_local char result[kResultBuffer];
    return Compose(result, text);
}

const char* FuncWarning(PyObject* category, const char* format, ...) {
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    FormatMessage(message, format, args);
    va_end(args);
    std::string warning = CurrentFunctionNameText();
    warning += "(): ";
    warning += message;
    // Keeping the error in the call frame lets this function still return its text normally.
    if (PyErr_WarnEx(category, warning.c_str(), 1) < 0) CCallFrame::KeepPendingError();
    thread_local char result[kResultBuffer];
    return Compose(result, Prefixed(message));
}

void ReportLine(int32_t messageLevel, const char* prefixedText) {
    if (DebugContext* context = GetDebugContext()) {
        DebugPrint(context, GetModuleName(), prefixedText, messageLevel);
        return;
    }
    ConsolePrintf("{y}!!!{/}{r}Warning{/}{y}!!! {/}{c}Debug empty{/} - {w}Message Was: {/}{g}%s{/}\n",
                  prefixedText != nullptr && prefixedText[0] != 0 ? prefixedText : "<nullptr message>");
}

void Report(int32_t messageLevel, const char* format, ...) {
    if (!WouldReport(messageLevel)) return;
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    FormatMessage(message, format, args);
    va_end(args);
    // The finished message goes through "%s" so that a percent sign in it is not read as a format
    // again.
    ReportLine(messageLevel, FuncMessage("%s", message));
}

}  // namespace Corv
