// TextOut draws a string straight onto the target's pixels with glyph masks taken from Cairo: every
// pixel must be the one Cairo gives for the same glyphs, fills and clips (a run laid out and drawn
// through a Cairo context, as the text calls did before). Compared on targets whose every byte is
// noise, so that any difference in blending, rounding, placement or clipping shows.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/TextDc.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextOut.h"

namespace TextPixels {

using namespace Corv::Platform;

constexpr int kWidth = 220, kHeight = 90;

// A memory DC on a top-down 32-bpp DIB section whose bytes are noise (the same for the same seed).
class CNoiseDib {
public:
    explicit CNoiseDib(uint32_t seed) {
        BITMAPINFO info{};
        info.bmiHeader = {40, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_old = SelectObject(m_dc, m_bitmap);
        std::mt19937 noise(seed);
        for (int i = 0; m_bits && i < kWidth * kHeight; ++i) m_bits[i] = noise();
    }
    ~CNoiseDib() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    std::vector<uint32_t> Pixels() const { return {m_bits, m_bits + kWidth * kHeight}; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// ExtTextOutW's drawing through a Cairo context on the DC's target: the reference.
void DrawThroughCairo(HDC dc, int x, int y, UINT options, const RECT* rect, const std::wstring& text) {
    CTextDc tdc;
    ASSERT_TRUE(OpenTextDc(dc, &tdc));
    CTextRun run;
    LayOutRun(*tdc.font, text, &run);
    CTextCanvas canvas(dc);
    cairo_t* cr = canvas.Context();
    ASSERT_NE(cr, nullptr);
    if (rect && (options & ETO_OPAQUE))
        FillPixels(cr, rect->left, rect->top, rect->right, rect->bottom, tdc.state.bkColor);
    if (rect && (options & ETO_CLIPPED)) canvas.ClipTo(*rect);
    const int64_t right = int64_t{x} + run.Width(), bottom = int64_t{y} + tdc.font->Metrics().tmHeight;
    if (tdc.state.bkMode == OPAQUE) FillPixels(cr, x, y, right, bottom, tdc.state.bkColor);
    PaintRun(cr, *tdc.font, run, 0, run.glyphs.size(), x, y, tdc.state.textColor);
}

struct CFontCase {
    const wchar_t* face;
    int height;
    int weight;
    bool italic, underline, strikeOut;
};

struct CDrawCase {
    int x, y;
    COLORREF text;
    int bkMode;
    UINT options;  // ETO_OPAQUE / ETO_CLIPPED with kRect
    bool clipRegion;
};

const RECT kRect{20, 10, 150, 60};  // for ETO_OPAQUE and ETO_CLIPPED

// Draws `text` both ways on equal noise and reports the first pixel that differs.
void ExpectSamePixels(const CFontCase& f, const CDrawCase& d, const std::wstring& text, uint32_t seed) {
    HFONT font = CreateFontW(f.height, 0, 0, 0, f.weight, f.italic, f.underline, f.strikeOut, ANSI_CHARSET, 0,
                             0, DEFAULT_QUALITY, 0, f.face);
    CNoiseDib drawn(seed), reference(seed);
    for (const CNoiseDib* dib : {&drawn, &reference}) {
        SelectObject(dib->Dc(), font);
        SetTextColor(dib->Dc(), d.text);
        SetBkColor(dib->Dc(), RGB(30, 200, 90));
        SetBkMode(dib->Dc(), d.bkMode);
        if (d.clipRegion) {
            // Edges that cut through the glyphs.
            HRGN region = CreateRectRgn(37, 14, kWidth - 23, 41);
            SelectClipRgn(dib->Dc(), region);
            DeleteObject(region);
        }
    }
    ASSERT_TRUE(ExtTextOutW(drawn.Dc(), d.x, d.y, d.options, d.options ? &kRect : nullptr, text.c_str(),
                            static_cast<UINT>(text.size()), nullptr));
    DrawThroughCairo(reference.Dc(), d.x, d.y, d.options, d.options ? &kRect : nullptr, text);
    const std::vector<uint32_t> a = drawn.Pixels(), b = reference.Pixels();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << ") is " << std::hex << a[i]
                          << ", Cairo draws " << b[i];
            break;
        }
    }
    for (const CNoiseDib* dib : {&drawn, &reference}) SelectObject(dib->Dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextPixels, TextOutDrawsCairosPixelsForEveryFontPlaceAndMode) {
    const CFontCase fonts[] = {
        {L"Arial", -16, FW_NORMAL, false, false, false},
        {L"Times New Roman", 34, FW_NORMAL, true, false, false},  // italic: neighbours' ink overlaps
        {L"Consolas", -13, FW_BOLD, false, true, true},
        {L"Arial", -7, FW_NORMAL, false, false, false},
        {L"Arial", -70, FW_BOLD, true, false, false},
    };
    const CDrawCase draws[] = {
        {13, 7, RGB(0, 0, 0), TRANSPARENT, 0, false},
        {-9, -6, RGB(200, 100, 50), TRANSPARENT, 0, false},  // cut by the top and left edges
        {kWidth - 60, kHeight - 12, RGB(255, 255, 255), TRANSPARENT, 0, false},
        {5, 20, RGB(10, 60, 250), OPAQUE, 0, false},
        {5, 20, RGB(10, 60, 250), TRANSPARENT, ETO_OPAQUE | ETO_CLIPPED, false},
        {5, 20, RGB(120, 0, 90), OPAQUE, ETO_CLIPPED, true},
        {5, 20, RGB(250, 250, 0), TRANSPARENT, 0, true},
    };
    // Latin with pairs whose ink meets, then characters only the fallback face has, and a control
    // character that draws nothing.
    const std::wstring texts[] = {L"Twenty characters ok", L"AVAWfjffi Tyyy jj",
                                  L"x\u2192\u03a9\u4e2d\u0001y"};
    uint32_t seed = 1;
    for (const CFontCase& f : fonts)
        for (const CDrawCase& d : draws)
            for (const std::wstring& text : texts) {
                SCOPED_TRACE(testing::Message() << "face " << f.face << " height " << f.height << " at ("
                                                << d.x << ", " << d.y << ") options " << d.options << " clip "
                                                << d.clipRegion << " text #" << (&text - texts));
                ExpectSamePixels(f, d, text, seed++);
            }
}

}  // namespace TextPixels
