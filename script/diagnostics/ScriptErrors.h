// Error codes of the script engine, their texts and the reports built from them.
//
// Reports are formatted with the engine tokenizer's process-wide line and error column
// (ScriptTokenCounters). The returned report texts live in per-thread buffers that the next call on
// the same thread overwrites.
#pragma once

#include <cstddef>

namespace Corv {

enum ScriptErrorCode : int {
    kErrCleanExit = -4,
    kErrTemp = -3,
    kErrCustom = -2,  // the current custom message is the text
    kErrCreateNode = 1,
    kErrParentExists = 2,
    kErrTokenTooLarge = 3,
    kErrTokenEolInt = 4098,
    kErrTokenStringEof = 4099,
    kErrTokenSquoteMismatch = 4100,
    kErrTokenStringEol = 4101,
    kErrTokenUnknownChar = 4102,
    kErrTokenNotNumber = 4103,
    kErrTokenNotBinaryNumber = 4104,
    kErrTokenNotHexNumber = 4105,
    kErrTokenNumberTooLarge = 4106,
    kErrTokenCouldntAllocate = 4107,
    kErrTokenBadToken = 4108,
    kErrTokenBadNode = 4109,
    kErrNodeBadNode = 4110,
    kErrNodeMismatch = 4111,
    kErrVarAlloc = 4112,
    kErrWbInitialToken = 4113,
    kErrVarInVar = 4114,
    kErrVarTokenUnrec = 4115,
    kErrBarBadVarstring = 4116,
    kErrVarNumStart = 4117,
    kErrVarHiddenChar = 4118,
    kErrVarOpInVarname = 4119,
    kErrVarExpectedVdelim = 4120,
    kErrVarExpectedType = 4121,
    kErrExpectedSemicolon = 4122,
    kErrVarRecordAlloc = 4123,  // no text: fallback report
    kErrProgPastDelete = 4124,
    kErrPrematureEof = 4125,
    kErrEmptySubExpression = 4126,  // no text: fallback report
    kErrEmptyParens = 4127,
};

// Line and column counters of one tokenizer family. The line starts at 1, the column is 0-based; the
// error column is the column where the current token's scan began.
struct TokenCounters {
    int line = 1;
    int column = 0;
    int errorColumn = 0;
};

// The engine tokenizer's counters (process-wide; one compilation at a time).
TokenCounters& ScriptTokenCounters();

// The table text of a code ("[LF/...] message"), or null for a code without one (-2 included).
const char* ScriptErrorTableText(int code);

// True when the code's table text has F as its second severity letter; -2 and codes without a text
// are not fatal.
bool IsFatalScriptError(int code);

// The text that code -2 reports (a copy is kept; it stays until the next call). Never null.
void SetCustomMessage(const char* text);
const char* CustomMessage();

// "Line #%d (col %d):\n-->%s\n(error name = %s)\n" from a table text: the error name is the text
// after its first 7 characters up to "]", lower-cased; the message is everything after "]".
const char* FormatErrorLine(const char* tableText);

// The message of a code without the report around it: the custom message for -2, the table
// text's message (after its "]") for a code with one, else "Unknown Error #%d (0x%.4x).". The text
// lives in a per-thread buffer.
const char* ScriptErrorMessage(int code);

// The report of a code: FormatErrorLine of its table text, the custom message for -2, or the
// fallback "Line #%d (Col %d): Unknown Error #%d (0x%.4x).". Written into buffer (size bytes,
// always terminated) when one is given, else into a per-thread buffer.
const char* GetErrorCodeText(int code, char* buffer = nullptr, size_t size = 0);

}  // namespace Corv
