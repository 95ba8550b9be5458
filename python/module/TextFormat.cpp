/*
 * Formats into a small stack buffer first and allocates only when the measured length does not
 * fit; a null format or a formatting error gives an empty string.
 */
#include "python/module/TextFormat.h"

#include <cstdio>

namespace Corv {

std::string FormatTextV(const char* format, va_list args) {
    if (format == nullptr) return {};
    char small[256];
    va_list copy;
    // The first pass uses up its va_list, so args stays fresh for a second.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return {};
    // 255 characters still fit beside the terminator; 256 need the second pass.
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

}  // namespace Corv
