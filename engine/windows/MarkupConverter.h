// The markup converter of the window text writer: turns the brace tags of the toolkit's text markup
// ("{red}", "{fg=blue}", "{lbg=gray}", "{bold}", "{x=40}", "{20}", "{/}") into the escapes that
// CEngineWindow::WriteText draws. This is the drawing dialect; CParseText (core/ParseText.h), which
// measures, reads some tags differently, and the two are kept apart on purpose.
//
// Escaped text: byte 1 starts an escape, followed by a code byte and its operands (below). Byte 1
// never comes from the caller's text: it is removed from every input, so user text cannot smuggle an
// escape. A font escape carries the font's position in the engine's font list, checked when drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Corv {

enum TextEscape : unsigned char {
    kEscapeByte = 1,
    kEscTextColour = 1,      // r, g, b
    kEscLineBackground = 2,  // r, g, b
    kEscBackground = 3,      // r, g, b
    kEscItalic = 4,
    kEscBold = 5,
    kEscCursorX = 6,  // 16 bits, low byte first
    kEscNothing = 7,
    kEscFont = 8,  // 8 bytes: high 32 bits (0), then the font-list position, each low byte first
    kEscClose = 9,
};

// Operand bytes that follow the code byte (0 for an unknown code).
int EscapeOperandSize(unsigned char code);

// What the converter asks about fonts.
class IMarkupFonts {
public:
    // The font-list position of the font registered under `name`, -1 for none.
    virtual int FindFont(const char* name) = 0;
    // The position of the font "Arial,<size>" registered under that description, made when absent;
    // -1 when it cannot be made.
    virtual int SizeFont(int size) = 0;

protected:
    ~IMarkupFonts() = default;
};

// One tag (the text between its braces, as it stands) as the drawing reads it. The converter emits
// its escape from this reading; the measure of placed text reads tags through it too, so both agree.
struct MarkupTag {
    enum class Kind : uint8_t {
        kDropped,  // read as nothing: left out of the text
        kClose,
        kTextColour,
        kLineBackground,
        kBackground,
        kItalic,
        kBold,
        kCursorX,
        kFont,
        kEndsConversion,  // a value tag without "=": the text from its "{" on is kept as it stands
    };
    Kind kind = Kind::kDropped;
    uint32_t colour = 0;  // colour tags: red | green << 8 | blue << 16
    int32_t value = 0;    // kCursorX: the x (its low 16 bits are drawn); kFont: the font-list position
};

MarkupTag ReadMarkupTag(std::string_view content, IMarkupFonts* fonts);

// Converts text[0..length) into `out`. A text of more than 999 characters is not converted (only
// escape bytes are removed); the result then is false. `fonts` may be null (font tags are dropped).
// A tag that cannot be read is dropped; a value tag without "=" and an unclosed "{" end the
// conversion, and the rest of the text from that "{" on is kept as it stands.
bool ConvertMarkupText(const char* text, size_t length, IMarkupFonts* fonts, std::string& out);

}  // namespace Corv
