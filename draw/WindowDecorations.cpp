// CWindow's decorations: a grid centred on the window, the etched frame of a group box with its
// title, radial gradients over a rectangle or the whole window, and the two-colour GDI box.
#include <algorithm>
#include <cmath>

#include "draw/DrawTarget.h"
#include "draw/FastShapes.h"
#include "draw/GradientGeometry.h"
#include "draw/LineStyles.h"
#include "draw/ShapePainter.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/GraphicsHolder.h"
#include "window/Window.h"
#include "window/internal/GdiPlusObjects.h"

namespace Corv {

using namespace WindowInternal;

namespace {

// Draws a window's decorations, with each entry point giving up with false when the window is not
// usable. Options arrive as a keyword chain that is unpacked into a kwTable, and values missing
// there fall back to defaults worked out in the method. The grid goes through the window's own
// line methods, while the group box writes its title first and then lays GDI lines around it. The
// radial gradient builds a GDI+ path and brush and takes the drawing lock just for the fill; the
// box hands its corners and two colours to the engine window.
constexpr RgbColor kGridColour{42, 42, 42};

// A shape opacity: out of 0..255 counts as 255.
int32_t GridAlpha(int32_t value) {
    return value < 0 || value > 255 ? 255 : value;
}

// The lines of one direction: the centre line, then pairs at whole multiples of the spacing on
// either side while either lies inside [0, extent). Spacings below a pixel step a pixel, so the
// lines are finitely many.
template <class DrawAt>
void GridLines(int32_t centre, int32_t extent, float spacing, DrawAt&& draw) {
    // The centre line is drawn outside the loop, since an offset of 0 would draw it twice. With
    // centre 50, extent 100 and spacing 25 the calls are 50, then 75 and 25, then 0 alone because
    // 100 is outside, and the next pair, 125 and -25, ends the loop.
    draw(centre);
    const float step = std::max(spacing, 1.0f);
    float offset = 0;
    for (;;) {
        offset += step;
        // Both positions are truncated from the running offset, which keeps its fraction, so a
        // spacing of 2.5 does not drift: from centre 50 the lines after it are 52, 55, 57.
        const int32_t after = TruncToInt(centre + static_cast<double>(offset));
        const int32_t before = TruncToInt(centre - static_cast<double>(offset));
        const bool afterInside = after < extent, beforeInside = before >= 0;
        // One side can run out before the other, so the loop ends only when both are outside.
        if (!afterInside && !beforeInside) return;
        if (afterInside) draw(after);
        if (beforeInside) draw(before);
    }
}

}  // namespace

bool CWindow::DrawGrid(float spacing, const ckw& options) {
    if (!Usable()) return false;
    const int32_t w = m_data->Size().ClientWidth(), h = m_data->Size().ClientHeight();
    // Zero, negative and NaN spacings all fail the comparison and become 25. Infinity passes it
    // and is caught by the next check, which reports success with nothing drawn.
    const float s = spacing > 0 ? spacing : 25;
    if (!std::isfinite(s)) return true;
    kwTable table;
    kwTable::Fill(options, table);
    const int32_t* opacity = table.Get<int32_t>(kwId::Opacity);
    const RgbColor colour = kGridColour;
    const int32_t alpha = GridAlpha(opacity != nullptr ? *opacity : 255);
    // An opaque grid uses plain GDI lines; any lower opacity needs the blending that DrawLine
    // offers through the alpha in its colour.
    const auto line = [&](POINT a, POINT b) {
        if (alpha == 255)
            DrawLineFast(a, b, RgbColor2::FromRgb(colour), 0);
        else
            DrawLine(a, b, RgbColor2::FromRgba(colour.r, colour.g, colour.b, alpha));
    };
    GridLines(w / 2, w, s, [&](int32_t x) { line({x, 0}, {x, h}); });
    GridLines(h / 2, h, s, [&](int32_t y) { line({0, y}, {w, y}); });
    // True means the window was usable. The results of the single lines are dropped by the lambda.
    return true;
}

// Works in a fixed order: settle the colours, measure the title, write it, draw the edges around
// it, then put back the write position and background mode. A titlePlacement of 1 is above the
// box, 2 below it, and other values sit on the top edge. A frameStyle of 2 draws no frame, 1 draws
// a double one, and other values a single one.
bool CWindow::DrawGroupBox(POINT position, SIZE size, const char* title, bool update, int32_t frameStyle,
                           int32_t titlePlacement, const ckw& options) {
    if (!Usable()) return false;
    kwTable table;
    kwTable::Fill(options, table);
    const RgbColor background = RgbColor::FromColorRef(::GetBkColor(m_data->GetDrawingDc()));
    // Mixes 65% of the background with 35% of white (35 * 255 = 8925), so the result cannot leave
    // 0..255. A background channel of 240 gives (15600 + 8925) / 100 = 245.
    RgbColor light{(65 * background.r + 8925) / 100, (65 * background.g + 8925) / 100,
                   (65 * background.b + 8925) / 100};
    // Taken from the derived light colour before any option replaces it, so a custom border colour
    // changes the light lines and leaves the dark ones tied to the background. A light channel of
    // 245 gives 85.
    const RgbColor dark{light.r * 35 / 100, light.g * 35 / 100, light.b * 35 / 100};
    if (const auto* border = table.Get<const RgbColor2*>(kwId::BorderColor);
        border != nullptr && *border != nullptr && (*border)->colour1.isValid())
        light = (*border)->colour1;
    const auto* bg = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    GetColorOrName(bg != nullptr ? &bg->first : nullptr, bgText != nullptr ? &bgText->first : nullptr, light);
    // The surface's text colour is the starting value; the fgColor keywords are applied before the
    // LabelColor ones, so the latter are handled last.
    RgbColor titleColour = RgbColor::FromColorRef(m_data->Surface().TextColor());
    GetColorOrName(table.Get<RgbColor>(kwId::fgColor), table.Get<const char*>(kwId::fgColorText),
                   titleColour);
    GetColorOrName(table.Get<RgbColor>(kwId::LabelColor), table.Get<const char*>(kwId::LabelColorText),
                   titleColour);

    CTextString font;
    // The same font text is used for measuring and for writing, which keeps the gap in the top
    // edge matched to the title.
    if (!GetKwFontTextInto(table, font)) font = "13";
    const bool hasTitle = title != nullptr && *title != 0;
    const PackedPair textSize = hasTitle ? GetTextSize(font.GetText(), title) : PackPair(0, 0);
    const int32_t tw = PackedLow(textSize), th = PackedHigh(textSize);
    // Saved before the title is written and restored after the frame, so the caller's next text
    // output continues where it was.
    const int bkMode = m_data->GetBkMode();
    const PackedPair writePos = GetWritePos();
    const int32_t x = position.x, y = position.y, w = size.cx, h = size.cy;
    if (hasTitle) {
        // With y = 100, h = 50 and a title 16 high, the title starts at 82 above the box, at 152
        // below it, or at 92 on the edge, where half its height lies over the line.
        const POINT at = titlePlacement == 1   ? POINT{x, y - th - 2}
                         : titlePlacement == 2 ? POINT{x, y + h + 2}
                                               : POINT{x + 8, y - th / 2};
        WriteXY(at.x, at.y, title, kw::Font(font.GetText()) + kw::fgColor(titleColour));
    }
    const bool titleOnEdge = hasTitle && titlePlacement != 1 && titlePlacement != 2;
    // The double frame draws a dark rectangle and then a light one shifted a pixel right and down,
    // which gives the etched look.
    const int passes = frameStyle == 2 ? 0 : frameStyle == 1 ? 2 : 1;
    for (int i = 0; i < passes; ++i) {
        const RgbColor colour = frameStyle == 1 && i == 0 ? dark : light;
        const auto edge = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            FastLine(*m_data, POINT{x1, y1}, POINT{x2, y2}, colour, 0);
        };
        const int32_t X = x + i, Y = y + i;
        if (titleOnEdge) {
            // Leaves 4 pixels free on either side of the title. With x = 10 and a title 50 wide,
            // the first piece spans 10 to 14, the text 18 to 68, and the line resumes at 72.
            edge(X, Y, X + 4, Y);
            // A title nearly as wide as the box leaves no second piece; without the test the line
            // would run backwards from beyond the right corner.
            if (w - tw - 12 > 0) edge(X + tw + 12, Y, X + w, Y);
        } else {
            edge(X, Y, X + w, Y);
        }
        edge(X, Y, X, Y + h);
        // The right and bottom edges lie on the last column and row inside the box: x = 10 and w =
        // 200 put the right edge at 209.
        edge(X + w - 1, Y, X + w - 1, Y + h - 1);
        edge(X, Y + h - 1, X + w - 1, Y + h - 1);
    }
    SetWritePos(PackedLow(writePos), PackedHigh(writePos));
    m_data->SetBkMode(bkMode);
    if (update) m_data->PacedUpdate(0, false, false);
    return true;
}

