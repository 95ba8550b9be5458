/*
 * Takes a style text from raw characters to filled section records. SplitLines cuts the text,
 * ReplaceSymbols puts values in place of symbol names in one line, and ReadMainSection or
 * ReadSection then picks the keys out of that line. Replacement has to come before reading,
 * because the readers look up no symbols. Defaults are written into a field first and a key found
 * in the line then overwrites them, so the order of statements matters in the section readers.
 * Quote and ColorValue work the other way and turn caller data into value text.
 */
#include "tools/quickform/QuickFormStyleText.h"

#include <cstdio>
#include <cstring>

#include "options/OptionReader.h"
#include "options/OptionString.h"

namespace Corv::QuickFormStyleText {

namespace {

// The option reader's view of one line.
class CLineSource final : public COptionSource {
public:
    // Keeps only the pointer, so the line has to outlive this object and the reader built on it.
    explicit CLineSource(const char* text) : m_text(text) {}
    const char* GetOptionText() const override { return m_text; }
    bool IsOptionSourceValid() const override { return m_text != nullptr; }

private:
    const char* m_text;
};

// One word of a style value and its number. EdgeType, ReadLabel and ReadSection cast these numbers
// straight to enums, so a table and its enum have to change together.
struct NamedValue {
    const char* name;
    int32_t value;
};

// The value of the name matched exactly (letter case counts); absentValue when the key is absent,
// unlistedValue for a name not in the table.
template <size_t N>
int32_t ReadName(const OptionReader& reader, const char* key, const NamedValue (&names)[N],
                 int32_t absentValue, int32_t unlistedValue) {
    bool found = false;
    const CTextString value = reader.GetString(key, &found);
    if (!found) return absentValue;
    for (const NamedValue& entry : names)
        if (std::strcmp(value.GetText(), entry.name) == 0) return entry.value;
    // Kept apart from the absent case because callers may differ on it: LabelJust is centred (2)
    // when missing but left (0) for an unknown word.
    return unlistedValue;
}

// Starts at 1, so the 0 that ReadSection gets for a missing or unknown type matches none of the
// four.
constexpr NamedValue kWinTypes[] = {{"Main", 1}, {"Child", 2}, {"Dev", 3}, {"Label", 4}};
constexpr NamedValue kEdgeTypes[] = {{"Static", 0}, {"Docked", 1}, {"Scale", 2}};
// Writing "None" is not the same as leaving the key out: the word gives 0, a missing or unknown
// one gives 2 in ReadSection.
constexpr NamedValue kBorderTypes[] = {{"Default", 0}, {"None", 0}, {"Inset", 1}};
constexpr NamedValue kDividers[] = {{"None", 0}, {"Top", 1}, {"Bottom", 2}};
constexpr NamedValue kJustifications[] = {{"Left", 0}, {"Right", 1}, {"Center", 2}};
// The background word: 0 "DefaultColor", 1 "Transparent", 2 anything else.
constexpr NamedValue kBackgroundWords[] = {{"DefaultColor", 0}, {"Transparent", 1}};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    // The cast keeps bytes above 127 from counting as negative and so as blanks. The end of the
    // text is no blank, which stops the skipping loops there.
    return c != '\0' && static_cast<unsigned char>(c) <= 32;
}

// A signed decimal integer at p (clamped to the int32 range); p moves past it. False without digits.
bool ReadSigned(const char*& p, int32_t& out) {
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return false;
    int64_t value = 0;
    // Goes on past all the digits but stops adding once the value exceeds the int32 limit, so the
    // 64-bit sum cannot overflow. "99999999999" stops growing at 9999999999 and is then cut to
    // 2147483647.
    for (; IsDigit(*p); ++p)
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    if (value > INT32_MAX) value = INT32_MAX;
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

QuickFormEdgeType EdgeType(const OptionReader& reader, const char* key) {
    // A missing or unknown type becomes 0, the number of "Static".
    return static_cast<QuickFormEdgeType>(ReadName(reader, key, kEdgeTypes, 0, 0));
}

void ReadEdge(const OptionReader& reader, const char* typeKey, const char* padKeys, QuickFormEdge& edge) {
    edge.type = EdgeType(reader, typeKey);
    edge.pad = 10;
    reader.GetIntEx(padKeys, edge.pad);
}

void ReadBackground(const OptionReader& reader, const DefaultColors& defaults, QuickFormSection& out) {
    out.bgColor1 = defaults.background;
    out.hasGivenBgColor = reader.GetColor(";bgColor;bgColor1", out.bgColor1);
    if (out.hasGivenBgColor) out.givenBgColor = out.bgColor1;
    // Follows bgColor1 after that was read, so a line with one background colour gets it in both
    // fields unless BgColor2 is given.
    out.bgColor2 = out.bgColor1;
    reader.GetColor("BgColor2", out.bgColor2);
    // The same keys may hold a word instead of a colour. The second key is asked only when the
    // first gave neither word, so "bgColor = Transparent" wins over a word in bgColor1.
    int32_t word = ReadName(reader, "bgColor", kBackgroundWords, 2, 2);
    if (word == 2) word = ReadName(reader, "bgColor1", kBackgroundWords, 2, 2);
    out.transparent = word == 1;
    out.defaultColor = word == 0;
}

void ReadLabel(const OptionReader& reader, const DefaultColors& defaults, QuickFormSection& out) {
    reader.GetText("LabelText", out.labelText);
    reader.GetText("LabelFont", out.labelFont);
    out.labelJust = static_cast<QuickFormLabelJust>(ReadName(reader, "LabelJust", kJustifications, 2, 0));
    out.labelColor = defaults.foreground;
    reader.GetColor("LabelColor", out.labelColor);
    out.divider = static_cast<QuickFormLabelDivider>(ReadName(reader, "LabelDivider", kDividers, 0, 0));
    reader.GetColor("LabelDivColor", out.dividerColor);
}

}  // namespace

std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines;
    if (text == nullptr) return lines;
    const char* start = text;
    // Quotes are not looked at, so a line break inside a quoted value still cuts it. Empty lines
    // are kept: "a\n\nb" gives "a\n", "\n" and "b".
    for (const char* newline; (newline = std::strchr(start, '\n')) != nullptr; start = newline + 1)
        lines.emplace_back(start, static_cast<size_t>(newline + 1 - start));
    if (*start != '\0') lines.emplace_back(start);
    return lines;
}

