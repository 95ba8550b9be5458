// Strings: measuring and drawing agree, wrapping and clipping in a layout box, fonts from a LOGFONT
// or from a DC.
#include <cstring>
#include <string>

#include "GdiPlusTestSupport.h"
#include "platform/win32.h"

namespace Corv::Platform::Testing {
namespace {

using namespace Gdiplus;

// Starts inside out, with left and top above any pixel and right and bottom below, so that the
// first pixel sets all four sides. A single pixel at (5, 7) gives left = right = 5 and top =
// bottom = 7; the width in pixels is right - left + 1.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; right < 0 when empty
    bool Empty() const { return right < 0; }
};

// Finds the bounds of everything drawn by scanning the whole canvas. Any pixel that isn't white
// counts, faint anti-aliased edges included, so it only works on a canvas whose background is
// still white.
Box InkBox(const CCanvas& canvas) {
    Box box;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.IsWhite(x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// A negative height asks for the size of the em in pixels and a positive one for the height of the
// whole cell, so Arial(-20) has an em of 20. The tests' expected widths and margins rest on that.
LOGFONTW Arial(int height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::wcscpy(lf.lfFaceName, L"Arial");
    return lf;
}

// Gives each test a font with an em of 20 pixels. The fixture owns whatever `font` points to when
// the test ends, so a test that deletes it must put a live one in its place.
class Text : public CGdiPlusTest {
protected:
    void SetUp() override {
        CGdiPlusTest::SetUp();
        LOGFONTW lf = Arial(-20);
        // If this fails the test body is skipped, but TearDown still runs, with `font` null.
        ASSERT_EQ(GdipCreateFontFromLogfontW(nullptr, &lf, &font), Ok);
    }
    void TearDown() override {
        GdipDeleteFont(font);
        CGdiPlusTest::TearDown();
    }
    // Measures with the fixture's font; a test that needs another font calls the flat function
    // itself. The length of -1 means that the text ends at its zero. A failed call is reported but
    // does not stop the test, which goes on with the box as the call left it.
    GpRectF Measure(GpGraphics* g, const wchar_t* text, GpRectF layout, GpStringFormat* format = nullptr,
                    INT* fitted = nullptr, INT* lines = nullptr) {
        GpRectF box{};
        EXPECT_EQ(GdipMeasureString(g, text, -1, font, &layout, format, &box, fitted, lines), Ok);
        return box;
    }

    GpFont* font = nullptr;
};

TEST_F(Text, InkLiesInsideTheMeasuredBox) {
    CCanvas canvas(200, 80);
    GpGraphics* g = GraphicsOn(canvas);
    // A layout box of zero width and height sets only the position: the text is neither wrapped
    // nor clipped.
    GpRectF at{10, 10, 0, 0};
    ASSERT_EQ(GdipDrawString(g, L"Hello", -1, font, &at, nullptr, Solid(kBlack)), Ok);
    GpRectF box = Measure(g, L"Hello", at);
    Box ink = InkBox(canvas);
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(box.X, 10);
    EXPECT_EQ(box.Y, 10);
    EXPECT_GE(ink.left, box.X);
    EXPECT_GE(ink.top, box.Y);
    EXPECT_LE(ink.right, box.X + box.Width);
    EXPECT_LE(ink.bottom, box.Y + box.Height);
    // The box is the ink's advance plus a sixth of the em either side, and one line high.
    EXPECT_NEAR(ink.left - box.X, 20.0 / 6, 2.5);
    // The margins on both sides add up to 20 / 3 = 6.67 pixels; 2 are allowed for the space that
    // the letters keep around their ink. Ink 45 across must give a box wider than 49.67.
    EXPECT_GT(box.Width, ink.right - ink.left + 20.0 / 3 - 2);
    // More than the em but far less than two lines, which would take over 40.
    EXPECT_GT(box.Height, 20);
    EXPECT_LT(box.Height, 26);
}

TEST_F(Text, LinesBreakAtNewlinesAndWrapAtBlanks) {
    CCanvas canvas(200, 200);
    GpGraphics* g = GraphicsOn(canvas);
    INT fitted = 0, lines = 0;
    GpRectF one = Measure(g, L"Hello", {0, 0, 0, 0});
    GpRectF two = Measure(g, L"Hello\r\nHello", {0, 0, 0, 0}, nullptr, &fitted, &lines);
    EXPECT_EQ(lines, 2);
    // Both characters of the line break count as fitted: 5 + 2 + 5.
    EXPECT_EQ(fitted, 12);
    // The width is that of the widest line, so a second line just like the first leaves it
    // unchanged.
    EXPECT_FLOAT_EQ(two.Width, one.Width);
    EXPECT_FLOAT_EQ(two.Height, 2 * one.Height);

    // Wrapping in a box as wide as one word: each word on its own line, none wider than the box.
    const wchar_t* words = L"Hello Hello Hello";
    // The measured width already holds the margins; 4 more pixels keep rounding from breaking the
    // word, yet leave no room for a second one. The height of 0 leaves the number of lines free.
    GpRectF narrow{10, 10, one.Width + 4, 0};
    GpRectF wrapped = Measure(g, words, narrow, nullptr, &fitted, &lines);
    EXPECT_EQ(lines, 3);
    // The whole string: the two blanks where the lines break are counted too (5 + 1 + 5 + 1 + 5).
    EXPECT_EQ(fitted, 17);
    EXPECT_LE(wrapped.Width, narrow.Width);
    EXPECT_FLOAT_EQ(wrapped.Height, 3 * one.Height);
    ASSERT_EQ(GdipDrawString(g, words, -1, font, &narrow, nullptr, Solid(kBlack)), Ok);
    Box ink = InkBox(canvas);
    EXPECT_LE(ink.right, narrow.X + narrow.Width);
    // Ink below the top of the third line shows that drawing wraps as measuring does.
    EXPECT_GT(ink.bottom, 10 + 2 * one.Height);

    // NoWrap keeps one line.
    GpStringFormat* noWrap = nullptr;
    ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsNoWrap, 0, &noWrap), Ok);
    Measure(g, words, narrow, noWrap, &fitted, &lines);
    EXPECT_EQ(lines, 1);
    GdipDeleteStringFormat(noWrap);
}

TEST_F(Text, LayoutHeightLimitsLines) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    GpRectF one = Measure(g, L"A", {0, 0, 0, 0});
    GpStringFormat* lineLimit = nullptr;
    ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsLineLimit, 0, &lineLimit), Ok);
    INT fitted = 0, lines = 0;
    // There is room for two and a half lines. With the line limit only whole lines count, so the
    // third is dropped, and the fitted characters are "A", "B" and the newline after each: 4.
    GpRectF box = Measure(g, L"A\nB\nC", {0, 0, 100, one.Height * 2.5f}, lineLimit, &fitted, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(fitted, 4);
    EXPECT_FLOAT_EQ(box.Height, 2 * one.Height);
    GdipDeleteStringFormat(lineLimit);
}

