// The keyword vocabulary of the Python interface: two fixed maps from a normalised keyword name
// (lower case, no underscores outside quotes) to what the keyword means: the Python layer's own
// option number (it selects the toolkit keyword constructor), the word written for it into the
// engine's option text, and the kind of Python value it takes.
//
// The main map serves every function that takes keywords; the line-label map serves the vector
// drawing call. Both are built at load and never change, so any thread may read them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Corv {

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
    TextOnlyFlag = 11,  // True/False, option text only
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

struct KwInfo {
    int32_t optionId;
    const char* emitName;  // null: the map key itself
    KwValueKind valueKind;
};

using KwInfoMap = std::map<std::string, KwInfo>;

const KwInfoMap& MainKeywordMap();
const KwInfoMap& LineLabelKeywordMap();

}  // namespace Corv
