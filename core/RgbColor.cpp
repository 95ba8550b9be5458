// The colour value types. The constructors from the colour models (FromHue, FromHsv, FromHsl) are
// in ColorSpaces.cpp with the formulas, and those from colour text (FromName, RgbColor2::FromText)
// in RgbColorText.cpp, so this unit depends on neither the colour models nor the named colours.
#include "core/RgbColor.h"

namespace Corv {

uint32_t RgbColor::ToColorRef() const {
    if (r < 0 && g < 0 && b < 0) return 0xFFFFFFFFu;
    return (static_cast<uint32_t>(r) & 0xFF) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
           ((static_cast<uint32_t>(b) & 0xFF) << 16);
}

RgbColor2 RgbColor2::Init(int r, int g, int b) {
    RgbColor2 colour;
    colour.colour1 = {r, g, b};
    return colour;
}

RgbColor2 RgbColor2::FromRgb(const RgbColor& rgb) {
    RgbColor2 colour;
    colour.colour1 = rgb;
    return colour;
}

RgbColor2 RgbColor2::FromRgba(int r, int g, int b, int opacity) {
    RgbColor2 colour;
    colour.colour1 = {r, g, b};
    colour.opacity1 = opacity;
    colour.hasOpacity1 = true;
    return colour;
}

}  // namespace Corv
