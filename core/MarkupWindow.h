// What the markup parser needs of the window it lays text out for: its fonts, its text measure and
// colour names, and (for text placed by its measure) how the window's drawing reads a tag. The
// window class implements it; tests use a fixed-width stand-in.
#pragma once

#include <cstddef>

#include "core/RgbColor.h"
#include "platform/base/Types.h"

namespace Corv {

// A tag as the window's drawing reads it.
struct TagAsDrawn {
    enum Kind {
        kNothing,     // no change that a close undoes: an unknown tag, a cursor move, a line band
        kClose,       // undoes the latest open change
        kColour,      // the text colour `colour`
        kNoMeasure,   // an open change that leaves the measure alone (the background colour)
        kFont,        // the font `font`
        kBold,        // the bold variant of the font in use
        kItalic,      // its italic variant
        kEndsMarkup,  // no more tags are read: the rest of the line is text, this brace included
    };
    Kind kind = kNothing;
    HFONT font = nullptr;
    RgbColor colour;
};

class IMarkupWindow {
public:
    virtual ~IMarkupWindow() = default;

    // The font of a font description ("Arial,20", "14": a size in the window's font), made when absent;
    // null when it cannot be made. The font stays owned by the window's font cache.
    virtual HFONT GetFont(const char* description) = 0;
    // The font registered under a name, without making one; null when none.
    virtual HFONT FindRegisteredFont(const char* name) = 0;
    virtual HFONT GetCurrentFont() = 0;
    virtual void SelectFont(HFONT font) = 0;  // null is ignored
    // Width and height of a text in the current font.
    virtual SIZE GetTextExtent(const char* text) = 0;
    // The colour of a colour name; by default the colour text of the toolkit's tables.
    virtual bool GetColor(const char* name, RgbColor* colour);

    // How the window's drawing reads a tag: `tag` is the text between the braces as it stands
    // (`length` characters, no terminator). False (the default) when the parser reads tags its own
    // way.
    virtual bool ReadTagAsDrawn(const char* tag, size_t length, TagAsDrawn* reading);
    // The font a bold (or italic) tag draws with, given whether the other style is on; null when the
    // font in use has no such variant. Asked only after ReadTagAsDrawn gave kBold or kItalic.
    virtual HFONT StyleFont(bool bold, bool otherStyleOn);
};

// The colour of a colour name in the toolkit's colour tables (colour text as NamedColors reads it).
bool LookUpColourName(const char* name, RgbColor* colour);

}  // namespace Corv
