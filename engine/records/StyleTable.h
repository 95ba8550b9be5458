// StyleTable: named styles that map small integer keys to texts, with one level of fallback to a
// parent style. The button creators use it to turn a style name such as "Default" into the name of
// the registry style for a button (key 0) or a check box (key 1).
//
// Styles are appended and never removed while the engine lives; the table's mutex keeps the host's
// appends apart from the creators' look-ups.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace Corv {

class CSmallText;

struct StyleValue {
    int32_t key = 0;
    char text[50] = {};  // 49 bytes and a NUL
};

struct StyleEntry {
    static constexpr int kNameSize = 50;
    static constexpr int kValues = 10;

    int32_t valueCount = 0;
    char name[kNameSize] = {};
    char parent[kNameSize] = {};  // empty or "default"
    StyleValue values[kValues];
};

class StyleTable {
public:
    StyleTable() = default;
    StyleTable(const StyleTable&) = delete;
    StyleTable& operator=(const StyleTable&) = delete;

    // Appends a style named `name` (cut to 49 bytes); with `inherit`, unless the name is "default",
    // its parent is "default". False for an empty name, a name already present (without regard to
    // case) or when the table cannot grow.
    bool AddStyle(const char* name, bool inherit);

    // Adds {key, text cut to 49 bytes} to the named style. True without change when the style holds
    // the key with the same text (without regard to case); false for an empty name or text, no such
    // style, or a style that already holds 10 values.
    bool SetValue(const char* styleName, int32_t key, const char* text);

    void FreeStyles();

    int32_t Count() const { return static_cast<int32_t>(m_styles.size()); }
    int32_t valuesPerStyle = StyleEntry::kValues;

private:
    friend void LookupStyleValue(StyleTable& table, const char* request, int32_t key, CSmallText& result);

    const StyleEntry* FindStyle(const char* name) const;
    const char* ValueOf(const char* name, int32_t key, bool followParent) const;

    std::mutex m_lock;
    std::vector<StyleEntry> m_styles;
};

// The text for `key` of the style named by the request's name part (before the first ":", or else
// the first ","; cut to 99 bytes), from its parent when the style has none; when nothing is found,
// the request's suffix from the separator on (":gray" for "Unregistered:gray"), or an empty text.
void LookupStyleValue(StyleTable& table, const char* request, int32_t key, CSmallText& result);

}  // namespace Corv
