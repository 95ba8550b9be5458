// The toolkit's console functions: CCorvane::Console*. They drive the process's console writer
// (CConsoleOutput) on the calling thread and need no singleton (the writer's first output starts
// the toolkit through its start hook).
#include <cstdarg>
#include <string>

#include "platform/win32.h"
#include "toolkit/ConsoleOutput.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

std::atomic<bool> ownCanceledFlag{false};
std::atomic<std::atomic<bool>*> canceledFlag{&ownCanceledFlag};

CConsoleOutput& BoundWriter() {
    CConsoleOutput& console = CConsoleOutput::Instance();
    if (!console.IsUsable()) console.Bind(GetStdHandle(STD_OUTPUT_HANDLE));
    return console;
}

}  // namespace

void CCorvane::BindCanceledFlag(std::atomic<bool>* flag) {
    canceledFlag = flag != nullptr ? flag : &ownCanceledFlag;
}

std::atomic<bool>& CCorvane::CanceledFlag() {
    return *canceledFlag.load();
}

int CCorvane::ConsoleWrite(const char* text) {
    return BoundWriter().Write(text) ? 1 : 0;
}

bool CCorvane::ConsoleSetFgColor(const char* name) {
    return BoundWriter().SetColor(name);
}

double CCorvane::ConsoleGetFloat(const char* prompt, const ckw& options) {
    bool cancelled = false;
    double value = BoundWriter().GetFloat(prompt, options, &cancelled);
    CanceledFlag().store(cancelled);
    return value;
}

int64_t CCorvane::ConsoleGetNumber(const char* prompt, const ckw& options) {
    bool cancelled = false;
    int64_t value = BoundWriter().GetInteger(prompt, options, &cancelled);
    CanceledFlag().store(cancelled);
    return value;
}

// Formatted into the writer's buffer, which grows once to hold the whole text.
bool CCorvane::ConsolePrintf(const char* format, ...) {
    CConsoleOutput& console = BoundWriter();
    va_list args;
    va_start(args, format);
    bool written = console.VPrintf(format, args);
    va_end(args);
    return written;
}

bool CCorvane::ConsoleBox(const char* text, const char* foreground, const char* background) {
    if (text == nullptr || text[0] == 0) return false;
    std::string line;
    if (background != nullptr && background[0] != 0) line += std::string("{bg=") + background + "}";
    line += std::string("{") + (foreground != nullptr && foreground[0] != 0 ? foreground : "w") + "}";
    line += "{hb}{ht}{vl} {/}";
    line += text;
    line += "{vr} {/}";
    CConsoleOutput& console = BoundWriter();
    console.Write(line.c_str());
    console.Write("{_}\n");
    return true;
}

}  // namespace Corv