TEST_F(Text, DrawingIsClippedToTheLayoutBoxUnlessNoClip) {
    GpStringFormat* noClip = nullptr;
    ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsNoClip, 0, &noClip), Ok);
    // Covers x from 10 to 40 and y from 10 to 22, lower than the 20-pixel em of the font, so the
    // letters can't fit in its height.
    GpRectF small{10, 10, 30, 12};
    // The cast gives both entries one type, which the braced list needs. The null format comes
    // first and stands for the default, which clips.
    for (GpStringFormat* format : {static_cast<GpStringFormat*>(nullptr), noClip}) {
        CCanvas canvas;
        ASSERT_EQ(GdipDrawString(GraphicsOn(canvas), L"WWWW", -1, font, &small, format, Solid(kBlack)), Ok);
        Box ink = InkBox(canvas);
        ASSERT_FALSE(ink.Empty());
        if (format) {
            // The feet of the letters reach past the box's lower edge at 10 + 12 = 22.
            EXPECT_GT(ink.bottom, 22);
        } else {
            // Ink bounds are inclusive, so the last column inside the box is 39 and the last row
            // 21.
            EXPECT_LT(ink.right, 40);
            EXPECT_LT(ink.bottom, 22);
        }
    }
    GdipDeleteStringFormat(noClip);
}

TEST_F(Text, BrushAndTransformApply) {
    CCanvas canvas(120, 200);
    GpGraphics* g = GraphicsOn(canvas);
    // The text is turned first and then moved, so a point (x, y) of the line lands on (80 - y, 20
    // + x). The canvas is taller than wide to hold the line that runs down it.
    ASSERT_EQ(GdipTranslateWorldTransform(g, 80, 20, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g, 90, MatrixOrderPrepend), Ok);
    GpRectF at{0, 0, 0, 0};
    ASSERT_EQ(GdipDrawString(g, L"HHHHHH", -1, font, &at, nullptr, Solid(kRed)), Ok);
    Box ink = InkBox(canvas);
    ASSERT_FALSE(ink.Empty());
    // Turned clockwise: the line runs down the canvas, to the left of x = 80.
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
    EXPECT_LE(ink.right, 80);
    // One pixel of pure red is enough: the edges of the letters are blended with white, so only
    // pixels wholly inside a stroke show the brush's exact colour.
    bool red = false;
    for (int y = ink.top; y <= ink.bottom && !red; ++y)
        for (int x = ink.left; x <= ink.right && !red; ++x) red = canvas.At(x, y) == Rgb{255, 0, 0};
    EXPECT_TRUE(red);
}

