/*
 * Finds the integer code for a placement or justification that may come as a number, a name or a
 * default. Both entry points pass their own name table and slots to Resolve, which looks a name up
 * through FindPlacementName, and that compares the normalised name with the table's keys.
 */
#include "options/Placement.h"

#include "options/Keyword.h"
#include "options/NameTables.h"

namespace Corv {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes every section that starts with quote and ends with the next one (or the end).
std::string WithoutQuoted(const std::string& text, char quote) {
    std::string out;
    bool inside = false;
    for (char c : text) {
        if (c == quote)
            inside = !inside;
        else if (!inside)
            out += c;
    }
    return out;
}

// The table's value for a normalised name, comparing with each key taken in lower case.
bool FindFolded(const CNameTable& table, const std::string& name, int32_t& value) {
    // Keys are folded to lower case but not stripped, so a key with a blank or underscore can
    // never match a normalised name.
    for (const auto& [key, code] : table) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < key.size(); ++i) same = Lower(key[i]) == name[i];
        if (same) {
            value = code;
            return true;
        }
    }
    return false;
}

// Zero counts as not given: a non-zero number beats the name, and a failed lookup leaves value at
// 0, so the default is returned.
int32_t Resolve(const CNameTable& table, const void* nameSlot, const void* valueSlot, int32_t defaultValue,
                bool defaultFirst) {
    if (defaultValue != 0 && defaultFirst) return defaultValue;
    int32_t value = valueSlot ? *static_cast<const int32_t*>(valueSlot) : 0;
    const char* name = nameSlot ? *static_cast<const char* const*>(nameSlot) : nullptr;
    if (value == 0 && name && *name) FindPlacementName(table, name, value);
    return value != 0 ? value : defaultValue;
}

}  // namespace

// Quoted sections go first, then blanks, tabs and underscores: Top "x"_Left ends as topleft. A
// null name gives an empty string.
std::string NormalisePlacementName(const char* name) {
    std::string lower;
    for (const char* p = name; p && *p; ++p) lower += Lower(*p);
    std::string out;
    for (char c : WithoutQuoted(WithoutQuoted(lower, '"'), '\''))
        if (c != '_' && c != ' ' && c != '\t') out += c;
    return out;
}

bool FindPlacementName(const std::map<std::string, int32_t>& table, const char* name, int32_t& value) {
    const std::string normalised = NormalisePlacementName(name);
    return !normalised.empty() && FindFolded(table, normalised, value);
}

int32_t Placement::FromKeywords(const void* nameSlot, const void* valueSlot, int32_t defaultValue,
                                bool defaultFirst) {
    return Resolve(PlacementNames(), nameSlot, valueSlot, defaultValue, defaultFirst);
}

int32_t kwType::kwTable::PlacementFromName(int32_t defaultValue, bool defaultFirst) const {
    return Resolve(JustificationNames(), (*this)[kwId::SetCenterText], (*this)[kwId::SetCenter], defaultValue,
                   defaultFirst);
}

}  // namespace Corv
