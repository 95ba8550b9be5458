// Anti-aliased text through GDI+: WriteAA (rotatable, translucent, placed in the window or a region,
// turned about an anchor inside its box) and the GDI+ measure of a text.
//
// Runs on the caller's thread. Fonts are looked up first (the font lock comes before the drawing
// lock), the clip is set, then the GDI+ graphics on the drawing DC measures and draws under the
// window's drawing lock (owner code 29); the auto-update tick follows once the lock is let go.
#include <cmath>
#include <string>

#include "engine/extras/Vsync.h"
#include "engine/host/WinEngine.h"
#include "engine/windows/EngineWindow.h"
#include "options/FontText.h"
#include "options/KeywordValues.h"
#include "options/Placement.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"
#include "window/internal/GdiPlusObjects.h"

namespace Corv {

using namespace WindowInternal;

namespace {

constexpr int32_t kLockTextAA = 29;
constexpr double kPi = 3.1415927;

// The font of the keywords (looked up without selecting it), else the window's current font.
HFONT KeywordFont(CEngineWindow& window, const kwTable& table) {
    CTextString fontText;
    GetKwFontText(fontText, table);
    HFONT font = fontText.GetText()[0] != 0 ? window.GetFont(fontText.GetText(), nullptr, 1) : nullptr;
    return font != nullptr ? font : window.GetCurrentFont();
}

// A GDI+ font from the font's LOGFONT, else from the DC's selected font.
FontPtr MakeGdiPlusFont(HDC dc, HFONT font) {
    GpFont* made = nullptr;
    LOGFONTW logFont{};
    if (font != nullptr && GetObjectW(font, sizeof(logFont), &logFont) == sizeof(logFont))
        GdipCreateFontFromLogfontW(dc, &logFont, &made);
    if (made == nullptr) GdipCreateFontFromDC(dc, &made);
    return FontPtr(made);
}

// Where the anchor (the rotation point inside the text box) lies: the given point, else the box's
// centre, moved by a set-centre placement name.
POINT Anchor(const kwTable& table, int32_t w, int32_t h) {
    POINT anchor{w / 2, h / 2};
    if (const auto* pos = table.Get<kwValue::IntPair>(kwId::Pos)) {
        anchor = POINT{pos->x, pos->y};
    } else if (const auto* pos = table.Get<kwValue::FloatPair>(kwId::Keyword12)) {
        if (std::isfinite(pos->x) && std::isfinite(pos->y))
            anchor = POINT{static_cast<int32_t>(pos->x), static_cast<int32_t>(pos->y)};
    }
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
    switch (placement) {
        case Placement::Center:
            return POINT{(W - w) / 2, (H - h) / 2};
        case Placement::TopLeft:
            return POINT{0, 0};
        case Placement::TopCenter:
            return POINT{(W - w) / 2, 0};
        case Placement::TopRight:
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
        case Placement::CenterX:
            return POINT{(W - w) / 2, given.y};
        case Placement::CenterY:
            return POINT{given.x, (H - h) / 2};
        default:
            return given;
    }
}

// Whole-number size of the GDI+ layout box of the text (each dimension raised to the next whole
// number); (0, 0) when it cannot be measured.
SIZE MeasureBox(GpGraphics* graphics, const std::wstring& text, GpFont* font, const GpRectF& layout) {
    GpRectF box{};
    if (GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout, nullptr, &box,
                          nullptr, nullptr) != Gdiplus::Ok)
        return SIZE{0, 0};
    return SIZE{static_cast<LONG>(std::ceil(box.Width)), static_cast<LONG>(std::ceil(box.Height))};
}

}  // namespace

bool CWindow::WriteAA(int32_t x, int32_t y, const char* text, const ckw& options) {
    if (text == nullptr || *text == 0) return false;
    const std::wstring wide = Platform::Utf8ToWide(text);
    return WriteAA(x, y, wide.c_str(), options);
}

