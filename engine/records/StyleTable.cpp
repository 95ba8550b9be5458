/*
 * Keeps a list of named styles and answers which text a style, or failing that its parent, holds
 * for a key. AddStyle and SetValue fill the list; LookupStyleValue splits a request into name and
 * suffix and reads through ValueOf. These three hold the table's mutex, while FindStyle and
 * ValueOf take no lock and rely on the caller's.
 */
#include "engine/records/StyleTable.h"

#include <cstring>
#include <new>
#include <string>

#include "core/SmallText.h"
#include "core/TextHelpers.h"
#include "engine/records/NameCompare.h"

namespace Corv {

namespace {

constexpr int kRequestNameLimit = 99;

}  // namespace

bool StyleTable::AddStyle(const char* name, bool inherit) {
    if (!name || !*name) return false;
    std::lock_guard<std::mutex> held(m_lock);
    StyleEntry entry;
    // The cut name is what gets compared, so two long names that agree in their first 49 bytes
    // count as duplicates.
    CopyTextN(name, entry.name, StyleEntry::kNameSize);
    if (FindStyle(entry.name)) return false;
    // The default style gets no parent, otherwise it would fall back to itself.
    if (inherit && !NamesEqualNoCase(name, "default")) std::strcpy(entry.parent, "default");
    try {
        m_styles.push_back(entry);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool StyleTable::SetValue(const char* styleName, int32_t key, const char* text) {
    if (!styleName || !*styleName || !text || !*text) return false;
    std::lock_guard<std::mutex> held(m_lock);
    auto* style = const_cast<StyleEntry*>(FindStyle(styleName));
    if (!style) return false;
    StyleValue value;
    value.key = key;
    CopyTextN(text, value.text, sizeof value.text);
    // The same key may appear twice with different texts; ValueOf then returns the one added
    // first.
    for (int i = 0; i < style->valueCount; ++i) {
        if (style->values[i].key == key && NamesEqualNoCase(style->values[i].text, value.text)) return true;
    }
    if (style->valueCount >= valuesPerStyle || style->valueCount >= StyleEntry::kValues) return false;
    style->values[style->valueCount++] = value;
    return true;
}

void StyleTable::FreeStyles() {
    std::lock_guard<std::mutex> held(m_lock);
    // Swapping with an empty vector releases the memory too, which clear() would not promise.
    std::vector<StyleEntry>().swap(m_styles);
}

const StyleEntry* StyleTable::FindStyle(const char* name) const {
    for (const StyleEntry& style : m_styles) {
        if (NamesEqualNoCase(style.name, name)) return &style;
    }
    return nullptr;
}

// The parent's own parent is never followed, so the fallback is one level deep.
const char* StyleTable::ValueOf(const char* name, int32_t key, bool followParent) const {
    const StyleEntry* style = FindStyle(name);
    if (!style) return nullptr;
    for (int i = 0; i < style->valueCount; ++i) {
        if (style->values[i].key == key) return style->values[i].text;
    }
    if (followParent && style->parent[0]) return ValueOf(style->parent, key, false);
    return nullptr;
}

void LookupStyleValue(StyleTable& table, const char* request, int32_t key, CSmallText& result) {
    result.Clear();
    if (!request) return;
    // A colon wins wherever it stands: "a,b:c" gives the name "a,b".
    const char* separator = std::strchr(request, ':');
    if (!separator) separator = std::strchr(request, ',');
    const size_t nameLength = separator ? static_cast<size_t>(separator - request) : std::strlen(request);

    char name[kRequestNameLimit + 1];
    CopyTextN(std::string(request, nameLength).c_str(), name, sizeof name);

    // ValueOf returns a pointer into the table, so the lock stays held until Set has read the
    // text.
    std::lock_guard<std::mutex> held(table.m_lock);
    const char* text = table.ValueOf(name, key, true);
    if (text && *text) {
        result.Set(text);
    } else if (separator) {
        result.Set(separator);
    }
}

}  // namespace Corv
