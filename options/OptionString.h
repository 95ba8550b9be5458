// Reading option text: the engine's configuration form, a text of bare keywords and keyword=value
// words separated by commas or blanks (" Hidden, Title="Main", Font=arial,12").
//
// Keywords are compared with ASCII letters folded and accepted only at word boundaries. A value is
// quoted (double or single quotes; a doubled quote inside stands for one quote) or runs to a tab,
// blank, ",", "/" or "|". Quoted values are opaque: no keyword is ever found inside one, so text
// that a caller quoted (a title such as `x",localwindow,"`, written with its quotes doubled) cannot
// add option words.
//
// The engine windows offer these as their option-text operations; the result depends only on the
// text and the keyword. The value getters return a per-thread buffer that the next call of the
// same getter on the same thread overwrites.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Corv::OptionString {

// Longest value the getters return, in bytes; longer values are cut on a character boundary.
inline constexpr size_t kMaxValueLength = 1201;

// The value of keyword (null when the keyword is absent, has no "=" or an empty value). Only the
// first boundary occurrence of the keyword is looked at.
const char* GetOptionValue(const char* text, const char* keyword);
// As GetOptionValue; a keyword starting with ";" lists alternatives (";WinColors;WinColor"), tried
// in list order; the first alternative that occurs decides.
const char* GetOptionValueAny(const char* text, const char* keywords);
// Pointer into text at the first character of keyword's value (after "=" and blanks), unquoted
// and unterminated; null when absent, without "=", empty, or starting with "," or ";".
const char* FindOptionValue(const char* text, const char* keyword);

// True when keyword stands as a bare word (followed by the end, a blank or ",").
bool HasOption(const char* text, const char* keyword);
// True when keyword is on: bare, or with a value starting with T, t or 1.
bool IsOptionOn(const char* text, const char* keyword);
// IsOptionOn over a keyword list; the first alternative that reaches a verdict decides.
bool HasOptionAny(const char* text, const char* keywords);
// True when HasOptionAny, else defaultValue: an explicit false value gives the default.
bool GetOptionBool(bool defaultValue, const char* text, const char* keywords);

// Plain search (ASCII letters folded, no word boundaries, quoted values skipped) for first, then
// second, then third (null ones skipped): the position just after the first one found, or null.
const char* FindAnyText(const char* text, const char* first, const char* second, const char* third);

// A colour value: "\x" followed by hexadecimal digits is the packed colour itself (red in the
// lowest byte); anything else is colour text. Writes the packed colour only on success.
bool ParseColorValue(const char* value, int32_t& packed);

}  // namespace Corv::OptionString
