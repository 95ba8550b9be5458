// How a floating-point entry reads its text, shared by the edit boxes of the engine, the dialogs and
// both console readers: an ordinary decimal number as Python's float() reads one, that is an optional
// sign, digits with an optional point (".5" and "5." too), and an optional exponent "e" or "E" with
// its own optional sign and at least one digit, with blanks allowed around it.
//
// Infinity and not-a-number are no entry: a range check must not be able to accept them, and a
// value too large for a double ("1e9999", infinite in Python) is refused for the same reason. A value
// too small for a double reads as zero, as in Python. No locale is consulted: the point is always ".".
#pragma once

#include <optional>
#include <string_view>

namespace Corv {

// The number the text holds; empty when it holds none.
std::optional<double> ReadFloatEntry(std::string_view text);

// Whether a typed character can be part of such a number: the typed-character filter of a
// floating-point box (digits, ".", "-", "+", "e" and "E").
bool IsFloatEntryCharacter(int character);

}  // namespace Corv
