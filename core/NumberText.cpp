#include "core/NumberText.h"

#include <charconv>
#include <cmath>

namespace Corv {

namespace {

// Room for the longest shortest fixed text of a double: a sign, "0." and 340 digits at most (a
// subnormal's 17 digits after 323 zeros; the largest double has 309).
constexpr size_t kLongestText = 400;

// As printf writes them.
std::string NonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string ShortestNumberText(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, written.ptr);
}

std::string FixedNumberText(double value, int minDecimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    std::string text(kLongestText, '\0');
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    text.resize(static_cast<size_t>(written.ptr - text.data()));
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    if (decimals < minDecimals) {
        if (point == std::string::npos) text += '.';
        text.append(static_cast<size_t>(minDecimals - decimals), '0');
    }
    return text;
}

}  // namespace Corv