TEST_F(Text, FontFromADcMatchesItsSelectedFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    LOGFONTW lf = Arial(-32);
    HFONT hfont = CreateFontIndirectW(&lf);
    // Selected before the font is made, since GdipCreateFontFromDC takes the font that the DC
    // holds at that moment.
    HGDIOBJ old = SelectObject(dc, hfont);
    GpFont* fromDc = nullptr;
    GpFont* fromLogFont = nullptr;
    ASSERT_EQ(GdipCreateFontFromDC(dc, &fromDc), Ok);
    ASSERT_EQ(GdipCreateFontFromLogfontW(dc, &lf, &fromLogFont), Ok);
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    GpRectF at{0, 0, 0, 0}, a{}, b{}, small{};
    ASSERT_EQ(GdipMeasureString(g, L"Hello", -1, fromDc, &at, nullptr, &a, nullptr, nullptr), Ok);
    ASSERT_EQ(GdipMeasureString(g, L"Hello", -1, fromLogFont, &at, nullptr, &b, nullptr, nullptr), Ok);
    ASSERT_EQ(GdipMeasureString(g, L"Hello", -1, font, &at, nullptr, &small, nullptr, nullptr), Ok);
    EXPECT_FLOAT_EQ(a.Width, b.Width);
    EXPECT_FLOAT_EQ(a.Height, b.Height);
    // The ems are 32 and 20, a ratio of 1.6; 1.4 leaves room for rounding while still telling the
    // DC's font from the fixture's.
    EXPECT_GT(a.Width, small.Width * 1.4);

    GdipDeleteFont(fromDc);
    GdipDeleteFont(fromLogFont);
    // The DC must let go of the font before it is deleted, as GDI objects must not be deleted
    // while selected.
    SelectObject(dc, old);
    DeleteObject(hfont);
    DeleteDC(dc);
}

// Fonts of one face share their measurements: a font made again measures as the first, keeps
// working once its twin is deleted, and fonts of another size and then the first size again each
// measure on their own.
TEST_F(Text, FontsOfOneFaceMeasureAlikeAndOutliveEachOther) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    const GpRectF at{0, 0, 0, 0};
    const GpRectF first = Measure(g, L"Wavy text", at);
    LOGFONTW lf = Arial(-20);
    GpFont* twin = nullptr;
    ASSERT_EQ(GdipCreateFontFromLogfontW(nullptr, &lf, &twin), Ok);
    // The first font goes while its twin lives on, and the twin takes its place in `font`, so that
    // the measuring below uses it and TearDown deletes it, not the font already gone.
    GdipDeleteFont(font);
    font = twin;
    const GpRectF again = Measure(g, L"Wavy text", at);
    EXPECT_FLOAT_EQ(again.Width, first.Width);
    EXPECT_FLOAT_EQ(again.Height, first.Height);
    GpRectF box{0, 0, 0, 0};
    ASSERT_EQ(GdipDrawString(g, L"Wavy", -1, font, &box, nullptr, Solid(kBlack)), Ok);
    EXPECT_FALSE(InkBox(canvas).Empty());

    lf = Arial(-40);
    GpFont* large = nullptr;
    ASSERT_EQ(GdipCreateFontFromLogfontW(nullptr, &lf, &large), Ok);
    GpRectF big{};
    ASSERT_EQ(GdipMeasureString(g, L"Wavy text", -1, large, &at, nullptr, &big, nullptr, nullptr), Ok);
    // Twice the em gives about twice the width. The slack of 15% of the smaller width accepts a
    // ratio from 1.85 to 2.15, as glyph widths need not scale exactly.
    EXPECT_NEAR(big.Width, 2 * first.Width, first.Width * 0.15);
    GdipDeleteFont(large);

    // Back to the first size after the other: its own measurements again.
    lf = Arial(-20);
    GpFont* back = nullptr;
    ASSERT_EQ(GdipCreateFontFromLogfontW(nullptr, &lf, &back), Ok);
    GpRectF small{};
    ASSERT_EQ(GdipMeasureString(g, L"Wavy text", -1, back, &at, nullptr, &small, nullptr, nullptr), Ok);
    EXPECT_FLOAT_EQ(small.Width, first.Width);
    GdipDeleteFont(back);
}

