// Names of the script language are compared without case: only the letters a-z are folded.
#pragma once

#include <string>
#include <string_view>

namespace Corv {

inline char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = UpperChar(c);
    return upper;
}

inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}

}  // namespace Corv
