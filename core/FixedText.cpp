/*
 * Appends text to a fixed in-object buffer, with numbers and wide text first turned into UTF-8
 * bytes. Every change of content goes through Append, which alone enforces the limit and the
 * terminator.
 */
#include "core/FixedText.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/Text.h"

namespace Corv {

void CFixedText::Assign(const char* source) {
    length = 0;
    text[0] = 0;
    Append(source);
}

void CFixedText::Append(const char* source) {
    if (!source || !*source) return;
    const size_t m = std::strlen(source);
    // Needs length <= maxLength <= kCapacity; the array's one extra byte is for the terminator.
    const size_t room = static_cast<size_t>(maxLength - length);
    // With room for 2 bytes, a one-byte letter followed by a three-byte character is cut after the
    // letter.
    const size_t k = m < room ? m : Platform::Utf8BoundaryAtOrBefore(source, m, room);
    if (k == 0) return;
    std::memcpy(text + length, source, k);
    length += static_cast<int>(k);
    text[length] = 0;
}

void CFixedText::AppendWide(const wchar_t* source) {
    if (!source || !*source) return;
    Append(Platform::WideToUtf8(source).c_str());
}

void CFixedText::AppendInt(int value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    Append(buffer);
}

void CFixedText::AppendDouble(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.8g", value);
    Append(buffer);
}

}  // namespace Corv
