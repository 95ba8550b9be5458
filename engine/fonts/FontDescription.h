// The font-description parser: reads a description such as "Arial,17", "arial,10,bold" or
// "Arial,13,+bold,+italic,name=Heading" with the script tokenizer's lenient reader and the font
// syntax's word and symbol tables.
//
// A description has a name part (the tokens before the first ",") and a style part. The name part
// names the face when it is empty or ends with a plain word; otherwise the face stays "arial" and the
// name part's last token is read as the first style token. Words outside the syntax, stray symbols
// and fractional numbers are ignored. A token too long for the reader fails the whole parse.
#pragma once

#include <cstdint>

namespace Corv {

struct FontDescription {
    static constexpr int32_t kNoSize = 65280;  // a size or width that counts as not given
    static constexpr int kNameSize = 200;      // the name: 199 bytes and a NUL
    static constexpr int kKeySize = 100;       // a NAME= key: 99 bytes and a NUL

    bool nameGiven = false;     // the name part names the face
    char name[kNameSize] = {};  // from the first byte of the text ("arial" when no name is given)
    int32_t size = kNoSize;     // character height in pixels
    int32_t width = kNoSize;    // average character width in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool normal = false;         // weight 400 even with BOLD
    bool boldVariant = false;    // "+bold": a weight-900 variant, the main font not bold
    bool italicVariant = false;  // "+italic": an italic variant, the main font not italic
    char key[kKeySize] = {};     // NAME=word, upper-cased; empty when none

    bool HasSize() const { return size != kNoSize; }
    bool HasWidth() const { return width != kNoSize; }
};

// Reads `text` (a NUL-terminated description; null reads as empty). False when a token was too long
// to read: the description must then not be used. Uses the calling thread's trace-frame stack.
bool ParseFontDescription(const char* text, FontDescription& out);

}  // namespace Corv
