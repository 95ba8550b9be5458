/*
 * Turns an error code into text and decides whether the code is fatal, both from one table. The
 * prefix of a table text carries the severity letters and the error name, so editing a text can
 * change how errors travel. GetErrorCodeText builds the full report: it takes the custom message
 * for -2, passes a table text through FormatErrorLine, or falls back to a numbered line. The
 * positions in a report come from the shared token counters, so they are those of the moment of
 * the call.
 */
#include "script/diagnostics/ScriptErrors.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Corv {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

// The texts are data, reproduced as they stand (doubled percent signs included: they are printed
// through "%s", never used as a format).
constexpr ErrorText kErrorTexts[] = {
    {-4, "[LF/P0-ERR_CLEAN_EXIT] Clean & Safe Exit."},
    {-3, "[LF/W1-ERR_TEMP] Temp Error."},
    {1, "[LF/S0-ERR_CREATE_NODE] Couldn't create a CTree."},
    {2, "[LF/P0-ERR_PARENT_EXISTS] Tried to create a parent node, but parent already exists."},
    {3, "[LF/W1-ERR_TOKEN_TOO_LARGE] Input String is too large."},
    {4098, "[LF/W1-ERR_TOKEN_EOL_INT] Found premature EOF."},
    {4099, "[LF/W1-ERR_TOKEN_STRING_EOF] Couldn't find matching quote in string."},
    {4100, "[LF/W1-ERR_TOKEN_SQUOTE_MISMATCH] Couldn't find mathcing sinqle-quote."},
    {4101, "[LF/W1-ERR_TOKEN_STRING_EOL] Found newline (CR/LF) in string."},
    {4102, "[L1/W1-ERR_TOKEN_UNKNOWN_CHAR] Unrecognized character/garbage in input stream."},
    {4103, "[L1/W1-ERR_TOKEN_NOT_NUMBER] Number has garbage in it."},
    {4104, "[L1/W1-ERR_TOKEN_NOT_BINARY_NUMBER] Apparent Binary Number has garbage in it."},
    {4105, "[L1/W1-ERR_TOKEN_NOT_HEX_NUMBER] Hex number has garbage in it."},
    {4106, "[L1/W1-ERR_TOKEN_NUMBER_TOO_LARGE] Number is too large."},
    {4107, "[LF/S1-ERR_TOKEN_COULDNT_ALLOCATE] Couldn't allocate memory in CToken."},
    {4108, "[L1/W1-ERR_TOKEN_BAD_TOKEN] Couldn't resolve input stream (i.e. bad token)."},
    {4109,
     "[LF/P0-ERR_TOKEN_BAD_NODE] Couldn't Identify token from Token Translate List (programmer error)."},
    {4110, "[LF/P0-ERR_NODE_BAD_NODE] Couldn't resolve Token->Node (programmer error)."},
    {4111, "[LF/P0-ERR_NODE_MISMATCH] Node Table Mismatch (Programmer Error)."},
    {4112, "[LF/S0-ERR_VAR_ALLOC] Couldn't allocate space for vars (System Error)."},
    {4113, "[LF/U0-ERR_WB_INITIAL_TOKEN] Was expecting Var, Function, Procedure, or Begin to start program."},
    {4114, "[LW/W1-ERR_VAR_IN_VAR] Found Var declaration when already in Var block."},
    {4115, "[LW/W2-ERR_VAR_TOKEN_UNREC] Found Unrecognized text in Var block."},
    {4116,
     "[LF/W2-ERR_BAR_BAD_VARSTRING] Vars start with numbers or contain certain characers such as '%%', "
     "'#', '!', etc."},
    {4117, "[LW/W1-ERR_VAR_NUM_START] Variable names cannot start with numbers."},
    {4118, "[LW/W1-ERR_VAR_HIDDEN_CHAR] Variable name contains hidden characters in it."},
    {4119, "[LW/W1-ERR_VAR_OP_IN_VARNAME] Variable name contains illegal character(s)."},
    {4120, "[LW/W1-ERR_VAR_EXPECTED_VDELIM] Expected ':' after variable declaration."},
    {4121, "[LW/W1-ERR_VAR_EXPECTED_TYPE] Expected variable type (i.e. Integer, Long, etc.) after ':'"},
    {4122, "[LW/W1-ERR_EXPECTED_SEMICOLON] Expected semicolon or assignment."},
    {4124, "[LF/W1-ERR_PROG_PAST_DELETE] Passed a cError->Delete()."},
    {4125, "[LF/W1-ERR_PREMATURE_EOF] Premature EOF."},
    {4127, "[LF/W1-ERR_EMPTY_PARENS] Empty Expressions not allowed (i.e. '()')"},
};

