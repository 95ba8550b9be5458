// Keeping a quick form in place: every section window placed and sized for the main window's
// client size, and the label strips repainted.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/win32.h"
#include "tools/quickform/QuickFormEngine.h"
#include "window/Window.h"

namespace Corv {

namespace {

int64_t Scaled(int32_t side, double proportion) {
    const double value = side * proportion;
    if (!std::isfinite(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The near side of an edge pair (left or top): the pad when Docked (a negative top pad counts from
// the far side), a share of the main side when Scale, else where the window is.
int64_t NearSide(const QuickFormEdge& edge, int32_t mainSide, int32_t current, bool negativeFromFar) {
    switch (edge.type) {
        case QuickFormEdgeType::Docked:
            return negativeFromFar && edge.pad < 0 ? int64_t{mainSide} + edge.pad : edge.pad;
        case QuickFormEdgeType::Scale:
            return Scaled(mainSide, edge.proportion);
        default:
            return current;
    }
}

int64_t FarSide(const QuickFormEdge& edge, int32_t mainSide, int64_t currentEnd) {
    switch (edge.type) {
        case QuickFormEdgeType::Docked:
            return int64_t{mainSide} - edge.pad;
        case QuickFormEdgeType::Scale:
            return Scaled(mainSide, edge.proportion);
        default:
            return currentEnd;
    }
}

// Draws the icon at (x, y), blended through its mask onto what the window shows there.
void DisplayMasked(CWindow& window, int32_t x, int32_t y, const CBitmap& icon) {
    if (icon.mask == nullptr) {
        window.DisplayBitmap(x, y, icon);
        return;
    }
    const CBitmap under = window.GetWindowBitmap(PackPair(x, y), PackPair(icon.width, icon.height));
    CBitmap blended = CBitmap::CreateSameSize(icon);
    if (under.isValid() && icon.BlendOver(under, blended))
        window.DisplayBitmap(x, y, blended);
    else
        window.DisplayBitmap(x, y, icon);
}

}  // namespace

// The client size as the platform has it now (the engine's recorded size can lag behind a resize
// that is still being handled).
SIZE ClientSizeOf(CWindow& window) {
    RECT rect{};
    GetClientRect(window.GetWindowHandle(), &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

CWindow* QuickFormEngine::SectionWindow(const QuickFormSection& section) const {
    if (section.window == nullptr || section.windowAlive == nullptr || !section.windowAlive->load())
        return nullptr;
    return section.window->isValid() ? section.window : nullptr;
}

void QuickFormEngine::Relayout() {
    if (m_mainWindow == nullptr || m_mainAlive == nullptr || !m_mainAlive->load()) return;
    ++m_relayouts;
    const SIZE size = ClientSizeOf(*m_mainWindow);
    for (QuickFormSection& section : m_sections) PlaceSection(section, size.cx, size.cy);
}

void QuickFormEngine::PlaceSection(QuickFormSection& s, int32_t mainWidth, int32_t mainHeight) {
    CWindow* w = SectionWindow(s);
    if (w == nullptr) return;
    const PackedPair size = w->GetWindowSize(true), place = w->GetWindowPos();
    const int32_t cx = PackedLow(place), cy = PackedHigh(place);
    const int64_t left = NearSide(s.left, mainWidth, cx, false);
    const int64_t right = FarSide(s.right, mainWidth, int64_t{cx} + PackedLow(size));
    const int64_t top = NearSide(s.top, mainHeight, cy, true);
    const int64_t bottom = FarSide(s.bottom, mainHeight, int64_t{cy} + PackedHigh(size));
    const int32_t width = ClampToInt(std::max<int64_t>(right - left, 1));
    const int32_t height = ClampToInt(std::max<int64_t>(bottom - top, 1));
    w->SetWindowSize(width, height);
    w->SetPos(ClampToInt(left), ClampToInt(top));
    if (s.type == QuickFormWinType::Label) PaintLabel(s, *w, width, height, mainWidth, ClampToInt(left));
}

void QuickFormEngine::PaintLabel(QuickFormSection& s, CWindow& w, int32_t width, int32_t height,
                                 int32_t mainWidth, int32_t x) {
    const bool hasIcon = m_icon.isValid() && !m_icon.isInvalid();
    const int32_t iw = hasIcon ? m_icon.width : 0, ih = hasIcon ? m_icon.height : 0;
    const char* text = s.labelText.GetText() != nullptr ? s.labelText.GetText() : "";
    const PackedPair extent = w.GetTextSize(w.GetCurrentFont(), text);
    const int32_t tw = PackedLow(extent), th = PackedHigh(extent);

    const int32_t groupX = ((width - tw) - iw) / 2;
    const int32_t iconY = (height - ih) / 2;
    int32_t textY = (height - th) / 2;
    if (th < ih && m_iconAlignment == 1) textY = 0;
    if (th < ih && m_iconAlignment == 2) textY = iconY + ih - th;

    int32_t iconX = groupX, textX = groupX + iw;
    if (s.labelJust == QuickFormLabelJust::Left) {
        iconX = 0;
        textX = iw;
    } else if (s.labelJust == QuickFormLabelJust::Right) {
        const int32_t margin = std::max(5, (w.GetCharWidth() + 1) / 2);
        textX = width - tw;
        if (int64_t{x} + textX + tw >= int64_t{mainWidth} - margin) textX = mainWidth - x - margin - tw;
        // The icon sits just before the text, also when the margin moved the text in (placed at
        // the strip's edge instead, it would cover the text's first letters).
        iconX = textX - iw;
    }
    textX = std::max(textX, iw);

    w.ClsFrame(-1, -1);
    w.UpdateBgFromParent(false);
    if (hasIcon) DisplayMasked(w, std::max(iconX, 0), iconY, m_icon);
    w.SetWritePos(textX, textY);
    if (*text != '\0') w.Write(text);
    const RgbColor2 divider = RgbColor2::FromRgb(s.dividerColor);
    if (s.divider == QuickFormLabelDivider::Bottom)
        w.FillRectangleFast(0, height - 1, width, 1, divider, divider);
    if (s.divider == QuickFormLabelDivider::Top) w.FillRectangleFast(0, 0, width, 1, divider, divider);
    w.Update();
}

}  // namespace Corv
