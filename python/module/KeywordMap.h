// The keyword vocabulary of the Python interface: two fixed tables of keywords, the main one
// (every function that takes keywords) and the line-label one (the vector drawing call). A row
// names a keyword's spellings, the word written for each into the engine's option text, the kind of
// Python value it takes and the node makers that turn a converted value into the family's keyword
// option node. Adding a keyword is adding a row.
//
// Each table is read through a map from a normalised spelling (lower case, no underscores outside
// quotes) to what the spelling means. The maps are built at load and never change, so any thread
// may read them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/RgbColor.h"
#include "options/Keyword.h"
#include "options/KeywordValues.h"
#include "options/LineLabelKeywords.h"

namespace Corv {

class KeywordTextSlots;

enum class KwValueKind : int32_t {
    Font = 0,           // str (description), int (size) or float
    Color = 1,          // str (colour text) or a colour value
    Range = 2,          // a pair of numbers
    Int = 3,            // int or float (truncated)
    Number = 4,         // int, float or a numpy integer scalar
    Point = 5,          // a pair of numbers
    BoolOrColor = 6,    // True/False or a colour as for Color
    OptText = 8,        // an option object or a str of raw option words
    Text = 9,           // str
    Flag = 10,          // True/False
    TextOnlyFlag = 11,  // True/False, option text only (read by the functions themselves)
    ZeroFlag = 12,      // True/False, written as word=0
    Location = 13,      // a pair of numbers
    Size = 14,          // a pair of numbers
    Rect = 15,          // four ints x, y, w, h
    X = 16,             // int or float
    Y = 17,             // int or float
    CenterName = 18,    // str naming a placement
    JustName = 19,      // str naming a placement or justification
    Any = 20,           // True/False, str, int or float
    NumberOrRect = 21,  // a number, or four numbers with an optional fifth
};

// The node makers of one keyword: one per shape of converted value; a null maker means the keyword
// makes no node from that shape (the family traces it). Real values arrive narrowed to float
// precision. A maker may keep what its node points at in the call's slots, and gives no node when
// the slots are full.
template <class Node>
struct KeywordNodes {
    using Made = std::optional<Node>;
    Made (*onBool)(bool, KeywordTextSlots&) = nullptr;
    Made (*onInt)(int32_t, KeywordTextSlots&) = nullptr;
    Made (*onFloat)(double, KeywordTextSlots&) = nullptr;
    Made (*onText)(const char*, KeywordTextSlots&) = nullptr;  // the text lives in the slots
    Made (*onColor)(const RgbColor&, KeywordTextSlots&) = nullptr;
    Made (*onRect)(const kwValue::Rect&, KeywordTextSlots&) = nullptr;
    Made (*onPair)(int32_t, int32_t, KeywordTextSlots&) = nullptr;  // range, size, position, centre
    Made (*onFloatRange)(double, double, KeywordTextSlots&) = nullptr;
    Made (*onFloatPoint)(double, double, KeywordTextSlots&) = nullptr;
    Made (*onRectValue)(const kwValue::Rect&, double, KeywordTextSlots&) = nullptr;  // a fifth value
};

using MainNodes = KeywordNodes<ckw>;
using LineLabelNodes = KeywordNodes<vkwType::ckw>;

// One spelling of a keyword and the word written for it (null: the spelling itself).
struct KeywordSpelling {
    constexpr KeywordSpelling() = default;
    constexpr KeywordSpelling(const char* name) : name(name) {}  // NOLINT: a bare name reads best
    constexpr KeywordSpelling(const char* name, const char* emit) : name(name), emit(emit) {}
    const char* name = nullptr;
    const char* emit = nullptr;
};

// A spelling written as another word, as in Writes("hide", "hidden").
constexpr KeywordSpelling Writes(const char* name, const char* emit) {
    return {name, emit};
}

template <class Node>
struct KeywordRow {
    KeywordSpelling spellings[4];  // normalised; unused places stay empty
    KwValueKind kind;
    KeywordNodes<Node> nodes;
};

// What a spelling means: the map's value.
template <class Node>
struct KwInfo {
    const char* emitName;  // null: the map key itself
    KwValueKind valueKind;
    const KeywordNodes<Node>* nodes;
};

template <class Node>
using KwInfoMap = std::map<std::string, KwInfo<Node>>;

const KwInfoMap<ckw>& MainKeywordMap();
const KwInfoMap<vkwType::ckw>& LineLabelKeywordMap();

}  // namespace Corv
