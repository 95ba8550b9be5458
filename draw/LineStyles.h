// The translations every drawing call shares: cap and join codes of the drawing options into GDI+
// values, and colours into ARGB words (GDI+) and COLORREFs (the GDI paths of the Fast shapes).
#pragma once

#include <cstdint>

#include "core/RgbColor.h"
#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv {

// Cap codes of LineCapNames (0 = not set) and join codes of LineJoinNames (4 = not set).
inline constexpr int32_t kCapNotSet = 0;
inline constexpr int32_t kJoinNotSet = 4;

// Writes the GDI+ cap of codes 1..9; any other code leaves *cap as it was, so a shape's own default
// survives.
void LineCapToGdiPlus(int32_t code, GpLineCap* cap);

// The GDI+ join of a set join code: 1 clipped miter, 2 round, 3 bevel, any other miter.
GpLineJoin LineJoinToGdiPlus(int32_t code);

// -1 (no colour) when all three components are negative, else r | g << 8 | b << 16 of their low
// bytes.
int32_t ToColorRef(const RgbColor& colour);

// alpha << 24 | r << 16 | g << 8 | b, each from its low byte.
constexpr Gdiplus::ARGB ToArgb(int alpha, int r, int g, int b) {
    return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | (static_cast<uint32_t>(r) & 0xFF) << 16 |
           (static_cast<uint32_t>(g) & 0xFF) << 8 | (static_cast<uint32_t>(b) & 0xFF);
}

}  // namespace Corv
