// The panel's look: the title bar, the background gradient (or bitmap) and the close mark, and the
// background setters.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/PackedPair.h"
#include "engine/windows/EngineWindow.h"
#include "options/KeywordConstructors.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevBackgroundRows.h"
#include "tools/devpanel/DevControls.h"
#include "tools/devpanel/DevPanelImages.h"
#include "tools/devpanel/DevPanelKeywords.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The background is painted over this height (the panel's canvas below it keeps the bottom colour).
constexpr int32_t kBackgroundHeight = 800;
constexpr int32_t kBackgroundWidth = 1000;

bool Usable(const CBitmap& bitmap) {
    return bitmap.isValid() && !bitmap.isInvalid() && bitmap.pixels != nullptr;
}

RgbColor2 Gradient(const RgbColor& top, const RgbColor& bottom) {
    RgbColor2 colours = RgbColor2::FromRgb(top);
    colours.colour2 = bottom;
    return colours;
}

}  // namespace

void CDevControls::DrawTopBar() {
    if (!HasWindow()) return;
    CBitmap icon = DecodeDevImage(DevTitleIconFile());
    const bool haveIcon = Usable(icon);
    if (haveIcon) m_iconWidth = icon.width, m_iconHeight = icon.height;
    // A control takes the pixels under it when it is made, before the panel grows down to it: the
    // rows the background covers are there (and painted) from the start, so it finds the
    // background under it instead of rows the panel does not hold yet.
    if (TopLevel())
        if (CEngineWindow* data = m_window->GetWindowData()) data->ReservePixelRows(kBackgroundHeight);
    m_window->Cls(m_background2);
    PaintBackground(0, true);
    m_window->PushColors(RgbColor{}, RgbColor{});
    m_window->PushFont("Arial,12");
    const PackedPair size = m_window->GetTextSize("Arial,12", m_title.GetText());
    m_titleWidth = PackedLow(size), m_titleHeight = PackedHigh(size);
    const int32_t barHeight = haveIcon ? std::max(m_titleHeight + 2, m_iconHeight) : m_titleHeight + 2;
    const int32_t titleX = haveIcon ? m_iconWidth : 4;
    const int32_t titleY = (barHeight - m_titleHeight) / 2;
    if (TopLevel()) {
        const RgbColor bar{kBarColour[0], kBarColour[1], kBarColour[2]};
        if (m_titleBarShown)
            m_window->FillRectangleFast(0, 0, 1920, barHeight, RgbColor2::FromRgb(bar), RgbColor2());
        DrawCloseMark(false);
        if (m_titleBarShown) {
            if (haveIcon) m_window->DisplayBitmap(0, (barHeight - m_iconHeight) / 2, icon);
            m_window->WriteXY(titleX, titleY, m_title.GetText(),
                              kw::Font("Arial,12") + kw::fgColor(RgbColor{255, 255, 255}));
        }
    }
    Refresh();
    m_window->PopColors();
    m_window->PopFont();
}

void CDevControls::PaintBackground(int32_t top, bool force) {
    if (!HasWindow() || (m_childMode && !force)) return;
    const int32_t clipBottom = kBackgroundHeight - m_iconHeight;
    const int32_t offset = BarOffset() ? m_iconHeight : 0;
    // Once the controls reach below the background, the clip band (top and its bottom either way
    // round) misses both the gradient and the bitmap: nothing would be painted, so nothing is drawn.
    const bool bitmap = Usable(m_bgBitmap);
    const int32_t bandTop = std::min(top, clipBottom), bandBottom = std::max(top, clipBottom);
    const int32_t gradientBottom = kBackgroundHeight - offset;
    const int32_t paintedBottom = std::max(gradientBottom, bitmap ? offset + m_bgBitmap.height : offset);
    const bool paints = bandTop < bandBottom && bandTop < paintedBottom && offset < bandBottom;
    // The rows painted, when the gradient spans them all (the bitmap, if any, inside them).
    const int32_t rowsTop = std::max(bandTop, offset), rowsBottom = std::min(bandBottom, gradientBottom);
    const bool wholeRows =
        paints && rowsTop < rowsBottom && (!bitmap || offset + m_bgBitmap.height <= gradientBottom);
    auto mix = [](int a, int b) { return std::clamp(a + b, 0, 255) / 2; };
    const RgbColor middle{mix(m_background1.r, m_background2.r), mix(m_background1.g, m_background2.g),
                          mix(m_background1.b, m_background2.b)};
    // Every add repaints the rows from its control down: a copy of the rows read back after the
    // last real fill is the same picture for far less work than the gradient.
    if (!force && wholeRows && m_bgRows.Copy(*m_window, rowsTop, rowsBottom, offset)) {
        m_window->SetBgColor(middle);
        m_window->ResetClip();
        return;
    }
    m_window->ClipWindow(0, top, kBackgroundWidth, clipBottom - top);
    if (paints)
        m_window->FillRectangle(0, offset, kBackgroundWidth, kBackgroundHeight - 2 * offset,
                                Gradient(m_background1, m_background2));
    m_window->SetBgColor(middle);
    if (paints && bitmap) m_window->DisplayBitmap(0, offset, m_bgBitmap);
    m_window->ResetClip();
    if (wholeRows && TopLevel())
        m_bgRows.Capture(*m_window, rowsTop, rowsBottom, kBackgroundWidth, offset);
    else if (force)
        m_bgRows.Clear();
}