bool CWindow::WriteAA(int32_t x, int32_t y, const wchar_t* text, const ckw& options) {
    if (!Usable() || text == nullptr || *text == 0) return false;
    if (!CVsync::StartGdiplus()) return false;
    const std::wstring wide(text);
    kwTable table;
    kwTable::Fill(options, table);

    double angle = 0;
    if (const int32_t* deg = table.Get<int32_t>(kwId::AngleDeg)) angle = *deg;
    if (const float* deg = table.Get<float>(kwId::Angle)) angle = std::trunc(*deg);
    if (const float* rad = table.Get<float>(kwId::AngleRad)) angle = *rad * 180.0 / kPi;
    if (const int32_t* rad = table.Get<int32_t>(kwId::AngleRadInt)) angle = *rad * 180.0 / kPi;
    if (!std::isfinite(angle)) angle = 0;
    int32_t opacity = 255;
    if (const int32_t* given = table.Get<int32_t>(kwId::Opacity))
        opacity = *given < 0 ? 0 : *given > 255 ? 255 : *given;

    bool regionSet = false, clip = false;
    kwValue::Rect region{};
    if (const auto* r = table.Get<kwValue::Region>(kwId::SetRegion);
        r != nullptr && r->rect.width != 0 && r->rect.height != 0) {
        region = r->rect;
        regionSet = true;
        clip = r->clip;
    }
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
    const int32_t areaWidth = regionSet ? region.width : client.right;
    const int32_t areaHeight = regionSet ? region.height : client.bottom;
    {
        CDrawLock lock(*m_data, kLockTextAA);
        HDC dc = m_data->GetDrawingDc();
        if (lock && dc != nullptr) {
            GpGraphics* rawGraphics = nullptr;
            GdipCreateFromHDC(dc, &rawGraphics);
            GraphicsPtr graphics(rawGraphics);
            FontPtr gpFont = MakeGdiPlusFont(dc, font);
            GpSolidFill* rawBrush = nullptr;
            GdipCreateSolidFill(MakeArgb(opacity, colour.r, colour.g, colour.b), &rawBrush);
            BrushPtr brush(rawBrush);
            if (graphics && gpFont && brush) {
                GdipSetTextRenderingHint(graphics.get(), Gdiplus::TextRenderingHintAntiAlias);
                // Measured as it is drawn: with no layout size (no wrapping).
                const SIZE box = MeasureBox(graphics.get(), wide, gpFont.get(), GpRectF{0, 0, 0, 0});
                POINT position = PlaceBox(placement, areaWidth, areaHeight, box.cx, box.cy, POINT{x, y});
                position.x += padX, position.y += padY;
                if (regionSet) position.x += region.x, position.y += region.y;
                if (at != nullptr) position = POINT{at->x, at->y};
                Gdiplus::GraphicsContainer container = 0;
                GpRectF where{static_cast<float>(position.x), static_cast<float>(position.y), 0, 0};
                const bool rotated = angle != 0;
                if (rotated) {
                    const POINT anchor = Anchor(table, box.cx, box.cy);
                    GdipBeginContainer2(graphics.get(), &container);
                    GdipTranslateWorldTransform(graphics.get(),
                                                static_cast<float>(position.x) + static_cast<float>(anchor.x),
                                                static_cast<float>(position.y) + static_cast<float>(anchor.y),
                                                Gdiplus::MatrixOrderPrepend);
                    GdipRotateWorldTransform(graphics.get(), static_cast<float>(angle),
                                             Gdiplus::MatrixOrderPrepend);
                    where.X = -static_cast<float>(anchor.x);
                    where.Y = -static_cast<float>(anchor.y);
                }
                GdipDrawString(graphics.get(), wide.c_str(), static_cast<INT>(wide.size()), gpFont.get(),
                               &where, nullptr, brush.get());
                if (rotated) {
                    GdipResetWorldTransform(graphics.get());
                    GdipEndContainer(graphics.get(), container);
                }
            }
        }
    }
    m_data->AutoUpdateTick();

    if (clip) {
        const POINT now = Cursor();
        ResetClip();
        if (hadClip)
            m_data->SetClipRegion(oldClip.left, oldClip.top, oldClip.right, oldClip.bottom, oldScrollInside);
        SetCursor(now.x, now.y);
    }
    if (const bool* now = table.Get<bool>(kwId::UpdateNow); now != nullptr && *now) Update(0);
    return true;
}

PackedPair CWindow::GetTextSizeGdiPlus(const char* text, const ckw& options) {
    if (text == nullptr || *text == 0) return PackPair(0, 0);
    const std::wstring wide = Platform::Utf8ToWide(text);
    return GetTextSizeGdiPlus(wide.c_str(), options);
}

PackedPair CWindow::GetTextSizeGdiPlus(const wchar_t* text, const ckw& options) {
    if (!Usable() || text == nullptr || *text == 0 || !CVsync::StartGdiplus()) return PackPair(0, 0);
    const std::wstring wide(text);
    kwTable table;
    kwTable::Fill(options, table);
    const HFONT font = KeywordFont(*m_data, table);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    CDrawLock lock(*m_data, kLockTextAA);
    HDC dc = m_data->GetDrawingDc();
    if (!lock || dc == nullptr) return PackPair(0, 0);
    GpGraphics* rawGraphics = nullptr;
    GdipCreateFromHDC(dc, &rawGraphics);
    GraphicsPtr graphics(rawGraphics);
    FontPtr gpFont = MakeGdiPlusFont(dc, font);
    if (!graphics || !gpFont) return PackPair(0, 0);
    const GpRectF layout{0, 0, static_cast<float>(client.right), static_cast<float>(client.bottom)};
    GpRectF box{};
    if (GdipMeasureString(graphics.get(), wide.c_str(), static_cast<INT>(wide.size()), gpFont.get(), &layout,
                          nullptr, &box, nullptr, nullptr) != Gdiplus::Ok)
        return PackPair(0, 0);
    return PackPair(static_cast<int32_t>(box.Width), static_cast<int32_t>(box.Height));
}

}  // namespace Corv
