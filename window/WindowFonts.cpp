// A window's fonts and text measure: the engine font cache by font text, the current font and its
// stack, sizes and metrics of texts, and the labels controls put beside themselves.
//
// Runs on the caller's thread. Font requests take the engine's font lock before the window's
// drawing lock (never the other way); measures hold the drawing lock only while the DC is used.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "options/FontText.h"
#include "platform/win32.h"
#include "window/ColorChoice.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kLockMeasure = 29;

// The extent of the text in the window's drawing DC with the font (null: the current font).
SIZE MeasureText(CEngineWindow& window, HFONT font, const char* text) {
    // Stays 0 by 0 when the lock isn't obtained or there is no DC, so a failed measure looks like
    // an empty extent to the callers.
    SIZE extent{0, 0};
    CDrawLock lock(window, kLockMeasure);
    HDC dc = window.GetDrawingDc();
    if (!lock || dc == nullptr) return extent;
    // The previous font goes back into the DC before the lock ends, because drawing uses the same
    // DC.
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : window.GetCurrentFont());
    // The length is in bytes, and the text is measured as one line: a line feed adds no height.
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    SelectObject(dc, old);
    return extent;
}

}  // namespace

// The width is the low half of the pair and the height the high half.
PackedPair CWindow::GetTextSize(HFONT font, const char* text) {
    if (!Usable() || text == nullptr || *text == 0) return PackPair(0, 0);
    const SIZE extent = MeasureText(*m_data, font, text);
    return PackPair(extent.cx, extent.cy);
}

// The font is fetched before MeasureText takes the drawing lock, which keeps the lock order. A
// lookup that gives null ends up measuring with the current font.
PackedPair CWindow::GetTextSize(const char* fontText, const char* text) {
    if (!Usable()) return PackPair(0, 0);
    HFONT font = fontText != nullptr && *fontText != 0 ? m_data->GetFont(fontText, nullptr, 1) : nullptr;
    return GetTextSize(font, text);
}

// The low half is the average character width, not the widest, and the high half is ascent plus
// descent.
PackedPair CWindow::GetTextMetrics(HFONT font) {
    if (!Usable()) return PackPair(0, 0);
    CDrawLock lock(*m_data, kLockMeasure);
    HDC dc = m_data->GetDrawingDc();
    if (!lock || dc == nullptr) return PackPair(0, 0);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : m_data->GetCurrentFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    return PackPair(metrics.tmAveCharWidth, metrics.tmHeight);
}

int32_t CWindow::GetFontHeight() {
    return PackedHigh(GetTextMetrics(nullptr));
}

int32_t CWindow::GetCharWidth() {
    return PackedLow(GetTextMetrics(nullptr));
}

// Null or empty text means the current font, and the key is then ignored. PushFont relies on this
// to push the current font again.
HFONT CWindow::GetFont(const char* fontText, const char* key) {
    if (!Usable()) return nullptr;
    if (fontText == nullptr || *fontText == 0) return m_data->GetCurrentFont();
    return m_data->GetFont(fontText, key, 1);
}

// Unlike GetFont, this hands null or empty text on to the engine window.
HFONT CWindow::GetFontMode2(const char* fontText) {
    if (!Usable()) return nullptr;
    return m_data->GetFont(fontText, nullptr, 2);
}

HFONT CWindow::SetFont(const char* fontText, const char* key) {
    if (!Usable()) return nullptr;
    return m_data->GetFont(fontText, key, 0);
}

// The face is Arial whatever font is current: 12 becomes "Arial,12".
HFONT CWindow::SetFontSize(int32_t size) {
    if (!Usable() || size < 1) return nullptr;
    const std::string text = "Arial," + std::to_string(size);
    return SetFont(text.c_str());
}

bool CWindow::SelectFont(HFONT font) {
    if (!Usable() || font == nullptr) return false;
    m_data->SetFont(font);
    return true;
}

HFONT CWindow::PushFont(const char* fontText) {
    if (!Usable()) return nullptr;
    return m_data->PushFont(GetFont(fontText));
}