// Fills just the rectangle, with a brush whose circle is larger than it. The circle stays around
// the rectangle's middle, while the options can move the point the colours spread from.
bool CWindow::FillRadialGradient(int32_t x, int32_t y, int32_t width, int32_t height, const RgbColor2& colour,
                                 const ckw& options) {
    if (!Usable()) return false;
    GraphicsHolder* holder = GetGdiPlusGraphics();
    if (holder == nullptr || holder->graphics == nullptr) return false;
    kwTable table;
    kwTable::Fill(options, table);
    // Cleared on each call and set again only when the options name a centre, so a centre from an
    // earlier call does not linger.
    if (m_extras) m_extras->clsTo = UnsetPoint();
    // The sum is done in double, so large coordinates cannot overflow an int. x = 10 with width 5
    // gives 12.5, cut to 12.
    const int32_t middleX = TruncToInt((2.0 * x + width) / 2), middleY = TruncToInt((2.0 * y + height) / 2);
    POINT centre{middleX, middleY};
    bool given = false;
    if (const auto* pos = table.Get<kwValue::IntPair>(kwId::Pos)) centre = {pos->x, pos->y}, given = true;
    // Read after Pos, so a finite pair here replaces it; a pair with a NaN or infinite part is
    // ignored.
    if (const auto* pos = table.Get<kwValue::FloatPair>(kwId::Keyword12);
        pos != nullptr && std::isfinite(pos->x) && std::isfinite(pos->y))
        centre = {TruncToInt(pos->x), TruncToInt(pos->y)}, given = true;
    if (given && m_extras) m_extras->clsTo = UnsetPoint{centre.x, centre.y};

    // The circle around the rectangle's middle that reaches its corners.
    const float r =
        static_cast<float>(std::floor(std::hypot(static_cast<double>(width), static_cast<double>(height))));
    GpPath* rawPath = nullptr;
    holder->Note(GdipCreatePath(Gdiplus::FillModeAlternate, &rawPath));
    // Takes ownership straight away, so the early returns below release the path. A path or brush
    // that could not be made ends the call with true and no drawing.
    PathPtr path(rawPath);
    if (!path) return true;
    // r is the whole diagonal: a 300 by 400 rectangle gives 500, while its corners are 250 from
    // the middle. With the default centre the corners therefore show a blend about halfway to the
    // outer colour.
    holder->Note(GdipAddPathEllipse(rawPath, middleX - r, middleY - r, 2 * r, 2 * r));
    GpPathGradient* rawBrush = nullptr;
    holder->Note(GdipCreatePathGradientFromPath(rawPath, &rawBrush));
    BrushPtr brush(rawBrush);
    if (!brush) return true;
    const RgbColor &inner = colour.colour1, &outer = colour.colour2;
    holder->Note(
        GdipSetPathGradientCenterColor(rawBrush, ToArgb(colour.opacity1, inner.r, inner.g, inner.b)));
    // A missing second colour (-1, -1, -1) packs as white.
    Gdiplus::ARGB surround = ToArgb(colour.opacity2, outer.r, outer.g, outer.b);
    // Passed by pointer because GDI+ writes back how many colours it used. One colour serves the
    // whole rim.
    INT count = 1;
    holder->Note(GdipSetPathGradientSurroundColorsWithCount(rawBrush, &surround, &count));
    const GpPointF centrePoint{static_cast<float>(centre.x), static_cast<float>(centre.y)};
    holder->Note(GdipSetPathGradientCenterPoint(rawBrush, &centrePoint));
    {
        CDrawLock lock(*m_data, kLockGdiPlusShape);
        if (!lock) return false;
        // The far corner is summed in 64 bits, so x + width cannot overflow before the reach is
        // worked out.
        CoverReach(*m_data, *holder,
                   CEngineWindow::ReachBetween(x, y, int64_t{x} + width, int64_t{y} + height));
        holder->Note(GdipFillRectangle(holder->graphics, rawBrush, static_cast<float>(x),
                                       static_cast<float>(y), static_cast<float>(width),
                                       static_cast<float>(height)));
    }
    // Runs after the inner scope has closed, when this method no longer holds its drawing lock.
    m_data->AutoUpdateTick();
    return true;
}