std::string ReplaceSymbols(std::string_view line, const SymbolMap& symbols) {
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '=') {
            // A quoted value is copied as it stands, up to its closing quote (doubled quotes inside).
            size_t q = i + 1;
            while (q < line.size() && IsBlank(line[q]) && line[q] != '\n') ++q;
            // Only a quote that follows "=" directly or after blanks protects its text; quotes
            // elsewhere are searched for symbols like other characters.
            if (q < line.size() && (line[q] == '"' || line[q] == '\'')) {
                const char quote = line[q];
                size_t end = q + 1;
                while (end < line.size()) {
                    if (line[end] == quote) {
                        // A doubled quote is part of the value, so both are stepped over. Without
                        // a closing quote, end reaches the line's end and the whole rest is copied
                        // unreplaced.
                        if (end + 1 < line.size() && line[end + 1] == quote) {
                            end += 2;
                            continue;
                        }
                        ++end;
                        break;
                    }
                    ++end;
                }
                out.append(line.substr(i, end - i));
                i = end;
                continue;
            }
        }
        const std::string* value = nullptr;
        size_t nameLength = 0;
        // Tries each symbol at this position and keeps the longest match. With names "ab" and
        // "abc", the text "abcd" takes the value of "abc" and goes on at "d".
        for (const auto& [name, text] : symbols)
            if (!name.empty() && name.size() > nameLength && line.substr(i, name.size()) == name) {
                value = &text;
                nameLength = name.size();
            }
        if (value != nullptr) {
            out += *value;
            // Moves on in the source line, not in the output, so a value holding its own name
            // cannot cause an endless loop.
            i += nameLength;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Doubles quotes the way ReplaceSymbols skips them: a"b becomes "a""b". Null gives an empty quoted
// value.
std::string Quote(const char* text) {
    std::string out = "\"";
    for (const char* p = text != nullptr ? text : ""; *p; ++p) {
        if (*p == '"') out += '"';
        out += *p;
    }
    out += '"';
    return out;
}

std::string ColorValue(const RgbColor& colour) {
    char text[16];
    // The masks hold each component to two digits, so the text always takes nine bytes with its
    // end. Red 24, green 56, blue 129 gives \x813818.
    std::snprintf(text, sizeof text, "\\x%02x%02x%02x", colour.b & 0xFF, colour.g & 0xFF, colour.r & 0xFF);
    return text;
}

bool ReadFlag(const char* text, const char* keys, bool defaultValue) {
    if (text == nullptr || keys == nullptr) return defaultValue;
    if (OptionString::HasOptionAny(text, keys)) return true;
    // A value that does not turn the flag on turns it off.
    if (OptionString::GetOptionValueAny(text, keys) != nullptr) return false;
    // A bare word followed by blanks and the ";" of the next item.
    bool bare = false;
    const char* p = keys;
    // A leading ";" marks a list of alternatives; without it the whole of keys is one word and the
    // loop ends after one round. Each word is copied out because HasOption needs a terminated
    // string.
    const bool list = *p == ';';
    std::string word;
    while (!bare && *p) {
        if (list) ++p;
        const char* end = list ? std::strchr(p, ';') : nullptr;
        word.assign(p, end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p));
        p += word.size();
        bare = !word.empty() && OptionString::HasOption(text, word.c_str());
        if (!list) break;
    }
    return bare ? true : defaultValue;
}

