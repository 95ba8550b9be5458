// Byte classes shared by the text routines of core/. Text is UTF-8: a "blank" is an unsigned byte
// from 1 to 32 (control characters and the space); bytes of 128 and above belong to characters
// and are never blanks. Case folding touches only the ASCII letters.
#pragma once

namespace Corv::Internal {

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsSpaceClass(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// Control characters and the space (the terminating zero is not a blank).
inline bool IsBlank(unsigned char c) {
    return c != 0 && c <= 32;
}

inline unsigned char FoldAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

inline bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

}  // namespace Corv::Internal
