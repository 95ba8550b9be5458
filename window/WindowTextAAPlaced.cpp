/*
 * Measures a text, lets a callback choose its position and angle from that size, and draws it
 * there in the same call. Colour, font and client size are gathered first; measuring, placing and
 * drawing then share one drawing lock and one set of GDI+ objects. The window's update tick
 * follows once the lock is released.
 */
#include "window/WindowTextAAPlaced.h"

#include <string>

#include "engine/extras/Vsync.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"
#include "window/WindowTextAAParts.h"

namespace Corv {

using namespace WindowInternal;
using namespace WindowTextAA;

namespace {

// The text colour of the keywords, else the window's text colour.
RgbColor KeywordColour(CEngineWindow& data, const kwTable& table) {
    RgbColor colour = RgbColor::FromColorRef(data.Surface().TextColor());
    GetColorOrName(table.Get<RgbColor>(kwId::fgColor), table.Get<const char*>(kwId::fgColorText), colour);
    const auto* bg = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    // Consulted after the foreground keywords and into the same variable; of each background pair,
    // the first entry is passed.
    GetColorOrName(bg != nullptr ? &bg->first : nullptr, bgText != nullptr ? &bgText->first : nullptr,
                   colour);
    return colour;
}

}  // namespace

bool WriteAAPlaced(CWindow& window, const char* text, const ckw& options, const AATextPlacer& place) {
    CEngineWindow* data = window.GetWindowData();
    // GDI+ is started last, after the cheap checks, and must be running before TextTools is built.
    if (data == nullptr || text == nullptr || *text == 0 || !CVsync::StartGdiplus()) return false;
    const std::wstring wide = Platform::Utf8ToWide(text);
    kwTable table;
    kwTable::Fill(options, table);
    int32_t opacity = 255;
    if (const int32_t* given = table.Get<int32_t>(kwId::Opacity))
        opacity = *given < 0 ? 0 : *given > 255 ? 255 : *given;
    const RgbColor colour = KeywordColour(*data, table);
    const HFONT font = KeywordFont(*data, table);
    // Zeroed so that a failed GetClientRect leaves an area of 0 x 0, which GDI+ measures as
    // unlimited.
    RECT client{};
    GetClientRect(window.GetWindowHandle(), &client);
    {
        CDrawLock lock(*data, kLockTextAA);
        HDC dc = data->GetDrawingDc();
        if (!lock || dc == nullptr) return true;
        // Declared after the lock, so the GDI+ objects are released while the DC is still held.
        TextTools tools(dc, font, MakeArgb(opacity, colour.r, colour.g, colour.b));
        if (tools.Ready()) {
            const GpRectF free = MeasureFree(tools.graphics.get(), wide, tools.font.get());
            // The placer gets sides cut down, the turning uses sides raised: 41.2 x 17.6 is
            // reported as 41 x 17 but turned as 42 x 18 about (21, 9).
            const PackedPair size = InAreaFromFree(tools.graphics.get(), wide, tools.font.get(), free,
                                                   client.right, client.bottom);
            const AATextPlace where = place(PackedLow(size), PackedHigh(size));
            const double degrees = RadiansToKeywordDegrees(where.angle);
            // Turned about the centre of the box it is drawn in (no layout size).
            const SIZE box = BoxSize(free);
            data->CoverDrawing(
                TurnedReach(POINT{where.x, where.y}, box, degrees, POINT{box.cx / 2, box.cy / 2}));
            DrawTurned(tools.graphics.get(), wide, tools.font.get(), tools.brush.get(),
                       POINT{where.x, where.y}, degrees, POINT{box.cx / 2, box.cy / 2});
        }
    }
    // Also runs when the tools were not ready, but not after the early return for a failed lock or
    // null DC.
    data->AutoUpdateTick();
    return true;
}

}  // namespace Corv
