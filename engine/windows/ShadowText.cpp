// CEngineWindow::WriteShadowText: one line of text with a soft drop shadow, blended into what the
// window's drawing surface already shows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/ScratchSurface.h"
#include "platform/base/Text.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr int32_t kLockShadowText = 20;
constexpr size_t kShadowTextLimit = 299;

// The grey image of the black-on-white text: the green channel blurred `passes` times over the
// pixels with a full 3 x 3 neighbourhood; with a negative count (red + green) / 2 unblurred.
std::vector<uint8_t> GreyOfText(ScratchSurface& s, int passes) {
    const int w = s.width, h = s.height;
    std::vector<uint8_t> grey(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = s.Pixel(x, y);
            // Bytes are B, G, R, X, so p[1] is green and p[2] red.
            grey[static_cast<size_t>(y) * w + x] =
                passes < 0 ? static_cast<uint8_t>((p[2] + p[1]) / 2) : p[1];
        }
    }
    std::vector<uint8_t> next;
    for (int pass = 0; pass < passes; ++pass) {
        // Starting from a copy lets the outermost rows and columns, which the loops below skip,
        // keep their values through every pass.
        next = grey;
        for (int y = 1; y + 1 < h; ++y) {
            for (int x = 1; x + 1 < w; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) sum += grey[static_cast<size_t>(y + dy) * w + x + dx];
                // The sum reads from `grey`, not `next`, so pixels already blurred in this pass do
                // not feed their neighbours. One black pixel amid white gives 8 * 255 / 9 = 226.
                next[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / 9);
            }
        }
        grey.swap(next);
    }
    return grey;
}

}  // namespace

void CEngineWindow::WriteShadowText(int32_t x, int32_t y, const char* source) {
    if (source == nullptr || *source == 0) return;
    const ShadowTextSettings settings =
        m_engine != nullptr ? m_engine->Look().ShadowText() : ShadowTextSettings{};
    const int32_t passes = settings.blur, offsetX = settings.x, offsetY = settings.y,
                  strength = settings.strength;

    bool drew = false;
    {
        CSpinLockGuard shadowLock(m_text.ShadowLock());  // the shadow-text lock, then the drawing lock
        CDrawLock lock(*this, kLockShadowText);
        if (lock) {
            HDC currentDc = m_surface.CurrentDc(), windowDc = m_surface.WindowDc();
            HFONT currentFont = m_fonts.Current();
            UpdateTextMetrics(currentDc, false);
            const size_t length = std::strlen(source);
            // The limit counts bytes; the cut moves back to a character boundary so that no UTF-8
            // sequence is split.
            const int count = static_cast<int>(
                Platform::Utf8BoundaryAtOrBefore(source, length, std::min(length, kShadowTextLimit)));

            SIZE extent{};
            TEXTMETRICW metrics{};
            HDC measure = CreateCompatibleDC(windowDc);
            if (measure != nullptr) {
                HGDIOBJ oldFont = SelectObject(measure, currentFont);
                GetTextExtentPoint32A(measure, source, count, &extent);
                GetTextMetricsW(measure, &metrics);
                SelectObject(measure, oldFont);
                DeleteDC(measure);
            }
            // The height comes from the font's metrics, not the text. If no measuring DC could be
            // made, both sizes stay 0 and nothing is drawn.
            const int w = extent.cx, h = metrics.tmHeight + metrics.tmExternalLeading;
            if (measure != nullptr && w > 0 && h > 0) {
                ScratchSurface surface(windowDc, 2 * w, 2 * h);
                if (surface.Valid()) {
                    // The doubled surface leaves a margin of about half the text's size on each
                    // side for the blur and the offset. With w = 101, textX is 51, leaving 51
                    // pixels on the left and 50 on the right.
                    const int textX = w - w / 2, textY = h - h / 2;
                    // Widened to 64 bits so that coordinates near the int32_t limits do not
                    // overflow in these sums.
                    CoverDrawing(ReachBetween(int64_t{x} - textX, int64_t{y} - textY,
                                              int64_t{x} - textX + 2 * w, int64_t{y} - textY + 2 * h));
                    HGDIOBJ oldFont = SelectObject(surface.dc, currentFont);
                    RECT all{0, 0, 2 * w, 2 * h};
                    FillRect(surface.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                    ::SetBkMode(surface.dc, TRANSPARENT);
                    ::SetTextColor(surface.dc, 0);
                    TextOutA(surface.dc, textX, textY, source, count);
                    // GDI may batch its drawing; the flush makes the text reach the bitmap before
                    // its bytes are read directly.
                    GdiFlush();
                    const std::vector<uint8_t> grey = GreyOfText(surface, passes);

                    // The window's pixels under the area, darkened by the shadow mask.
                    BitBlt(surface.dc, 0, 0, 2 * w, 2 * h, currentDc, x - textX, y - textY, SRCCOPY);
                    GdiFlush();
                    for (int py = 0; py < 2 * h; ++py) {
                        for (int px = 0; px < 2 * w; ++px) {
                            const int g = grey[static_cast<size_t>(py) * 2 * w + px];
                            // White (g = 255) gives m = 255, which leaves the pixel unchanged.
                            // Full ink (g = 0) at strength 128 gives m = 128, so a channel of 200
                            // becomes 129 * 200 >> 8 = 100.
                            const int m = 255 - (((255 - g) * strength) >> 8);
                            uint8_t* p = surface.Pixel(px, py);
                            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((m + 1) * p[c]) >> 8);
                        }
                    }
                    ::SetTextColor(surface.dc, m_surface.TextColor());
                    // The shadow keeps the place at textX, textY, which lands on the caller's x,
                    // y; the text itself moves by the negative offset.
                    TextOutA(surface.dc, textX - offsetX, textY - offsetY, source, count);
                    SelectObject(surface.dc, oldFont);

                    // The copy starts at the text's top left corner, clamped to the surface, so
                    // what lies left of or above it is not copied back. With w = 100 and offsetX =
                    // 2, fromX is 48 and copyW is 152.
                    const int fromX = std::max(0, textX - offsetX), fromY = std::max(0, textY - offsetY);
                    const int copyW = std::min(2 * w - fromX, 2 * w - textX + offsetX);
                    const int copyH = std::min(2 * h - fromY, 2 * h - textY + offsetY);
                    BitBlt(currentDc, x - textX + fromX, y - textY + fromY, copyW, copyH, surface.dc, fromX,
                           fromY, SRCCOPY);
                    drew = true;
                }
            }
        }
    }
    // Both locks are released by now; the flush below takes the drawing lock afresh.
    if (!drew) return;
    m_updates.MarkDrawn();
    // Immediate mode flushes at once unless a skip is pending; otherwise the flush waits until a
    // paced update is due. Returning early keeps the text on the drawing surface, already marked
    // as drawn.
    if (m_updates.Immediate()) {
        if (m_updates.TakeSkip()) return;
    } else if (!m_updates.PacedUpdateDue(Platform::ClockMs())) {
        return;
    }
    if (!m_updates.CanFlush()) return;
    m_updates.SetLastUpdate(Platform::ClockMs());
    CDrawLock lock(*this, kLockUpdate);
    // Sleep(0) yields the processor between tries. After 100 failed flushes the call returns
    // without reporting it.
    if (lock)
        for (int attempt = 0; attempt < 100 && !FlushToWindow(); ++attempt) Sleep(0);
}

}  // namespace Corv
