// The steps anti-aliased text shares between WriteAA, the GDI+ measure and the placed label
// (WindowTextAAPlaced.h): the font the keywords name, the GDI+ objects made on the drawing DC, the
// two measures and the turned drawing. Internal to the window's text; not for other rooms.
//
// Threads: the caller's. The font is looked up before the drawing lock is taken (the font lock
// comes first); everything that touches the DC runs under the window's drawing lock.
#pragma once

#include <cstdint>
#include <string>

#include "core/PackedPair.h"
#include "options/Keyword.h"
#include "platform/base/Types.h"
#include "window/internal/GdiPlusObjects.h"

namespace Corv {

class CEngineWindow;

namespace WindowTextAA {

// The drawing lock's owner code for anti-aliased text.
constexpr int32_t kLockTextAA = 29;

// The font of the keywords (looked up without selecting it), else the window's current font.
HFONT KeywordFont(CEngineWindow& window, const kwTable& table);

// A GDI+ font from the font's LOGFONT, else from the DC's selected font; null when neither works.
WindowInternal::FontPtr MakeGdiPlusFont(HDC dc, HFONT font);

// The angle of the angle keywords in degrees (clockwise); 0 when none is given or it is not finite.
double KeywordAngle(const kwTable& table);

// An angle given in radians, as the radian keyword carries it (single precision), in degrees.
double RadiansToKeywordDegrees(double radians);

// The GDI+ objects one text call draws with: a graphics on the DC (anti-aliased text), the font
// and a solid brush. Null members when any could not be made.
struct TextTools {
    WindowInternal::GraphicsPtr graphics;
    WindowInternal::FontPtr font;
    WindowInternal::BrushPtr brush;

    TextTools(HDC dc, HFONT hfont, Gdiplus::ARGB colour);
    bool Ready() const { return graphics && font && brush; }
};

// The layout box of the text with no layout size, as the text is drawn; a negative width when it
// cannot be measured.
GpRectF MeasureFree(GpGraphics* graphics, const std::wstring& text, GpFont* font);
// Whole-number size of a box from MeasureFree (each dimension raised to the next whole number);
// (0, 0) when it could not be measured.
SIZE BoxSize(const GpRectF& free);
SIZE MeasureBox(GpGraphics* graphics, const std::wstring& text, GpFont* font);

// The text's size in a layout box of the client area (each dimension cut to a whole number), as
// CWindow::GetTextSizeGdiPlus reports it; (0, 0) when it cannot be measured.
PackedPair MeasureInArea(GpGraphics* graphics, const std::wstring& text, GpFont* font, int32_t width,
                         int32_t height);
// The same from the free box when the text fits the area (it is then laid out alike), measuring
// again only when it does not.
PackedPair InAreaFromFree(GpGraphics* graphics, const std::wstring& text, GpFont* font, const GpRectF& free,
                          int32_t width, int32_t height);

// The canvas pixels a text of `box` drawn by DrawTurned can reach (a little more, for overhangs).
RECT TurnedReach(POINT position, SIZE box, double degrees, POINT anchor);
// Draws the text with its box's top-left corner at `position`, turned by `degrees` about `anchor`
// (a point of the box) when the angle is not 0. The graphics is left turned: pass the one made
// for this call (TextTools).
void DrawTurned(GpGraphics* graphics, const std::wstring& text, GpFont* font, GpBrush* brush, POINT position,
                double degrees, POINT anchor);

}  // namespace WindowTextAA
}  // namespace Corv
