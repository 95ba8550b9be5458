// Anti-aliased text placed from its own size: measured as CWindow::GetTextSizeGdiPlus measures it,
// handed to a placer that says where its box goes and at which angle, then drawn there as
// CWindow::WriteAA draws a text turned about its box's centre. One font look-up, one GDI+ font and
// one graphics serve both the measure and the drawing (a vector's label is drawn this way).
#pragma once

#include <cstdint>
#include <functional>

#include "options/Keyword.h"

namespace Corv {

class CWindow;

// Where a placed text goes: its box's top-left corner before turning, and its angle (radians,
// clockwise).
struct AATextPlace {
    int32_t x = 0;
    int32_t y = 0;
    double angle = 0;
};

// Called with the measured width and height, under the window's drawing lock: it must not draw or
// call the window.
using AATextPlacer = std::function<AATextPlace(int32_t width, int32_t height)>;

// Reads the font, colour (kw::fgColor, kw::bgColor and their names) and opacity keywords; the
// place and angle come from the placer. False, nothing drawn, for an unusable window or an empty
// text.
bool WriteAAPlaced(CWindow& window, const char* text, const ckw& options, const AATextPlacer& place);

}  // namespace Corv
