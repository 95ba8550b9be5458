/*
 * Converts text with tags in braces into a byte string in which a tag becomes the escape byte, a
 * code and that code's operand bytes. ConvertMarkupText copies plain text, cuts out what stands
 * between braces and has a TagReader turn it into a MarkupTag; AppendTag then writes the escape.
 * ReadMarkupTag gives the same reading for a single tag. Escape bytes in the input are removed, so
 * those in the result come from tags or are operand bytes. Operands may also be zero, so the
 * result is measured by its size, not as a C string.
 */
#include "engine/windows/MarkupConverter.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/EngineColors.h"
#include "core/NamedColors.h"
#include "engine/records/NameCompare.h"
#include "platform/base/Text.h"

namespace Corv {

namespace {

constexpr size_t kMaxConvertedChars = 999;
// In bytes, while kMaxConvertedChars counts UTF-8 characters.
constexpr size_t kMaxTagContent = 199;

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Control characters count as blanks, the null character does not. The cast keeps UTF-8 bytes of
// 128 and above, negative in a signed char, from passing as blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32 && c != 0;
}

// Whether `word` contains `keyword` (upper case) without regard to ASCII case.
bool ContainsNoCase(std::string_view word, std::string_view keyword) {
    if (keyword.size() > word.size()) return false;
    for (size_t i = 0; i + keyword.size() <= word.size(); ++i) {
        size_t k = 0;
        while (k < keyword.size() && FoldCase(word[i + k]) == keyword[k]) ++k;
        if (k == keyword.size()) return true;
    }
    return false;
}

// The colour of a name in the engine colour list, else of colour text.
bool LookUpColour(const std::string& value, uint32_t* colour) {
    // The engine list wins over colour text of the same name. On failure *colour may still have
    // been overwritten, so callers use it only after true.
    if (CEngineColors::Find(value.c_str(), colour)) return true;
    bool found = false;
    *colour = NamedColors::GetRgb(value.c_str(), &found);
    return found;
}

// Five bytes, the colour low byte first: 0x123456 is written as 56 34 12 after the code.
void AppendColour(std::string& out, unsigned char code, uint32_t colour) {
    out += static_cast<char>(kEscapeByte);
    out += static_cast<char>(code);
    out += static_cast<char>(colour & 0xFF);
    out += static_cast<char>((colour >> 8) & 0xFF);
    out += static_cast<char>((colour >> 16) & 0xFF);
}

// Eight operand bytes follow the code: four zeros, then the position low byte first. Position 300
// gives 00 00 00 00 2C 01 00 00.
void AppendFont(std::string& out, int position) {
    const uint32_t value = static_cast<uint32_t>(position);
    out += static_cast<char>(kEscapeByte);
    out += static_cast<char>(kEscFont);
    for (int i = 0; i < 4; ++i) out += '\0';
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Copies text without escape bytes.
void AppendPlain(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c != static_cast<char>(kEscapeByte)) out += c;
    }
}

// Classifies the content of one tag without writing output. The fonts pointer is borrowed and may
// be null; then only names that are colours have an effect.
class TagReader {
public:
    explicit TagReader(IMarkupFonts* fonts) : fonts(fonts) {}

    MarkupTag Read(std::string_view content) {
        if (content.empty() || content == "/" || content == "\\") return Reading(MarkupTag::Kind::kClose);
        if (content.size() > kMaxTagContent) return Reading(MarkupTag::Kind::kDropped);
        size_t wordEnd = 0;
        while (wordEnd < content.size() && IsAsciiAlnum(content[wordEnd])) ++wordEnd;
        const std::string_view word = content.substr(0, wordEnd);
        // A keyword counts anywhere in the leading run of letters and digits, so "SemiBold" reads
        // as bold and never reaches the font lookup.
        if (ContainsNoCase(word, "FG")) return ValueTag(content, wordEnd, MarkupTag::Kind::kTextColour);
        // Must come before the BG test, since "LBG" contains "BG" and would otherwise set the text
        // background.
        if (ContainsNoCase(word, "LBG")) return ValueTag(content, wordEnd, MarkupTag::Kind::kLineBackground);
        if (ContainsNoCase(word, "BG")) return ValueTag(content, wordEnd, MarkupTag::Kind::kBackground);
        if (ContainsNoCase(word, "ITALIC")) return Reading(MarkupTag::Kind::kItalic);
        if (ContainsNoCase(word, "BOLD")) return Reading(MarkupTag::Kind::kBold);
        if (ContainsNoCase(word, "X")) return ValueTag(content, wordEnd, MarkupTag::Kind::kCursorX);
        // The whole content is passed, not just the leading word, because a name may hold blanks
        // or commas, as in "Arial,20".
        return NameTag(std::string(content));
    }

private:
    static MarkupTag Reading(MarkupTag::Kind kind, uint32_t colour = 0, int32_t value = 0) {
        MarkupTag tag;
        tag.kind = kind;
        tag.colour = colour;
        tag.value = value;
        return tag;
    }

