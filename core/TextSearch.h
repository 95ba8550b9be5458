// Searches on plain zero-terminated texts that compare ASCII letters without regard to case (every
// other byte is compared as it is). Each accepts null texts and answers them with null.
#pragma once

namespace Corv {

// First character equal to c (letters without case); null for c == 0.
const char* FindCharNoCase(const char* text, int c);
char* FindCharNoCase(char* text, int c);

// Start of the first occurrence of find; null for a null or empty pattern.
const char* FindTextNoCase(const char* text, const char* find);
char* FindTextNoCase(char* text, const char* find);

// Just behind the first occurrence of find; null when absent or either text is empty.
const char* FindTextNoCaseEnd(const char* text, const char* find);
char* FindTextNoCaseEnd(char* text, const char* find);

// First character of the text that equals any character of set.
const char* FindAnyCharNoCase(const char* text, const char* set);
char* FindAnyCharNoCase(char* text, const char* set);

// FindAnyCharNoCase, or the terminating zero of the text when none occurs and endIfMissing is set.
const char* FindAnyCharOrEnd(const char* text, const char* set, bool endIfMissing);
inline const char* FindAnyChar(const char* text, const char* set, bool endIfMissing) {
    return FindAnyCharOrEnd(text, set, endIfMissing);
}

// First character that is not a tab, carriage return, blank, vertical tab or form feed (nor a line
// feed when alsoLineFeed is set). A null text gives an empty text.
const char* SkipWhite(const char* text, bool alsoLineFeed);
inline const char* SkipLeadingBlanks(const char* text, bool alsoLineFeed) {
    return SkipWhite(text, alsoLineFeed);
}

}  // namespace Corv
