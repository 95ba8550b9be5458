#include "options/OptionString.h"

#include <cstring>
#include <initializer_list>

#include "core/TextHelpers.h"
#include "options/ColorText.h"

namespace Corv::OptionString {

namespace {

struct Word {
    const char* text;
    size_t length;
};

bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// p points at an opening quote: the position after the matching closing quote (a doubled quote
// does not close), or the end of the text.
const char* SkipQuoted(const char* p) {
    const char quote = *p++;
    while (*p) {
        if (*p == quote) {
            if (p[1] != quote) return p + 1;
            ++p;
        }
        ++p;
    }
    return p;
}

bool MatchesAt(const char* p, Word word) {
    for (size_t i = 0; i < word.length; ++i) {
        if (!p[i] || Fold(p[i]) != Fold(word.text[i])) return false;
    }
    return true;
}

// Calls visit(p) at every position of text outside quoted values until it returns true; returns
// that position, or null at the end of the text.
template <class Visit>
const char* ScanUnquoted(const char* text, Visit&& visit) {
    const char* p = text;
    while (*p) {
        if (visit(p)) return p;
        if (*p == '=') {
            const char* q = SkipBlanks(p + 1);
            if (IsQuote(*q)) {
                p = SkipQuoted(q);
                continue;
            }
        }
        ++p;
    }
    return nullptr;
}

// The next occurrence of word at or after from that stands at a value-rule boundary: nothing
// alphanumeric before it; the end, a blank, ",", "-", ":" or "=" after it.
const char* FindValueKeyword(const char* text, Word word) {
    return ScanUnquoted(text, [&](const char* p) {
        if (!MatchesAt(p, word)) return false;
        if (p > text && IsAlnum(p[-1])) return false;
        const char after = p[word.length];
        return after == '\0' || IsBlank(after) || after == ',' || after == '-' || after == ':' ||
               after == '=';
    });
}

bool HasFlagBoundaryBefore(const char* text, const char* p) {
    if (p == text) return true;
    const char before = p[-1];
    return IsBlank(before) || before == ';' || before == ',' || before == '-';
}

// Splits a keyword list (";a;b") or a single keyword into words and calls visit for each
// non-empty word in order until visit returns true.
template <class Visit>
bool ForEachAlternative(const char* keywords, Visit&& visit) {
    if (keywords[0] != ';') return visit(Word{keywords, std::strlen(keywords)});
    const char* p = keywords;
    while (*p) {
        ++p;  // the ';'
        const char* end = std::strchr(p, ';');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length > 0 && visit(Word{p, length})) return true;
        p += length;
    }
    return false;
}

// Position of the first value character after the keyword occurrence at p (blanks, "=" and
// blanks skipped); null when no "=" follows or the text ends.
const char* ValueStart(const char* p, Word word) {
    p = SkipBlanks(p + word.length);
    if (*p != '=') return nullptr;
    p = SkipBlanks(p + 1);
    return *p ? p : nullptr;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Copies the value at p into buffer (kMaxValueLength + 1 bytes): a quoted value up to its closing
// quote with doubled quotes read as one, else up to a tab, blank, ",", "/" or "|". A value cut at
// the limit loses the partial character at its end. Returns buffer, or null for an empty value.
const char* CopyValue(const char* p, char* buffer) {
    size_t n = 0;
    bool truncated = false;
    char next = '\0';
    if (IsQuote(*p)) {
        const char quote = *p++;
        while (*p) {
            if (*p == quote) {
                if (p[1] != quote) break;
                ++p;
            }
            if (n == kMaxValueLength) {
                truncated = true;
                next = *p;
                break;
            }
            buffer[n++] = *p++;
        }
    } else {
        while (*p && *p != '\t' && *p != ' ' && *p != ',' && *p != '/' && *p != '|') {
            if (n == kMaxValueLength) {
                truncated = true;
                next = *p;
                break;
            }
            buffer[n++] = *p++;
        }
    }
    if (truncated && IsContinuationByte(next)) {
        size_t back = 0;
        while (n > 0 && back < 3 && IsContinuationByte(buffer[n - 1])) --n, ++back;
        if (n > 0 && (static_cast<unsigned char>(buffer[n - 1]) & 0xC0) == 0xC0) --n;
    }
    buffer[n] = '\0';
    return n ? buffer : nullptr;
}

const char* ValueOf(const char* text, Word word, char* buffer) {
    const char* at = FindValueKeyword(text, word);
    if (!at) return nullptr;
    const char* value = ValueStart(at, word);
    return value ? CopyValue(value, buffer) : nullptr;
}

bool Usable(const char* text, const char* keyword) {
    return text && *text && keyword && *keyword;
}

enum class Verdict { None, On, Off };

// IsOptionOn for one word: the first flag-rule occurrence that reaches a verdict.
Verdict FlagVerdict(const char* text, Word word) {
    Verdict verdict = Verdict::None;
    ScanUnquoted(text, [&](const char* p) {
        if (!MatchesAt(p, word) || !HasFlagBoundaryBefore(text, p)) return false;
        const char* after = SkipBlanks(p + word.length);
        if (*after == '\0' || *after == ',') {
            verdict = Verdict::On;
        } else if (*after == '=') {
            after = SkipBlanks(after + 1);
            if (IsQuote(*after)) ++after;
            verdict = (*after == 'T' || *after == 't' || *after == '1') ? Verdict::On : Verdict::Off;
        } else if (*after == '-' || *after == ':') {
            verdict = Verdict::Off;
        }
        return verdict != Verdict::None;
    });
    return verdict;
}

thread_local char t_valueBuffer[kMaxValueLength + 1];
thread_local char t_valueAnyBuffer[kMaxValueLength + 1];

}  // namespace

const char* GetOptionValue(const char* text, const char* keyword) {
    if (!Usable(text, keyword)) return nullptr;
    return ValueOf(text, Word{keyword, std::strlen(keyword)}, t_valueBuffer);
}

const char* GetOptionValueAny(const char* text, const char* keywords) {
    if (!Usable(text, keywords)) return nullptr;
    if (keywords[0] != ';') return GetOptionValue(text, keywords);
    const char* result = nullptr;
    ForEachAlternative(keywords, [&](Word word) {
        const char* at = FindValueKeyword(text, word);
        if (!at) return false;
        const char* value = ValueStart(at, word);
        result = value ? CopyValue(value, t_valueAnyBuffer) : nullptr;
        return true;
    });
    return result;
}

const char* FindOptionValue(const char* text, const char* keyword) {
    if (!Usable(text, keyword)) return nullptr;
    const Word word{keyword, std::strlen(keyword)};
    const char* at = FindValueKeyword(text, word);
    if (!at) return nullptr;
    const char* value = ValueStart(at, word);
    if (!value || *value == ',' || *value == ';') return nullptr;
    return value;
}

bool HasOption(const char* text, const char* keyword) {
    if (!Usable(text, keyword)) return false;
    const Word word{keyword, std::strlen(keyword)};
    bool result = false;
    ScanUnquoted(text, [&](const char* p) {
        if (!MatchesAt(p, word) || !HasFlagBoundaryBefore(text, p)) return false;
        const char after = p[word.length];
        if (after == '-' || after == ':' || after == '=') return true;  // a keyword with a value
        if (after == '\0' || IsBlank(after) || after == ',') {
            result = true;
            return true;
        }
        return false;
    });
    return result;
}

bool IsOptionOn(const char* text, const char* keyword) {
    if (!Usable(text, keyword)) return false;
    return FlagVerdict(text, Word{keyword, std::strlen(keyword)}) == Verdict::On;
}

bool HasOptionAny(const char* text, const char* keywords) {
    if (!Usable(text, keywords)) return false;
    Verdict verdict = Verdict::None;
    ForEachAlternative(keywords, [&](Word word) {
        verdict = FlagVerdict(text, word);
        return verdict != Verdict::None;
    });
    return verdict == Verdict::On;
}

bool GetOptionBool(bool defaultValue, const char* text, const char* keywords) {
    return HasOptionAny(text, keywords) ? true : defaultValue;
}

const char* FindAnyText(const char* text, const char* first, const char* second, const char* third) {
    if (!text) return nullptr;
    for (const char* candidate : {first, second, third}) {
        if (!candidate || !*candidate) continue;
        const Word word{candidate, std::strlen(candidate)};
        if (const char* at = ScanUnquoted(text, [&](const char* p) { return MatchesAt(p, word); }))
            return at + word.length;
    }
    return nullptr;
}

bool ParseColorValue(const char* value, int32_t& packed) {
    if (!value) return false;
    if (value[0] == '\\' && value[1] == 'x') {
        uint32_t colour = 0;
        if (!ParseHexDigits(value + 2, colour)) return false;
        packed = static_cast<int32_t>(colour);
        return true;
    }
    uint32_t colour = 0;
    if (!ParseColorText(value, colour)) return false;
    packed = static_cast<int32_t>(colour);
    return true;
}

}  // namespace Corv::OptionString
