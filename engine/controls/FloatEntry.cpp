#include "engine/controls/FloatEntry.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace Corv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The shape of a number once its blanks are gone: where its parts lie, or nothing when it has none.
struct NumberShape {
    bool negative = false;
    size_t digitsStart = 0;  // the mantissa (digits and point), after the sign
    size_t digitsEnd = 0;
    long long exponent = 0;  // the written exponent, saturated far beyond any double's
};

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

std::optional<NumberShape> ShapeOf(std::string_view text) {
    NumberShape shape;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) shape.negative = text[i++] == '-';
    shape.digitsStart = i;
    const size_t integerEnd = SkipDigits(text, i);
    size_t end = integerEnd;
    bool anyDigit = integerEnd > i;
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = SkipDigits(text, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!anyDigit) return std::nullopt;
    shape.digitsEnd = end;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t j = end + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        const size_t exponentEnd = SkipDigits(text, j);
        if (exponentEnd == j) return std::nullopt;
        for (; j < exponentEnd; ++j)
            if (shape.exponent < 1'000'000'000) shape.exponent = shape.exponent * 10 + (text[j] - '0');
        if (negativeExponent) shape.exponent = -shape.exponent;
        end = exponentEnd;
    }
    if (end != text.size()) return std::nullopt;
    return shape;
}

// The decimal order of magnitude of a mantissa that is not zero, with its exponent: 2 for 123.4,
// -3 for 0.00123. Only used to tell an overflow from an underflow.
long long OrderOf(std::string_view mantissa, long long exponent) {
    const size_t point = mantissa.find('.');
    const long long integerDigits =
        static_cast<long long>(point == std::string_view::npos ? mantissa.size() : point);
    long long position = 0;  // digits met before the first one that is not zero
    for (char c : mantissa) {
        if (c == '.') continue;
        if (c != '0') break;
        ++position;
    }
    return integerDigits - position - 1 + exponent;
}

}  // namespace

std::optional<double> ReadFloatEntry(std::string_view text) {
    text = Trimmed(text);
    const std::optional<NumberShape> shape = ShapeOf(text);
    if (!shape) return std::nullopt;
    // The sign is read here: the conversion takes no "+".
    const char* first = text.data() + shape->digitsStart;
    const char* last = text.data() + text.size();
    double value = 0;
    const std::from_chars_result read = std::from_chars(first, last, value, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        const std::string_view mantissa =
            text.substr(shape->digitsStart, shape->digitsEnd - shape->digitsStart);
        if (OrderOf(mantissa, shape->exponent) > 0) return std::nullopt;  // beyond the largest double
        value = 0;
    } else if (read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return shape->negative ? -value : value;
}

bool IsFloatEntryCharacter(int character) {
    return (character >= '0' && character <= '9') || character == '.' || character == '-' ||
           character == '+' || character == 'e' || character == 'E';
}

}  // namespace Corv
