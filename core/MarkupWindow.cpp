/*
 * Supplies the default answers a window may override: names are looked up in the shared colour
 * tables, tags are left to the parser, and no styled font is offered.
 */
#include "core/MarkupWindow.h"

#include "core/NamedColors.h"

namespace Corv {

bool IMarkupWindow::GetColor(const char* name, RgbColor* colour) {
    return LookUpColourName(name, colour);
}

bool IMarkupWindow::ReadTagAsDrawn(const char*, size_t, TagAsDrawn*) {
    return false;
}

HFONT IMarkupWindow::StyleFont(bool, bool) {
    return nullptr;
}

bool LookUpColourName(const char* name, RgbColor* colour) {
    bool found = false;
    const uint32_t packed = NamedColors::GetRgb(name, &found);
    // An unknown name leaves the caller's colour as it was; a null colour merely asks whether the
    // name exists.
    if (found && colour) *colour = RgbColor::FromColorRef(packed);
    return found;
}

}  // namespace Corv