// A line of plain ASCII is placed from the face's own glyph table; a line with any other
// character is mapped by Cairo. The glyphs they share land on the same pixels, and control
// characters are left out of both.
TEST_F(Text, AsciiLinesDrawAsMappedText) {
    // The second string has a tab in the middle, the control character that both ways must leave
    // out.
    for (const wchar_t* ascii : {L"Wavy AV.", L"Wa\tvy AV."}) {
        CCanvas plain(260, 40), mapped(260, 40);
        const GpRectF at{3.5f, 4, 0, 0};
        // Starts half a pixel in, so the two ways must also agree on glyphs that don't begin on a
        // whole pixel. Zero width keeps the longer line from wrapping.
        ASSERT_EQ(GdipDrawString(GraphicsOn(plain), ascii, -1, font, &at, nullptr, Solid(kBlack)), Ok);
        // The accented letter goes last, so that it sends the whole line the other way without
        // moving the glyphs before it.
        const std::wstring withAccent = std::wstring(ascii) + L"\u00e9";
        ASSERT_EQ(
            GdipDrawString(GraphicsOn(mapped), withAccent.c_str(), -1, font, &at, nullptr, Solid(kBlack)),
            Ok);
        const Box ink = InkBox(plain);
        ASSERT_FALSE(ink.Empty());
        int differing = 0;
        // Up to the last column of the ASCII ink, short of where the accented letter may begin.
        for (int y = 0; y < plain.Height(); ++y)
            for (int x = 0; x < ink.right - 1; ++x) differing += !(plain.At(x, y) == mapped.At(x, y));
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Text, BadArguments) {
    CCanvas canvas;
    GpGraphics* g = GraphicsOn(canvas);
    GpBrush* brush = Solid(kBlack);
    GpRectF at{0, 0, 0, 0}, nan{0, std::numeric_limits<float>::quiet_NaN(), 0, 0}, box{};
    GpFont* deleted = nullptr;
    LOGFONTW lf = Arial(-12);
    ASSERT_EQ(GdipCreateFontFromLogfontW(nullptr, &lf, &deleted), Ok);
    // The pointer keeps its value, so that a font no longer alive can be passed below.
    ASSERT_EQ(GdipDeleteFont(deleted), Ok);
    EXPECT_EQ(GdipDrawString(g, nullptr, -1, font, &at, nullptr, brush), InvalidParameter);
    EXPECT_EQ(GdipDrawString(g, L"x", -1, nullptr, &at, nullptr, brush), InvalidParameter);
    EXPECT_EQ(GdipDrawString(g, L"x", -1, deleted, &at, nullptr, brush), InvalidParameter);
    EXPECT_EQ(GdipDrawString(g, L"x", -1, font, nullptr, nullptr, brush), InvalidParameter);
    EXPECT_EQ(GdipDrawString(g, L"x", -1, font, &nan, nullptr, brush), InvalidParameter);
    // -1 is the one negative length with a meaning; -2 is refused.
    EXPECT_EQ(GdipDrawString(g, L"x", -2, font, &at, nullptr, brush), InvalidParameter);
    // A live object of the wrong kind must be refused as well, not just null and deleted ones.
    EXPECT_EQ(GdipDrawString(g, L"x", -1, font, &at, reinterpret_cast<GpStringFormat*>(font), brush),
              InvalidParameter);
    EXPECT_EQ(GdipMeasureString(g, L"x", -1, font, &at, nullptr, nullptr, nullptr, nullptr),
              InvalidParameter);
    // `deleted` serves here only as a place for the result; the calls are refused, so there is no
    // font to delete afterwards.
    EXPECT_EQ(GdipCreateFontFromLogfontW(nullptr, nullptr, &deleted), InvalidParameter);
    EXPECT_EQ(GdipCreateFontFromDC(nullptr, &deleted), InvalidParameter);
    // None of the refused draws above may have left a mark.
    EXPECT_EQ(canvas.CountNonWhite(), 0);
    // An empty string draws nothing and measures empty.
    EXPECT_EQ(GdipDrawString(g, L"", -1, font, &at, nullptr, brush), Ok);
    EXPECT_EQ(GdipMeasureString(g, L"", 0, font, &at, nullptr, &box, nullptr, nullptr), Ok);
    EXPECT_EQ(box.Width, 0);
    EXPECT_EQ(box.Height, 0);
}

}  // namespace
}  // namespace Corv::Platform::Testing