    // FG=, LBG=, BG= and X=: "=" after the leading word, blanks around it skipped.
    static MarkupTag ValueTag(std::string_view content, size_t at, MarkupTag::Kind kind) {
        while (at < content.size() && IsBlank(content[at])) ++at;
        // "FG red" ends here: without "=" the conversion stops and the tag stays in the text,
        // whereas an unknown colour after "=" only drops the tag.
        if (at >= content.size() || content[at] != '=') return Reading(MarkupTag::Kind::kEndsConversion);
        ++at;
        while (at < content.size() && IsBlank(content[at])) ++at;
        size_t end = content.size();
        while (end > at && IsBlank(content[end - 1])) --end;
        const std::string value(content.substr(at, end - at));
        // Text without leading digits gives 0, as strtol does.
        if (kind == MarkupTag::Kind::kCursorX)
            return Reading(kind, 0, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
        uint32_t colour = 0;
        if (!LookUpColour(value, &colour)) return Reading(MarkupTag::Kind::kDropped);
        return Reading(kind, colour);
    }

    // A colour name or colour text, a size (1 to 999: "Arial,<size>") or a registered font name.
    MarkupTag NameTag(const std::string& content) {
        uint32_t colour = 0;
        // Colours are tried first, so a font whose name is also a colour cannot be chosen by that
        // name.
        if (LookUpColour(content, &colour)) return Reading(MarkupTag::Kind::kTextColour, colour);
        if (!fonts) return Reading(MarkupTag::Kind::kDropped);
        const int position =
            IsSize(content) ? fonts->SizeFont(std::atoi(content.c_str())) : fonts->FindFont(content.c_str());
        if (position < 0) return Reading(MarkupTag::Kind::kDropped);
        return Reading(MarkupTag::Kind::kFont, 0, position);
    }

    // One to three digits with a value above 0: "12" and "007" are sizes, "000" and "1000" are
    // looked up as font names. The length limit also keeps atoi from overflowing.
    static bool IsSize(const std::string& content) {
        if (content.empty() || content.size() > 3) return false;
        for (char c : content) {
            if (c < '0' || c > '9') return false;
        }
        const int value = std::atoi(content.c_str());
        return value >= 1 && value <= 999;
    }

    IMarkupFonts* fonts;
};

// Appends the escape of a tag; false when the tag ends the conversion.
bool AppendTag(std::string& out, const MarkupTag& tag) {
    switch (tag.kind) {
        case MarkupTag::Kind::kClose:
            out += static_cast<char>(kEscapeByte);
            out += static_cast<char>(kEscClose);
            break;
        case MarkupTag::Kind::kTextColour:
            AppendColour(out, kEscTextColour, tag.colour);
            break;
        case MarkupTag::Kind::kLineBackground:
            AppendColour(out, kEscLineBackground, tag.colour);
            break;
        case MarkupTag::Kind::kBackground:
            AppendColour(out, kEscBackground, tag.colour);
            break;
        case MarkupTag::Kind::kItalic:
        case MarkupTag::Kind::kBold:
            out += static_cast<char>(kEscapeByte);
            out += static_cast<char>(tag.kind == MarkupTag::Kind::kBold ? kEscBold : kEscItalic);
            break;
        case MarkupTag::Kind::kCursorX: {
            // Only the low 16 bits are kept, low byte first: 300 becomes 2C 01.
            const uint32_t x = static_cast<uint32_t>(tag.value);
            out += static_cast<char>(kEscapeByte);
            out += static_cast<char>(kEscCursorX);
            out += static_cast<char>(x & 0xFF);
            out += static_cast<char>((x >> 8) & 0xFF);
            break;
        }
        case MarkupTag::Kind::kFont:
            AppendFont(out, tag.value);
            break;
        case MarkupTag::Kind::kEndsConversion:
            return false;
        // Nothing is written and the conversion goes on after the closing brace.
        case MarkupTag::Kind::kDropped:
            break;
    }
    return true;
}

}  // namespace

MarkupTag ReadMarkupTag(std::string_view content, IMarkupFonts* fonts) {
    return TagReader(fonts).Read(content);
}

// Tells a reader of the converted text how many bytes to skip after a code. The counts must match
// what AppendTag writes, or operand bytes would be taken for text or escapes.
int EscapeOperandSize(unsigned char code) {
    switch (code) {
        case kEscTextColour:
        case kEscLineBackground:
        case kEscBackground:
            return 3;
        case kEscCursorX:
            return 2;
        case kEscFont:
            return 8;
        case kEscItalic:
        case kEscBold:
        case kEscNothing:
        case kEscClose:
            return 0;
        default:
            return 0;
    }
}

// False only when the text is too long; a malformed tag still returns true. The output is cleared
// before the text is read, so the text must not lie inside it.
bool ConvertMarkupText(const char* text, size_t length, IMarkupFonts* fonts, std::string& out) {
    out.clear();
    if (!text || length == 0) return true;
    const std::string_view input(text, length);
    // Text over the limit is copied with its tags unread, and "{{" stays doubled.
    if (Platform::Utf8CharCount(text, length) > kMaxConvertedChars) {
        AppendPlain(out, input);
        return false;
    }
    out.reserve(length + 16);
    TagReader tags(fonts);
    size_t i = 0;
    while (i < length) {
        const char c = input[i];
        if (c != '{') {
            if (c != static_cast<char>(kEscapeByte)) out += c;
            ++i;
            continue;
        }
        // A doubled brace stands for one literal "{"; a "}" outside a tag needs no doubling.
        if (i + 1 < length && input[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const size_t close = input.find('}', i + 1);
        if (close == std::string_view::npos) break;
        // On a stop i still points at the "{", so the tail copy below includes the tag itself:
        // "a{FG red}b{1}" comes out unchanged, the later tag unread too.
        if (!AppendTag(out, tags.Read(input.substr(i + 1, close - i - 1)))) break;
        i = close + 1;
    }
    if (i < length) AppendPlain(out, input.substr(i));  // the conversion ended at the "{" at i
    return true;
}

}  // namespace Corv
