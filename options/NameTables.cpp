/*
 * Turns setting words into numeric codes by exact look-up in sorted tables, and maps some codes
 * back to words or on to other codes. Each table is a function-local static, filled by Build when
 * its function first runs and handed out by const reference, so tables can be used while other
 * static objects are still being constructed. The Read functions first normalise the user's text
 * to the tables' lower-case spelling and then go through Lookup, which writes its result only on a
 * hit. The quick-form look-ups take words as written, except colour scheme names, which are
 * upper-cased first. A miss is reported as false, a default or a zero value, depending on the
 * function.
 */
#include "options/NameTables.h"

#include <initializer_list>

namespace Corv {

namespace {

// Takes the rows in any order: the end position is only a hint, so unsorted rows still land in the
// right place and sorted ones go in faster.
template <class Map>
Map Build(std::initializer_list<typename Map::value_type> rows) {
    Map map;
    for (const auto& row : rows) map.emplace_hint(map.end(), row);  // a repeated key keeps its first row
    return map;
}

// Folds only A to Z and ignores the locale; other bytes, including those of multi-byte characters,
// pass through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower-cased copy of text without the characters listed in drop.
std::string LowerWithout(const char* text, const char* drop) {
    // A null text gives an empty string, which no name table here holds as a key, so the readers
    // report it as not known.
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        bool dropped = false;
        // The dropped characters are compared before lower-casing, so a letter in drop would match
        // in its own case only.
        for (const char* d = drop; *d; ++d) dropped |= (*p == *d);
        if (!dropped) out += Lower(*p);
    }
    return out;
}

// Leaves value untouched on a miss. ReadCaps and QfLookup rely on this to keep the caller's
// earlier value or default.
bool Lookup(const CNameTable& table, const std::string& key, int32_t& value) {
    const auto it = table.find(key);
    if (it == table.end()) return false;
    value = it->second;
    return true;
}

// Expects text that is already normalised. The two halves are judged separately, so one good name
// takes effect even when the result is false: "arrow,round" gives 2 and 3, while "arrow,foo" sets
// the start cap to 2, leaves the end cap alone and returns false.
bool ReadCaps(const std::string& text, int32_t& startCap, int32_t& endCap) {
    const size_t comma = text.find(',');
    const CNameTable& table = LineCapNames();
    bool ok = true;
    int32_t cap = 0;
    // Without a comma the position is npos, and the substring is then the whole text.
    if (Lookup(table, text.substr(0, comma), cap)) {
        startCap = cap;
        if (comma == std::string::npos) endCap = cap;
    } else {
        ok = false;
    }
    // Everything after the first comma is one name, so "arrow," (empty second name) and
    // "arrow,round,flat" (second name "round,flat") both return false after setting the start cap.
    if (comma != std::string::npos) {
        if (Lookup(table, text.substr(comma + 1), cap))
            endCap = cap;
        else
            ok = false;
    }
    return ok;
}

}  // namespace

// The timer spellings share code 2 because the reader strips blanks but not other separators: "On
// Timer" arrives here as "ontimer".
const CNameTable& UpdateModeNames() {
    static const CNameTable table = Build<CNameTable>({{"off", 0},
                                                       {"on", 1},
                                                       {"immediate", 3},
                                                       {"ontime", 2},
                                                       {"ontimer", 2},
                                                       {"time", 2},
                                                       {"timed", 2},
                                                       {"timer", 2}});
    return table;
}

// The anchor form of a cap is its plain code plus 4, as with arrow 2 and anchorarrow 6, or diamond
// 5 and anchordiamond 9. Both word orders are listed because look-up is exact; flat has no anchor
// form.
const CNameTable& LineCapNames() {
    static const CNameTable table = Build<CNameTable>({{"default", 0},
                                                       {"flat", 1},
                                                       {"arrow", 2},
                                                       {"round", 3},
                                                       {"circle", 3},
                                                       {"square", 4},
                                                       {"diamond", 5},
                                                       {"undefined", 0},
                                                       {"anchorarrow", 6},
                                                       {"anchorround", 7},
                                                       {"anchorcircle", 7},
                                                       {"anchorsquare", 8},
                                                       {"anchordiamond", 9},
                                                       {"arrowanchor", 6},
                                                       {"roundanchor", 7},
                                                       {"circleanchor", 7},
                                                       {"squareanchor", 8},
                                                       {"diamondanchor", 9}});
    return table;
}

