/*
 * Turns the text of a radio list into items and builds two keyword nodes. The text goes through
 * CleanListText first; SplitRadioItems then cuts the result at line feeds and hands each non-empty
 * line to ItemOf, which asks CheckStateWord whether the part between the first two bars names a
 * state. Items hold their own copies of the labels, so the cleaned string need not outlive them.
 */
#include "tools/devpanel/DevControlTypes.h"

#include <array>
#include <cctype>
#include <utility>

#include "options/KeywordIds.h"

namespace Corv {

std::string CleanListText(const char* list) {
    if (list == nullptr) return {};
    std::string_view text(list);
    // The cast keeps bytes above 127, as in UTF-8 text, from comparing as negative and being
    // trimmed. Blanks stay.
    auto low = [](char c) { return static_cast<unsigned char>(c) < ' '; };
    while (!text.empty() && low(text.front())) text.remove_prefix(1);
    while (!text.empty() && low(text.back())) text.remove_suffix(1);
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c == '\r') continue;
        // Carriage returns are already skipped, so "a\r\n\r\nb" becomes "a\nb".
        if (c == '\n' && !cleaned.empty() && cleaned.back() == '\n') continue;
        cleaned.push_back(c);
    }
    return cleaned;
}

std::optional<uint8_t> CheckStateWord(std::string_view word) {
    static const std::array<std::pair<const char*, const char*>, 5> kWords{
        {{"0", "1"}, {"u", "c"}, {"uc", "ch"}, {"f", "t"}, {"unchecked", "checked"}}};
    // Only the word is lowered, so the table's entries must be in lower case.
    auto same = [&](const char* candidate) {
        std::string_view c(candidate);
        if (c.size() != word.size()) return false;
        for (size_t i = 0; i < c.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(word[i])) != c[i]) return false;
        return true;
    };
    for (const auto& [off, on] : kWords) {
        if (same(off)) return 0;
        if (same(on)) return 1;
    }
    return std::nullopt;
}

namespace {

// "name|word|": the state of the word between the first two bars when it is a check-state word
// shorter than 24 characters; the label then ends before the first bar.
RadioItem ItemOf(std::string_view line) {
    // The whole line is the label unless a state word is found: "Red|T|" gives "Red" and 1,
    // "Red|blue|" stays as it is. Text after the second bar is dropped with the word.
    RadioItem item{std::string(line), nullptr, 0};
    const size_t first = line.find('|');
    if (first == std::string_view::npos) return item;
    const size_t second = line.find('|', first + 1);
    if (second == std::string_view::npos || second - first - 1 >= 24) return item;
    if (auto state = CheckStateWord(line.substr(first + 1, second - first - 1))) {
        item.label = std::string(line.substr(0, first));
        item.state = *state;
    }
    return item;
}

}  // namespace

RadioItemVector SplitRadioItems(const std::string& cleaned) {
    RadioItemVector items;
    std::string_view rest(cleaned);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        // For the last line end is npos, and substr then takes all that is left.
        std::string_view line = rest.substr(0, end);
        if (!line.empty()) items.push_back(ItemOf(line));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return items;
}

namespace DevKeywords {

ckw Columns(int32_t columns) {
    ckw node;
    ckw::Init(node, static_cast<int>(kwId::Keyword157), [&](ckw& n) { n.Store(columns); });
    return node;
}

ckw ShowCloseMark(bool on) {
    ckw node;
    ckw::Init(node, static_cast<int>(kwId::Keyword201), [&](ckw& n) { n.Store(on); });
    return node;
}

}  // namespace DevKeywords

}  // namespace Corv
