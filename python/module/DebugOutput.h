// Debug lines of the Python layer: the level filter, the message builders that prefix every text
// with the current Python function name, and the reporting call the module uses everywhere.
//
// A debug line is printed through the toolkit's console writer as
//   "{w}pycorv debug: {cyan}<module>{/}[{r}<label>{/}]{/} {g}<text>\n"
// when the message level is at most the debug level, when it is Fatal (6) and the debug level is
// not Off, and always for level 8. Before module start there is no debug context and every report
// prints a "Debug empty" warning line instead.
//
// The builders return the text of a thread-local buffer that the next call of the same builder on
// the same thread overwrites: use the text at once.
#pragma once

#include "python/module/PythonApi.h"

#include <atomic>
#include <cstdint>

namespace Corv {

enum DebugLevel : int32_t {
    kDebugOff = 0,
    kDebugInfo = 1,
    kDebugVerbose = 2,
    kDebugDebug = 3,
    kDebugWarning = 4,
    kDebugError = 5,
    kDebugFatal = 6,
    kDebugTrace = 7,   // "_debug"
    kDebugAlways = 8,  // "*Info": printed at every level
};

struct DebugContext {
    static constexpr const char* kLabels[10] = {"Off",   "Info",  "Verbose", "Debug", "Warning",
                                                "Error", "Fatal", "_debug",  "*Info", "Undefined"};
    // The label of a message level; "Undefined" outside 0..9.
    static const char* Label(int32_t messageLevel);

    std::atomic<int32_t> level{kDebugOff};
};

// The module's one context once module start has installed it; null before.
DebugContext* GetDebugContext();
void InstallDebugContext();

// The filter and the line: nothing at debug level Off (except level 8), false for an empty text.
bool DebugPrint(DebugContext* context, const char* moduleName, const char* text, int32_t messageLevel);
// Whether a report at this level prints a line (with no context: always, the warning line).
bool WouldReport(int32_t messageLevel);

// "{w}<name>():{/} <message>", at most 299 characters (the message formatted into 499 first).
const char* FuncMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "{w}<name>()-><subName>():{/} <message>".
const char* FuncSubMessage(const char* subName, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Issues a Python warning "<name>(): <message>" of the category (stack level 1), then returns the
// text FuncMessage would. A warning the filters turn into an exception is kept by the innermost
// call frame of this thread and raised when that call returns (CallFrame.h).
const char* FuncWarning(PyObject* category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The reporting pattern: a text built by FuncMessage or FuncSubMessage, printed at a level.
void ReportLine(int32_t messageLevel, const char* prefixedText);
// Formats a message, prefixes it (FuncMessage) and reports it; nothing is built when the level
// would print nothing.
void Report(int32_t messageLevel, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace Corv
