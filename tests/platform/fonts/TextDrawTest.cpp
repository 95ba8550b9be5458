/*
 * Checks the text measuring and drawing calls by drawing into small in-memory canvases and reading
 * the pixels back. The fixture prepares a canvas for text and owns the fonts it hands out; the
 * canvases are locals of the test bodies, so they are gone before the fixture deletes its fonts.
 * Measured extents and text metrics give the boxes that the ink found on the canvas is compared
 * with. The later tests turn to the narrow calls' byte counting, to fit limits, to refused
 * arguments and to the lifetime of a selected font.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "DibCanvas.h"
#include "platform/base/LastError.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/TextOut.h"

namespace {

// The tests expect a new canvas to hold this colour already: ink is whatever differs from it, so a
// canvas must be refilled with it before a second drawing is measured.
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A negative height asks for that character height, a positive one for the height of the whole
// cell. Italic comes last here but goes before underline and strike-out in CreateFontW, so the
// order of the arguments matters. The caller owns the returned font.
HFONT MakeStyledFont(const wchar_t* face, int height, bool underline = false, bool strikeOut = false,
               bool italic = false) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, italic, underline, strikeOut, ANSI_CHARSET, 0, 0,
                       DEFAULT_QUALITY, 0, face);
}

// A DIB canvas with a font selected, black text, transparent background.
class CTextCanvasTest : public ::testing::Test {
protected:
    void Use(CDibCanvas& canvas, HFONT font) {
        ASSERT_TRUE(canvas.Ok());
        SelectObject(canvas.Dc(), font);
        SetTextColor(canvas.Dc(), kBlack);
        SetBkMode(canvas.Dc(), TRANSPARENT);
    }
    // Runs after the test body has returned, when the canvases the fonts were selected into no
    // longer exist.
    void TearDown() override {
        for (HFONT f : m_fonts) DeleteObject(f);
    }
    // The fixture keeps the handle and deletes it in TearDown, so a test must not delete a font it
    // got here.
    HFONT Font(const wchar_t* face, int height, bool underline = false, bool strikeOut = false,
               bool italic = false) {
        m_fonts.push_back(MakeStyledFont(face, height, underline, strikeOut, italic));
        return m_fonts.back();
    }

private:
    std::vector<HFONT> m_fonts;
};

}  // namespace

TEST_F(CTextCanvasTest, InkOfTextLiesInsideTheMeasuredCellInBothRowOrders) {
    for (bool bottomUp : {false, true}) {
        for (const wchar_t* face : {L"Arial", L"Times New Roman", L"Consolas"}) {
            // Two character heights and one cell height, so both meanings of the sign are covered.
            for (int height : {-11, -17, 30}) {
                CDibCanvas canvas(200, 60, bottomUp);
                Use(canvas, Font(face, height));
                SIZE size{};
                ASSERT_TRUE(GetTextExtentPoint32W(canvas.Dc(), L"Hello", 5, &size));
                ASSERT_TRUE(TextOutW(canvas.Dc(), 13, 7, L"Hello", 5));
                CInkBox ink = canvas.Ink(kBackground);
                ASSERT_FALSE(ink.Empty()) << face;
                // The right and bottom of the ink box are exclusive, so ink in the last column of
                // the cell gives exactly 13 + size.cx and still passes.
                EXPECT_GE(ink.left, 13) << face << height;
                EXPECT_GE(ink.top, 7) << face << height;
                EXPECT_LE(ink.right, 13 + size.cx) << face << height;
                EXPECT_LE(ink.bottom, 7 + size.cy) << face << height;
                // The ink fills most of the box: nothing is drawn at a wrong scale or place, and
                // the top of "H" and "l" is at the top of the ascent, not upside down.
                EXPECT_GT(ink.right - ink.left, size.cx * 3 / 4) << face << height;
                // A looser bound than for the width, as the cell also holds the room for
                // descenders, which "Hello" leaves empty.
                EXPECT_GT(ink.bottom - ink.top, size.cy / 2) << face << height;
                TEXTMETRICW tm{};
                GetTextMetricsW(canvas.Dc(), &tm);
                // The tall letters must start in the upper half of the ascent; text hanging from
                // the wrong edge would start lower.
                EXPECT_LT(ink.top, 7 + tm.tmAscent / 2) << face << height;
                // The baseline is at 7 + tmAscent; one row more is allowed for round letters that
                // dip just below it.
                EXPECT_LE(ink.bottom, 7 + tm.tmAscent + 1) << face << height;  // "Hello" has no descenders
                // Wants some really dark pixels, so that text drawn only in pale grey does not
                // pass.
                EXPECT_GT(canvas.CountDarkerThan(0x60, 13, 7, 13 + size.cx, 7 + size.cy), 3)
                    << face << height;
            }
        }
    }
}

TEST_F(CTextCanvasTest, ItalicTextLeansRight) {
    CDibCanvas canvas(120, 60);
    Use(canvas, Font(L"Arial", -40, false, false, true));
    TextOutW(canvas.Dc(), 10, 5, L"l", 1);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.Dc(), &tm);
    // Gives the first column with ink in row y, or -1 for a row without ink.
    auto leftmost = [&](int y) {
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != kBackground) return x;
        return -1;
    };
    // The cell starts at row 5, so the baseline is at 5 + tmAscent. The rows looked at are 25 and
    // 3 above it, 22 rows apart on the stem of the "l".
    const int nearTop = 5 + tm.tmAscent - 25, nearBaseline = 5 + tm.tmAscent - 3;
    // Both rows must have ink before they are compared: with -1 for an empty lower row, the
    // comparison below would pass for an upright letter as well.
    ASSERT_GE(leftmost(nearTop), 0);
    ASSERT_GE(leftmost(nearBaseline), 0);
    // An upright stem starts in the same column in both rows; a slanted one must have moved by
    // more than 3 pixels over the 22 rows.
    EXPECT_GT(leftmost(nearTop), leftmost(nearBaseline) + 3);
}

TEST_F(CTextCanvasTest, OpaqueModeFillsExactlyTheCellAndTransparentModeKeepsTheBackground) {
    CDibCanvas canvas(120, 40);
    Use(canvas, Font(L"Arial", -14));
    SIZE size{};
    GetTextExtentPoint32W(canvas.Dc(), L"Hi there", 8, &size);
    SetBkColor(canvas.Dc(), kYellow);
    SetTextColor(canvas.Dc(), kRed);

    SetBkMode(canvas.Dc(), TRANSPARENT);
    TextOutW(canvas.Dc(), 10, 5, L"Hi there", 8);
    // The background colour is set but must not be used in transparent mode.
    EXPECT_EQ(canvas.CountColor(kYellow, 0, 0, 120, 40), 0);
    EXPECT_GT(canvas.CountColor(kRed, 0, 0, 120, 40), 10);

    // Wipes the first drawing, so that the ink box below measures the opaque one alone.
    canvas.Fill(kBackground);
    SetBkMode(canvas.Dc(), OPAQUE);
    TextOutW(canvas.Dc(), 10, 5, L"Hi there", 8);
    CInkBox ink = canvas.Ink(kBackground);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 10 + size.cx);
    EXPECT_EQ(ink.bottom, 5 + size.cy);
    EXPECT_EQ(ink.count, size.cx * size.cy);  // every pixel of the cell, none outside
    // More than half of the cell keeps the pure background colour, while the text drawn on top
    // takes the rest.
    EXPECT_GT(canvas.CountColor(kYellow, 10, 5, 10 + size.cx, 5 + size.cy), size.cx * size.cy / 2);
}

TEST_F(CTextCanvasTest, UnderlineAndStrikeOutRunAcrossTheWholeText) {
    CDibCanvas canvas(160, 40);
    Use(canvas, Font(L"Arial", -16, true, true));
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.Dc(), &tm);
    SIZE size{};
    GetTextExtentPoint32W(canvas.Dc(), L"a  b", 4, &size);
    TextOutW(canvas.Dc(), 4, 4, L"a  b", 4);
    // Rows entirely black from the first to the last pixel of the text: one below the baseline
    // (underline), one between baseline and cap height (strike-out), both crossing the blanks.
    std::vector<int> fullRows;
    // Tests one row at a time, as the strip from y to y + 1. Letters alone cannot fill a row,
    // because the two blanks leave a gap; only a line drawn through the blanks gives size.cx black
    // pixels.
    for (int y = 4; y < 4 + size.cy; ++y)
        if (canvas.CountColor(kBlack, 4, y, 4 + size.cx, y + 1) == size.cx) fullRows.push_back(y);
    ASSERT_GE(fullRows.size(), 2u);
    const int baseline = 4 + tm.tmAscent;
    // Rows were collected from top to bottom, so the last one belongs to the underline and the
    // first to the strike-out.
    EXPECT_GE(fullRows.back(), baseline);
    EXPECT_LT(fullRows.front(), baseline - 1);
}

TEST_F(CTextCanvasTest, ClipRegionLimitsText) {
    CDibCanvas canvas(100, 30);
    Use(canvas, Font(L"Arial", -16));
    // Eight capital Ws at this size are much wider than the 30 columns of the region, so without
    // clipping the ink would run past it.
    HRGN clip = CreateRectRgn(0, 0, 30, 30);
    SelectClipRgn(canvas.Dc(), clip);
    TextOutW(canvas.Dc(), 2, 2, L"WWWWWWWW", 8);
    CInkBox ink = canvas.Ink(kBackground);
    ASSERT_FALSE(ink.Empty());
    EXPECT_LE(ink.right, 30);
    // A null region takes the clipping off again.
    SelectClipRgn(canvas.Dc(), nullptr);
    DeleteObject(clip);
}

TEST_F(CTextCanvasTest, ExtTextOutFillsAndClipsToItsRectangle) {
    CDibCanvas canvas(100, 30);
    Use(canvas, Font(L"Arial", -16));
    SetBkColor(canvas.Dc(), kYellow);
    RECT rect{5, 3, 40, 25};
    // The background mode is still transparent here: it is ETO_OPAQUE that fills the rectangle.
    // The text starts inside at (8, 4) and is too wide for it, so ETO_CLIPPED has to cut it at
    // column 40.
    ASSERT_TRUE(ExtTextOutW(canvas.Dc(), 8, 4, ETO_OPAQUE | ETO_CLIPPED, &rect, L"WWWWWWWW", 8, nullptr));
    CInkBox ink = canvas.Ink(kBackground);
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.top, 3);
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 25);
    EXPECT_GT(canvas.CountColor(kBlack, 5, 3, 40, 25), 10);
    // Only the rectangle, no text: the usual way to fill with the background colour.
    canvas.Fill(kBackground);
    RECT box{50, 10, 60, 20};
    ASSERT_TRUE(ExtTextOutW(canvas.Dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
    // The box is 10 by 10. Finding 100 yellow pixels on the whole canvas and the same 100 inside
    // the box shows that none lie outside.
    EXPECT_EQ(canvas.CountColor(kYellow, 0, 0, 100, 30), 100);
    EXPECT_EQ(canvas.CountColor(kYellow, 50, 10, 60, 20), 100);
}

TEST_F(CTextCanvasTest, NarrowCallsCountBytesOfUtf8AndNeverSplitACharacter) {
    CDibCanvas canvas(200, 40);
    Use(canvas, Font(L"Arial", -20));
    const char* narrow = "Caf\xC3\xA9!";  // 6 bytes, 5 characters
    SIZE wideSize{}, narrowSize{};
    int widePartial[5], partial[6], fit = -1;
    ASSERT_TRUE(GetTextExtentExPointW(canvas.Dc(), L"Café!", 5, 1000, nullptr, widePartial, &wideSize));
    ASSERT_TRUE(GetTextExtentExPointA(canvas.Dc(), narrow, 6, 1000, &fit, partial, &narrowSize));
    EXPECT_EQ(narrowSize.cx, wideSize.cx);
    EXPECT_EQ(fit, 6);
    // One width per byte: 0xC3 and 0xA9 together are the "é", so both bytes report the width up to
    // its end, widePartial[3], and the "!" at byte 5 takes widePartial[4].
    const int expected[6] = {widePartial[0], widePartial[1], widePartial[2],
                             widePartial[3], widePartial[3], widePartial[4]};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(partial[i], expected[i]) << i;
    // A limit inside the "é" fits the three bytes before it, never one byte of it.
    ASSERT_TRUE(
        GetTextExtentExPointA(canvas.Dc(), narrow, 6, widePartial[3] - 1, &fit, nullptr, &narrowSize));
    EXPECT_EQ(fit, 3);
    // A limit of exactly the width through "é" takes it in whole: three bytes for "Caf" and two
    // more make 5.
    ASSERT_TRUE(GetTextExtentExPointA(canvas.Dc(), narrow, 6, widePartial[3], &fit, nullptr, &narrowSize));
    EXPECT_EQ(fit, 5);
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.Dc(), narrow, 6, &narrowSize));
    EXPECT_EQ(narrowSize.cx, wideSize.cx);

    // The narrow and wide calls draw the same pixels.
    TextOutA(canvas.Dc(), 3, 3, narrow, 6);
    CInkBox a = canvas.Ink(kBackground);
    // Without this the second ink box would also contain the first drawing.
    canvas.Fill(kBackground);
    TextOutW(canvas.Dc(), 3, 3, L"Café!", 5);
    CInkBox w = canvas.Ink(kBackground);
    EXPECT_EQ(a.count, w.count);
    EXPECT_EQ(a.left, w.left);
    EXPECT_EQ(a.right, w.right);
}

// The process window measures the codes 1..255 as bytes and takes advances as differences.
TEST_F(CTextCanvasTest, EveryByteValueMeasuresAsOneCharacter) {
    CDibCanvas canvas(8, 8);
    Use(canvas, Font(L"Arial", -12));
    char codes[255];
    // Code c lies at index c - 1, and 0 is left out. As the bytes only ascend, no lead byte is
    // followed by a continuation byte (0x80 to 0xBF), so no two of them join into one UTF-8
    // character.
    for (int i = 0; i < 255; ++i) codes[i] = static_cast<char>(i + 1);
    int fit = 0, partial[255];
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointA(canvas.Dc(), codes, 255, 10000, &fit, partial, &size));
    EXPECT_EQ(fit, 255);
    EXPECT_EQ(partial[254], size.cx);
    for (int i = 1; i < 255; ++i) ASSERT_GE(partial[i], partial[i - 1]);
    // Width of one code as the difference of two running totals: 'A' is 65, so partial[64] -
    // partial[63]. Code 1 has no total before it and takes partial[0] as it is.
    auto advance = [&](int code) { return partial[code - 1] - (code > 1 ? partial[code - 2] : 0); };
    EXPECT_EQ(advance('\t'), 0);  // control codes take no room
    EXPECT_GT(advance('A'), 0);
    EXPECT_EQ(advance('i'), advance('l'));  // Arial's layout: both 3 pixels at this size
    EXPECT_GT(advance(0xE9), 0);            // a lone high byte is a Windows-1252 character ("é")
    EXPECT_GT(advance(0x80), 0);            // "€"
}

TEST_F(CTextCanvasTest, FitCountsWholeCharactersWithinTheLimit) {
    CDibCanvas canvas(8, 8);
    Use(canvas, Font(L"Consolas", -12));
    int partial[10], fit = -1;
    SIZE size{};
    // The limit of 0 bounds only the fit: all ten partial widths are still expected to be filled
    // in.
    ASSERT_TRUE(GetTextExtentExPointW(canvas.Dc(), L"0123456789", 10, 0, &fit, partial, &size));
    const int advance = partial[0];
    ASSERT_GT(advance, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(partial[i], advance * (i + 1));  // fixed pitch, whole pixels
    struct Case {
        int limit;
        int fit;
    } cases[] = {{0, 0}, {advance - 1, 0}, {advance, 1}, {advance * 4 + 1, 4}, {advance * 10, 10}, {-1, 0}};
    // With an advance of 7, for example, a limit of 29 fits 4 characters, as the fifth would need
    // 35. A limit equal to a total still fits, and a negative one fits nothing.
    for (const Case& c : cases) {
        ASSERT_TRUE(GetTextExtentExPointW(canvas.Dc(), L"0123456789", 10, c.limit, &fit, nullptr, &size));
        EXPECT_EQ(fit, c.fit) << c.limit;
        // The size is that of the whole text, whatever the limit.
        EXPECT_EQ(size.cx, advance * 10);
    }
}

TEST_F(CTextCanvasTest, BadInputFailsCleanly) {
    CDibCanvas canvas(8, 8);
    Use(canvas, Font(L"Arial", -12));
    HDC dc = canvas.Dc();
    // A handle that was valid once, unlike the null DC.
    HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    // A live handle of the wrong kind; the fixture still deletes the font behind it.
    HDC notADc = reinterpret_cast<HDC>(Font(L"Arial", -12));
    SIZE size{};
    TEXTMETRICW tm{};
    RECT rect{0, 0, 50, 50};
    int fit = 0;
    // The calls run while the array is being filled; the loop after it only reports which of them
    // returned success.
    struct Case {
        const char* what;
        bool ok;
    } cases[] = {
        {"extent, null DC", GetTextExtentPoint32W(nullptr, L"a", 1, &size) != 0},
        {"extent, deleted DC", GetTextExtentPoint32W(deleted, L"a", 1, &size) != 0},
        {"extent, font as DC", GetTextExtentPoint32W(notADc, L"a", 1, &size) != 0},
        {"extent, negative count", GetTextExtentPoint32W(dc, L"a", -1, &size) != 0},
        {"extent, null text", GetTextExtentPoint32W(dc, nullptr, 3, &size) != 0},
        {"extent, null size", GetTextExtentPoint32W(dc, L"a", 1, nullptr) != 0},
        {"extent, huge count", GetTextExtentPoint32W(dc, L"a", INT_MAX, &size) != 0},
        {"extent A, huge count", GetTextExtentPoint32A(dc, "a", INT_MAX, &size) != 0},
        {"extent ex, negative count", GetTextExtentExPointA(dc, "a", -5, 10, &fit, nullptr, &size) != 0},
        {"metrics, deleted DC", GetTextMetricsW(deleted, &tm) != 0},
        {"metrics, null out", GetTextMetricsW(dc, nullptr) != 0},
        {"text out, null DC", TextOutW(nullptr, 0, 0, L"a", 1) != 0},
        {"text out, negative count", TextOutW(dc, 0, 0, L"a", -1) != 0},
        {"text out, null text", TextOutA(dc, 0, 0, nullptr, 4) != 0},
        {"text out, huge count", TextOutA(dc, 0, 0, "a", INT_MAX) != 0},
        {"ext text out, huge count", ExtTextOutW(dc, 0, 0, 0, nullptr, L"a", UINT_MAX, nullptr) != 0},
        {"draw text, null DC", DrawTextW(nullptr, L"a", -1, &rect, 0) != 0},
        {"draw text, count below -1", DrawTextW(dc, L"a", -2, &rect, 0) != 0},
        {"draw text, null rect", DrawTextW(dc, L"a", -1, nullptr, 0) != 0},
        {"draw text, null text", DrawTextA(dc, nullptr, -1, &rect, 0) != 0},
        {"draw text, huge count", DrawTextW(dc, L"a", INT_MAX, &rect, 0) != 0},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;

    // Empty texts succeed and draw nothing.
    EXPECT_TRUE(TextOutW(dc, 0, 0, L"", 0));
    // Null text is accepted with a count of 0, though the same call with a count of 4 is refused
    // above.
    EXPECT_TRUE(TextOutA(dc, 0, 0, nullptr, 0));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"", 0, &size));
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(size.cx, 0);
    // An empty text has no width but still the height of a line.
    EXPECT_EQ(size.cy, tm.tmHeight);
    // The canvas was never refilled, so this also shows that the refused drawing calls above left
    // no pixels.
    EXPECT_TRUE(canvas.Ink(kBackground).Empty());
}

TEST_F(CTextCanvasTest, SelectedFontKeepsWorkingAfterDeleteObject) {
    CDibCanvas canvas(100, 30);
    ASSERT_TRUE(canvas.Ok());
    // Made without the fixture's list, because this test deletes the font itself.
    HFONT font = MakeStyledFont(L"Arial", -16);
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    DeleteObject(font);  // deferred while selected
    EXPECT_TRUE(TextOutW(canvas.Dc(), 2, 2, L"x", 1));
    EXPECT_FALSE(canvas.Ink(kBackground).Empty());
    // Selecting the old font back ends the last use of the deleted one, so the deferred deletion
    // takes effect and the handle is refused below.
    SelectObject(canvas.Dc(), old);
    EXPECT_EQ(SelectObject(canvas.Dc(), font), nullptr);  // now it is gone
}