bool CWindow::FillWindowRadialGradient(const RgbColor2& colour, const ckw& options) {
    // On an unusable window m_data is not touched; the zero size is passed on and
    // FillRadialGradient returns the false.
    const int32_t w = Usable() ? m_data->Size().ClientWidth() : 0;
    const int32_t h = Usable() ? m_data->Size().ClientHeight() : 0;
    return FillRadialGradient(0, 0, w, h, colour, options);
}

bool CWindow::FillBoxFast(int32_t left, int32_t top, int32_t right, int32_t bottom, const RgbColor2& first,
                          const RgbColor2& second, bool horizontal) {
    if (!Usable()) return false;
    const RgbColor& a = first.colour1;
    // Each channel keeps its low 8 bits, so a colour of -1, -1, -1 becomes white here too.
    const COLORREF from = RGB(a.r & 0xFF, a.g & 0xFF, a.b & 0xFF);
    // A second colour that is none (-1) packs as white.
    const COLORREF to = static_cast<COLORREF>(ToColorRef(second.colour1)) & 0xFFFFFF;
    // The engine call takes a size, not a far corner: left 10 and right 110 give 100. Subtracting
    // in double avoids int overflow for corners far apart.
    const int32_t width = TruncToInt(static_cast<double>(right) - left),
                  height = TruncToInt(static_cast<double>(bottom) - top);
    return m_data->GradientFillRect(left, top, width, height, from, to, horizontal);
}

}  // namespace Corv