// Unlike the caps, "default" has a code of its own here, 4, so it stays distinct from miter, which
// is 0.
const CNameTable& LineJoinNames() {
    static const CNameTable table = Build<CNameTable>({{"default", 4},
                                                       {"miter", 0},
                                                       {"miterclipped", 1},
                                                       {"clippedmiter", 1},
                                                       {"round", 2},
                                                       {"bevel", 3},
                                                       {"beveled", 3},
                                                       {"bevelled", 3}});
    return table;
}

// Codes 2 to 9 run clockwise from the top left corner: 3 is top, 5 right, 7 bottom and 9 left.
// Codes 10 and 11 centre on one axis only, where 1 centres on both. The repeated "bottom" row has
// the same value, so it changes nothing.
const CNameTable& PlacementNames() {
    static const CNameTable table = Build<CNameTable>({
        {"none", 0},         {"center", 1},       {"centerxy", 1},     {"middle", 1},
        {"topleft", 2},      {"lefttop", 2},      {"top", 3},          {"topcenter", 3},
        {"topmiddle", 3},    {"centertop", 3},    {"middletop", 3},    {"topright", 4},
        {"right", 5},        {"rightcenter", 5},  {"rightmiddle", 5},  {"centerright", 5},
        {"middleright", 5},  {"bottomright", 6},  {"bottom", 7},       {"bottom", 7},
        {"bottomcenter", 7}, {"bottommiddle", 7}, {"centerbottom", 7}, {"middlebottom", 7},
        {"bottomLeft", 8},   {"leftbottom", 8},   {"left", 9},         {"leftcenter", 9},
        {"leftmiddle", 9},   {"centerleft", 9},   {"middleleft", 9},   {"centerx", 10},
        {"xCenter", 10},     {"centery", 11},     {"yCenter", 11},
    });
    return table;
}

// Uses the same numbers as the placements for the words both tables share, but has no single-axis
// centring and fewer synonyms: "lefttop" is a placement word and is not known here.
const CNameTable& JustificationNames() {
    static const CNameTable table = Build<CNameTable>({
        {"none", 0},         {"center", 1},       {"centerxy", 1},     {"middle", 1},
        {"topleft", 2},      {"top", 3},          {"topcenter", 3},    {"topmiddle", 3},
        {"centertop", 3},    {"middletop", 3},    {"topright", 4},     {"right", 5},
        {"rightcenter", 5},  {"rightmiddle", 5},  {"centerright", 5},  {"middleright", 5},
        {"bottomright", 6},  {"bottom", 7},       {"bottomcenter", 7}, {"bottommiddle", 7},
        {"centerbottom", 7}, {"middlebottom", 7}, {"bottomleft", 8},   {"left", 9},
        {"leftcenter", 9},   {"leftmiddle", 9},   {"centerleft", 9},   {"middleleft", 9},
    });
    return table;
}

// Keys must be spelled as NormaliseLabelWord leaves them, without blanks, quotes, underscores or
// hyphens: "Vert-180" is found as "vert180" and gives 2.
const CNameTable& LabelOrientationNames() {
    static const CNameTable table = Build<CNameTable>({{"default", 0},
                                                       {"vertical", 1},
                                                       {"horizontal", 0},
                                                       {"horz", 0},
                                                       {"vert", 1},
                                                       {"vertical180", 2},
                                                       {"vert180", 2}});
    return table;
}

// "default" is the same size as "small". A key containing a hyphen or underscore could not be
// reached through ReadTextSize, which removes both.
const CNameTable& TextSizeNames() {
    static const CNameTable table = Build<CNameTable>({{"xxsmall", 0},
                                                       {"xsmall", 1},
                                                       {"small", 2},
                                                       {"default", 2},
                                                       {"medium", 3},
                                                       {"large", 4},
                                                       {"xlarge", 5},
                                                       {"xxlarge", 6}});
    return table;
}

// Letter case counts in this table: "Main" is found and "main" is not.
const CNameTable& QfWindowKinds() {
    static const CNameTable table = Build<CNameTable>({{"Main", 1}, {"Dev", 3}, {"Child", 2}, {"Label", 4}});
    return table;
}

// Two words share 0, so a value cannot be turned back into the one word that produced it.
const CNameTable& QfBorderTypes() {
    static const CNameTable table = Build<CNameTable>({{"Default", 0}, {"None", 0}, {"Inset", 1}});
    return table;
}

const CNameTable& QfBgColorModes() {
    static const CNameTable table = Build<CNameTable>({{"DefaultColor", 0}, {"Transparent", 1}});
    return table;
}

