// Name-to-value tables: the words users give for settings (update modes, line caps and joins,
// placements, line-label orientation and text size, quick-form layout words) and the readers that
// turn those words into values, each with its own normalisation.
//
// Every table is built once, on first use or when the static objects are built at load, and never
// changes afterwards, so any thread may read it. Keys compare byte-wise and with letter case; when
// a table's rows repeat a key, the first row wins.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/RgbColor.h"
#include "core/TextString.h"
#include "options/OptionString.h"

namespace Corv {

using CNameTable = std::map<std::string, int32_t>;
using CReverseTable = std::map<int32_t, const char*>;
using CPairTable = std::map<int32_t, std::pair<int32_t, int32_t>>;
using CCodeTable = std::map<int32_t, int32_t>;

// A quick-form colour scheme: three window colours and a display name.
struct QfColorScheme {
    RgbColor colour1{0, 0, 0};
    RgbColor colour2{0, 0, 0};
    int32_t reserved = 0;
    RgbColor colour3{0, 0, 0};
    CTextString name;
};
using CColorSchemeTable = std::map<std::string, QfColorScheme>;

// Auto-update modes of a window: 0 off, 1 on, 2 timer-driven, 3 immediate.
const CNameTable& UpdateModeNames();
// Cap codes (0 the default cap) and join codes (0 miter, 1 clipped miter, 2 round, 3 bevel,
// 4 default).
const CNameTable& LineCapNames();
const CNameTable& LineJoinNames();
// Placement codes 0..11 and the justification subset 0..9 (see Placement.h).
const CNameTable& PlacementNames();
const CNameTable& JustificationNames();
// Line-label orientation (0 horizontal, 1 vertical, 2 vertical turned 180 degrees) and text size.
const CNameTable& LabelOrientationNames();
inline const CNameTable& OrientationNames() {
    return LabelOrientationNames();
}
const CNameTable& TextSizeNames();

// Quick-form words, matched exactly as written.
const CNameTable& QfWindowKinds();
const CNameTable& QfBorderTypes();
const CNameTable& QfBgColorModes();
const CNameTable& QfEdgeTypes();
const CNameTable& QfLabelDividers();
const CNameTable& QfLabelJusts();
const CReverseTable& QfEdgeTypeNames();
const CReverseTable& QfLabelDividerNames();
const CReverseTable& QfLabelJustNames();
const CPairTable& QfLabelLayouts();
const CNameTable& QfStyles();  // keys upper-cased
const CCodeTable& QfCodeMap();
const CColorSchemeTable& QfColorSchemes();  // keys upper-cased

// The readers' rules.

// Update-mode text: every byte up to 32 removed, lower-cased, exact look-up. False (mode left
// alone) when the word is not known.
bool ReadUpdateMode(const char* text, int32_t& mode);
// Cap text of pen options: blanks, underscores and tabs removed, lower-cased; "start,end" gives
// two caps, one name sets both. False when a name is not known (its cap is left alone).
bool ReadLineCaps(const char* text, int32_t& startCap, int32_t& endCap);
// Cap names of line labels: as ReadLineCaps with only blanks and tabs removed.
bool ReadLabelLineCaps(const char* text, int32_t& startCap, int32_t& endCap);
// Join text: same normalisation as the pen caps; false when not known.
bool ReadLineJoin(const char* text, int32_t& join);
// Line-label orientation: lower-cased; double and single quotes, blanks, tabs, underscores and
// hyphens removed; split at commas; calls found(value) for each known word in order. Returns the
// number of words found.
template <class Found>
int ReadLabelOrientations(const char* text, Found&& found);
std::string NormaliseLabelWord(const char* text);
// Line-label text size: the same characters removed, not split. False when not known.
bool ReadTextSize(const char* text, int32_t& size);

// Exact look-up in a quick-form name table; defaultValue when not found.
int32_t QfLookup(const CNameTable& table, const char* word, int32_t defaultValue);
// "LabelJust": exact; a word not in the table reads as 0. A null word reads as the default text,
// the name of value 2 ("Center").
int32_t QfLabelJust(const char* word);
// The label layout of a "_Just" code: (alignment selector, arrangement); (0, 0) when unknown.
std::pair<int32_t, int32_t> QfLabelLayout(int32_t code);
// The quick form's code translation; 0 for a code not in the table.
int32_t QfCode(int32_t code);
// The scheme stored under the upper-cased name; an all-zero scheme with an empty name when there
// is none.
QfColorScheme QfGetColorScheme(const char* name);
// The scheme the option text selects: the first scheme key (in key order) present as a flag word,
// else "BlueBlack".
QfColorScheme QfSelectColorScheme(const char* optionText);
// The first key of a string-keyed table, in key order, that optionText holds as a flag word
// (letter case ignored); null when none.
template <class Map>
const std::string* QfFirstFlagWord(const Map& table, const char* optionText) {
    for (const auto& entry : table)
        if (OptionString::GetOptionBool(false, optionText, entry.first.c_str())) return &entry.first;
    return nullptr;
}

template <class Found>
int ReadLabelOrientations(const char* text, Found&& found) {
    const std::string words = NormaliseLabelWord(text);
    const CNameTable& table = LabelOrientationNames();
    int count = 0;
    size_t start = 0;
    while (start <= words.size()) {
        size_t comma = words.find(',', start);
        if (comma == std::string::npos) comma = words.size();
        const auto it = table.find(words.substr(start, comma - start));
        if (it != table.end()) {
            found(it->second);
            ++count;
        }
        start = comma + 1;
    }
    return count;
}

}  // namespace Corv
