// Clearing a window: solid colours and two-colour gradients (the engine's clear), the stored radial
// background, a background bitmap shown instead of a colour, and a background captured from the
// parent window's pixels.
//
// Runs on the caller's thread. The radial clear draws with GDI+ on the window's drawing DC under its
// drawing lock; reading pixels and the engine's clears take that lock themselves.
#include <cmath>

#include "engine/extras/Vsync.h"
#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"
#include "window/internal/GdiPlusObjects.h"

namespace Corv {

using namespace WindowInternal;

namespace {

constexpr int32_t kLockRadialFill = 38;

// The centre of a radial fill of the rectangle: its middle, replaced by kw::Pos, replaced by the
// float centre (truncated); whether one was given.
POINT RadialCentre(const kwTable& table, int32_t x, int32_t y, int32_t width, int32_t height, bool& given) {
    // Doubling before halving keeps the sum in integers: x = 10 and width = 5 give 25 / 2 = 12.
    POINT centre{(2 * x + width) / 2, (2 * y + height) / 2};
    given = false;
    if (const auto* pos = table.Get<kwValue::IntPair>(kwId::Pos)) {
        centre = POINT{pos->x, pos->y};
        given = true;
    }
    // Tested after kw::Pos so that it wins when both are given. A NaN or infinite coordinate
    // leaves the earlier centre standing, since converting one to int32_t is undefined.
    if (const auto* pos = table.Get<kwValue::FloatPair>(kwId::Keyword12)) {
        if (std::isfinite(pos->x) && std::isfinite(pos->y)) {
            centre = POINT{static_cast<int32_t>(pos->x), static_cast<int32_t>(pos->y)};
            given = true;
        }
    }
    return centre;
}

Gdiplus::ARGB ColourArgb(int opacity, const RgbColor& colour) {
    // A missing second colour (-1, -1, -1) packs as white, as the low bytes of -1 do.
    return MakeArgb(opacity, colour.r, colour.g, colour.b);
}

}  // namespace

// ---- The main clear -------------------------------------------------------------------------------

void CWindow::Cls(int32_t colour1, int32_t colour2) {
    if (!Usable()) return;
    // Done ahead of the branches below, so the deferral covers the stored radial, the bitmap and
    // the plain clear alike.
    if (m_extras && m_extras->clsDeferUpdate && m_data->Updates().Immediate()) m_data->SkipNextUpdate();
    // Two -1 values ask for the current background again, so a stored radial is repainted. With
    // any other pair the radial is forgotten below.
    if (colour1 == -1 && colour2 == -1 && m_extras && m_extras->clsStored) {
        ClsStored();
        return;
    }
    if (m_extras) m_extras->clsStored = false;
    // While a background bitmap is held it wins over the colours passed in. DisplayBitmap only
    // draws, so the write position is sent back to the origin separately.
    if (m_clsBitmap.isValid() && !m_clsBitmap.isInvalid()) {
        DisplayBitmap(0, 0, m_clsBitmap);
        m_data->SetWritePosDirect(0, 0);
        return;
    }
    m_data->ClearClient(colour1, colour2);
}

void CWindow::Cls(const RgbColor& colour1, const RgbColor& colour2) {
    Cls(ToColorRefOrNone(colour1), colour2.isValid() ? ToColorRefOrNone(colour2) : -1);
}

// Forgetting the radial first matters when the colour converts to -1: the call below would
// otherwise see two -1 values and repaint the radial. A background bitmap still takes precedence
// over the colour.
void CWindow::Cls(const RgbColor& colour) {
    if (!Usable()) return;
    if (m_extras) m_extras->clsStored = false;
    Cls(ToColorRefOrNone(colour), -1);
}

// Unlike Cls, this leaves the write position, the deferral and the stored radial alone, so a later
// Cls(-1, -1) can still bring the radial back.
bool CWindow::ClsFrame(int32_t colour1, int32_t colour2) {
    if (!Usable()) return false;
    if (m_clsBitmap.isValid() && !m_clsBitmap.isInvalid()) return DisplayBitmap(0, 0, m_clsBitmap);
    m_data->ClearCanvas(colour1, colour2);
    return true;
}

bool CWindow::ClsFrame(const RgbColor& colour) {
    if (!colour.isValid()) return false;
    return ClsFrame(ToColorRefOrNone(colour), -1);
}

bool CWindow::ClsFrame(const RgbColor& colour1, const RgbColor& colour2) {
    if (!colour1.isValid()) return false;
    return ClsFrame(ToColorRefOrNone(colour1), colour2.isValid() ? ToColorRefOrNone(colour2) : -1);
}

// A null or empty second name becomes a default RgbColor. If the first name yields no valid
// colour, the overload called here returns false and nothing is drawn.
bool CWindow::ClsFrame(const char* name1, const char* name2) {
    const RgbColor first = GetNamedColor(name1);
    const RgbColor second = name2 != nullptr && *name2 != 0 ? GetNamedColor(name2) : RgbColor();
    return ClsFrame(first, second);
}

// DontUpdate comes before Cls so that it is already in force when the clear draws. Nothing here
// lifts it again; that is left to the caller.
bool CWindow::ClsHold(const RgbColor& colour1, const RgbColor& colour2) {
    if (!Usable()) return false;
    DontUpdate(true, true);
    Cls(colour1, colour2);
    return true;
}

// ---- The stored radial background ------------------------------------------------------------------

// The radial fill of the whole client area (the drawing Parts' FillWindowRadialGradient): a path
// gradient over the circle around the area's middle that reaches its corners, centred at the
// middle or at the given centre, which is remembered in clsTo.
bool CWindow::ClsGradient(const RgbColor2& colours, const ckw& options) {
    if (!Usable() || !m_extras) return false;
    m_data->SetWritePosDirect(0, 0);
    if (!CVsync::StartGdiplus()) return false;

    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int32_t width = client.right, height = client.bottom;
    kwTable table;
    kwTable::Fill(options, table);
    // clsTo is reset on each call and set only for an explicit centre. The fields that ClsStored
    // reads change only at the end, so an early return keeps the previous stored background.
    m_extras->clsTo = UnsetPoint();
    bool given = false;
    const POINT centre = RadialCentre(table, 0, 0, width, height, given);
    if (given) m_extras->clsTo = UnsetPoint{centre.x, centre.y};

    // The radius is the full diagonal, not half of it. An 800 x 600 client gives 1000, while its
    // corners lie 500 from the middle, so with the default centre they show a blend about halfway
    // to the second colour.
    const double radius = std::floor(std::sqrt(double(width) * width + double(height) * height));
    const float middleX = static_cast<float>(width / 2), middleY = static_cast<float>(height / 2);
    GpPath* rawPath = nullptr;
    GdipCreatePath(Gdiplus::FillModeAlternate, &rawPath);
    PathPtr path(rawPath);
    if (!path) return false;
    GdipAddPathEllipse(path.get(), middleX - static_cast<float>(radius), middleY - static_cast<float>(radius),
                       static_cast<float>(2 * radius), static_cast<float>(2 * radius));
    GpPathGradient* rawBrush = nullptr;
    GdipCreatePathGradientFromPath(path.get(), &rawBrush);
    // The smart pointer owns the brush; rawBrush stays in use because the path gradient calls need
    // the derived type.
    BrushPtr brush(rawBrush);
    if (!brush) return false;
    GdipSetPathGradientCenterColor(rawBrush, ColourArgb(colours.opacity1, colours.colour1));
    Gdiplus::ARGB surround = ColourArgb(colours.opacity2, colours.colour2);
    // GDI+ takes the count by pointer and writes back to it, hence the variable. One colour serves
    // the whole boundary.
    INT count = 1;
    GdipSetPathGradientSurroundColorsWithCount(rawBrush, &surround, &count);
    const GpPointF centrePoint{static_cast<float>(centre.x), static_cast<float>(centre.y)};
    GdipSetPathGradientCenterPoint(rawBrush, &centrePoint);
    {
        // The path and brush are built before locking, which keeps the lock short. The graphics
        // object is declared after the lock, so it is destroyed before the lock is released.
        CDrawLock lock(*m_data, kLockRadialFill);
        if (!lock) return false;
        GpGraphics* rawGraphics = nullptr;
        GdipCreateFromHDC(m_data->GetDrawingDc(), &rawGraphics);
        GraphicsPtr graphics(rawGraphics);
        if (graphics)
            GdipFillRectangle(graphics.get(), brush.get(), 0, 0, static_cast<float>(width),
                              static_cast<float>(height));
    }
    m_data->AutoUpdateTick();

    m_extras->clsColors = colours;
    m_extras->clsFrom = m_extras->clsTo;
    m_extras->clsStored = true;
    return true;
}

// Takes the first colour and its opacity from one argument and keeps the second colour of the
// base.
bool CWindow::ClsGradient(const RgbColor2& base, const RgbColor2& first, const ckw& options) {
    RgbColor2 colours = base;
    colours.hasOpacity1 = first.hasOpacity1;
    colours.opacity1 = first.opacity1;
    colours.colour1 = first.colour1;
    return ClsGradient(colours, options);
}

bool CWindow::ClsStored() {
    if (!Usable() || !m_extras) return false;
    // Copied because ClsGradient takes its colours by reference and writes clsColors itself.
    const RgbColor2 colours = m_extras->clsColors;
    // An explicit centre is replayed at the same pixel. Without one, ClsGradient works out the
    // middle again, so the fill follows a resized client area.
    if (m_extras->clsFrom.IsSet())
        return ClsGradient(colours, kw::Pos(kwValue::IntPair{m_extras->clsFrom.x, m_extras->clsFrom.y}));
    return ClsGradient(colours);
}

// ---- Background bitmaps -------------------------------------------------------------------------------

bool CWindow::SetClsBitmap(const CBitmap& bitmap, bool clearNow) {
    if (!Usable()) return false;
    // An invalid bitmap leaves the copy empty, which removes the current background bitmap.
    CBitmap copy;
    if (bitmap.isValid() && !bitmap.isInvalid()) bitmap.CopyTo(copy);
    m_clsBitmap = std::move(copy);
    // Cls tests the stored radial before the bitmap, so the radial must be dropped for the new
    // bitmap to show.
    if (m_extras) m_extras->clsStored = false;
    if (clearNow) Cls(-1, -1);
    return true;
}

bool CWindow::UseWinasCls(bool use) {
    if (!Usable()) return false;
    // Turning it off only frees the bitmap; the window keeps its present pixels until the next
    // clear.
    if (!use) {
        m_clsBitmap.Free();
        return true;
    }
    CBitmap pixels = GetWindowBitmap(false);
    // A failed capture returns before anything is replaced, so the previous background stays.
    if (!pixels.isValid() || pixels.isInvalid()) return false;
    if (m_extras) m_extras->clsStored = false;
    m_clsBitmap = std::move(pixels);
    Cls(-1, -1);
    return true;
}

bool CWindow::UpdateBgFromParent(bool updateNow) {
    if (!Usable()) return false;
    // Having nothing to refresh counts as success.
    if (!m_bgCaptured || m_parent == nullptr || !m_parent->Usable()) return true;
    const POINT at = ControlRecord::PositionOf(m_record);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Reads the part of the parent at this control's recorded position, in the size of its client
    // area.
    CBitmap under = m_parent->GetWindowBitmap(PackPair(at.x, at.y), PackPair(client.right, client.bottom));
    if (!under.isValid() || under.isInvalid()) {
        // One failed capture switches the refresh off, so later calls return true at the check
        // above without trying again.
        m_bgCaptured = false;
        return false;
    }
    m_clsBitmap = std::move(under);
    Cls(-1, -1);
    if (updateNow) Update(0);
    return true;
}

// Only Cls reads this flag; ClsFrame and a direct ClsGradient call ignore it.
bool CWindow::SetClsDeferUpdate(bool on) {
    if (!Usable() || !m_extras) return false;
    m_extras->clsDeferUpdate = on;
    return true;
}

}  // namespace Corv