// QfEdgeTypeNames is the inverse of this table; a new or renumbered word has to be changed in
// both.
const CNameTable& QfEdgeTypes() {
    static const CNameTable table = Build<CNameTable>({{"Static", 0}, {"Docked", 1}, {"Scale", 2}});
    return table;
}

// Paired with QfLabelDividerNames, which must hold the same words and numbers.
const CNameTable& QfLabelDividers() {
    static const CNameTable table = Build<CNameTable>({{"None", 0}, {"Top", 1}, {"Bottom", 2}});
    return table;
}

// QfLabelJust depends on 2 being present in the inverse table, QfLabelJustNames, and on its word
// being found here.
const CNameTable& QfLabelJusts() {
    static const CNameTable table = Build<CNameTable>({{"Left", 0}, {"Right", 1}, {"Center", 2}});
    return table;
}

// The values are pointers to string literals, so they stay valid for the whole run and must not be
// freed.
const CReverseTable& QfEdgeTypeNames() {
    static const CReverseTable table = Build<CReverseTable>({{0, "Static"}, {1, "Docked"}, {2, "Scale"}});
    return table;
}

const CReverseTable& QfLabelDividerNames() {
    static const CReverseTable table = Build<CReverseTable>({{0, "None"}, {1, "Top"}, {2, "Bottom"}});
    return table;
}

const CReverseTable& QfLabelJustNames() {
    static const CReverseTable table = Build<CReverseTable>({{0, "Left"}, {1, "Right"}, {2, "Center"}});
    return table;
}

// Several codes share a layout: 0, 1, 3 and 6 all give (3, 1). The first number is at least 3 and
// the second 1 or 2, so the (0, 0) that QfLabelLayout returns for an unknown code cannot be
// mistaken for a row.
const CPairTable& QfLabelLayouts() {
    static const CPairTable table = Build<CPairTable>({{0, {3, 1}},
                                                       {0, {3, 1}},
                                                       {1, {3, 1}},
                                                       {2, {3, 2}},
                                                       {3, {3, 1}},
                                                       {4, {4, 1}},
                                                       {5, {5, 1}},
                                                       {6, {3, 1}},
                                                       {7, {4, 1}},
                                                       {8, {5, 1}},
                                                       {9, {3, 2}},
                                                       {10, {4, 2}},
                                                       {11, {5, 2}}});
    return table;
}

// Look-up is exact, so a word must be upper-cased before it can match.
const CNameTable& QfStyles() {
    static const CNameTable table = Build<CNameTable>({{"BORDERS", 0}, {"FILLED", 1}, {"PLAIN", 2}});
    return table;
}

// No row maps to 0, which lets QfCode use 0 to mean an unknown code.
const CCodeTable& QfCodeMap() {
    static const CCodeTable table = Build<CCodeTable>(
        {{0, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 5}, {6, 1}, {7, 1}, {8, 1}, {9, 2}, {10, 2}, {11, 2}});
    return table;
}