bool ReadPair(const char* text, const char* key, int32_t& a, int32_t& b) {
    const char* p = OptionString::FindOptionValue(text, key);
    if (p == nullptr) return false;
    int32_t first = 0, second = 0;
    if (!ReadSigned(p, first)) return false;
    while (IsBlank(*p)) ++p;
    if (*p++ != ',') return false;
    while (IsBlank(*p)) ++p;
    if (!ReadSigned(p, second)) return false;
    // Written only after both numbers were read, so defaults already in a and b survive a
    // half-readable pair such as "300,x". Text after the second number is not checked.
    a = first;
    b = second;
    return true;
}

MainSection ReadMainSection(const char* line, const DefaultColors& defaults) {
    const CLineSource source(line);
    const OptionReader reader(&source);
    MainSection main;
    // The result can be ignored: without a readable pair, main keeps its 1200 by 800.
    ReadPair(line, "Defaults.Size", main.width, main.height);
    reader.GetText("Title", main.title);
    main.bgColor1 = defaults.background;
    reader.GetColor(";BgColor;BgColor1", main.bgColor1);
    main.bgColor2 = main.bgColor1;
    reader.GetColor("BgColor2", main.bgColor2);
    return main;
}

bool ReadSection(const char* line, const DefaultColors& defaults, QuickFormSection& out) {
    // Tested before anything is written, so an ignored section leaves out untouched.
    if (ReadFlag(line, "IgnoreSection", false)) return false;
    const CLineSource source(line);
    const OptionReader reader(&source);
    out.type = static_cast<QuickFormWinType>(ReadName(reader, "WinType", kWinTypes, 0, 0));
    // A missing pair leaves the field as it was, which is why out has to be a fresh section; a
    // reused one would carry over old values.
    ReadPair(line, "Size", out.width, out.height);
    ReadPair(line, "Location", out.x, out.y);
    ReadLabel(reader, defaults, out);
    ReadBackground(reader, defaults, out);
    ReadEdge(reader, "LeftEdgeType", ";PadLeft;PadX;Pad", out.left);
    ReadEdge(reader, "RightEdgeType", ";PadRight;PadX;Pad", out.right);
    ReadEdge(reader, "TopEdgeType", ";PadTop;PadY;Pad", out.top);
    ReadEdge(reader, "BottomEdgeType", ";PadBottom;PadY;Pad", out.bottom);
    reader.GetIntEx(";DevPadX;DevPad", out.devPadX);
    reader.GetIntEx(";DevPadY;DevPad", out.devPadY);
    out.border = static_cast<QuickFormBorderType>(ReadName(reader, "BorderType", kBorderTypes, 2, 2));
    return true;
}

}  // namespace Corv::QuickFormStyleText
