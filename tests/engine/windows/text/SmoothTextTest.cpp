// Smoothed text (CEngineWindow::WriteSmooth, CEngineWindows::WriteSmooth), checked by pixels: the ink is
// the text colour blended over what was there, it stays inside the text's box, the cursor stays,
// and only the first 299 bytes are drawn.
#include <string>
#include <vector>

#include "TextFixture.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"

namespace CorvTest {
namespace {

class SmoothText : public TextWindowTest {
protected:
    // Open, with the window's first paint done before the test draws: it clears the back buffer.
    void OpenSettled(int width, int height, const char* font) {
        Open(width, height, font);
        if (HasFatalFailure()) return;
        Corv::Platform::CTestDriver::WaitIdle();
        w->ClearClient(kWhite, -1);
    }
    // The pixels of rows [top, bottom) of the drawing surface.
    std::vector<COLORREF> Rows(int top, int bottom, int width) const {
        std::vector<COLORREF> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // Whether c lies on the straight blend from `from` to `to` (within 2 per channel): the weight is
    // read off the channel that moves most.
    static bool OnBlend(COLORREF c, COLORREF from, COLORREF to) {
        auto ch = [](COLORREF v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
        int widest = 0;
        for (int shift : {8, 16})
            if (std::abs(ch(to, shift) - ch(from, shift)) > std::abs(ch(to, widest) - ch(from, widest)))
                widest = shift;
        const int span = ch(to, widest) - ch(from, widest);
        if (span == 0) return c == from;
        const double a = double(ch(c, widest) - ch(from, widest)) / span;
        if (a < 0 || a > 1) return false;
        for (int shift : {0, 8, 16})
            if (std::abs(ch(from, shift) + a * (ch(to, shift) - ch(from, shift)) - ch(c, shift)) > 2)
                return false;
        return true;
    }
};

TEST_F(SmoothText, InkIsTheTextColourWithBlendedEdgesAndTheCursorStays) {
    OpenSettled(300, 120, "Arial,40");
    const COLORREF red = RGB(200, 0, 0);
    w->SetTextColor(red);
    w->SetWritePos(7, 9);
    ASSERT_TRUE(w->WriteSmooth(20, 20, "Wave"));
    EXPECT_EQ(w->Text().State().cursorX, 7);
    EXPECT_EQ(w->Text().State().cursorY, 9);

    int full = 0, partial = 0, off = 0;
    for (COLORREF c : Rows(0, 120, 300)) {
        if (c == kWhite) continue;
        if (c == red)
            ++full;
        else if (OnBlend(c, kWhite, red))
            ++partial;
        else
            ++off;
    }
    EXPECT_GT(full, 100) << "the stems are covered fully";
    EXPECT_GT(partial, 40) << "the edges are blended";
    EXPECT_EQ(off, 0) << "every pixel is white, red, or a blend of the two";
}

TEST_F(SmoothText, OpaqueTextFillsItsBoxAndNothingOutsideChanges) {
    OpenSettled(300, 120, "Arial,24");
    // A background that is not one colour, so a shifted or oversized copy would show.
    for (int x = 0; x < 300; x += 20) w->FillRectangle(x, 0, 10, 120, RGB(0, 0, 255), -1, false);
    const COLORREF yellow = RGB(255, 255, 0);
    w->SetBkColor(yellow);
    w->SetBkMode(OPAQUE);
    const std::vector<COLORREF> before = Rows(0, 120, 300);
    ASSERT_TRUE(w->WriteSmooth(35, 40, "Box it"));
    const std::vector<COLORREF> after = Rows(0, 120, 300);

    SIZE extent{};
    GetTextExtentPoint32A(w->Surface().CurrentDc(), "Box it", 6, &extent);
    RECT changed{300, 120, -1, -1};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF c = after[y * 300 + x];
            if (c == before[y * 300 + x]) continue;
            changed.left = std::min<LONG>(changed.left, x), changed.top = std::min<LONG>(changed.top, y);
            changed.right = std::max<LONG>(changed.right, x + 1),
            changed.bottom = std::max<LONG>(changed.bottom, y + 1);
            EXPECT_TRUE(OnBlend(c, yellow, kBlack)) << x << "," << y;
        }
    // The box starts at (x, y) and is the text's extent, give or take the rounding of the 2x size.
    EXPECT_EQ(changed.left, 35);
    EXPECT_EQ(changed.top, 40);
    EXPECT_NEAR(changed.right - changed.left, extent.cx, 3);
    EXPECT_NEAR(changed.bottom - changed.top, extent.cy, 3);
    EXPECT_EQ(Pixel(36, 41), yellow) << "the box is filled before the text";
}

TEST_F(SmoothText, OnlyTheFirst299BytesAreDrawn) {
    OpenSettled(300, 60, "Courier New,16");
    const std::string m298(298, 'M');
    struct Case {
        const char* name;
        std::string text;
        std::string same;   // draws exactly what the text draws
        std::string other;  // draws something else
    };
    const Case cases[] = {
        {"long text", std::string(310, 'M'), std::string(299, 'M'), m298},
        {"a character across the limit", m298 + "\xC3\xA9" + "MMM", m298, m298 + "M"},
    };
    // The tail of the text in view: the 299th byte lands near x = 150. The smoothed text advances by
    // half the advance of the double-size font, which hinting makes differ from the plain one.
    LOGFONTW description{};
    ASSERT_NE(GetObjectW(w->GetCurrentFont(), sizeof(description), &description), 0);
    description.lfHeight *= 2;
    HFONT doubled = CreateFontIndirectW(&description);
    HDC measure = CreateCompatibleDC(w->Surface().CurrentDc());
    HGDIOBJ old = SelectObject(measure, doubled);
    SIZE extent{};
    GetTextExtentPoint32A(measure, m298.c_str(), 298, &extent);
    SelectObject(measure, old);
    DeleteDC(measure);
    DeleteObject(doubled);
    const int x = 150 - extent.cx / 2;
    auto draw = [&](const std::string& text) {
        w->ClearClient(kWhite, -1);
        EXPECT_TRUE(w->WriteSmooth(x, 10, text.c_str()));
        return Rows(0, 60, 300);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<COLORREF> drawn = draw(c.text);
        EXPECT_TRUE(drawn == draw(c.same));
        EXPECT_FALSE(drawn == draw(c.other));
    }
}

TEST_F(SmoothText, TheEngineCallNeedsAWindowId) {
    OpenSettled(300, 200, "Courier New,16");
    EXPECT_TRUE(Engine()->Windows().WriteSmooth(number - 1, 10, 10, "ok"));
    EXPECT_TRUE(Inked(10, 10, 10 + 2 * charWidth, 10 + lineHeight));
    const std::vector<COLORREF> before = Rows(0, 200, 300);
    EXPECT_FALSE(Engine()->Windows().WriteSmooth(-1, 10, 10, "no"));
    EXPECT_FALSE(Engine()->Windows().WriteSmooth(100000, 10, 10, "no"));
    EXPECT_FALSE(Engine()->Windows().WriteSmooth(number - 1, 10, 10, ""));
    EXPECT_TRUE(Rows(0, 200, 300) == before);
}

}  // namespace
}  // namespace CorvTest
