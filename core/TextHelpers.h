// Small text helpers of the engine and the controls: copying, integer lists, hexadecimal numbers,
// word and blank skipping, integer formatting, trimming and line splitting for list items, the
// module name of debug lines.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TextString.h"

namespace Corv {

// An item of a list box or combo box made by SplitLines.
struct TextItem {
    CTextString text;
    void* userData = nullptr;
    bool marked = false;  // the line carried a check-state word meaning checked
};

// Copies at most size - 1 bytes of source (cut on a character boundary) and terminates; returns the
// length copied. Note the order: source first. A null destination gives 0; a null source or
// size <= 0 leaves the destination empty.
int CopyTextN(const char* source, char* destination, int size);

// Reads up to count unsigned decimal numbers separated by commas (blanks around them skipped);
// returns how many were stored. "10, 20,30" gives 3 values, "12x" none, "1,,2" one.
int ParseIntList(const char* text, int* values, int count);

// Reads the hexadecimal digits (either case) at the start of text; a longer run keeps its last eight.
// False, with value unchanged, when text is null or does not start with a digit.
bool ParseHexDigits(const char* text, uint32_t& value);

// First character that is not an ASCII letter or digit; null gives null.
const char* SkipIdentifier(const char* text);
// First character that is not a blank (1..32); null gives null.
const char* SkipBlanks(const char* text);

// Decimal text of value in buffer (at least 12 bytes); a null buffer gives "<itoa() nullptr>".
const char* itoa(int value, char* buffer);

// A copy of text without leading and trailing control characters, with carriage returns removed and
// blank lines dropped (each line break becomes a single line feed).
CTextString TrimText(const char* text);

// The non-empty lines of text; a line ending in "[word]" with a check-state word ("1", "checked",
// "u", ...) is cut at its '[' and marked accordingly.
std::vector<TextItem> SplitLines(const CTextString& text);

// The module name printed in debug lines; "<<Module Name Not Set>>" until the module sets it.
const char* GetModuleName();
void SetModuleName(const char* name);  // at most 100 bytes are kept

}  // namespace Corv
