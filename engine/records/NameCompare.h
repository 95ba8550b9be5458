// Name comparison of the engine: names are equal when they match with ASCII letters folded to one
// case (other bytes, UTF-8 included, compare as they are).
#pragma once

namespace Corv {

// 1 when a and b are equal ignoring ASCII case, comparing at most their first 399 bytes; 0 when they
// differ or either is null.
int NamesEqualNoCase(const char* a, const char* b);

// ASCII upper case of one byte.
inline char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace Corv
