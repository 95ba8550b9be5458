/*
 * Changes the level in the module's debug context, from a number or from a name. Both setters
 * write that same level, and both return False and leave it alone when there is no context or the
 * argument cannot be used. The number setter has its own small scale, separate from the values in
 * the name table.
 */
#include "python/module/functions/DebugFunctions.h"

#include "python/module/CallFrame.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"

namespace Corv {

const std::map<std::string, int32_t>& DebugLevelNames() {
    static const std::map<std::string, int32_t> names = {
        {"off", 0},  {"info", 1},  {"verbose", 2}, {"debug", 3}, {"warning", 4}, {"warnings", 4},
        {"warn", 4}, {"error", 5}, {"errors", 5},  {"fatal", 6}, {"_debug", 7},
    };
    return names;
}

// Neither setter records a name of its own: their lines carry the name of the call before them
// (the frame still turns failures into Python errors).
PyObject* SetDebug(PyObject*, PyObject* level) {
    CCallFrame frame(nullptr);
    DebugContext* context = GetDebugContext();
    const PyNumberArg number = ReadNumber(level);
    if (context == nullptr || !number.IsWhole()) Py_RETURN_FALSE;
    int32_t newLevel = kDebugOff;
    // 1 selects the warning level here, though the name table has "info" as 1; 0, 4 or -1 keeps
    // the preset Off.
    switch (number.whole) {
        case 1:
            newLevel = kDebugWarning;
            break;
        case 2:
            newLevel = kDebugError;
            break;
        case 3:
            newLevel = kDebugTrace;
            break;
        default:
            break;
    }
    if (newLevel == kDebugOff) {
        // Reported while the old level still lets the line through.
        if (context->level.load() != kDebugOff)
            Report(kDebugInfo, "Debug level set to {r}%s{/}\n", DebugContext::Label(kDebugOff));
        context->level.store(kDebugOff);
    } else {
        // Stored before the report, so the new level already applies to that line.
        context->level.store(newLevel);
        Report(kDebugInfo, "Debug level set to {r}%s{/}\n", DebugContext::Label(newLevel));
    }
    Py_RETURN_TRUE;
}

PyObject* SetDebugStr(PyObject*, PyObject* name) {
    CCallFrame frame(nullptr);
    DebugContext* context = GetDebugContext();
    const char* text = PyTextUtf8(name);
    if (context == nullptr || text == nullptr) Py_RETURN_FALSE;
    // " War Ning" becomes "warning", the form the table's keys have.
    std::string cleaned;
    for (const char* p = text; *p != 0; ++p) {
        // Unsigned, so that UTF-8 bytes above 127 are not taken for negative values and dropped
        // where char is signed.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 32) continue;
        cleaned += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (cleaned.empty()) Py_RETURN_FALSE;
    const auto found = DebugLevelNames().find(cleaned);
    if (found == DebugLevelNames().end()) {
        Report(kDebugAlways, "Could not set debug type: \"{r}%s{}\".", cleaned.c_str());
        Py_RETURN_FALSE;
    }
    // The exchange stores and compares in one step: "warn" after "warning" is 4 again, so the
    // answer is False and nothing is reported.
    if (context->level.exchange(found->second) == found->second) Py_RETURN_FALSE;
    Report(kDebugAlways, "Set Debug Output to {y}\"%s\"{}.", found->first.c_str());
    Py_RETURN_TRUE;
}

}  // namespace Corv
