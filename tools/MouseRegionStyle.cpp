/*
 * Turns style texts such as "circle;color=red,green" into MouseRegionStyle values and keeps the
 * process-wide styles. ParseStyle copies a base style, lowercases the text, cuts it at ';' and
 * hands each tidied part to a StyleReader, which changes the copy in place, so a later item
 * overrides an earlier one. Inside a part the reader moves by index: each step returns where the
 * next item starts, or kEnd to give up the rest of that part. ReadOptionToken cuts the values and
 * keeps commas inside quotes or brackets from splitting them. The working default is read and
 * written only under workingLock, and the built-in style stays constant once built.
 */
#include "tools/MouseRegionStyle.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "core/NamedColors.h"

namespace Corv {

namespace {

constexpr size_t kEnd = std::string::npos;

// The cast matters where char is signed: without it, bytes from 128 up would be negative and count
// as blanks, which would break UTF-8 text apart.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsWordChar(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

std::string Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// Blank runs collapsed to one blank, trimmed, every '_' removed.
std::string PreparedItem(std::string_view part) {
    std::string out;
    // A blank is held back until the next kept character arrives, which drops blanks at the end;
    // one at the start is never noted because out is still empty. A skipped '_' leaves the flag
    // alone, so "pen_size  = 2" becomes "pensize = 2" and "a _ b" becomes "a b".
    bool pendingBlank = false;
    for (char c : part) {
        if (IsBlank(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (c == '_') continue;
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

size_t SkipBlanks(const std::string& s, size_t pos) {
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    return pos;
}

enum class Keyword { kShape, kFill, kOutline, kWidth, kHide, kShow, kNoEffect };

// Matches whole words exactly. The input has been lowercased and stripped of '_' by then, so a
// table entry with a capital or an underscore could never match.
std::optional<Keyword> FindKeyword(std::string_view word) {
    static constexpr struct {
        const char* name;
        Keyword keyword;
    } kKeywords[] = {
        {"shape", Keyword::kShape},
        {"shapes", Keyword::kShape},
        {"color", Keyword::kFill},
        {"colors", Keyword::kFill},
        {"pencolor", Keyword::kOutline},
        {"pencolors", Keyword::kOutline},
        {"bordercolor", Keyword::kOutline},
        {"bordercolors", Keyword::kOutline},
        {"pensize", Keyword::kWidth},
        {"pensizes", Keyword::kWidth},
        {"bordersize", Keyword::kWidth},
        {"bordersizes", Keyword::kWidth},
        {"hide", Keyword::kHide},
        {"hidden", Keyword::kHide},
        {"disabled", Keyword::kHide},
        {"disable", Keyword::kHide},
        {"off", Keyword::kHide},
        {"enable", Keyword::kShow},
        {"on", Keyword::kShow},
        {"size", Keyword::kNoEffect},
        {"sizes", Keyword::kNoEffect},
        {"default", Keyword::kNoEffect},
        {"none", Keyword::kNoEffect},
    };
    for (const auto& entry : kKeywords)
        if (word == entry.name) return entry.keyword;
    return std::nullopt;
}

std::optional<int32_t> FindShape(std::string_view word) {
    if (word == "square" || word == "rectangle") return MouseRegionStyle::kRectangle;
    if (word == "circle") return MouseRegionStyle::kCircle;
    if (word == "none") return MouseRegionStyle::kNone;
    return std::nullopt;
}

// A colour value of a list: a colour, or nullopt for "default" (the state keeps its colour).
struct ColorValue {
    bool valid = false;
    std::optional<RgbaColor> color;
};

// Blanks are removed first, so "light blue" is looked up as "lightblue" and "{255, 0, 0}" as
// "{255,0,0}". An invalid result tells the list reader that the text is not a colour, whereas a
// valid result without a colour still takes up a place in the list.
ColorValue ReadColorValue(const std::string& token) {
    std::string text = WithoutBlanks(token);
    if (text == "default") return {true, std::nullopt};
    if (text == "none") {
        // The default colour of a name that is no colour, with opacity 0: nothing is drawn.
        int packed = 0;
        RgbColor none =
            NamedColors::GetColorInt("none", &packed) ? RgbColor::FromColorRef(packed) : RgbColor{0, 0, 0};
        return {true, RgbaColor{none.r, none.g, none.b, 0}};
    }
    bool opacityGiven = false;
    bool found = false;
    uint32_t packed = NamedColors::ParseColor(text.c_str(), &opacityGiven, &found);
    if (!found) return {};
    RgbColor color = RgbColor::FromColorRef(packed);
    // The opacity is the top byte of the packed value, so it lies between 0 and 255; the lower
    // bytes have already gone into color.
    return {true, RgbaColor{color.r, color.g, color.b, static_cast<int>(packed >> 24)}};
}

// One list of up to three values goes to the normal, highlighted and selected states: a single
// value to all three, two values as normal and then highlighted and selected.
template <class T, class Store>
void ApplyList(const std::vector<std::optional<T>>& values, Store store) {
    if (values.empty()) return;
    // With the values {2, 5} the indexes are 0, 1 and 1, giving 2, 5, 5; with {2} they are all 0.
    // An empty optional is skipped below, so that state keeps what it had. The pointers refer into
    // values, so store must not change the vector.
    const std::optional<T>* byState[3] = {&values[0], &values[values.size() > 1 ? 1 : 0],
                                          &values[values.size() > 2 ? 2 : values.size() - 1]};
    for (int state = 0; state < 3; ++state)
        if (*byState[state]) store(state, **byState[state]);
}

// Reads the items of one ';'-separated part into a style.
class StyleReader {
public:
    // Keeps only a reference, so the target style must outlive the reader. All changes go straight
    // into it, and whatever was read before a part is given up stays applied.
    explicit StyleReader(MouseRegionStyle& target) : style(target) {}

    void ReadPart(const std::string& part) {
        size_t pos = 0;
        while (pos < part.size()) {
            size_t next = ReadItem(part, pos);
            // Going on only when the position has grown guarantees that the loop ends, even if a
            // read step hands back the place where it began.
            if (next == kEnd || next <= pos) return;
            pos = next;
        }
    }

private:
    // Reads the item at pos; returns where the next item starts, or kEnd.
    size_t ReadItem(const std::string& s, size_t start) {
        size_t p = SkipBlanks(s, start);
        if (p >= s.size()) return kEnd;
        std::string word;
        size_t after = p;
        if (IsLetter(s[p]) || s[p] == '_') {
            while (after < s.size() && IsWordChar(s[after])) ++after;
            word = s.substr(p, after - p);
        } else if (s[p] == '{') {
            const char* cursor = s.c_str() + p;
            // The whole brace group becomes the word, commas included. It matches no keyword or
            // shape and so falls through to the colour test below, which reads it again from p.
            word = ReadOptionToken(cursor, ',');
            after = static_cast<size_t>(cursor - s.c_str());
        } else {
            return kEnd;  // an item must start with a word or a brace
        }

        // Keywords are tried before shapes, so a bare "none" is the keyword without effect; the
        // shape kNone can be reached only through "shape=none".
        if (std::optional<Keyword> keyword = FindKeyword(word))
            return ReadKeyword(*keyword, s, AfterEquals(s, after));
        if (std::optional<int32_t> shape = FindShape(word)) {
            style.shape = *shape;
            return NextItemAfterToken(s, after);
        }
        // Any other word: the token up to the first ',' is colour text starting a fill list.
        const char* cursor = s.c_str() + p;
        std::string token = ReadOptionToken(cursor, ',');
        // The token is tested once here and then read again from p by the list reader, so
        // "red,green" works as if it were "color=red,green". Text that is no colour is skipped up
        // to its comma.
        if (ReadColorValue(token).valid) return ReadColorList(s, p, style.fill);
        return NextItemAfterToken(s, static_cast<size_t>(cursor - s.c_str()));
    }

    // The '=' is optional: "pensize 2" and "pensize=2" both continue at the 2.
    size_t AfterEquals(const std::string& s, size_t pos) {
        pos = SkipBlanks(s, pos);
        if (pos < s.size() && s[pos] == '=') pos = SkipBlanks(s, pos + 1);
        return pos;
    }

    size_t ReadKeyword(Keyword keyword, const std::string& s, size_t pos) {
        switch (keyword) {
            case Keyword::kShape: {
                size_t end = pos;
                while (end < s.size() && IsWordChar(s[end])) ++end;
                // An unknown or missing shape name leaves the shape as it is, and reading goes on
                // with the next item.
                if (std::optional<int32_t> shape = FindShape(std::string_view(s).substr(pos, end - pos)))
                    style.shape = *shape;
                return NextItemAfterToken(s, end);
            }
            case Keyword::kFill:
                return ReadColorList(s, pos, style.fill);
            case Keyword::kOutline: {
                size_t next = ReadColorList(s, pos, style.outline);
                const float* w = style.outlineWidth;
                // Only when all three widths are exactly 0 do they become 1, so that the new
                // outline can be seen. After "pensize=0,3" the widths are 0, 3, 3 and a later
                // "pencolor=white" leaves them alone.
                if (w[0] == 0 && w[1] == 0 && w[2] == 0)
                    style.outlineWidth[0] = style.outlineWidth[1] = style.outlineWidth[2] = 1;
                return next;
            }
            case Keyword::kWidth:
                return ReadWidthList(s, pos);
            case Keyword::kHide:
                style.hidden = true;
                break;
            case Keyword::kShow:
                style.hidden = false;
                break;
            case Keyword::kNoEffect:
                break;
        }
        // Any value written after these words is skipped without being looked at.
        return NextItemAfterToken(s, pos);
    }

    // Skips what is left of the current value; a following ',' and letter start the next item.
    size_t NextItemAfterToken(const std::string& s, size_t pos) {
        if (pos >= s.size()) return kEnd;
        const char* cursor = s.c_str() + pos;
        ReadOptionToken(cursor, ',');
        return NextItemAfterComma(s, static_cast<size_t>(cursor - s.c_str()));
    }

    size_t NextItemAfterComma(const std::string& s, size_t pos) {
        if (pos >= s.size() || s[pos] != ',') return kEnd;
        size_t next = SkipBlanks(s, pos + 1);
        // Only a letter may open an item after the comma. In "circle,{255,0,0}" the brace gives
        // kEnd, so the colour is not read; it needs "color=" in front or a ';' before it.
        return next < s.size() && IsLetter(s[next]) ? next : kEnd;
    }

    // Takes up to three colours. In "color=red,green,pensize=2" the third token is no colour, so
    // its start is returned as the next item, while red goes to normal and green to the other two
    // states. If the very first value is no colour, nothing in target changes.
    size_t ReadColorList(const std::string& s, size_t pos, RgbaColor (&target)[3]) {
        std::vector<std::optional<RgbaColor>> values;
        size_t next = kEnd;
        while (values.size() < 3 && pos < s.size()) {
            size_t valueStart = pos;
            const char* cursor = s.c_str() + pos;
            ColorValue value = ReadColorValue(ReadOptionToken(cursor, ','));
            if (!value.valid) {
                next = valueStart;  // read again as the next item
                break;
            }
            values.push_back(value.color);
            pos = static_cast<size_t>(cursor - s.c_str());
            if (values.size() == 3 || pos >= s.size() || s[pos] != ',') {
                next = NextItemAfterComma(s, pos);
                break;
            }
            ++pos;
        }
        ApplyList(values, [&](int state, const RgbaColor& color) { target[state] = color; });
        return next;
    }

    size_t ReadWidthList(const std::string& s, size_t pos) {
        std::vector<std::optional<float>> values;
        size_t next = kEnd;
        while (values.size() < 3) {
            size_t valueStart = pos;
            const char* cursor = s.c_str() + pos;
            std::string token = ReadOptionToken(cursor, ',');
            // A letter ends the list and starts the next item, as in "pensize=2,circle". An empty
            // token does not end it: "pensize=,3" keeps the normal width and sets the other two to
            // 3.
            if (!token.empty() && IsLetter(token[0])) {
                next = valueStart;
                break;
            }
            values.push_back(ReadWidth(token));
            pos = static_cast<size_t>(cursor - s.c_str());
            if (values.size() == 3 || pos >= s.size() || s[pos] != ',') {
                next = NextItemAfterComma(s, pos);
                break;
            }
            ++pos;
        }
        ApplyList(values, [&](int state, float width) { style.outlineWidth[state] = width; });
        return next;
    }

    // A decimal width; an empty value, one without a number, or one that is not a finite number
    // (infinities and NaNs, which from_chars reads too) leaves the width as it is.
    static std::optional<float> ReadWidth(const std::string& token) {
        const char* begin = token.c_str();
        // std::from_chars does not accept a leading '+', so it is stepped over. Text after the
        // number is ignored: "2px" gives 2.
        if (*begin == '+') ++begin;
        float value = 0;
        auto [end, error] = std::from_chars(begin, token.c_str() + token.size(), value);
        if (error != std::errc() || end == begin || !std::isfinite(value)) return std::nullopt;
        return value;
    }

    MouseRegionStyle& style;
};

std::mutex workingLock;

// Built on first use as a copy of the built-in style. The returned reference is to the shared
// object, so it must not be used after the lock is released.
MouseRegionStyle& WorkingStyle() {  // workingLock
    static MouseRegionStyle working = MouseRegionStyle::BuiltIn();
    return working;
}

}  // namespace

const MouseRegionStyle& MouseRegionStyle::BuiltIn() {
    static const MouseRegionStyle builtIn = [] {
        MouseRegionStyle style;
        style.fill[kNormal] = {0, 255, 255, 170};
        style.fill[kHighlighted] = {40, 100, 255, 212};
        style.fill[kSelected] = {40, 100, 255, 212};
        // The widths stay at 0, so these outlines are not drawn until a style text or the program
        // sets a width.
        for (RgbaColor& outline : style.outline) outline = {255, 255, 255, 200};
        return style;
    }();
    return builtIn;
}

MouseRegionStyle GetWorkingDefaultStyle() {
    std::lock_guard<std::mutex> guard(workingLock);
    return WorkingStyle();
}

void SetWorkingDefaultStyle(const MouseRegionStyle& style) {
    std::lock_guard<std::mutex> guard(workingLock);
    WorkingStyle() = style;
}

MouseRegionStyle ParseStyle(const char* text, const MouseRegionStyle* base) {
    // The base is copied, so the caller's object is never changed. Without a base, the copy is
    // taken under the lock and the parsing runs without it.
    MouseRegionStyle style = base != nullptr ? *base : GetWorkingDefaultStyle();
    if (text == nullptr || text[0] == 0) return style;
    // Only A to Z are changed, independent of the locale. The keyword and shape tables are
    // lowercase and rely on this.
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    StyleReader reader(style);
    size_t start = 0;
    while (start <= lowered.size()) {
        // The cut at ';' comes before any token is read, so a ';' inside quotes or braces ends the
        // part too.
        size_t semicolon = lowered.find(';', start);
        if (semicolon == std::string::npos) semicolon = lowered.size();
        std::string item = PreparedItem(std::string_view(lowered).substr(start, semicolon - start));
        if (!item.empty()) reader.ReadPart(item);
        start = semicolon + 1;
    }
    return style;
}

std::string ReadOptionToken(const char*& cursor, char separator) {
    if (cursor == nullptr) return "";
    const char* p = cursor;
    while (*p != 0 && static_cast<unsigned char>(*p) < '!') ++p;
    const char* start = p;
    // With separator ',' the text "{255,0,0},red" yields "{255,0,0}": the '{' pushes '}', and
    // while that is pending the commas are ordinary characters. An opener that is never closed
    // makes the token run to the end of the text.
    std::vector<char> closers;  // what ends each open pair, innermost last
    for (; *p != 0; ++p) {
        char c = *p;
        // Inside quotes only the same quote character counts, so brackets there neither open nor
        // close anything.
        if (!closers.empty() && (closers.back() == '"' || closers.back() == '\'')) {
            if (c == closers.back()) closers.pop_back();
            continue;
        }
        if (closers.empty() && c == separator) break;
        if (c == '"' || c == '\'')
            closers.push_back(c);
        else if (c == '(')
            closers.push_back(')');
        else if (c == '[')
            closers.push_back(']');
        else if (c == '{')
            closers.push_back('}');
        else if (!closers.empty() && c == closers.back())
            closers.pop_back();
    }
    cursor = p;
    return Trimmed(std::string_view(start, static_cast<size_t>(p - start)));
}

}  // namespace Corv