HFONT CWindow::PopFont(int32_t count) {
    if (!Usable()) return nullptr;
    return m_data->PopFont(count);
}

const char* CWindow::GetFontName(HFONT font) const {
    if (!Usable() || font == nullptr) return "";
    const char* name = m_engine->GetFontDescription(font);
    return name != nullptr ? name : "";
}

// The result is built in a local string, so without a font in the table the caller's text keeps
// its value.
bool CWindow::GetKwFontTextInto(const kwTable& table, CTextString& text) const {
    CTextString found;
    GetKwFontText(found, table);
    if (found.GetText()[0] == 0) return false;
    text = found.GetText();
    return true;
}

// ---- Control labels ---------------------------------------------------------------------------------

ControlLabel CWindow::PlaceControlLabel(const kwValue::Rect& control, const char* text, int32_t mode,
                                        bool draw, const ckw& options) {
    ControlLabel label;
    // Only a 0 by 0 control is refused; one with a single zero side still gets its label.
    if (!Usable() || (control.width == 0 && control.height == 0) || text == nullptr || *text == 0)
        return label;
    kwTable table;
    kwTable::Fill(options, table);
    const POINT cursor = Cursor();
    CTextString fontText;
    GetKwFontText(fontText, table);
    RgbColor colour = RgbColor::FromColorRef(m_data->Surface().TextColor());
    GetColorOrName(table.Get<RgbColor>(kwId::fgColor), table.Get<const char*>(kwId::fgColorText), colour);
    const int32_t* offsetGiven = table.Get<int32_t>(kwId::Keyword84);
    int32_t offset = offsetGiven != nullptr ? *offsetGiven : 0;
    // In modes 3 and 4 the offset is a distance away from the control, so -10 acts as 10. Mode 12
    // keeps the sign.
    if ((mode == 3 || mode == 4) && offset < 0) offset = -offset;

    const bool pushedFont = fontText.GetText()[0] != 0;
    // Pushed before measuring, since MeasureText is given null and so uses the current font.
    if (pushedFont) PushFont(fontText.GetText());
    CEngineWindow::PushColors(m_data, -1, -1);

    const SIZE extent = MeasureText(*m_data, nullptr, text);
    // In 64 bits, then clamped: the rectangle and offset may be anything a program passed.
    const int64_t cx = control.x, cy = control.y, cw = control.width, ch = control.height;
    int64_t x = 0;
    // Centres the text on the control: y 100, height 30 and text height 16 give 107. Modes 1 and 2
    // replace this value.
    int64_t y = cy + (ch - extent.cy) / 2;
    switch (mode) {
        case 3:
            // To the right: x 50, width 80 and no offset give 132.
            x = cx + cw + 2 + offset;
            break;
        case 4:
            // To the left: x 50, text width 40 and no offset give 4.
            x = cx - extent.cx - offset - 6;
            break;
        case 1:
            x = cx, y = cy - extent.cy - 2;
            break;
        case 2:
            x = cx, y = cy + ch + 2;
            break;
        case 12:
            // The offset is the window x itself here, not relative to the control.
            x = offsetGiven != nullptr ? offset : 0;
            break;
        default:
            break;
    }
    const auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    if (draw) {
        SetFgColor(colour);
        WriteXY(clamp32(x), clamp32(y), text);
        SetCursor(cursor.x, cursor.y);
    }
    // Built before PopFont, so it names the font the label was measured with. The fourth value is
    // the unsigned distance between the left edges: x 4 beside a control at 50 gives 46.
    label =
        ControlLabel{m_data->GetCurrentFont(), clamp32(x), clamp32(y), clamp32(std::abs(x - cx)), extent.cy};
    if (pushedFont) PopFont(1);
    CEngineWindow::PopColors(m_data, 1);
    return label;
}

// The update runs even when no label was placed.
ControlLabel CWindow::WriteControlLabel(const kwValue::Rect& control, const char* text, int32_t mode,
                                        bool updateNow, const ckw& options) {
    const ControlLabel label = PlaceControlLabel(control, text, mode, true, options);
    if (updateNow) Update(0);
    return label;
}

}  // namespace Corv
