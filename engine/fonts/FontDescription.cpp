#include "engine/fonts/FontDescription.h"

#include <algorithm>
#include <cstring>

#include "core/TextHelpers.h"
#include "platform/base/Text.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/tokens/TokenReader.h"

namespace Corv {

namespace {

enum FontToken : int32_t {
    kPlainWord = 0,
    kNumber = 9,
    kBold = 11,
    kItalic = 12,
    kUnderline = 13,
    kSemiBold = 14,
    kStrikeOut = 15,
    kNormal = 16,
    kComma = 17,
    kPlus = 18,
    kName = 19,
    kEquals = 20,
    kEnd = 36,
};

const KeywordRow kFontWords[] = {
    {"!BOLD", kBold},
    {"!ITALIC", kItalic},
    {"!UNDERLINE", kUnderline},
    {"!SEMIBOLD", kSemiBold},
    {"!STRIKEOUT", kStrikeOut},
    {"!NORMAL", kNormal},
    {"!N", kName},
    {"!NAME", kName},
    {nullptr, 0},
};
const OperatorRow kFontSymbols[] = {{",", kComma}, {"+", kPlus}, {"=", kEquals}};

// The token's code in the font syntax. The reader reads a quote and the character after it as a
// character constant (a number); in a description that is a run of punctuation matching no symbol,
// which counts as a plain word.
int32_t FontKind(const TokenRecord& token, const TokenInput& reader) {
    const char first = reader.Text()[0];
    if (token.kind == kNumber && !(first >= '0' && first <= '9')) return kPlainWord;
    return token.kind;
}

class StyleReader {
public:
    StyleReader(TokenInput& reader, FontDescription& out) : reader(reader), out(out) {}

    void Apply(int32_t kind, int32_t value) {
        const bool afterPlus = plus;
        plus = false;
        switch (kind) {
            case kNumber:
                if (numbers++ == 0) {
                    out.size = value;
                } else {
                    out.width = value;
                }
                break;
            case kBold:
                (afterPlus ? out.boldVariant : out.bold) = true;
                break;
            case kItalic:
                (afterPlus ? out.italicVariant : out.italic) = true;
                break;
            case kUnderline:
                out.underline = true;
                break;
            case kStrikeOut:
                out.strikeOut = true;
                break;
            case kNormal:
                out.normal = true;
                break;
            case kPlus:
                plus = true;
                break;
            case kName:
                ReadKey();
                break;
            default:  // ",", SEMIBOLD, plain words, fractional numbers
                break;
        }
    }

private:
    // NAME "=" word; a token that breaks the pattern is read again as a style token.
    void ReadKey() {
        if (TokenReader::GetToken(reader).kind != kEquals) {
            reader.PushBack();
            return;
        }
        if (TokenReader::GetToken(reader).kind != kPlainWord) {
            reader.PushBack();
            return;
        }
        const char* word = reader.UpperText();
        if (std::strlen(word) < FontDescription::kKeySize)
            CopyTextN(word, out.key, FontDescription::kKeySize);
    }

    TokenInput& reader;
    FontDescription& out;
    bool plus = false;
    int numbers = 0;
};

}  // namespace

bool ParseFontDescription(const char* text, FontDescription& out) {
    out = FontDescription{};
    std::strcpy(out.name, "arial");
    if (!text) text = "";
    const size_t length = std::strlen(text);

    TraceFrame frame("FontTest", false);
    TokenInput reader;
    TokenInput::Init(reader, text, length);
    TokenInput::SetSource(reader, kFontWords, kFontSymbols, 3);

    // The name part: the tokens before the first ",".
    int32_t lastKind = -1;
    int32_t lastValue = 0;
    size_t nameEnd = 0;
    for (;;) {
        const TokenRecord& token = TokenReader::GetToken(reader);
        if (token.kind == kComma || token.kind == kEnd) break;
        lastKind = FontKind(token, reader);
        lastValue = token.value.integer;
        nameEnd = static_cast<size_t>(reader.Position() - reader.Start());
    }

    StyleReader style(reader, out);
    if (lastKind == -1 || lastKind == kPlainWord) {
        out.nameGiven = true;
        const size_t cut = std::min<size_t>(nameEnd, FontDescription::kNameSize - 1);
        const size_t n = Platform::Utf8BoundaryAtOrBefore(text, nameEnd, cut);
        std::memcpy(out.name, text, n);
        out.name[n] = 0;
    } else {
        style.Apply(lastKind, lastValue);
    }

    // Every read but a pushed-back one consumes at least one byte, so the end comes within this bound.
    for (size_t reads = 0; reads <= 2 * length + 4; ++reads) {
        const TokenRecord& token = TokenReader::GetToken(reader);
        if (token.kind == kEnd) break;
        style.Apply(FontKind(token, reader), token.value.integer);
    }
    frame.Pop();
    return !reader.Failed();
}

}  // namespace Corv
