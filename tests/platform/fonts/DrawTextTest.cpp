/*
 * Checks how DrawTextW and DrawTextA lay out and paint text: wrapping, alignment, clipping,
 * mnemonic prefixes and the DT_CALCRECT measurements. The fixture selects one Arial font into a
 * white canvas, and most expected values are built from that font's own metrics and extents rather
 * than from fixed pixel numbers. Measuring calls are judged by the returned height and the changed
 * rectangle, drawing calls by the ink read back from the canvas. Ink stays on the canvas until it
 * is filled again, so a test that draws twice and measures both has to refill it in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DibCanvas.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextOut.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class CDrawTextTest : public ::testing::Test {
protected:
    // The canvas is made here and checked in SetUp, where ASSERT can stop the test before it draws
    // on a DC that was not created.
    CDrawTextTest() : m_canvas(240, 160) {}
    void SetUp() override {
        ASSERT_TRUE(m_canvas.Ok());
        m_font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
        SelectObject(Dc(), m_font);
        // With a transparent background just the glyphs' own pixels change, so everything that is
        // not white is ink of the text.
        SetBkMode(Dc(), TRANSPARENT);
        // The metrics are those of the font selected at this moment, so this has to follow
        // SelectObject.
        GetTextMetricsW(Dc(), &m_tm);
    }
    void TearDown() override {
        // A stock font replaces m_font before it is deleted; the canvas and its DC live on until
        // the fixture is destroyed.
        SelectObject(Dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(m_font);
    }
    HDC Dc() const { return m_canvas.Dc(); }
    int Width(const wchar_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(Dc(), text, static_cast<int>(wcslen(text)), &size);
        return size.cx;
    }
    // Rows with ink, grouped into bands separated by blank rows.
    std::vector<std::pair<int, int>> InkBands() const {
        // Bands are half-open: ink on rows 12 to 20 and 30 to 38 gives {12, 21} and {30, 39}. A
        // row has ink when fewer than all of its pixels are white.
        std::vector<std::pair<int, int>> bands;
        bool inBand = false;
        for (int y = 0; y < m_canvas.Height(); ++y) {
            bool ink = m_canvas.CountColor(kWhite, 0, y, m_canvas.Width(), y + 1) != m_canvas.Width();
            if (ink && !inBand) bands.push_back({y, y + 1});
            if (ink) bands.back().second = y + 1;
            inBand = ink;
        }
        return bands;
    }

    CDibCanvas m_canvas;
    HFONT m_font = nullptr;
    TEXTMETRICW m_tm{};
};

}  // namespace

TEST_F(CDrawTextTest, WordBreakWrapsWhereTheTextFitsAndCalcRectGrowsTheRectangle) {
    const int fitsTwo = Width(L"alpha beta");
    // The rectangle starts one pixel high, so the expected bottom can only come from the call.
    RECT rect{10, 10, 10 + fitsTwo, 11};
    int height = DrawTextW(Dc(), L"alpha beta gamma", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 2 * m_tm.tmHeight);
    EXPECT_EQ(rect.bottom, 10 + 2 * m_tm.tmHeight);
    EXPECT_EQ(rect.right, 10 + fitsTwo);        // the widest line is "alpha beta"
    EXPECT_TRUE(m_canvas.Ink(kWhite).Empty());  // CALCRECT draws nothing

    // One pixel narrower and "beta" moves down too.
    RECT narrower{10, 10, 10 + fitsTwo - 1, 11};
    EXPECT_EQ(DrawTextW(Dc(), L"alpha beta gamma", -1, &narrower, DT_CALCRECT | DT_WORDBREAK),
              3 * m_tm.tmHeight);
    // Every word now has a line of its own, and the right edge shrinks to the widest of them
    // instead of keeping the width passed in.
    EXPECT_EQ(narrower.right, 10 + std::max({Width(L"alpha"), Width(L"beta"), Width(L"gamma")}));

    // Drawn: two lines of ink, the first as wide as "alpha beta".
    RECT box{10, 10, 10 + fitsTwo, 10 + 2 * m_tm.tmHeight};
    EXPECT_EQ(DrawTextW(Dc(), L"alpha beta gamma", -1, &box, DT_WORDBREAK), 2 * m_tm.tmHeight);
    auto bands = InkBands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_GE(bands[0].first, 10);
    EXPECT_LE(bands[1].second, 10 + 2 * m_tm.tmHeight);
    CInkBox ink = m_canvas.Ink(kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + fitsTwo);
    // Glyphs need not reach the edge of their cells, so the right edge of the ink is held between
    // the widths of "alpha b" and "alpha beta" rather than to one exact value.
    EXPECT_GT(ink.right, 10 + Width(L"alpha b"));
}

TEST_F(CDrawTextTest, SingleLineCalcRectBoundsTheTextAndLineEndsAddLines) {
    RECT rect{5, 5, 6, 6};
    EXPECT_EQ(DrawTextW(Dc(), L"Hello world", -1, &rect, DT_CALCRECT | DT_SINGLELINE), m_tm.tmHeight);
    EXPECT_EQ(rect.right, 5 + Width(L"Hello world"));
    EXPECT_EQ(rect.bottom, 5 + m_tm.tmHeight);
    RECT lines{0, 0, 200, 0};
    // "\r\n" counts as one line end, so this is three lines and not four. The right edge comes in
    // from 200 to the widest line.
    EXPECT_EQ(DrawTextW(Dc(), L"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT), 3 * m_tm.tmHeight);
    EXPECT_EQ(lines.right, Width(L"three"));
    RECT counted{0, 0, 200, 0};
    // A count of 3 ends the text at "one", before the first line end, which leaves a single line.
    EXPECT_EQ(DrawTextW(Dc(), L"one\r\ntwo\nthree", 3, &counted, DT_CALCRECT), m_tm.tmHeight);
    RECT empty{0, 0, 200, 0};
    // Empty text still has the height of one line, but no width.
    EXPECT_EQ(DrawTextW(Dc(), L"", -1, &empty, DT_CALCRECT), m_tm.tmHeight);
    EXPECT_EQ(empty.right, 0);
}

TEST_F(CDrawTextTest, AlignmentPlacesTheText) {
    const RECT box{20, 20, 220, 120};
    const int w = Width(L"Centre");
    struct Case {
        UINT format;
        int left;  // where the text's cell starts
        int top;
        // The result runs from the top of the box to the bottom of the text. With a line height of
        // 18 in this 100-pixel box, centred text starts 41 down and gives 41 + 18 = 59;
        // bottom-aligned text gives the full 100.
        int result;
    } cases[] = {
        {DT_SINGLELINE, 20, 20, m_tm.tmHeight},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 20 + (200 - w) / 2, 20 + (100 - m_tm.tmHeight) / 2,
         (100 - m_tm.tmHeight) / 2 + m_tm.tmHeight},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 220 - w, 120 - m_tm.tmHeight, 100},
        {DT_VCENTER | DT_CENTER, 20 + (200 - w) / 2, 20, m_tm.tmHeight},  // VCENTER needs SINGLELINE
    };
    for (const Case& c : cases) {
        // Ink left from the previous case would widen the bounds measured for this one.
        m_canvas.Fill(kWhite);
        RECT rect = box;
        EXPECT_EQ(DrawTextW(Dc(), L"Centre", -1, &rect, c.format), c.result) << c.format;
        CInkBox ink = m_canvas.Ink(kWhite);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, c.left) << c.format;
        EXPECT_LE(ink.right, c.left + w) << c.format;
        // The last glyph may stop a little short of its cell, so up to 3 pixels of gap are allowed
        // at the right.
        EXPECT_GT(ink.right, c.left + w - 4) << c.format;
        EXPECT_GE(ink.top, c.top) << c.format;
        EXPECT_LE(ink.bottom, c.top + m_tm.tmHeight) << c.format;
    }
}

TEST_F(CDrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    // The box is 30 pixels wide, far too narrow for ten W's, so unclipped text must run well past
    // x 40.
    RECT rect{10, 10, 40, 30};
    DrawTextW(Dc(), L"WWWWWWWWWW", -1, &rect, DT_SINGLELINE);
    CInkBox clipped = m_canvas.Ink(kWhite);
    EXPECT_LE(clipped.right, 40);
    m_canvas.Fill(kWhite);
    DrawTextW(Dc(), L"WWWWWWWWWW", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(m_canvas.Ink(kWhite).right, 60);
}

TEST_F(CDrawTextTest, AmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
    RECT rect{0, 0, 200, 0};
    // A single "&" is dropped and "&&" leaves one "&", so the measured text is "File & Save". With
    // DT_NOPREFIX below, all of them count as ordinary characters.
    DrawTextW(Dc(), L"&File && Save", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rect.right, Width(L"File & Save"));
    RECT raw{0, 0, 200, 0};
    DrawTextW(Dc(), L"&File && Save", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(raw.right, Width(L"&File && Save"));

    // The mnemonic's underline: a row of ink below the baseline under "F" only.
    RECT box{10, 10, 200, 40};
    DrawTextW(Dc(), L"&File", -1, &box, DT_SINGLELINE);
    const int below = 10 + m_tm.tmAscent + 1;
    const int fWidth = Width(L"F");
    int underRow = -1;
    // The scan starts at the first row under the baseline and stops at the first one that is black
    // across the whole width of "F". No letter of "File" reaches below the baseline, so such a row
    // is the underline. If there is none, underRow stays -1 and the assertion after the loop
    // fails.
    for (int y = 10 + m_tm.tmAscent; y < 10 + m_tm.tmHeight && underRow < 0; ++y)
        if (m_canvas.CountColor(RGB(0, 0, 0), 10, y, 10 + fWidth, y + 1) == fWidth) underRow = y;
    ASSERT_GE(underRow, below - 1);
    // The rest of that row must be white. If "F" is 10 wide and "File" 25, this counts x 21 to 34,
    // which is 25 - 10 - 1 = 14 pixels.
    EXPECT_EQ(m_canvas.CountColor(kWhite, 10 + fWidth + 1, underRow, 10 + Width(L"File"), underRow + 1),
              Width(L"File") - fWidth - 1);
}

TEST_F(CDrawTextTest, NarrowDrawTextMatchesWide) {
    RECT a{0, 0, 80, 0}, w{0, 0, 80, 0};
    // The narrow text is UTF-8: C3 A9 is é and C3 AE is î. Read byte by byte, each would count as
    // two characters and the widths could differ.
    EXPECT_EQ(
        DrawTextA(Dc(), "Caf\xC3\xA9 au lait, s'il vous pla\xC3\xAEt", -1, &a, DT_CALCRECT | DT_WORDBREAK),
        DrawTextW(Dc(), L"Café au lait, s'il vous plaît", -1, &w, DT_CALCRECT | DT_WORDBREAK));
    EXPECT_EQ(a.right, w.right);
    EXPECT_EQ(a.bottom, w.bottom);
    // More than one line high, so the two versions also agreed on where to wrap, not just on the
    // width of a line.
    EXPECT_GT(a.bottom, m_tm.tmHeight);
}
