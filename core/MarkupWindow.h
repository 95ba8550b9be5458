// What the markup parser needs of the window it lays text out for: its fonts, its text measure and
// colour names. The window class implements it; tests use a fixed-width stand-in.
#pragma once

#include "core/RgbColor.h"
#include "platform/base/Types.h"

namespace Corv {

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
};

// The colour of a colour name in the toolkit's colour tables (colour text as NamedColors reads it).
bool LookUpColourName(const char* name, RgbColor* colour);

}  // namespace Corv
