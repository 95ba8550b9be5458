/*
 * Finds colours by name and turns colour text into a packed value with red in the lowest byte. The
 * look-ups go through FilledTable, which fills one shared map on first use. ParseColor tries a
 * numeric triple first and then a name, and GetRgb and GetColorInt are thin calls to it. The
 * parsing helpers take a pointer into zero-terminated text and most return where they stopped.
 * Components collect in a three-element array and opacity and factor in a Suffixes, and the two
 * meet only when ParseColor packs the result.
 */
#include "core/NamedColors.h"

#include <cmath>
#include <cstring>

#include "core/EngineColors.h"
#include "core/TextString.h"
#include "core/internal/CharClass.h"

namespace Corv {

namespace {

using Internal::IsAsciiDigit;
using Internal::IsBlank;

struct NamedColorEntry {
    const char* name;
    uint8_t r, g, b;
};

// The web colour keywords (the grey-spelt twins omitted), alphabetical.
const NamedColorEntry kWebColors[] = {
    {"AliceBlue", 240, 248, 255},
    {"AntiqueWhite", 250, 235, 215},
    {"Aqua", 0, 255, 255},
    {"Aquamarine", 127, 255, 212},
    {"Azure", 240, 255, 255},
    {"Beige", 245, 245, 220},
    {"Bisque", 255, 228, 196},
    {"Black", 0, 0, 0},
    {"BlanchedAlmond", 255, 235, 205},
    {"Blue", 0, 0, 255},
    {"BlueViolet", 138, 43, 226},
    {"Brown", 165, 42, 42},
    {"BurlyWood", 222, 184, 135},
    {"CadetBlue", 95, 158, 160},
    {"Chartreuse", 127, 255, 0},
    {"Chocolate", 210, 105, 30},
    {"Coral", 255, 127, 80},
    {"CornflowerBlue", 100, 149, 237},
    {"Cornsilk", 255, 248, 220},
    {"Crimson", 220, 20, 60},
    {"Cyan", 0, 255, 255},
    {"DarkBlue", 0, 0, 139},
    {"DarkCyan", 0, 139, 139},
    {"DarkGoldenrod", 184, 134, 11},
    {"DarkGray", 169, 169, 169},
    {"DarkGreen", 0, 100, 0},
    {"DarkKhaki", 189, 183, 107},
    {"DarkMagenta", 139, 0, 139},
    {"DarkOliveGreen", 85, 107, 47},
    {"DarkOrange", 255, 140, 0},
    {"DarkOrchid", 153, 50, 204},
    {"DarkRed", 139, 0, 0},
    {"DarkSalmon", 233, 150, 122},
    {"DarkSeaGreen", 143, 188, 139},
    {"DarkSlateBlue", 72, 61, 139},
    {"DarkSlateGray", 47, 79, 79},
    {"DarkTurquoise", 0, 206, 209},
    {"DarkViolet", 148, 0, 211},
    {"DeepPink", 255, 20, 147},
    {"DeepSkyBlue", 0, 191, 255},
    {"DimGray", 105, 105, 105},
    {"DodgerBlue", 30, 144, 255},
    {"FireBrick", 178, 34, 34},
    {"FloralWhite", 255, 250, 240},
    {"ForestGreen", 34, 139, 34},
    {"Fuchsia", 255, 0, 255},
    {"Gainsboro", 220, 220, 220},
    {"GhostWhite", 248, 248, 255},
    {"Gold", 255, 215, 0},
    {"Goldenrod", 218, 165, 32},
    {"Gray", 128, 128, 128},
    {"Green", 0, 128, 0},
    {"GreenYellow", 173, 255, 47},
    {"Honeydew", 240, 255, 240},
    {"HotPink", 255, 105, 180},
    {"IndianRed", 205, 92, 92},
    {"Indigo", 75, 0, 130},
    {"Ivory", 255, 255, 240},
    {"Khaki", 240, 230, 140},
    {"Lavender", 230, 230, 250},
    {"LavenderBlush", 255, 240, 245},
    {"LawnGreen", 124, 252, 0},
    {"LemonChiffon", 255, 250, 205},
    {"LightBlue", 173, 216, 230},
    {"LightCoral", 240, 128, 128},
    {"LightCyan", 224, 255, 255},
    {"LightGoldenrodYellow", 250, 250, 210},
    {"LightGray", 211, 211, 211},
    {"LightGreen", 144, 238, 144},
    {"LightPink", 255, 182, 193},
    {"LightSalmon", 255, 160, 122},
    {"LightSeaGreen", 32, 178, 170},
    {"LightSkyBlue", 135, 206, 250},
    {"LightSlateGray", 119, 136, 153},
    {"LightSteelBlue", 176, 196, 222},
    {"LightYellow", 255, 255, 224},
    {"Lime", 0, 255, 0},
    {"LimeGreen", 50, 205, 50},
    {"Linen", 250, 240, 230},
    {"Magenta", 255, 0, 255},
    {"Maroon", 128, 0, 0},
    {"MediumAquamarine", 102, 205, 170},
    {"MediumBlue", 0, 0, 205},
    {"MediumOrchid", 186, 85, 211},
    {"MediumPurple", 147, 112, 219},
    {"MediumSeaGreen", 60, 179, 113},
    {"MediumSlateBlue", 123, 104, 238},
    {"MediumSpringGreen", 0, 250, 154},
    {"MediumTurquoise", 72, 209, 204},
    {"MediumVioletRed", 199, 21, 133},
    {"MidnightBlue", 25, 25, 112},
    {"MintCream", 245, 255, 250},
    {"MistyRose", 255, 228, 225},
    {"Moccasin", 255, 228, 181},
    {"NavajoWhite", 255, 222, 173},
    {"Navy", 0, 0, 128},
    {"OldLace", 253, 245, 230},
    {"Olive", 128, 128, 0},
    {"OliveDrab", 107, 142, 35},
    {"Orange", 255, 165, 0},
    {"OrangeRed", 255, 69, 0},
    {"Orchid", 218, 112, 214},
    {"PaleGoldenrod", 238, 232, 170},
    {"PaleGreen", 152, 251, 152},
    {"PaleTurquoise", 175, 238, 238},
    {"PaleVioletRed", 219, 112, 147},
    {"PapayaWhip", 255, 239, 213},
    {"PeachPuff", 255, 218, 185},
    {"Peru", 205, 133, 63},
    {"Pink", 255, 192, 203},
    {"Plum", 221, 160, 221},
    {"PowderBlue", 176, 224, 230},
    {"Purple", 128, 0, 128},
    {"Red", 255, 0, 0},
    {"RosyBrown", 188, 143, 143},
    {"RoyalBlue", 65, 105, 225},
    {"SaddleBrown", 139, 69, 19},
    {"Salmon", 250, 128, 114},
    {"SandyBrown", 244, 164, 96},
    {"SeaGreen", 46, 139, 87},
    {"SeaShell", 255, 245, 238},
    {"Sienna", 160, 82, 45},
    {"Silver", 192, 192, 192},
    {"SkyBlue", 135, 206, 235},
    {"SlateBlue", 106, 90, 205},
    {"SlateGray", 112, 128, 144},
    {"Snow", 255, 250, 250},
    {"SpringGreen", 0, 255, 127},
    {"SteelBlue", 70, 130, 180},
    {"Tan", 210, 180, 140},
    {"Teal", 0, 128, 128},
    {"Thistle", 216, 191, 216},
    {"Tomato", 255, 99, 71},
    {"Turquoise", 64, 224, 208},
    {"Violet", 238, 130, 238},
    {"Wheat", 245, 222, 179},
    {"White", 255, 255, 255},
    {"WhiteSmoke", 245, 245, 245},
    {"Yellow", 255, 255, 0},
    {"YellowGreen", 154, 205, 50},
};

// The toolkit's own colours, reachable only under the CorvColor prefixes.
const NamedColorEntry kToolkitColors[] = {
    {"DefaultBgColor", 20, 40, 121},
    {"DefaultFgColor", 255, 255, 255},
    {"SliderTextColor", 128, 128, 128},
    {"Green", 0, 255, 0},
    {"DarkGreen", 0, 128, 0},
    {"LightGreen", 128, 255, 128},
    {"Blue", 0, 0, 255},
    {"DarkBlue", 0, 0, 92},
    {"MidBlue", 0, 0, 255},
    {"LightBlue", 40, 100, 255},
    {"SkyBlue", 40, 145, 255},
    {"SkyBlueDark", 0, 30, 128},
    {"SkyBlueLight", 75, 165, 255},
    {"Cyan", 0, 255, 255},
    {"Red", 255, 0, 0},
    {"LightRed", 255, 128, 128},
    {"LightYellow", 255, 255, 128},
    {"Yellow", 255, 255, 0},
    {"Magenta", 255, 0, 255},
    {"MediumMagenta", 255, 92, 255},
    {"LightMagenta", 255, 128, 255},
    {"Purple", 255, 0, 255},
    {"LightPurple", 255, 128, 255},
    {"MediumPurple", 255, 92, 255},
    {"White", 255, 255, 255},
    {"Gray172", 172, 172, 172},
    {"Gray192", 192, 192, 192},
    {"Gray220", 220, 220, 220},
    {"Gray128", 128, 128, 128},
    {"Gray32", 32, 32, 32},
    {"Gray42", 42, 42, 42},
    {"Gray64", 64, 64, 64},
    {"Gray72", 72, 72, 72},
    {"Gray92", 92, 92, 92},
    {"Black", 0, 0, 0},
    {"LightGray", 200, 200, 200},
    {"LightGrey", 200, 200, 200},
    {"MidGray", 64, 64, 64},
    {"MidGrey", 64, 64, 64},
    {"DarkGray", 32, 32, 32},
    {"DarkGrey", 32, 32, 32},
    {"Gray", 128, 128, 128},
    {"Grey", 128, 128, 128},
    {"NearWhite", 220, 220, 220},
    {"ButtonTextColorNormal", 220, 220, 220},
    {"ButtonTextColorHighlighted", 255, 255, 255},
    {"ButtonTextColorPressed", 255, 255, 255},
    {"ButtonTextColorDisabled", 170, 170, 170},
    {"CheckboxTextColorNormal", 220, 220, 220},
    {"CheckboxTextColorHighlighted", 255, 255, 255},
    {"CheckboxTextColorChecked", 220, 220, 220},
    {"CheckboxTextColorCheckedHigh", 220, 220, 220},
    {"CheckboxTextColorDisabled", 170, 170, 170},
};

// Hands out the map even while it is still empty and takes no lock, so readers go through
// FilledTable and only its initialiser writes here.
std::map<std::string, RgbColor>& MutableTable() {
    static auto* table =
        new std::map<std::string, RgbColor>;  // never destroyed: the GUI thread may use it during exit
    return *table;
}

// Stores the key in upper case because FindKey compares exactly: "ZalColor.Red" is kept as
// "ZALCOLOR.RED". A key stored twice keeps the later colour.
void Assign(std::map<std::string, RgbColor>& table, const std::string& name, const NamedColorEntry& entry) {
    CTextString key(name.c_str());
    key.UpperCase();
    table[key.GetText()] = RgbColor{entry.r, entry.g, entry.b};
}

// Several names stand in both arrays with different values, which is why the toolkit entries get
// no bare key: "GREEN" is (0, 128, 0) while "CORVCOLOR.GREEN" is (0, 255, 0).
void BuildInto(std::map<std::string, RgbColor>& table) {
    for (const NamedColorEntry& entry : kWebColors) {
        const std::string name = entry.name;
        Assign(table, "ZalColor:" + name, entry);
        Assign(table, "ZalColor." + name, entry);
        Assign(table, "ZalColor::" + name, entry);
        Assign(table, name, entry);
    }
    for (const NamedColorEntry& entry : kToolkitColors) {
        const std::string name = entry.name;
        Assign(table, "CorvColor:" + name, entry);
        Assign(table, "CorvColor." + name, entry);
        Assign(table, "CorvColor::" + name, entry);
    }
}

// The table is filled on its first use (thread-safe static initialisation) and never written again.
const std::map<std::string, RgbColor>& FilledTable() {
    // Threads that arrive during the first call wait until the lambda has returned, so none of
    // them sees a half-filled map.
    static const bool filled = [] {
        BuildInto(MutableTable());
        return true;
    }();
    (void)filled;
    return MutableTable();
}

// ---- Colour-text parser --------------------------------------------------------------------

struct Suffixes {
    // Lets a caller tell a written "(255)" from the default of 255.
    bool opacityGiven = false;
    int opacity = 255;
    // Not the same as a factor of 1, because Component wraps without a factor and clamps with one:
    // 300 becomes 44 when none is given and 255 with "*1".
    bool factorGiven = false;
    float factor = 1;
};

const unsigned char* SkipBlanks(const unsigned char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

const unsigned char* SkipSpacesAndTabs(const unsigned char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

const unsigned char* SkipSpaces(const unsigned char* p) {
    while (*p == ' ') ++p;
    return p;
}

// Unsigned decimal digit run; the value wraps modulo 2^32, which keeps its low eight bits right.
const unsigned char* ReadNumber(const unsigned char* p, uint32_t* value, int* digits) {
    // With no digit at p the value is 0, the count is 0 and p does not move, so callers test the
    // count to tell a missing number from a written 0.
    uint32_t v = 0;
    int n = 0;
    for (; IsAsciiDigit(*p); ++p, ++n) v = v * 10 + (*p - '0');
    *value = v;
    *digits = n;
    return p;
}

// '(' already seen at p: spaces and tabs, an ignored minus, digits, an optional ')'.
const unsigned char* ReadOpacity(const unsigned char* p, Suffixes& s) {
    p = SkipSpacesAndTabs(p + 1);
    // The sign is dropped, so "(-128)" means the same as "(128)".
    if (*p == '-') p = SkipSpacesAndTabs(p + 1);
    uint32_t value;
    int digits;
    p = ReadNumber(p, &value, &digits);
    // Without digits, as in "()", nothing is stored and the ')' stays unread, so a factor written
    // behind it is not reached either.
    if (digits > 0) {
        s.opacityGiven = true;
        // Opacity is clamped where a plain component would wrap: "(300)" gives 255.
        s.opacity = value > 255 ? 255 : static_cast<int>(value);
        if (*p == ')') ++p;
    }
    return p;
}

// '*' already seen at p: spaces and tabs, an ignored minus, integer digits, '.' and fraction digits of
// which the first three count. Accumulated in single precision.
const unsigned char* ReadFactor(const unsigned char* p, Suffixes& s) {
    p = SkipSpacesAndTabs(p + 1);
    if (*p == '-') p = SkipSpacesAndTabs(p + 1);
    int digits = 0;
    float integer = 0;
    for (; IsAsciiDigit(*p); ++p, ++digits) integer = integer * 10 + static_cast<float>(*p - '0');
    float fraction = 0;
    float scale = 1;
    if (*p == '.') {
        ++p;
        for (int k = 0; IsAsciiDigit(*p); ++p, ++digits, ++k) {
            // Digits past the third are stepped over without changing the value: "0.12345" is read
            // as 0 + 123 / 1000.
            if (k < 3) {
                fraction = fraction * 10 + static_cast<float>(*p - '0');
                scale *= 10;
            }
        }
    }
    // One digit on either side of the point is enough: "*.5" gives 5 / 10, while "*." leaves the
    // factor unset.
    if (digits > 0) {
        s.factorGiven = true;
        s.factor = integer + fraction / scale;
    }
    return p;
}

// After a braced triple: opacity then (spaces only) factor, or factor, one stray '*', spaces, opacity.
void ReadTripleSuffixes(const unsigned char* p, Suffixes& s) {
    // The caller has already skipped spaces and tabs. Any other character here means no suffix,
    // and s keeps its defaults.
    if (*p == '(') {
        p = SkipSpaces(ReadOpacity(p, s));
        if (*p == '*') ReadFactor(p, s);
    } else if (*p == '*') {
        p = ReadFactor(p, s);
        // The stray '*' counts only directly behind the factor: "*0.5*(128)" yields both values,
        // while in "*0.5 *(128)" the opacity is not read.
        if (*p == '*') ++p;
        p = SkipSpaces(p);
        if (*p == '(') ReadOpacity(p, s);
    }
}

// After a name: opacity then blanks and an optional factor, or factor, blanks and an optional opacity.
void ReadNameSuffixes(const unsigned char* p, Suffixes& s) {
    if (*p == '(') {
        p = SkipBlanks(ReadOpacity(p, s));
        if (*p == '*') ReadFactor(p, s);
    } else if (*p == '*') {
        // Unlike the form after a triple, no extra '*' is accepted between the factor and the
        // opacity.
        p = SkipBlanks(ReadFactor(p, s));
        if (*p == '(') ReadOpacity(p, s);
    }
}

// The result lies in 0..255 on every path, which lets ParseColor shift and combine the three
// without one spilling into the next byte.
int Component(uint32_t value, const Suffixes& s) {
    if (!s.factorGiven) return static_cast<int>(value & 0xFF);
    // Single precision, as the factor itself: 20 * 0.7f must give 14, not 13.
    const float product = std::trunc(static_cast<float>(value) * s.factor);
    // A factor too large for a float is infinite, and 0 times it is not a number: that is 0.
    if (!(product > 0)) return 0;
    // The bound is tested before the cast because converting a float beyond the range of int is
    // undefined, and the product may even be infinite.
    return product > 255 ? 255 : static_cast<int>(product);
}

// Three components at p; false (nothing consumed) when the text is not a triple.
bool ReadTriple(const unsigned char*& p, uint32_t c[3]) {
    // Works on a copy so that p moves only on success. The array may be partly written on failure,
    // which does no harm because ParseName sets all three components when it succeeds.
    const unsigned char* q = p;
    for (int i = 0; i < 3; ++i) {
        int digits;
        q = ReadNumber(q, &c[i], &digits);
        // Each component has at least one digit: the caller tests the first, and the check below
        // tests the other two before they are read. What follows the third number is left to the
        // caller.
        if (i == 2) break;
        q = SkipBlanks(q);
        if (*q != ',') return false;
        q = SkipBlanks(q + 1);
        if (!IsAsciiDigit(*q)) return false;
    }
    p = q;
    return true;
}

bool ParseName(const unsigned char* start, uint32_t c[3], Suffixes& s) {
    size_t nameLength = 0;
    uint32_t packed = 0;
    // The engine list wins over the table when both know a name. The matched length shows where
    // the suffixes begin, so they are read from the caller's own text.
    if (CEngineColors::MatchPrefix(reinterpret_cast<const char*>(start), &nameLength, &packed)) {
        c[0] = packed & 0xFF, c[1] = (packed >> 8) & 0xFF, c[2] = (packed >> 16) & 0xFF;
        ReadNameSuffixes(SkipSpacesAndTabs(start + nameLength), s);
        return true;
    }
    // Works on a copy because the look-up needs other spelling than the text has: "dark blue
    // (128)" becomes "DARKBLUE(128)".
    CTextString key(reinterpret_cast<const char*>(start));
    key.RemoveChar(' ').RemoveChar('\t').UpperCase();
    // The first of these characters ends the name. A zero is written over it for the look-up and
    // the character is put back afterwards, since ReadNameSuffixes has to see it. A comma ends the
    // name as well but starts no suffix, so the text behind it is ignored.
    char* cut = std::strpbrk(key.GetText(), "(*,");
    const char suffix = cut ? *cut : 0;
    if (cut) *cut = 0;
    RgbColor colour;
    // A text that begins with one of the cut characters leaves an empty key, which is refused
    // without a look-up.
    if (!*key.GetText() || !NamedColors::FindKey(key.GetText(), &colour)) return false;
    c[0] = static_cast<uint32_t>(colour.r), c[1] = static_cast<uint32_t>(colour.g);
    c[2] = static_cast<uint32_t>(colour.b);
    if (cut) {
        *cut = suffix;
        ReadNameSuffixes(reinterpret_cast<const unsigned char*>(cut), s);
    }
    return true;
}

}  // namespace

void NamedColors::Build() {
    // The table is complete from its first use; assigning the same values again would only race with
    // readers on other threads.
    FilledTable();
}

// The reference and the entries behind it stay valid until the process ends, because the map is
// neither destroyed nor changed after it is filled.
const std::map<std::string, RgbColor>& NamedColors::Table() {
    return FilledTable();
}

// On a miss the colour is left untouched; it may be null when only the presence of the key
// matters.
bool NamedColors::FindKey(const std::string& key, RgbColor* colour) {
    const auto& table = FilledTable();
    const auto it = table.find(key);
    if (it == table.end()) return false;
    if (colour) *colour = it->second;
    return true;
}

uint32_t NamedColors::ParseColor(const char* text, bool* opacityGiven, bool* found) {
    // Cleared before the first check, so every early return already reports a failure.
    if (found) *found = false;
    if (!text || !*text) return 0;
    const auto* p = SkipBlanks(reinterpret_cast<const unsigned char*>(text));
    bool braced = false;
    if (*p == '{') {
        braced = true;
        p = SkipBlanks(p + 1);
    }
    uint32_t c[3] = {0, 0, 0};
    Suffixes s;
    const unsigned char* q = p;
    // Text that starts with a digit but is no triple still goes to ParseName, from the same
    // position.
    if (IsAsciiDigit(*p) && ReadTriple(q, c)) {
        // Suffixes are read only after a braced triple: "10,20,30*0.5" keeps 10, 20 and 30.
        if (braced) {
            q = SkipBlanks(q);
            // The closing brace is optional, so "{10,20,30" is accepted too.
            if (*q == '}') ++q;
            ReadTripleSuffixes(SkipSpacesAndTabs(q), s);
        }
    } else if (!ParseName(p, c, s)) {
        return 0;
    }
    if (found) *found = true;
    // For "{20,40,121}*0.5" the components are 10, 20 and 60 (60.5 cut off), which pack to
    // 0x3C140A.
    uint32_t packed = Component(c[0], s) | (Component(c[1], s) << 8) | (Component(c[2], s) << 16);
    if (opacityGiven) {
        *opacityGiven = s.opacityGiven;
        // The cast comes before the shift because 255 << 24 does not fit a signed int.
        packed |= static_cast<uint32_t>(s.opacity) << 24;
    }
    return packed;
}

// An opacity in the text is still parsed, but with no flag pointer it does not reach the result.
uint32_t NamedColors::GetRgb(const char* text, bool* found) {
    return ParseColor(text, nullptr, found);
}

bool NamedColors::GetColorInt(const char* text, int* packed) {
    if (!text) return false;
    bool found = false;
    const uint32_t colour = ParseColor(text, nullptr, &found);
    // Success is judged by the found flag and not by the value, because black also packs to 0.
    if (found && packed) *packed = static_cast<int>(colour);
    return found;
}

}  // namespace Corv
