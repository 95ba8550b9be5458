/*
 * Turns keyword tables into fonts and angles, and measures and draws text through GDI+. Callers
 * build TextTools on a DC and check Ready() before going on. MeasureFree gives the unwrapped box,
 * which feeds BoxSize and InAreaFromFree; a negative width carries a failed measure through both.
 * TurnedReach and DrawTurned must get the same position, angle and anchor, or the reach will not
 * match the drawing.
 */
#include "window/WindowTextAAParts.h"

#include <cmath>
#include <cstdlib>

#include "engine/windows/EngineWindow.h"
#include "options/FontText.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"

namespace Corv::WindowTextAA {

using namespace WindowInternal;

namespace {

constexpr double kPi = 3.1415927;

}  // namespace

FontPtr MakeGdiPlusFont(HDC dc, HFONT font) {
    GpFont* made = nullptr;
    LOGFONTW logFont{};
    if (font != nullptr && GetObjectW(font, sizeof(logFont), &logFont) == sizeof(logFont))
        GdipCreateFontFromLogfontW(dc, &logFont, &made);
    // Reached when the handle is null, does not fill a whole LOGFONTW, or names a font GDI+
    // refuses.
    if (made == nullptr) GdipCreateFontFromDC(dc, &made);
    return FontPtr(made);
}

HFONT KeywordFont(CEngineWindow& window, const kwTable& table) {
    CTextString fontText;
    GetKwFontText(fontText, table);
    HFONT font = fontText.GetText()[0] != 0 ? window.GetFont(fontText.GetText(), nullptr, 1) : nullptr;
    return font != nullptr ? font : window.GetCurrentFont();
}

// Later keywords override earlier ones: AngleRadInt wins over AngleRad, then Angle, then AngleDeg.
double KeywordAngle(const kwTable& table) {
    double angle = 0;
    if (const int32_t* deg = table.Get<int32_t>(kwId::AngleDeg)) angle = *deg;
    // Cut toward zero to whole degrees: 45.9 gives 45, -45.9 gives -45.
    if (const float* deg = table.Get<float>(kwId::Angle)) angle = std::trunc(*deg);
    if (const float* rad = table.Get<float>(kwId::AngleRad)) angle = *rad * 180.0 / kPi;
    if (const int32_t* rad = table.Get<int32_t>(kwId::AngleRadInt)) angle = *rad * 180.0 / kPi;
    return std::isfinite(angle) ? angle : 0;
}

double RadiansToKeywordDegrees(double radians) {
    // Narrowed to float first, so the result equals what KeywordAngle computes for the same angle
    // under AngleRad.
    const double angle = static_cast<float>(radians) * 180.0 / kPi;
    return std::isfinite(angle) ? angle : 0;
}

TextTools::TextTools(HDC dc, HFONT hfont, Gdiplus::ARGB colour) {
    GpGraphics* rawGraphics = nullptr;
    GdipCreateFromHDC(dc, &rawGraphics);
    graphics.reset(rawGraphics);
    font = MakeGdiPlusFont(dc, hfont);
    GpSolidFill* rawBrush = nullptr;
    GdipCreateSolidFill(colour, &rawBrush);
    brush.reset(rawBrush);
    // Set before the text is measured, because GDI+ measures with this hint too and the box must
    // match the drawing.
    if (Ready()) GdipSetTextRenderingHint(graphics.get(), Gdiplus::TextRenderingHintAntiAlias);
}

GpRectF MeasureFree(GpGraphics* graphics, const std::wstring& text, GpFont* font) {
    // To GDI+ a layout size of 0 means no limit, so the text is not wrapped.
    const GpRectF layout{0, 0, 0, 0};
    GpRectF box{};
    if (GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout, nullptr, &box,
                          nullptr, nullptr) != Gdiplus::Ok)
        return GpRectF{0, 0, -1, -1};
    return box;
}

SIZE BoxSize(const GpRectF& free) {
    if (free.Width < 0) return SIZE{0, 0};
    // Raised so the box never falls short of the text: 41.2 x 17.6 becomes 42 x 18.
    return SIZE{static_cast<LONG>(std::ceil(free.Width)), static_cast<LONG>(std::ceil(free.Height))};
}

SIZE MeasureBox(GpGraphics* graphics, const std::wstring& text, GpFont* font) {
    return BoxSize(MeasureFree(graphics, text, font));
}

PackedPair MeasureInArea(GpGraphics* graphics, const std::wstring& text, GpFont* font, int32_t width,
                         int32_t height) {
    const GpRectF layout{0, 0, static_cast<float>(width), static_cast<float>(height)};
    GpRectF box{};
    if (GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout, nullptr, &box,
                          nullptr, nullptr) != Gdiplus::Ok)
        return PackPair(0, 0);
    return PackPair(static_cast<int32_t>(box.Width), static_cast<int32_t>(box.Height));
}

PackedPair InAreaFromFree(GpGraphics* graphics, const std::wstring& text, GpFont* font, const GpRectF& free,
                          int32_t width, int32_t height) {
    // Text narrower and lower than the area is neither wrapped nor cut by it: the same box.
    if (free.Width >= 0 && free.Width < static_cast<float>(width) && free.Height < static_cast<float>(height))
        return PackPair(static_cast<int32_t>(free.Width), static_cast<int32_t>(free.Height));
    // Also reached after a failed free measure, and when a side exactly equals the area's, since
    // the test above is strict.
    return MeasureInArea(graphics, text, font, width, height);
}

RECT TurnedReach(POINT position, SIZE box, double degrees, POINT anchor) {
    // Summed in 64 bits so positions near the 32-bit limits do not overflow. A box 18 high gets a
    // pad of 4 + 9 = 13.
    const int64_t x = position.x, y = position.y, pad = 4 + int64_t{box.cy} / 2;
    if (degrees == 0) return CEngineWindow::ReachBetween(x, y, x + box.cx, y + box.cy, pad);
    // Turned about the anchor: within the circle through the box's farthest corner.
    const int64_t cx = x + anchor.x, cy = y + anchor.y;
    // The plain sum is at least the distance from the anchor to each corner, so no square root is
    // needed. Box 42 x 18 with anchor (21, 9) gives 90, where about 23 would do.
    const int64_t radius = std::abs(int64_t{anchor.x}) + std::abs(int64_t{anchor.y}) + box.cx + box.cy;
    return CEngineWindow::ReachBetween(cx - radius, cy - radius, cx + radius, cy + radius, pad);
}

void DrawTurned(GpGraphics* graphics, const std::wstring& text, GpFont* font, GpBrush* brush, POINT position,
                double degrees, POINT anchor) {
    GpRectF where{static_cast<float>(position.x), static_cast<float>(position.y), 0, 0};
    if (degrees != 0) {
        // Prepending both steps makes GDI+ rotate first and move second, so the anchor sits at the
        // origin while turning. Position (100, 50) with anchor (21, 9) moves the origin to (121,
        // 59) and draws at (-21, -9).
        GdipTranslateWorldTransform(graphics, static_cast<float>(position.x) + static_cast<float>(anchor.x),
                                    static_cast<float>(position.y) + static_cast<float>(anchor.y),
                                    Gdiplus::MatrixOrderPrepend);
        GdipRotateWorldTransform(graphics, static_cast<float>(degrees), Gdiplus::MatrixOrderPrepend);
        where.X = -static_cast<float>(anchor.x);
        where.Y = -static_cast<float>(anchor.y);
    }
    GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &where, nullptr, brush);
}

}  // namespace Corv::WindowTextAA
