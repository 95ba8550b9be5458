// The per-call text options of a window's text output (WriteOptions, filled from keywords by
// CWindow::GetWriteOptions) and the result of placing a control's label (ControlLabel).
#pragma once

#include <cstdint>

#include "core/RgbColor.h"
#include "platform/base/Types.h"

namespace Corv {

struct WriteOptions {
    // Horizontal and vertical placement codes.
    enum HPlace : int32_t { kHNone = 0, kLeft = 1, kRight = 2, kHCenter = 5 };
    enum VPlace : int32_t { kVNone = 0, kBottom = 3, kTop = 4, kVCenter = 5 };

    HFONT savedFont = nullptr;  // the current font when a font was given (put back afterwards)
    RgbColor bgColor;
    bool bgSet = false;
    RgbColor fgColor;
    bool fgSet = false;
    HFONT font = nullptr;
    bool fontSet = false;
    int32_t column = 0;  // cursor x = column x the window's character width
    bool columnSet = false;
    int32_t padX = 0, padY = 0;
    int32_t x = 0;
    bool xSet = false;
    int32_t y = 0;
    bool ySet = false;
    struct {
        int32_t x = 0, y = 0, width = 0, height = 0;
        bool clip = false;
        bool set = false;
    } region;
    bool updateNow = false;
    bool placed = false;
    int32_t hPlace = kHNone;
    int32_t vPlace = kVNone;
    bool angleSet = false;
    bool opacitySet = false;
    double angle = 0;  // degrees
    int32_t opacity = 255;
};

// Where a control's label went: the font used, its position, the horizontal distance between the
// label and the control, and its height.
struct ControlLabel {
    HFONT font = nullptr;
    int32_t x = 0, y = 0;
    int32_t distance = 0;
    int32_t height = 0;
};

}  // namespace Corv
