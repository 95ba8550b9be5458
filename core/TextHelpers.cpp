/*
 * Independent helpers that parse, copy, format and split zero-terminated text, plus one module
 * name shared by the whole program. The number parsers stop at the first character that does not
 * fit and report what they have read up to there. SplitLines turns a text into list items and
 * recognises check-state words through FindTextNoCase. The module name lives in a single
 * function-local object, and its setter cuts long names with CopyTextN.
 */
#include "core/TextHelpers.h"

#include <cstring>
#include <mutex>

#include "core/TextSearch.h"
#include "core/internal/CharClass.h"
#include "platform/base/Text.h"

namespace Corv {

using Internal::IsAsciiDigit;
using Internal::IsBlank;

bool ParseHexDigits(const char* text, uint32_t& value) {
    if (text == nullptr) return false;
    uint32_t result = 0;
    bool any = false;
    for (const char* p = text;; ++p) {
        const char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // Each digit moves the earlier ones up by four bits: "1aG" gives 0x1, then 0x1a, and stops
        // at the G.
        result = result << 4 | digit;
        any = true;
    }
    if (any) value = result;
    return any;
}

int CopyTextN(const char* source, char* destination, int size) {
    if (!destination) return 0;
    if (size > 0) destination[0] = 0;
    if (!source || size <= 0) return 0;
    // A result equal to size means that text and terminator do not both fit. With size 4, "abcdef"
    // gives 4, and the cut at 3 or before keeps "abc" without splitting a UTF-8 character.
    const size_t available = strnlen(source, static_cast<size_t>(size));
    const size_t keep =
        available < static_cast<size_t>(size)
            ? available
            : Platform::Utf8BoundaryAtOrBefore(source, available, static_cast<size_t>(size) - 1);
    std::memcpy(destination, source, keep);
    destination[keep] = 0;
    return static_cast<int>(keep);
}

int ParseIntList(const char* text, int* values, int count) {
    if (!text || !values || count < 1) return 0;
    int stored = 0;
    const char* p = text;
    while (stored < count) {
        while (IsBlank(static_cast<unsigned char>(*p))) ++p;
        if (!IsAsciiDigit(static_cast<unsigned char>(*p))) break;
        unsigned value = 0;  // wraps like the digits of an unchecked int
        for (; IsAsciiDigit(static_cast<unsigned char>(*p)); ++p) value = value * 10 + (*p - '0');
        while (IsBlank(static_cast<unsigned char>(*p))) ++p;
        // A number counts only when a comma or the end follows it, so "7 8" stores nothing: after
        // the blank comes an 8.
        if (*p != ',' && *p != 0) break;
        values[stored++] = static_cast<int>(value);
        if (*p == ',') ++p;
        // A comma at the very end adds no value: "5," stores just the 5.
        if (*p == 0) break;
    }
    return stored;
}

const char* SkipIdentifier(const char* text) {
    if (!text) return nullptr;
    while (Internal::IsAsciiLetter(static_cast<unsigned char>(*text)) ||
           IsAsciiDigit(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

const char* SkipBlanks(const char* text) {
    if (!text) return nullptr;
    while (IsBlank(static_cast<unsigned char>(*text))) ++text;
    return text;
}

const char* itoa(int value, char* buffer) {
    if (!buffer) return "<itoa() nullptr>";
    // Digits come out lowest first, so they are collected here and copied out in reverse. A 32-bit
    // magnitude has at most ten.
    char digits[12];
    int n = 0;
    // The magnitude as unsigned, so the most negative int has one too.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // The loop body runs before the test so that 0 still yields one digit.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    char* out = buffer;
    if (value < 0) *out++ = '-';
    while (n) *out++ = digits[--n];
    *out = 0;
    return buffer;
}

CTextString TrimText(const char* text) {
    CTextString result;
    if (!text || !*text) return result;
    // The unsigned comparison keeps UTF-8 bytes above 127 from counting as control characters. A
    // blank (32) is not one either and stays.
    const auto isControl = [](char c) { return c != 0 && static_cast<unsigned char>(c) < 32; };
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && isControl(*begin)) ++begin;
    while (end > begin && isControl(end[-1])) --end;
    std::string out;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\r') continue;
        out += *p;
        // After a line feed all further line breaks are skipped, so "a\r\n\r\nb" becomes "a\nb".
        if (*p == '\n') {
            while (p + 1 < end && (p[1] == '\n' || p[1] == '\r')) ++p;
        }
    }
    result = out.c_str();
    return result;
}

std::vector<TextItem> SplitLines(const CTextString& text) {
    static const struct {
        const char* word;
        bool marked;
    } kCheckWords[] = {{"0", false}, {"1", true},  {"u", false}, {"c", true},          {"uc", false},
                       {"ch", true}, {"f", false}, {"t", true},  {"unchecked", false}, {"checked", true}};
    // An item holds a whole text buffer: reserving for the non-empty lines and building each in
    // place spares the moves of a growing vector, which were most of the cost of a long list.
    const char* p = text.GetText();
    size_t lines = 0;
    // Counts the characters that begin a non-empty line, meaning those at the start of the text or
    // behind a line feed: "a\n\nbc" gives 2.
    for (const char* c = p; *c; ++c) lines += *c != '\n' && (c == p || c[-1] == '\n');
    std::vector<TextItem> items;
    items.reserve(lines);
    while (*p) {
        const char* end = std::strchr(p, '\n');
        if (!end) end = p + std::strlen(p);
        if (end > p) {
            TextItem& item = items.emplace_back();
            std::string line(p, end);
            const size_t open = line.find('[');
            const size_t close = open == std::string::npos ? std::string::npos : line.find(']', open + 1);
            // Only the first '[' and the first ']' behind it are looked at, and a word of 24 bytes
            // or more is not compared.
            if (close != std::string::npos && close - open - 1 < 24) {
                const std::string word = line.substr(open + 1, close - open - 1);
                for (const auto& check : kCheckWords) {
                    // Equal length and a match at the start together mean equality without regard
                    // to case. "Sound[1]" becomes the marked item "Sound", while an unknown word
                    // stays in the text.
                    if (word.size() == std::strlen(check.word) &&
                        FindTextNoCase(word.c_str(), check.word) == word.c_str()) {
                        item.marked = check.marked;
                        line.resize(open);
                        break;
                    }
                }
            }
            item.text = line.c_str();
        }
        // Steps over the line feed, or stays on the terminator so that the outer loop ends.
        p = *end ? end + 1 : end;
    }
    return items;
}

namespace {

struct ModuleName {
    std::mutex lock;
    char name[104] = "<<Module Name Not Set>>";
};

ModuleName& TheModuleName() {
    // Constructed on first use, so code that runs during static initialisation also finds it
    // ready.
    static ModuleName moduleName;
    return moduleName;
}

}  // namespace

const char* GetModuleName() {
    return TheModuleName().name;
}

void SetModuleName(const char* name) {
    ModuleName& m = TheModuleName();
    std::lock_guard guard(m.lock);
    // A size of 101 keeps 100 bytes and the terminator, which fits the 104-byte field. A null name
    // makes it empty.
    CopyTextN(name ? name : "", m.name, 101);
}

}  // namespace Corv
