/*
 * Checks fonts from the face name to the drawn glyph: enumeration, creation, metrics, the cairo
 * face handed to other drawing code, and fallback for characters a face lacks. The helpers at the
 * top enumerate into a vector, create fonts with short argument lists, and measure a font on a
 * throwaway canvas. Many checks compare two fonts or two routes to the same number, while a few
 * pin exact pixel values for Arial. A font has to be deselected before it is deleted, which
 * Measure does for its callers.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cwchar>
#include <string>
#include <vector>

#include "DibCanvas.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontInstance.h"
#include "platform/gdi/FontResolve.h"
#include "platform/gdi/TextOut.h"

using namespace Corv::Platform;

namespace {

struct CFoundFamily {
    std::wstring face;
    BYTE pitchAndFamily;
};

// param carries the address of the vector in Enumerate, which stays alive because the callbacks
// run before EnumFontFamiliesExW returns. A nonzero result asks for the next family.
int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
    EXPECT_EQ(type, DWORD{TRUETYPE_FONTTYPE});
    reinterpret_cast<std::vector<CFoundFamily>*>(param)->push_back({lf->lfFaceName, lf->lfPitchAndFamily});
    return 1;
}

// Returning 0 ends the enumeration, so a count above 1 would show that the result was ignored.
int CALLBACK StopAtFirst(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) {
    ++*reinterpret_cast<int*>(param);
    return 0;
}

// An empty face name asks for all families; any other name asks for that face alone.
std::vector<CFoundFamily> Enumerate(HDC dc, const wchar_t* face) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure is zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
    // terminated even when it is cut.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    std::vector<CFoundFamily> found;
    EnumFontFamiliesExW(dc, &lf, Collect, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The sign of height selects its meaning: negative gives the em size, positive the height of the
// whole cell. A width of 0 leaves the face's natural proportions. The caller deletes the font.
HFONT MakeFont(const wchar_t* face, int height, int weight = FW_NORMAL, int width = 0, bool italic = false) {
    return CreateFontW(height, width, 0, 0, weight, italic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// Metrics of a font selected into a fresh DC.
struct CMeasured {
    TEXTMETRICW tm{};
    SIZE hello{};
};

// The previous font is selected back before returning, so the caller may delete its font straight
// away.
CMeasured Measure(HFONT font) {
    // Nothing is drawn here, so the size of the canvas does not matter.
    CDibCanvas canvas(8, 8);
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    CMeasured m;
    EXPECT_TRUE(GetTextMetricsW(canvas.Dc(), &m.tm));
    EXPECT_TRUE(GetTextExtentPoint32W(canvas.Dc(), L"Hello", 5, &m.hello));
    SelectObject(canvas.Dc(), old);
    return m;
}

}  // namespace

TEST(Fonts, EnumerationFindsKnownFacesWithTheirPitchAndNeverCallsBackForUnknownOnes) {
    CDibCanvas canvas(4, 4);
    struct Case {
        const wchar_t* face;
        BYTE pitchAndFamily;  // 0: must not be found
    } cases[] = {
        {L"Arial", VARIABLE_PITCH | FF_SWISS},  // Windows face, through the alias table
        {L"arial", VARIABLE_PITCH | FF_SWISS},  // face names ignore case
        {L"Times New Roman", VARIABLE_PITCH | FF_ROMAN},
        {L"Courier New", FIXED_PITCH | FF_MODERN},
        {L"Consolas", FIXED_PITCH | FF_MODERN},
        {L"Liberation Sans", VARIABLE_PITCH | FF_SWISS},  // installed family by its own name
        {L"DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
        {L"No Such Face Anywhere", 0},  // fontconfig would substitute something; still unknown
        {L"Arial Bold", 0},
    };
    for (const Case& c : cases) {
        auto found = Enumerate(canvas.Dc(), c.face);
        if (c.pitchAndFamily == 0) {
            EXPECT_TRUE(found.empty()) << c.face;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.face;
        // The face comes back under the name that was asked for: "arial" stays in lower case, and
        // an aliased Windows face does not show the name of the installed family.
        EXPECT_EQ(found[0].face, c.face);
        // These are the LOGFONT pitch values, where FIXED_PITCH and VARIABLE_PITCH are separate
        // values. The pitch bit in TEXTMETRIC works the other way round, as the metrics test below
        // shows.
        EXPECT_EQ(found[0].pitchAndFamily, c.pitchAndFamily) << c.face;
    }
}

TEST(Fonts, EnumerationOfAllFamiliesStopsWhenTheCallbackReturnsZero) {
    CDibCanvas canvas(4, 4);
    auto all = Enumerate(canvas.Dc(), L"");
    EXPECT_GE(all.size(), 3u);  // at least Liberation Sans, Serif and Mono
    LOGFONTW lf{};
    int calls = 0;
    // The result is the last value the callback returned, here 0.
    EXPECT_EQ(EnumFontFamiliesExW(canvas.Dc(), &lf, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(calls, 1);

    // Bad input: no callback, result 0.
    calls = 0;
    // A handle that was valid once and is now deleted is tried as well as a null one.
    HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    EXPECT_EQ(EnumFontFamiliesExW(nullptr, &lf, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(deleted, &lf, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(canvas.Dc(), nullptr, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(canvas.Dc(), &lf, nullptr, 0, 0), 0);
    EXPECT_EQ(calls, 0);
    // An unknown face completes the (empty) enumeration.
    wcscpy(lf.lfFaceName, L"No Such Face Anywhere");
    // A result of 1 with no callback tells "nothing matched" from the 0 that bad input and a
    // stopped enumeration give.
    EXPECT_EQ(EnumFontFamiliesExW(canvas.Dc(), &lf, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 1);
    EXPECT_EQ(calls, 0);
}

TEST(Fonts, NegativeHeightIsTheEmAndPositiveHeightIsTheCell) {
    // The unknown face is included because a font created with it still has to measure by the same
    // rules, whichever face stands in for it.
    for (const wchar_t* face : {L"Arial", L"Times New Roman", L"Consolas", L"No Such Face"}) {
        for (int size : {8, 12, 17, 40}) {
            HFONT em = MakeFont(face, -size);
            HFONT cell = MakeFont(face, size);
            CMeasured byEm = Measure(em);
            CMeasured byCell = Measure(cell);
            // Internal leading is the part of the cell beyond the em, so taking it off must give
            // back the requested size.
            EXPECT_EQ(byEm.tm.tmHeight - byEm.tm.tmInternalLeading, size) << face << " " << size;
            EXPECT_EQ(byCell.tm.tmHeight, size) << face << " " << size;
            EXPECT_EQ(byEm.tm.tmAscent + byEm.tm.tmDescent, byEm.tm.tmHeight);
            // For the same number the em font is the taller one. Arial at -12 has a cell of 11 + 3
            // = 14 pixels, while at 12 the whole cell is 12.
            EXPECT_GT(byEm.tm.tmHeight, byCell.tm.tmHeight) << face << " " << size;
            EXPECT_EQ(byEm.hello.cy, byEm.tm.tmHeight);
            DeleteObject(em);
            DeleteObject(cell);
        }
    }
}

TEST(Fonts, MetricsFollowWeightWidthAndTheArialLayout) {
    HFONT normal = MakeFont(L"Arial", -12);
    HFONT wide = MakeFont(L"Arial", -12, FW_NORMAL, 14);
    HFONT negativeWide = MakeFont(L"Arial", -12, FW_NORMAL, -14);
    HFONT defaultHeight = MakeFont(L"Arial", 0);
    CMeasured n = Measure(normal), w = Measure(wide), d = Measure(defaultHeight);
    // Arial at a 12-pixel em: an 11 + 3 pixel cell, and the advances of Arial ("Hello" 29 pixels),
    // as the metric-compatible face gives them.
    EXPECT_EQ(n.tm.tmAscent, 11);
    EXPECT_EQ(n.tm.tmDescent, 3);
    EXPECT_EQ(n.hello.cx, 29);
    EXPECT_EQ(n.tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(w.tm.tmAveCharWidth, 14);
    EXPECT_EQ(Measure(negativeWide).hello.cx, w.hello.cx);  // a negative width counts as its size
    // The natural width is 29, so the stretched text must be wider than 29 * 3 / 2 = 43 pixels.
    EXPECT_GT(w.hello.cx, n.hello.cx * 3 / 2);
    EXPECT_EQ(w.tm.tmHeight, n.tm.tmHeight);
    EXPECT_EQ(d.tm.tmHeight, 16);                           // height 0: the default 16-pixel cell
    EXPECT_TRUE(n.tm.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set means variable pitch
    EXPECT_GE(n.tm.tmMaxCharWidth, n.tm.tmAveCharWidth);

    CDibCanvas canvas(4, 4);
    HGDIOBJ old = SelectObject(canvas.Dc(), wide);
    // The narrow call must report the same numbers as the wide one. The stretched font is used
    // because its average width of 14 was requested explicitly.
    TEXTMETRICA narrow{};
    ASSERT_TRUE(GetTextMetricsA(canvas.Dc(), &narrow));
    EXPECT_EQ(narrow.tmHeight, w.tm.tmHeight);
    EXPECT_EQ(narrow.tmAveCharWidth, 14);
    EXPECT_EQ(narrow.tmPitchAndFamily, w.tm.tmPitchAndFamily);
    SelectObject(canvas.Dc(), old);
    for (HFONT f : {normal, wide, negativeWide, defaultHeight}) DeleteObject(f);
}

TEST(Fonts, HeavierWeightsDrawWiderAndDarker) {
    struct CWeighed {
        TEXTMETRICW tm{};
        SIZE size{};
        int ink = 0;
    };
    // Measures and draws "Hello" at one weight on a fresh canvas, so the ink counts of different
    // weights can be compared directly. The font is deselected and deleted before the canvas goes
    // away.
    auto weigh = [](int weight) {
        CDibCanvas canvas(300, 60);
        HFONT font = MakeFont(L"Arial", -40, weight);
        HGDIOBJ old = SelectObject(canvas.Dc(), font);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        CWeighed w;
        GetTextMetricsW(canvas.Dc(), &w.tm);
        GetTextExtentPoint32W(canvas.Dc(), L"Hello", 5, &w.size);
        TextOutW(canvas.Dc(), 0, 0, L"Hello", 5);
        // Every pixel that is not pure white counts, including the partly covered ones at the
        // edges of a glyph.
        w.ink = canvas.Ink(RGB(255, 255, 255)).count;
        SelectObject(canvas.Dc(), old);
        DeleteObject(font);
        return w;
    };
    CWeighed normal = weigh(FW_NORMAL), zero = weigh(FW_DONTCARE), bold = weigh(FW_BOLD),
             heavy = weigh(FW_HEAVY);
    // A weight of 0 means no preference; it is reported and measured as normal.
    EXPECT_EQ(zero.tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(zero.size.cx, normal.size.cx);
    EXPECT_EQ(bold.tm.tmWeight, FW_BOLD);
    EXPECT_EQ(heavy.tm.tmWeight, FW_HEAVY);
    EXPECT_GT(bold.size.cx, normal.size.cx);
    // Bold must have over a quarter more ink: if normal covers 400 pixels, bold needs more than
    // 500.
    EXPECT_GT(bold.ink, normal.ink * 5 / 4);
    // Heavy may have the same advances as bold, so equality passes here; the weight it reports is
    // still the one requested.
    EXPECT_GE(heavy.size.cx, bold.size.cx);
    EXPECT_EQ(bold.tm.tmHeight, normal.tm.tmHeight);
}

TEST(Fonts, HugeAndTinyHeightsGiveUsableFonts) {
    // INT32_MIN has no positive counterpart in 32 bits, so code that simply negates a height to
    // get its size would overflow on it.
    for (int height : {-1, 1, 100000, -100000, INT32_MIN, INT32_MAX}) {
        // The largest height is paired with the largest width, which puts both dimensions at their
        // limit at once.
        HFONT font = MakeFont(L"Arial", height, FW_NORMAL, height == INT32_MAX ? INT32_MAX : 0);
        ASSERT_NE(font, nullptr);
        CMeasured m = Measure(font);
        EXPECT_GT(m.tm.tmHeight, 0) << height;
        // The extreme sizes must be brought down to a bounded cell instead of being used as given.
        // The width check after this one would catch an extent that wrapped to a negative number.
        EXPECT_LE(m.tm.tmHeight, 1300) << height;
        EXPECT_GE(m.hello.cx, 0) << height;
        DeleteObject(font);
    }
}

TEST(Fonts, CreationKeepsTheLogicalFontAsGivenAndRefusesNull) {
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, TRUE, TRUE, FALSE, ANSI_CHARSET, 0, 0, CLEARTYPE_QUALITY,
                             VARIABLE_PITCH, "Caf\xC3\xA9 Face Name That Is Far Too Long To Fit");
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    // For a font, GetObjectW returns the number of bytes it stored, so this also shows that the
    // whole structure was filled.
    ASSERT_EQ(GetObjectW(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfQuality, CLEARTYPE_QUALITY);
    // The two bytes C3 A9 become the single character é, and the name is cut to 31 characters to
    // leave room for the terminator. The space after "Too" is the 31st.
    EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(L"Café Face Name That Is Far Too ").substr(0, 31));
    DeleteObject(font);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

// GDI+ text draws with what ResolveFont gives; its advances must agree with GDI's extents.
TEST(Fonts, ResolvedFontAgreesWithGdiMetricsAndExtents) {
    for (const wchar_t* face : {L"Arial", L"Consolas", L"Times New Roman"}) {
        HFONT font = MakeFont(face, -15, FW_BOLD);
        CMeasured m = Measure(font);
        CResolvedFont resolved;
        ASSERT_TRUE(ResolveFont(font, &resolved));
        ASSERT_NE(resolved.face, nullptr);
        EXPECT_EQ(resolved.ascent, m.tm.tmAscent);
        EXPECT_EQ(resolved.descent, m.tm.tmDescent);
        // A height of -15 asks for a 15-pixel em, and that size must arrive here unrounded.
        EXPECT_DOUBLE_EQ(resolved.pixelSize, 15);

        cairo_matrix_t fontMatrix, identity;
        // The four values are the linear part of the matrix and the offset is zero. Together with
        // the identity transform, one user unit is one pixel, so cairo's advance can be compared
        // with GDI's extent.
        cairo_matrix_init(&fontMatrix, resolved.fontMatrix[0], resolved.fontMatrix[1], resolved.fontMatrix[2],
                          resolved.fontMatrix[3], 0, 0);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        // Metric hinting rounds advances to whole pixels, in keeping with the integer widths GDI
        // reports. The comparison below still allows a difference of one pixel over the whole
        // word.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_scaled_font_t* scaled =
            cairo_scaled_font_create(resolved.face, &fontMatrix, &identity, options);
        cairo_text_extents_t extents;
        cairo_scaled_font_text_extents(scaled, "Hello", &extents);
        EXPECT_NEAR(extents.x_advance, m.hello.cx, 1.0) << face;
        cairo_scaled_font_destroy(scaled);
        cairo_font_options_destroy(options);
        DeleteObject(font);
    }
    CResolvedFont none;
    // The cast gives the null argument the type HFONT. A null font is refused with false rather
    // than replaced by a default.
    EXPECT_FALSE(ResolveFont(static_cast<HFONT>(nullptr), &none));
}

// Characters the face lacks come from a face that has them, rather than as missing-glyph boxes.
TEST(Fonts, CharactersMissingFromTheFaceComeFromAFallbackFace) {
    LOGFONTW lf{};
    lf.lfHeight = -20;
    wcscpy(lf.lfFaceName, L"Arial");
    // Goes straight to the font instance to see which face each character comes from, which the
    // GDI calls do not reveal.
    auto font = CFontInstance::ForLogFont(lf);
    ASSERT_NE(font, nullptr);
    const wchar_t text[] =
        L"A\u2603\u4E2D\x01";  // letter, snowman (not in Arial's face), CJK (nowhere), control
    CGlyphInfo glyphs[4];
    // The text is four UTF-16 units and fills four entries, one for each character in order.
    font->LookUp(text, 4, glyphs);
    EXPECT_EQ(glyphs[0].font, CFontInstance::kPrimary);
    EXPECT_EQ(glyphs[1].font, CFontInstance::kFallback);
    EXPECT_NE(glyphs[1].index, 0u);
    EXPECT_GT(glyphs[1].advance, 0);
    EXPECT_EQ(glyphs[2].index, 0u);  // the missing-glyph box, still taking room
    EXPECT_GT(glyphs[2].advance, 0);
    // The control character has no glyph and no advance, unlike the missing CJK character, which
    // still takes up room.
    EXPECT_EQ(glyphs[3].font, CFontInstance::kNoGlyph);
    EXPECT_EQ(glyphs[3].advance, 0);

    CDibCanvas canvas(60, 40);
    // The same LOGFONT is now used through GDI, so the measured width of the snowman must equal
    // the advance that LookUp gave.
    HFONT hfont = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(canvas.Dc(), hfont);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint32W(canvas.Dc(), L"\u2603", 1, &size);
    EXPECT_EQ(size.cx, glyphs[1].advance);
    TextOutW(canvas.Dc(), 5, 5, L"\u2603", 1);
    CInkBox ink = canvas.Ink(RGB(255, 255, 255));
    EXPECT_GT(ink.count, 30);
    // Drawing starts at x 5, and the ink may pass the end of the advance by at most one pixel.
    EXPECT_LE(ink.right, 5 + size.cx + 1);
    SelectObject(canvas.Dc(), old);
    DeleteObject(hfont);
}