// The key and the display name are separate because the last three rows are short forms: "Gray"
// yields the scheme named "BlueGray", with the same colours as the full "BlueGray" row.
const CColorSchemeTable& QfColorSchemes() {
    struct Row {
        const char* key;
        const char* name;
        RgbColor colour1, colour2, colour3;
    };
    // The lambda runs once, as part of the static's initialisation, so the upper-casing and
    // copying are not repeated on later calls.
    static const CColorSchemeTable table = [] {
        const Row rows[] = {
            {"GrayBlack", "GrayBlack", {85, 85, 85}, {115, 115, 115}, {0, 0, 0}},
            {"GrayBlue", "GrayBlue", {58, 58, 58}, {80, 80, 80}, {15, 58, 115}},
            {"GrayGray", "GrayGray", {67, 67, 67}, {90, 90, 90}, {117, 117, 117}},
            {"BlueBlack", "BlueBlack", {24, 56, 129}, {24, 131, 240}, {0, 0, 0}},
            {"BlueGray", "BlueGray", {24, 56, 129}, {24, 131, 240}, {64, 64, 64}},
            {"BlueBlue", "BlueBlue", {24, 80, 166}, {24, 80, 166}, {24, 80, 166}},
            {"BlackBlack", "BlackBlack", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
            {"BlackGray", "BlackGray", {0, 0, 0}, {0, 0, 0}, {83, 83, 83}},
            {"BlackBlue", "BlackBlue", {0, 0, 0}, {0, 0, 0}, {27, 83, 156}},
            {"Black", "BlueBlack", {24, 56, 129}, {24, 131, 240}, {0, 0, 0}},
            {"Gray", "BlueGray", {24, 56, 129}, {24, 131, 240}, {64, 64, 64}},
            {"Blue", "BlueBlue", {24, 80, 166}, {24, 80, 166}, {24, 80, 166}},
        };
        CColorSchemeTable schemes;
        for (const Row& row : rows) {
            CTextString key(row.key);
            // Keys are folded here and names again in QfGetColorScheme; both must use the same
            // folding or look-ups would miss.
            key.UpperCase();
            QfColorScheme scheme{row.colour1, row.colour2, 0, row.colour3, CTextString(row.name)};
            schemes.emplace(key.GetText(), std::move(scheme));
        }
        return schemes;
    }();
    return table;
}

bool ReadUpdateMode(const char* text, int32_t& mode) {
    std::string word;
    // The unsigned cast matters where char is signed: without it bytes above 127 would be
    // negative, count as 32 or less and be dropped. A null text ends the loop at once and reads as
    // an unknown word.
    for (const char* p = text; p && *p; ++p)
        if (static_cast<unsigned char>(*p) > 32) word += Lower(*p);
    return Lookup(UpdateModeNames(), word, mode);
}

// Because underscores go too, "Anchor_Arrow" reads as "anchorarrow" and sets both caps to 6.
bool ReadLineCaps(const char* text, int32_t& startCap, int32_t& endCap) {
    return ReadCaps(LowerWithout(text, " _\t"), startCap, endCap);
}

// Underscores stay in the text, so "anchor_arrow" is not known here although ReadLineCaps accepts
// it.
bool ReadLabelLineCaps(const char* text, int32_t& startCap, int32_t& endCap) {
    return ReadCaps(LowerWithout(text, " \t"), startCap, endCap);
}

bool ReadLineJoin(const char* text, int32_t& join) {
    return Lookup(LineJoinNames(), LowerWithout(text, " _\t"), join);
}

// Commas are kept on purpose, since ReadLabelOrientations splits the result at them.
std::string NormaliseLabelWord(const char* text) {
    return LowerWithout(text, "\"' \t_-");
}

// "X-Large" becomes "xlarge" and gives 5. A comma is neither removed nor split on, so a list of
// sizes is not known.
bool ReadTextSize(const char* text, int32_t& size) {
    return Lookup(TextSizeNames(), NormaliseLabelWord(text), size);
}

// The default is loaded first and survives a miss; a null word skips the look-up, as a std::string
// must not be built from null.
int32_t QfLookup(const CNameTable& table, const char* word, int32_t defaultValue) {
    int32_t value = defaultValue;
    if (word) Lookup(table, word, value);
    return value;
}

// Null and unknown words end differently: null is replaced by "Center" and gives 2, whereas an
// unknown word falls to the default 0, the same value as "Left".
int32_t QfLabelJust(const char* word) {
    return QfLookup(QfLabelJusts(), word ? word : QfLabelJustNames().at(2), 0);
}

std::pair<int32_t, int32_t> QfLabelLayout(int32_t code) {
    const CPairTable& table = QfLabelLayouts();
    const auto it = table.find(code);
    return it != table.end() ? it->second : std::pair<int32_t, int32_t>{0, 0};
}

int32_t QfCode(int32_t code) {
    const CCodeTable& table = QfCodeMap();
    const auto it = table.find(code);
    return it != table.end() ? it->second : 0;
}

// Returns a copy, so the caller may alter the scheme without touching the shared table. An unknown
// name can be told by the empty display name; black colours alone prove nothing, as "BlackBlack"
// is all zero too.
QfColorScheme QfGetColorScheme(const char* name) {
    CTextString key(name);
    key.UpperCase();
    const CColorSchemeTable& table = QfColorSchemes();
    const auto it = table.find(key.GetText());
    return it != table.end() ? it->second : QfColorScheme{};
}

// Key order decides, not the order in the text: with both "Blue" and "BlackGray" set as flags,
// BLACKGRAY sorts first and wins. The returned key points into the static table, so it stays valid
// for the second look-up.
QfColorScheme QfSelectColorScheme(const char* optionText) {
    const std::string* key = QfFirstFlagWord(QfColorSchemes(), optionText);
    return QfGetColorScheme(key ? key->c_str() : "BlueBlack");
}

}  // namespace Corv
