// Reading a quick-form style text: a text of lines, one section per line, each line a list of
// "key = value" items separated by ";". The first line describes the main window, every further
// line a window inside it. Reading needs no window: the functions here are pure and run on any
// thread.
//
// Keys and values follow the option reader's rules (options/OptionString.h): keys compared without
// letter case at word boundaries, values quoted (a doubled quote stands for one) or ending at a
// blank, tab, ",", "/" or "|". Quoted values are opaque, so a caller's text placed in quotes cannot
// add keys, and symbol replacement leaves it alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/RgbColor.h"
#include "core/TextString.h"
#include "tools/quickform/QuickFormTypes.h"

namespace Corv::QuickFormStyleText {

// The text cut into its lines: each piece up to and including a "\n", then the rest after the last
// "\n" when it is not empty. A null text has no lines.
std::vector<std::string> SplitLines(const char* text);

// Symbol name -> value text. Names are replaced as plain text wherever they occur outside quoted
// values, in one pass from left to right (the longest name wins where several start at the same
// place); a replacement is never searched again.
using SymbolMap = std::map<std::string, std::string>;
std::string ReplaceSymbols(std::string_view line, const SymbolMap& symbols);

// A text as a quoted style value: double quotes around it, each quote inside doubled.
std::string Quote(const char* text);
// A colour as a style value: "\x" and the blue, green and red components in two lower-case hex
// digits each.
std::string ColorValue(const RgbColor& colour);

// The colours a section takes when its style line names none.
struct DefaultColors {
    RgbColor foreground;
    RgbColor background;
};

// What the main line gives.
struct MainSection {
    int32_t width = 1200, height = 800;  // "Defaults.Size"
    CTextString title;                   // "Title"
    RgbColor bgColor1, bgColor2;         // ";BgColor;BgColor1", "BgColor2"
};
MainSection ReadMainSection(const char* line, const DefaultColors& defaults);

// Reads one sub-section line into out (a fresh section); false when its "IgnoreSection" is on.
bool ReadSection(const char* line, const DefaultColors& defaults, QuickFormSection& out);

// The reading rules, for the builder's options text as well.
// A flag: on when bare or with a value starting with "1", "T" or "t"; off with any other value;
// defaultValue when absent. Alternatives (";a;b") as in the option reader.
bool ReadFlag(const char* text, const char* keys, bool defaultValue);
// A pair "a,b" of two integers (each with an optional sign); false (outputs unchanged) otherwise.
bool ReadPair(const char* text, const char* key, int32_t& a, int32_t& b);

}  // namespace Corv::QuickFormStyleText
