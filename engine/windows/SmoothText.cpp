// Smoothed text: DrawSmoothText (the drawing, under a drawing lock its caller holds),
// CEngineWindow::WriteSmooth and CEngineWindows::WriteSmooth.
//
// The text is drawn black on white with the font at twice its height into a 2x bitmap; each 2 x 2
// block of it gives the coverage of one window pixel (how much of the block the ink covers). The
// window's pixels under the text's box are copied out, the text colour is blended over them with
// that coverage, and the box is copied back. The whole drawing runs under the window's drawing lock
// (it reads the DC's colours, mode and pixels); the bitmaps and the doubled font are this call's own
// and freed before it returns.
#include "engine/windows/SmoothText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/ScratchSurface.h"
#include "platform/base/Text.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int32_t kLockSmoothText = 21;
constexpr LONG kDefaultCellHeight = 16;  // what a font of height 0 gets

// The font of `font` at twice its height (and width, when it has one); deleted with the object.
class DoubleFont {
public:
    explicit DoubleFont(HFONT font) {
        LOGFONTW description{};
        if (font == nullptr || GetObjectW(font, sizeof(description), &description) == 0) return;
        description.lfHeight = description.lfHeight == 0 ? 2 * kDefaultCellHeight : 2 * description.lfHeight;
        description.lfWidth *= 2;
        m_font = CreateFontIndirectW(&description);
    }
    ~DoubleFont() {
        if (m_font != nullptr) DeleteObject(m_font);
    }
    DoubleFont(const DoubleFont&) = delete;
    DoubleFont& operator=(const DoubleFont&) = delete;

    HFONT Handle() const { return m_font; }

private:
    HFONT m_font = nullptr;
};

// The extent of the text in the font, measured in a memory DC of its own.
SIZE MeasureText(HDC reference, HFONT font, const char* text, int count) {
    SIZE extent{0, 0};
    HDC measure = CreateCompatibleDC(reference);
    if (measure == nullptr) return extent;
    HGDIOBJ old = SelectObject(measure, font);
    GetTextExtentPoint32A(measure, text, count, &extent);
    SelectObject(measure, old);
    DeleteDC(measure);
    return extent;
}

// The coverage (0 none .. 255 full) of each pixel of a width x height box: the ink of the 2 x 2
// block of the black-on-white 2x drawing above it.
std::vector<uint8_t> ReduceToCoverage(ScratchSurface& big, int width, int height) {
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int ink = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) ink += 255 - big.Pixel(2 * x + dx, 2 * y + dy)[1];
            coverage[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((ink + 2) / 4);
        }
    }
    return coverage;
}

// Blends the colour over the pixels with the coverage, rounding to the nearest value.
void BlendColour(ScratchSurface& box, const std::vector<uint8_t>& coverage, COLORREF colour) {
    const int target[3] = {static_cast<int>(GetBValue(colour)), static_cast<int>(GetGValue(colour)),
                           static_cast<int>(GetRValue(colour))};
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const int a = coverage[static_cast<size_t>(y) * box.width + x];
            if (a == 0) continue;
            uint8_t* p = box.Pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const int blended = p[c] * 255 + (target[c] - p[c]) * a;
                p[c] = static_cast<uint8_t>((blended + 127) / 255);
            }
        }
    }
}

}  // namespace

bool DrawSmoothText(HDC dc, HFONT font, int32_t x, int32_t y, const char* text, size_t length) {
    if (dc == nullptr || text == nullptr || length == 0) return false;
    const int count =
        static_cast<int>(Platform::Utf8BoundaryAtOrBefore(text, length, std::min(length, kSmoothTextLimit)));
    if (count == 0) return false;
    const DoubleFont big(font);
    if (big.Handle() == nullptr) return false;
    const SIZE extent = MeasureText(dc, big.Handle(), text, count);
    const int w = (extent.cx + 1) / 2, h = (extent.cy + 1) / 2;
    if (w <= 0 || h <= 0) return false;

    ScratchSurface drawing(dc, 2 * w, 2 * h);
    ScratchSurface box(dc, w, h);
    if (!drawing.Valid() || !box.Valid()) return false;

    RECT all{0, 0, 2 * w, 2 * h};
    FillRect(drawing.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(drawing.dc, big.Handle());
    ::SetBkMode(drawing.dc, TRANSPARENT);
    ::SetTextColor(drawing.dc, 0);
    TextOutA(drawing.dc, 0, 0, text, count);
    SelectObject(drawing.dc, oldFont);
    GdiFlush();
    const std::vector<uint8_t> coverage = ReduceToCoverage(drawing, w, h);

    // The window's pixels under the box, or the background colour for opaque text.
    const COLORREF background = GetBkColor(dc);
    if (GetBkMode(dc) == OPAQUE && background != CLR_INVALID) {
        RECT area{0, 0, w, h};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(box.dc, &area, brush);
        DeleteObject(brush);
    } else {
        BitBlt(box.dc, 0, 0, w, h, dc, x, y, SRCCOPY);
    }
    GdiFlush();
    BlendColour(box, coverage, GetTextColor(dc));
    BitBlt(dc, x, y, w, h, box.dc, 0, 0, SRCCOPY);
    return true;
}

bool CEngineWindow::WriteSmooth(int32_t x, int32_t y, const char* source) {
    if (source == nullptr || *source == 0) return false;
    bool drew = false;
    {
        CDrawLock lock(*this, kLockSmoothText);
        if (lock) {
            const size_t length = std::strlen(source);
            SIZE extent{};
            GetTextExtentPoint32A(m_surface.CurrentDc(), source,
                                  static_cast<int>(std::min(length, kSmoothTextLimit)), &extent);
            // Smoothing leans a little past the measured box.
            CoverDrawing(ReachBetween(x, y, int64_t{x} + extent.cx, int64_t{y} + extent.cy, 4));
            drew = DrawSmoothText(m_surface.CurrentDc(), m_fonts.Current(), x, y, source, length);
        }
    }
    if (!drew) return false;
    // The text writers' update step: at once in immediate mode (unless skipped), else when paced.
    m_updates.MarkDrawn();
    if (m_updates.Immediate()) {
        if (m_updates.TakeSkip()) return true;
    } else if (!m_updates.PacedUpdateDue(Platform::ClockMs())) {
        return true;
    }
    if (!m_updates.CanFlush()) return true;
    m_updates.SetLastUpdate(Platform::ClockMs());
    CDrawLock lock(*this, kLockUpdate);
    if (lock)
        for (int attempt = 0; attempt < 100 && !FlushToWindow(); ++attempt) Sleep(0);
    return true;
}

bool CEngineWindows::WriteSmooth(int32_t windowId, int32_t x, int32_t y, const char* source) {
    CRecordPin record = FindControl(windowId);
    if (!record || record->type != kControlWindow || record->win.engineWindow == nullptr) return false;
    return record->win.engineWindow->WriteSmooth(x, y, source);
}

}  // namespace Corv
