/*
 * Reads single options out of the text attached to a window and converts them to flags, colours,
 * integers, pairs or strings. The public readers fetch the text afresh through Text(), so the
 * reader caches nothing and sees a newly attached text on the next call. The variants that take
 * defaults are built on one core reader per kind: GetIntEx with its found flag, GetPair, and
 * TextValue for strings. The process-wide NoneMeansAbsent switch affects the text readers only.
 */
#include "options/OptionReader.h"

#include <climits>

#include "core/RgbColor.h"
#include "options/OptionString.h"

namespace Corv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The terminator is excluded so that loops skipping blanks stop at the end of the text.
bool IsBlank(char c) {
    return c != '\0' && static_cast<unsigned char>(c) <= 32;
}

// The C library's atol rule: blanks, an optional sign, digits up to the first other character;
// clamped to the int32 range.
int32_t ToInt(const char* p) {
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Capping at one above INT32_MAX on each digit keeps a long number from overflowing the
        // 64-bit sum, yet still lets -2147483648 through: "99999999999" gives 2147483647, and with
        // a minus sign -2147483648.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// Setting bit 0x20 folds letter case. The tests stop at the first mismatch, so a shorter word is
// never read past its terminator.
bool IsNone(const char* value) {
    return (value[0] | 0x20) == 'n' && (value[1] | 0x20) == 'o' && (value[2] | 0x20) == 'n' &&
           (value[3] | 0x20) == 'e' && value[4] == '\0';
}

}  // namespace

// A reader without a window behaves like one whose window has no text.
const char* OptionReader::Text() const {
    return m_window ? m_window->GetOptionText() : nullptr;
}

bool OptionReader::GetBool(const char* name, bool defaultValue) const {
    const char* text = Text();
    if (!text) return defaultValue;
    return OptionString::GetOptionBool(defaultValue, text, name);
}

bool OptionReader::GetColor(const char* name, RgbColor& out) const {
    const char* text = Text();
    if (!text || !*text || !name || !*name) return false;
    int32_t packed = 0;
    if (!OptionString::ParseColorValue(OptionString::GetOptionValueAny(text, name), packed)) return false;
    out = RgbColor::FromColorRef(static_cast<uint32_t>(packed));
    return true;
}

int32_t OptionReader::GetIntEx(const char* name) const {
    bool found = false;
    return GetIntEx(name, found);
}

int32_t OptionReader::GetIntEx(const char* name, bool& found) const {
    // Cleared before any early return, so a true left over from an earlier call cannot survive.
    found = false;
    const char* text = Text();
    if (!text) return 0;
    const char* value = OptionString::GetOptionValueAny(text, name);
    if (!value) return 0;
    found = true;
    return ToInt(value);
}

bool OptionReader::GetIntEx(const char* name, int32_t& out) const {
    bool found = false;
    const int32_t value = GetIntEx(name, found);
    if (found) out = value;
    return found;
}

// Testing found rather than the value keeps an explicit 0 from being replaced by the default.
int32_t OptionReader::GetIntOr(const char* name, int32_t defaultValue) const {
    bool found = false;
    const int32_t value = GetIntEx(name, found);
    return found ? value : defaultValue;
}

bool OptionReader::GetInt(const char* name, int32_t& out) const {
    const char* text = Text();
    if (!text) return false;
    const char* value = OptionString::GetOptionValue(text, name);
    if (!value) return false;
    out = ToInt(value);
    return true;
}

IntPairResult OptionReader::GetPair(const char* name) const {
    const char* text = Text();
    if (!m_window || !m_window->IsOptionSourceValid() || !name || !*name || !text || !*text) return {};
    const char* p = OptionString::FindOptionValue(text, name);
    // Requiring a digit rejects signs: "-3,4" is invalid. For "12 , 7", a is 12, the blanks and
    // comma are skipped, and b is 7; whatever follows b's digits is not checked.
    if (!p || !IsDigit(*p)) return {};
    IntPairResult pair;
    pair.a = ToInt(p);
    while (IsDigit(*p) || *p == 'x') ++p;
    while (IsBlank(*p)) ++p;
    if (*p != ',') return {};
    ++p;
    while (IsBlank(*p)) ++p;
    if (!IsDigit(*p)) return {};
    pair.b = ToInt(p);
    pair.valid = true;
    return pair;
}

IntPairResult OptionReader::GetPair(const char* name, IntPairResult defaultValue) const {
    const IntPairResult pair = GetPair(name);
    return pair.valid ? pair : defaultValue;
}

const char* OptionReader::TextValue(const char* name) const {
    const char* text = Text();
    if (!text) return nullptr;
    const char* value = OptionString::GetOptionValue(text, name);
    if (!value || !*value) return nullptr;
    // Relaxed order is enough because the flag guards no other data.
    if (NoneMeansAbsent.load(std::memory_order_relaxed) && IsNone(value)) return nullptr;
    return value;
}

CTextString OptionReader::GetString(const char* name, bool* found) const {
    if (found) *found = false;
    const char* value = TextValue(name);
    if (!value) return CTextString();
    if (found) *found = true;
    return CTextString(value);
}

CTextString OptionReader::GetStringOr(const char* name, const char* defaultText) const {
    CTextString value = GetString(name);
    // TextValue never yields an empty value, so an empty string here means the option is absent.
    if (value.IsEmpty()) return CTextString(defaultText);
    return value;
}

bool OptionReader::GetText(const char* name, CTextString& out) const {
    const char* value = TextValue(name);
    if (!value) return false;
    out = value;
    return true;
}

}  // namespace Corv