// Size of each per-thread buffer here; snprintf cuts a longer report and still terminates it.
constexpr size_t kReportSize = 1024;

std::string& CustomMessageStorage() {
    static std::string message;
    return message;
}

}  // namespace

TokenCounters& ScriptTokenCounters() {
    static TokenCounters counters;
    return counters;
}

const char* ScriptErrorTableText(int code) {
    for (const ErrorText& row : kErrorTexts) {
        if (row.code == code) return row.text;
    }
    return nullptr;
}

// Index 2 is the second letter: "[LF/W1-..." is fatal, "[L1/W1-..." and "[LW/W1-..." are not.
// Testing text[1] first keeps the read inside a text of one character.
bool IsFatalScriptError(int code) {
    const char* text = ScriptErrorTableText(code);
    return text != nullptr && text[0] == '[' && text[1] != 0 && text[2] == 'F';
}

// Null is stored as an empty text, which keeps CustomMessage from ever returning null.
void SetCustomMessage(const char* text) {
    CustomMessageStorage() = text != nullptr ? text : "";
}

// The pointer leads into the stored string, so it must not be kept across a later
// SetCustomMessage.
const char* CustomMessage() {
    return CustomMessageStorage().c_str();
}

const char* FormatErrorLine(const char* tableText) {
    thread_local char report[kReportSize];
    if (tableText == nullptr) tableText = "";
    size_t total = strlen(tableText);
    const char* close = strchr(tableText, ']');
    // Seven characters cover a prefix such as "[LW/W1-". For 4122 the name becomes
    // "err_expected_semicolon" and the message " Expected semicolon or assignment.", with its
    // leading blank. A shorter text starts the name at its end, which leaves it empty.
    size_t nameStart = total < 7 ? total : 7;
    size_t nameEnd = close != nullptr ? static_cast<size_t>(close - tableText) : total;
    // A "]" within the first seven characters would make the length below wrap around. With "[A]"
    // the start is 3 and the end 2, so the end is raised to 3 and the name is empty.
    if (nameEnd < nameStart) nameEnd = nameStart;
    std::string name(tableText + nameStart, nameEnd - nameStart);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const char* message = close != nullptr ? close + 1 : tableText + total;
    const TokenCounters& counters = ScriptTokenCounters();
    // errorColumn is 0-based, so a token scanned from column 0 is reported as col 1.
    snprintf(report, sizeof report, "Line #%d (col %d):\n-->%s\n(error name = %s)\n", counters.line,
             counters.errorColumn + 1, message, name.c_str());
    return report;
}

const char* ScriptErrorMessage(int code) {
    thread_local char message[kReportSize];
    // Tested before the table, which has no row for -2.
    if (code == kErrCustom) return CustomMessage();
    const char* text = ScriptErrorTableText(code);
    const char* close = text != nullptr ? strchr(text, ']') : nullptr;
    // Without a "]" there is no message part to cut out, so such a text would get the same
    // fallback as an unknown code. Blanks after the bracket are skipped here, unlike in
    // FormatErrorLine.
    if (close != nullptr) {
        const char* start = close + 1;
        while (*start == ' ') ++start;
        return start;
    }
    // The hex form has at least four digits: 4123 gives "Unknown Error #4123 (0x101b)."
    snprintf(message, sizeof message, "Unknown Error #%d (0x%.4x).", code, static_cast<unsigned>(code));
    return message;
}

const char* GetErrorCodeText(int code, char* buffer, size_t size) {
    thread_local char fallback[kReportSize];
    // A size of 0 counts as no buffer, since snprintf could not even store a terminator there.
    // Callers must therefore use the returned pointer, not the one they passed.
    if (buffer == nullptr || size == 0) {
        buffer = fallback;
        size = sizeof fallback;
    }
    const char* text = nullptr;
    if (code == kErrCustom) {
        text = CustomMessage();
    } else if (const char* tableText = ScriptErrorTableText(code)) {
        text = FormatErrorLine(tableText);
    }
    if (text != nullptr) {
        // Copying through "%s" keeps percent signs in a custom message or table text from being
        // read as a format. The fallback buffer is separate from FormatErrorLine's, so source and
        // target do not overlap.
        snprintf(buffer, size, "%s", text);
    } else {
        const TokenCounters& counters = ScriptTokenCounters();
        snprintf(buffer, size, "Line #%d (Col %d): Unknown Error #%d (0x%.4x).", counters.line,
                 counters.errorColumn, code, static_cast<unsigned>(code));
    }
    return buffer;
}

}  // namespace Corv
