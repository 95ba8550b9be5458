/*
 * Translates option codes and colours into GDI+ and GDI values through a table, a switch and a
 * cast, without keeping state.
 */
#include "draw/LineStyles.h"

namespace Corv {

void LineCapToGdiPlus(int32_t code, GpLineCap* cap) {
    // Indexed directly by code. Slot 0 only keeps the numbering aligned, since the range check
    // below rejects code 0; codes 2 and 6 both give the arrow anchor.
    static constexpr GpLineCap kCaps[10] = {
        Gdiplus::LineCapFlat,          Gdiplus::LineCapFlat,        Gdiplus::LineCapArrowAnchor,
        Gdiplus::LineCapRound,         Gdiplus::LineCapSquare,      Gdiplus::LineCapTriangle,
        Gdiplus::LineCapArrowAnchor,   Gdiplus::LineCapRoundAnchor, Gdiplus::LineCapSquareAnchor,
        Gdiplus::LineCapDiamondAnchor,
    };
    if (cap != nullptr && code >= 1 && code <= 9) *cap = kCaps[code];
}

GpLineJoin LineJoinToGdiPlus(int32_t code) {
    switch (code) {
        case 1:
            return Gdiplus::LineJoinMiterClipped;
        case 2:
            return Gdiplus::LineJoinRound;
        case 3:
            return Gdiplus::LineJoinBevel;
        default:
            return Gdiplus::LineJoinMiter;
    }
}

int32_t ToColorRef(const RgbColor& colour) {
    return static_cast<int32_t>(colour.ToColorRef());
}

}  // namespace Corv
