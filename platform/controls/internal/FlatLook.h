// The look of the standard controls: flat faces, one-pixel borders, the accent colour for
// selection and focus, all derived from the system colours. Internal to the controls.
#pragma once

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CFlatLook {
    static COLORREF Accent();       // COLOR_HIGHLIGHT
    static COLORREF AccentDark();   // pressed accent
    static COLORREF AccentLight();  // pressed faces
    static COLORREF Face();         // push-button face
    static COLORREF Border();       // borders of faces and boxes
    static COLORREF DisabledFace();
    static COLORREF DisabledBorder();
    static COLORREF Track();  // scroll-bar track and trackbar channel
    static COLORREF Thumb();  // scroll-bar thumb
    static COLORREF Glyph();  // arrows
};

// a + (b - a) * percent / 100, per channel.
COLORREF MixColour(COLORREF a, COLORREF b, int percent);

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A frame `width` pixels wide inside the rectangle.
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour, int width = 1);
// The focus rectangle: every other pixel of the rectangle's outline.
void DrawFocusFrame(HDC dc, const RECT& rect, COLORREF colour);

enum class ArrowDirection { Up, Down, Left, Right };
// A small filled triangle centred in the rectangle.
void DrawArrowGlyph(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF colour);

}  // namespace Corv::Platform
