// Reading a menu text into a tree of items (see MenuText.h).
#include "window/menus/MenuText.h"

#include <climits>
#include <cstdint>

namespace Corv {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The first character of `set` at or after `from`; the end of the text when there is none.
size_t FindAny(std::string_view text, size_t from, std::string_view set) {
    const size_t at = text.find_first_of(set, from);
    return at == kNone ? text.size() : at;
}

// For each "[" of the text the position of its matching "]" (kNone when unmatched); other
// positions hold kNone. One pass with a stack, so unbalanced texts cost no more than balanced ones.
std::vector<size_t> MatchBrackets(std::string_view text) {
    std::vector<size_t> match(text.size(), kNone);
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            open.push_back(i);
        } else if (text[i] == ']' && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

// Leading blanks, an optional sign and digits; 0 when there are none. Values past the int32 range
// are held at its ends.
int32_t ReadDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// The id after `id`; wraps past the largest id as the counter of a 32-bit machine word would.
int32_t NextId(int32_t id) {
    return static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
}

std::optional<std::vector<MenuTextItem>> ParseLevel(std::string_view text, size_t begin, size_t end,
                                                    const std::vector<size_t>& match, int32_t& counter,
                                                    std::vector<std::string>& errors, int depth);

// One level: the items from `at` to the end of `text`, a view of the whole text cut at the level's
// end. The brackets are paired once for the whole text (a submenu's brackets pair the same in it as
// in its text alone), so every level reads only its own items and nothing is counted twice.
struct LevelReader {
    std::string_view text;
    const std::vector<size_t>& match;
    int32_t& counter;
    std::vector<std::string>& errors;
    int depth;
    size_t at = 0;
    int32_t lastId = 0;  // the last positive id of a plain item of this level; 0 when none

    // "=" and the number; false (error noted) when the number is missing or zero.
    bool ReadExplicitId(int32_t* id) {
        const size_t end = FindAny(text, at + 1, "[,");
        const std::string_view number = TrimMenuText(text.substr(at + 1, end - at - 1));
        at = end;
        if (number.empty()) {
            errors.emplace_back(kMenuErrorNoValue);
            return false;
        }
        *id = ReadDecimal(number);
        if (*id == 0) {
            errors.emplace_back(kMenuErrorZeroValue);
            return false;
        }
        return true;
    }

    // The bracketed submenu at `at`; without a matching "]" the text goes on after the "[".
    void ReadSubmenu(MenuTextItem& item) {
        const size_t close = match[at];
        if (close == kNone || close >= text.size()) {
            ++at;
            return;
        }
        const size_t open = at;
        at = FindAny(text, close + 1, "[,");
        if (depth + 1 >= kMaxMenuDepth) {
            errors.emplace_back(kMenuErrorTooDeep);
            return;
        }
        if (auto items = ParseLevel(text, open + 1, close, match, counter, errors, depth + 1)) {
            item.hasSubmenu = true;
            item.submenu = std::move(*items);
        }
    }

    // One item; false when the level ends here (an empty text) or stops (an error).
    bool ReadItem(std::vector<MenuTextItem>& items, bool* failed) {
        const size_t end = FindAny(text, at, "[,=");
        MenuTextItem item;
        item.text = std::string(TrimMenuText(text.substr(at, end - at)));
        if (item.text.empty()) return false;
        at = end;
        item.id = counter;
        if (at < text.size() && text[at] == '=' && !ReadExplicitId(&item.id)) {
            *failed = true;
            return false;
        }
        counter = NextId(item.id);
        if (at < text.size() && text[at] == '[') ReadSubmenu(item);
        if (!item.hasSubmenu) {
            // Only a negative explicit id (or a counter run past the top) leaves a plain item
            // without a positive id.
            if (item.id <= 0) item.id = lastId < INT32_MAX ? lastId + 1 : INT32_MAX;
            lastId = item.id;
        }
        items.push_back(std::move(item));
        if (at < text.size() && text[at] == ',') ++at;
        return true;
    }
};

std::optional<std::vector<MenuTextItem>> ParseLevel(std::string_view text, size_t begin, size_t end,
                                                    const std::vector<size_t>& match, int32_t& counter,
                                                    std::vector<std::string>& errors, int depth) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    if (begin == end) return std::nullopt;
    LevelReader reader{text.substr(0, end), match, counter, errors, depth, begin};
    std::vector<MenuTextItem> items;
    bool failed = false;
    while (reader.at < end && reader.ReadItem(items, &failed)) {
    }
    if (failed || items.empty()) return std::nullopt;
    return items;
}

}  // namespace

std::string_view TrimMenuText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::vector<MenuTextItem>> ParseMenuText(std::string_view text, int32_t& counter,
                                                       std::vector<std::string>& errors, int depth) {
    return ParseLevel(text, 0, text.size(), MatchBrackets(text), counter, errors, depth);
}

}  // namespace Corv
