// The flat theme's look: colours and sizes of the button parts in each state. Internal to the
// theme renderer.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

constexpr int kThemeGlyphSize = 13;

struct CPartLook {
    COLORREF face;    // fill of the button or glyph box
    COLORREF border;  // its outline
    COLORREF mark;    // check mark or radio dot
    COLORREF text;
    int borderWidth;
    bool checked;
};

// False for a part or state the theme does not have.
bool LookUpPart(int part, int state, CPartLook* look);
// True for a live handle from OpenThemeData.
bool IsThemeHandle(HTHEME theme);

}  // namespace Corv::Platform
