// Anti-aliased text through GDI+: WriteAA (rotatable, translucent, placed in the window or a region,
// turned about an anchor inside its box) and the GDI+ measure of a text.
//
// Runs on the caller's thread. Fonts are looked up first (the font lock comes before the drawing
// lock), the clip is set, then the GDI+ graphics on the drawing DC measures and draws under the
// window's drawing lock (owner code 29); the auto-update tick follows once the lock is let go.
#include <cmath>
#include <string>

#include "engine/extras/Vsync.h"
#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "options/FontText.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"
#include "window/WindowTextAAParts.h"
#include "window/internal/GdiPlusObjects.h"

namespace Corv {

using namespace WindowInternal;
using namespace WindowTextAA;

namespace {

// Where the anchor (the rotation point inside the text box) lies: the given point, else the box's
// centre, moved by a set-centre placement name.
POINT Anchor(const kwTable& table, int32_t w, int32_t h) {
    // Integer halves, so an 80 x 31 box turns about (40, 15) when no keyword moves the anchor.
    POINT anchor{w / 2, h / 2};
    // An integer point wins over a float one; the float pair is looked up only when the integer
    // pair is absent.
    if (const auto* pos = table.Get<kwValue::IntPair>(kwId::Pos)) {
        anchor = POINT{pos->x, pos->y};
    } else if (const auto* pos = table.Get<kwValue::FloatPair>(kwId::Keyword12)) {
        // NaN or infinity has no integer value to convert to, so such a pair is ignored and the
        // centre stays.
        if (std::isfinite(pos->x) && std::isfinite(pos->y))
            anchor = POINT{static_cast<int32_t>(pos->x), static_cast<int32_t>(pos->y)};
    }
    // Applied on top of the point chosen above. Corner names replace it whole, side names change
    // one coordinate and keep the other: with a given point (10, 20) in an 80 x 30 box,
    // BottomCenter gives (10, 29), not (40, 29).
    switch (table.PlacementFromName(Placement::None, false)) {
        case Placement::TopLeft:
            anchor = POINT{0, 0};
            break;
        case Placement::TopCenter:
            anchor.y = 0;
            break;
        case Placement::TopRight:
            anchor = POINT{w - 1, 0};
            break;
        case Placement::RightCenter:
            anchor.x = w - 1;
            break;
        case Placement::BottomRight:
            anchor = POINT{w - 1, h - 1};
            break;
        case Placement::BottomCenter:
            anchor.y = h - 1;
            break;
        case Placement::BottomLeft:
            anchor = POINT{0, h - 1};
            break;
        case Placement::LeftCenter:
            anchor.x = 0;
            break;
        default:
            break;
    }
    return anchor;
}

// The text box's corner for a placement against an area of W x H (box w x h); `given` otherwise.
POINT PlaceBox(int32_t placement, int32_t W, int32_t H, int32_t w, int32_t h, POINT given) {
    // Positions are relative to the area's own corner; the caller adds the region offset. A box
    // larger than the area gives a negative centre and overhangs both sides: W = 100, w = 140
    // gives x = -20.
    switch (placement) {
        case Placement::Center:
            return POINT{(W - w) / 2, (H - h) / 2};
        case Placement::TopLeft:
            return POINT{0, 0};
        case Placement::TopCenter:
            return POINT{(W - w) / 2, 0};
        case Placement::TopRight:
            // The extra 1 leaves a free pixel column at the far edge: W = 200, w = 50 gives x =
            // 149, so the box covers 149 to 198. Bottom placements do the same with rows.
            return POINT{W - w - 1, 0};
        case Placement::RightCenter:
            return POINT{W - w - 1, (H - h) / 2};
        case Placement::BottomRight:
            return POINT{W - w - 1, H - h - 1};
        case Placement::BottomCenter:
            return POINT{(W - w) / 2, H - h - 1};
        case Placement::BottomLeft:
            return POINT{0, H - h - 1};
        case Placement::LeftCenter:
            return POINT{0, (H - h) / 2};
        // The one-axis placements compute their own axis and take the other from the caller's
        // point.
        case Placement::CenterX:
            return POINT{(W - w) / 2, given.y};
        case Placement::CenterY:
            return POINT{given.x, (H - h) / 2};
        default:
            return given;
    }
}

}  // namespace

bool CWindow::WriteAA(int32_t x, int32_t y, const char* text, const ckw& options) {
    if (text == nullptr || *text == 0) return false;
    const std::wstring wide = Platform::Utf8ToWide(text);
    return WriteAA(x, y, wide.c_str(), options);
}

bool CWindow::WriteAA(int32_t x, int32_t y, const wchar_t* text, const ckw& options) {
    if (!Usable() || text == nullptr || *text == 0) return false;
    // GDI+ has to be running before any of its objects is made, so this comes ahead of all other
    // work and a failed start changes nothing in the window.
    if (!CVsync::StartGdiplus()) return false;
    const std::wstring wide(text);
    kwTable table;
    kwTable::Fill(options, table);

    const double angle = KeywordAngle(table);
    // Becomes the alpha of the brush colour, hence the clamp to 0..255: 300 draws opaque, -5 draws
    // fully transparent.
    int32_t opacity = 255;
    if (const int32_t* given = table.Get<int32_t>(kwId::Opacity))
        opacity = *given < 0 ? 0 : *given > 255 ? 255 : *given;

    bool regionSet = false, clip = false;
    kwValue::Rect region{};
    // A region with a zero side counts as not given, and its clip flag is dropped with it; the
    // text is then placed against the client area.
    if (const auto* r = table.Get<kwValue::Region>(kwId::SetRegion);
        r != nullptr && r->rect.width != 0 && r->rect.height != 0) {
        region = r->rect;
        regionSet = true;
        clip = r->clip;
    }
    // The state is a reference to live data, so the clip values are copied out here, before
    // ResetClip and ClipWindow can change them.
    const TextState& state = m_data->Text().State();
    const bool hadClip = state.clipOn != 0;
    const RECT oldClip = state.clipRect;
    const bool oldScrollInside = state.scrollInside != 0;
    const POINT cursor = Cursor();
    if (clip) {
        if (hadClip) ResetClip();
        ClipWindow(region.x, region.y, region.width, region.height, false);
        SetCursor(cursor.x, cursor.y);
    }

    RgbColor colour = RgbColor::FromColorRef(m_data->Surface().TextColor());
    GetColorOrName(table.Get<RgbColor>(kwId::fgColor), table.Get<const char*>(kwId::fgColorText), colour);
    const auto* bg = table.Get<kwValue::BgColor>(kwId::bgColor);
    const auto* bgText = table.Get<kwValue::ColorTextPair>(kwId::bgColorText);
    GetColorOrName(bg != nullptr ? &bg->first : nullptr, bgText != nullptr ? &bgText->first : nullptr,
                   colour);
    const HFONT font = KeywordFont(*m_data, table);

    int32_t placement =
        Placement::FromKeywords(table[kwId::JustText], table[kwId::Just], Placement::None, false);
    // The Just keywords come first, the TextJust ones count only when those gave nothing, and
    // CenterXY set to true overrides both.
    if (placement == Placement::None)
        placement =
            Placement::FromKeywords(table[kwId::TextJustText], table[kwId::TextJust], Placement::None, false);
    if (const bool* both = table.Get<bool>(kwId::CenterXY); both != nullptr && *both)
        placement = Placement::Center;
    int32_t padX = 0, padY = 0;
    if (const int32_t* pad = table.Get<int32_t>(kwId::PadX)) padX = *pad;
    if (const int32_t* pad = table.Get<int32_t>(kwId::PadY)) padY = *pad;
    const auto* at = table.Get<kwValue::IntPair>(kwId::At);

    RECT client{};
    GetClientRect(m_hwnd, &client);
    // A client rectangle starts at (0, 0), so its right and bottom serve as width and height.
    const int32_t areaWidth = regionSet ? region.width : client.right;
    const int32_t areaHeight = regionSet ? region.height : client.bottom;
    {
        // The inner scope ends the drawing lock before AutoUpdateTick runs. The tools are declared
        // after the lock and so are destroyed while it is still held. If the lock, the DC or the
        // tools cannot be had, drawing is skipped but the clip is still restored below.
        CDrawLock lock(*m_data, kLockTextAA);
        HDC dc = m_data->GetDrawingDc();
        if (lock && dc != nullptr) {
            TextTools tools(dc, font, MakeArgb(opacity, colour.r, colour.g, colour.b));
            if (tools.Ready()) {
                // Measured as it is drawn: with no layout size (no wrapping).
                const SIZE box = MeasureBox(tools.graphics.get(), wide, tools.font.get());
                // The order matters: placement, then padding, then the region's corner. A 50 x 20
                // box at BottomRight of a 200 x 100 region at (30, 40) gets (149, 79), then (179,
                // 119) without padding. The caller's x and y are shifted the same way when no
                // placement applies.
                POINT position = PlaceBox(placement, areaWidth, areaHeight, box.cx, box.cy, POINT{x, y});
                position.x += padX, position.y += padY;
                if (regionSet) position.x += region.x, position.y += region.y;
                // Replaces the whole result, so these are window coordinates with neither padding
                // nor region offset added.
                if (at != nullptr) position = POINT{at->x, at->y};
                const POINT anchor = angle != 0 ? Anchor(table, box.cx, box.cy) : POINT{0, 0};
                // Uses the turned box rather than the upright one, because rotation about the
                // anchor can carry text outside its unrotated rectangle.
                m_data->CoverDrawing(TurnedReach(position, box, angle, anchor));
                DrawTurned(tools.graphics.get(), wide, tools.font.get(), tools.brush.get(), position, angle,
                           anchor);
            }
        }
    }
    m_data->AutoUpdateTick();

    if (clip) {
        // Read before the clip changes, since setting a clip moves the cursor; the window's former
        // clip is then rebuilt from the copies taken above.
        const POINT now = Cursor();
        ResetClip();
        if (hadClip)
            m_data->SetClipRegion(oldClip.left, oldClip.top, oldClip.right, oldClip.bottom, oldScrollInside);
        SetCursor(now.x, now.y);
    }
    // Runs last, with the drawing lock released and the window's own clip back in place.
    if (const bool* now = table.Get<bool>(kwId::UpdateNow); now != nullptr && *now) Update(0);
    return true;
}

PackedPair CWindow::GetTextSizeGdiPlus(const char* text, const ckw& options) {
    if (text == nullptr || *text == 0) return PackPair(0, 0);
    const std::wstring wide = Platform::Utf8ToWide(text);
    return GetTextSizeGdiPlus(wide.c_str(), options);
}

PackedPair CWindow::GetTextSizeGdiPlus(const wchar_t* text, const ckw& options) {
    // A size of (0, 0) is also the answer on failure, so callers cannot tell an unusable window
    // from empty text.
    if (!Usable() || text == nullptr || *text == 0 || !CVsync::StartGdiplus()) return PackPair(0, 0);
    const std::wstring wide(text);
    kwTable table;
    kwTable::Fill(options, table);
    const HFONT font = KeywordFont(*m_data, table);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Declared before the GDI+ objects, so on every return they are freed first and the lock is
    // released after them.
    CDrawLock lock(*m_data, kLockTextAA);
    HDC dc = m_data->GetDrawingDc();
    if (!lock || dc == nullptr) return PackPair(0, 0);
    GpGraphics* rawGraphics = nullptr;
    GdipCreateFromHDC(dc, &rawGraphics);
    // Takes ownership at once, so the early return below frees the graphics even when only the
    // font failed.
    GraphicsPtr graphics(rawGraphics);
    FontPtr gpFont = MakeGdiPlusFont(dc, font);
    if (!graphics || !gpFont) return PackPair(0, 0);
    // The client size is passed as the layout area, while WriteAA measures without one, so the two
    // can disagree for text wider than the window.
    return MeasureInArea(graphics.get(), wide, gpFont.get(), client.right, client.bottom);
}

}  // namespace Corv