bool CDevControls::DrawCloseMark(bool update) {
    if (!m_markShown.load() || !HasWindow()) return false;
    CBitmap image = DecodeDevImage(DevCloseImageFile());
    if (!m_titleBarShown) {
        const int32_t width = PackedLow(m_window->GetTextSize("Arial,12,bold", "x"));
        const int32_t client = ClientWidth();
        m_window->WriteXY(client - width - 5, 2, "X",
                          kw::Font("12,bold") + kw::fgColor(RgbColor{192, 192, 192}));
        if (update) m_window->Update();
        m_markRect = DevMarkRect{client - width - 10, 0, image.width, image.height};
        return true;
    }
    if (!Usable(image)) {
        m_markShown = false;
        m_markRect = DevMarkRect{};
        return false;
    }
    m_markRect = DevMarkRect{m_layout.columnWidth - image.width, 0, image.width, image.height};
    m_window->DisplayBitmap(m_markRect.x, 0, image);
    if (update) m_window->Update();
    return true;
}

// ---- Backgrounds ------------------------------------------------------------------------------------

// Hiding the bar on a panel with no control yet lets the first control use the bar's room.
void CDevControls::ApplyBarChange(bool barWasShown) {
    if (m_records.empty() && barWasShown && !m_titleBarShown) m_layout.nextY -= m_iconHeight;
}

bool CDevControls::SetBgColor(const RgbColor& colour, bool showBar) {
    if (!colour.isValid()) return false;
    return SetBgGradient(colour, colour, showBar);
}

bool CDevControls::SetBgGradient(const RgbColor& colour1, const RgbColor& colour2, bool showBar) {
    if (!HasWindow() || !colour1.isValid()) return false;
    m_background1 = colour1;
    const bool barWasShown = m_titleBarShown;
    m_titleBarShown = showBar;
    m_background2 = colour2.isValid() ? colour2 : colour1;
    m_bgBitmap.Free();
    ApplyBarChange(barWasShown);
    DrawTopBar();
    return true;
}

bool CDevControls::SetBgColorByName(const char* colours, const char* second, bool showBar) {
    if (!HasWindow() || colours == nullptr || *colours == 0) return false;
    RgbColor colour1, colour2;
    const std::string text(colours);
    const size_t comma = text.find(',');
    if (second == nullptr && comma != std::string::npos && comma != 0 && comma != text.size() - 1) {
        colour1 = CCorvane::GetColor(text.substr(0, comma).c_str());
        colour2 = CCorvane::GetColor(text.substr(comma + 1).c_str());
    }
    if (!colour1.isValid()) colour1 = CCorvane::GetColor(colours);
    if (!colour2.isValid()) colour2 = CCorvane::GetColor(second);
    return SetBgGradient(colour1, colour2, showBar);
}

bool CDevControls::SetBgBitmap(const CBitmap& bitmap, bool showBar, const ckw& keywords) {
    if (!HasWindow() || !Usable(bitmap)) return false;
    const bool barWasShown = m_titleBarShown;
    m_titleBarShown = showBar;
    if (m_bgBitmap.width != bitmap.width || m_bgBitmap.height != bitmap.height) m_bgBitmap.Free();
    m_bgBitmap.CopyFrom(bitmap);
    ApplyBarChange(barWasShown);
    DrawTopBar();
    kwTable table;
    kwTable::Fill(keywords, table);
    if (auto pad = KwPlace(table, kwId::PadY)) m_layout.nextY += *pad;
    return true;
}

bool CDevControls::RedrawBackground() {
    if (!HasWindow()) return false;
    if (m_transparent)
        m_window->UpdateBgFromParent(true);
    else
        m_window->Cls(-1, -1);
    return true;
}

}  // namespace Corv
