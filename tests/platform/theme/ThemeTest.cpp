// The flat theme: button parts in their states, glyph sizes, themed text, bad input.
#include <gtest/gtest.h>

#include <functional>

#include "platform/theme/UxTheme.h"
#include "platform/win32.h"

namespace Corv::Platform::Testing {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 40;

// A white top-down DIB section in a memory DC.
class CDibDc {
public:
    // The negative height puts row 0 first in memory, and 32 bits per pixel leave no padding
    // between rows; At relies on both for its index. CreateDIBSection fills in m_bits. The section
    // starts out zeroed, which is black, so it is painted white before a test draws on it.
    CDibDc() {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {40, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_dib = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_dib);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        RECT all{0, 0, kWidth, kHeight};
        FillRect(m_dc, &all, white);
        DeleteObject(white);
    }
    // A bitmap can't be deleted while a DC has it selected, so the DC's first bitmap goes back in
    // before the section is deleted. The pixel memory behind m_bits goes with the section and is
    // not freed separately.
    ~CDibDc() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_dib);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    // The bitmap stores a pixel as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels are
    // taken apart and rebuilt: 0x00FF0000 in memory comes back as RGB(255, 0, 0). The coordinates
    // are not checked and must lie inside the bitmap.
    COLORREF At(int x, int y) const {
        uint32_t p = m_bits[y * kWidth + x];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
    // Runs the test on all 4800 pixels; a true result adds 1 to the count.
    int Count(const std::function<bool(COLORREF)>& test) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += test(At(x, y));
        return n;
    }

private:
    HDC m_dc;
    HBITMAP m_dib;
    HGDIOBJ m_old;
    uint32_t* m_bits = nullptr;
};

bool IsWhite(COLORREF c) {
    return c == RGB(255, 255, 255);
}
// The smallest channel, so a saturated colour counts as dark as black does: RGB(0, 0, 255) gives
// 0, RGB(200, 210, 220) gives 200 and white gives 255.
int Darkest(COLORREF c) {
    return std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
}

class Theme : public ::testing::Test {
protected:
    // When the assertion fails, the test body is skipped but TearDown still runs, then with a null
    // theme.
    void SetUp() override {
        theme = OpenThemeData(nullptr, L"Button");
        ASSERT_NE(theme, nullptr);
    }
    void TearDown() override { CloseThemeData(theme); }
    HTHEME theme = nullptr;
};

TEST_F(Theme, OnlyTheButtonClassHasATheme) {
    // The class list is split at semicolons and matched without regard to case or the space after
    // the separator; a later entry counts when an earlier one has no theme. "Buttons" below shows
    // that the whole name must match, not a prefix.
    HTHEME listed = OpenThemeData(nullptr, L"Edit; BUTTON");
    EXPECT_NE(listed, nullptr);
    EXPECT_EQ(CloseThemeData(listed), S_OK);
    // The second close must recognise the handle as stale, even though the fixture's own theme for
    // the same class is still open.
    EXPECT_EQ(CloseThemeData(listed), E_HANDLE);
    EXPECT_EQ(OpenThemeData(nullptr, L"Edit"), nullptr);
    EXPECT_EQ(OpenThemeData(nullptr, L"Buttons"), nullptr);
    EXPECT_EQ(OpenThemeData(nullptr, nullptr), nullptr);
}

TEST_F(Theme, GlyphSizesAndMetrics) {
    RECT box{0, 0, 200, 200};
    SIZE size{};
    // The glyphs keep their 13 by 13 size in a 200 by 200 box, while the push button further down
    // takes the width of the box.
    for (int part : {BP_CHECKBOX, BP_RADIOBUTTON}) {
        ASSERT_EQ(GetThemePartSize(theme, nullptr, part, 1, &box, TS_DRAW, &size), S_OK);
        EXPECT_EQ(size.cx, 13);
        EXPECT_EQ(size.cy, 13);
    }
    ASSERT_EQ(GetThemePartSize(theme, nullptr, BP_PUSHBUTTON, PBS_NORMAL, &box, TS_DRAW, &size), S_OK);
    EXPECT_EQ(size.cx, 200);
    int value = 0;
    ASSERT_EQ(GetThemeMetric(theme, nullptr, BP_PUSHBUTTON, PBS_DEFAULTED, TMT_BORDERSIZE, &value), S_OK);
    EXPECT_EQ(value, 2);
    ASSERT_EQ(GetThemeMetric(theme, nullptr, BP_CHECKBOX, CBS_CHECKEDHOT, TMT_WIDTH, &value), S_OK);
    EXPECT_EQ(value, 13);
    EXPECT_EQ(GetThemeMetric(theme, nullptr, BP_PUSHBUTTON, PBS_NORMAL, 9999, &value), E_PROP_ID_UNSUPPORTED);
}

TEST_F(Theme, PushButtonStatesLookDifferent) {
    // Both are indexed by state - 1, since the states run from 1 (normal) to 5 (defaulted):
    // faces[4] is the default button's.
    std::vector<COLORREF> faces, borders;
    for (int state = PBS_NORMAL; state <= PBS_DEFAULTED; ++state) {
        CDibDc dib;
        // Right and bottom are exclusive, so the button covers x 10..109 and y 5..34. That makes x
        // = 9 and x = 110 the first columns outside it.
        RECT rect{10, 5, 110, 35};
        ASSERT_EQ(DrawThemeBackground(theme, dib.Dc(), BP_PUSHBUTTON, state, &rect, nullptr), S_OK);
        faces.push_back(dib.At(60, 20));
        borders.push_back(dib.At(10, 20));
        EXPECT_TRUE(IsWhite(dib.At(9, 20))) << "nothing outside the rectangle";
        EXPECT_TRUE(IsWhite(dib.At(110, 20)));
        // The corner pixel may be left blank by a rounded corner, so it is enough that it or its
        // diagonal neighbour is painted.
        EXPECT_FALSE(IsWhite(dib.At(109, 34)) && IsWhite(dib.At(108, 33)));
    }
    // Normal, hot, pressed and disabled each have their own face; the default button differs
    // from a normal one by its border.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(faces[i], faces[j]) << i << " " << j;
    EXPECT_EQ(faces[4], faces[0]);
    EXPECT_NE(borders[4], borders[0]);
    for (int i = 0; i < 5; ++i) EXPECT_NE(borders[i], faces[i]);
}

TEST_F(Theme, CheckAndRadioGlyphsShowTheirState) {
    struct Case {
        int part, state;
        bool marked;
    };
    for (Case c :
         {Case{BP_CHECKBOX, CBS_UNCHECKEDNORMAL, false}, Case{BP_CHECKBOX, CBS_CHECKEDNORMAL, true},
          Case{BP_CHECKBOX, CBS_CHECKEDDISABLED, true}, Case{BP_RADIOBUTTON, RBS_UNCHECKEDHOT, false},
          Case{BP_RADIOBUTTON, RBS_CHECKEDPRESSED, true}}) {
        CDibDc dib;
        // The glyph is placed at the left edge and centred vertically: (40 - 13) / 2 gives 13 as
        // its top row, and row 19 is its middle.
        RECT rect{20, 0, 120, 40};  // the glyph box: x 20..32, y 13..25
        ASSERT_EQ(DrawThemeBackground(theme, dib.Dc(), c.part, c.state, &rect, nullptr), S_OK);
        EXPECT_FALSE(IsWhite(dib.At(20, 19))) << "left edge of the glyph";
        EXPECT_TRUE(IsWhite(dib.At(19, 19)));
        EXPECT_TRUE(IsWhite(dib.At(40, 19))) << "the rest of the rectangle is left for the text";
        EXPECT_TRUE(IsWhite(dib.At(26, 11)));
        // The mark: darker pixels inside the glyph's face.
        int inner = 0;
        // The inner 7 by 7 square starts three pixels in from each side of the glyph, which keeps
        // its outline out of the count.
        for (int y = 16; y <= 22; ++y)
            for (int x = 23; x <= 29; ++x) inner += Darkest(dib.At(x, y)) < 180;
        // Compared as booleans, so an unmarked glyph with too many dark pixels fails just as a
        // marked one with too few does. Up to 3 dark pixels still count as unmarked.
        EXPECT_EQ(inner > 3, c.marked) << "part " << c.part << " state " << c.state << ": " << inner;
    }
}

TEST_F(Theme, BackgroundStaysInsideTheClips) {
    CDibDc dib;
    HRGN region = CreateRectRgn(0, 0, 60, 40);
    SelectClipRgn(dib.Dc(), region);
    // The DC's region allows x 0..59 and the clip argument allows y 10..39; only their overlap may
    // be painted. Of the probes below, (30, 20) lies in both, (30, 5) misses the clip argument and
    // (80, 20) misses the region.
    RECT rect{0, 0, 120, 40}, clip{0, 10, 120, 40};
    ASSERT_EQ(DrawThemeBackground(theme, dib.Dc(), BP_PUSHBUTTON, PBS_HOT, &rect, &clip), S_OK);
    EXPECT_FALSE(IsWhite(dib.At(30, 20)));
    EXPECT_TRUE(IsWhite(dib.At(30, 5)));
    EXPECT_TRUE(IsWhite(dib.At(80, 20)));
    SelectClipRgn(dib.Dc(), nullptr);
    DeleteObject(region);
}

TEST_F(Theme, TextInTheStateColourOrTheGivenOne) {
    struct Case {
        int state;
        const DTTOPTS* options;
        std::function<bool(COLORREF)> ink;
    };
    // The cases keep a pointer to these options, so they must outlive the loop. The flag is what
    // makes crText count.
    DTTOPTS red{};
    red.dwSize = sizeof red;
    red.dwFlags = DTT_TEXTCOLOR;
    red.crText = RGB(255, 0, 0);
    const Case cases[] = {
        {PBS_NORMAL, nullptr, [](COLORREF c) { return c == RGB(0, 0, 0); }},
        {PBS_DISABLED, nullptr, [](COLORREF c) { return c == RGB(128, 128, 128); }},
        {PBS_NORMAL, &red, [](COLORREF c) { return c == RGB(255, 0, 0); }},
    };
    for (const Case& c : cases) {
        CDibDc dib;
        // Blue and OPAQUE differ from what the theme has to draw with, so text taking the DC's
        // colour, a filled background or settings not restored would each show up below.
        SetTextColor(dib.Dc(), RGB(0, 0, 255));
        SetBkMode(dib.Dc(), OPAQUE);
        RECT rect{0, 0, kWidth, kHeight};
        ASSERT_EQ(DrawThemeTextEx(theme, dib.Dc(), BP_PUSHBUTTON, c.state, L"Press", -1,
                                  DT_CENTER | DT_VCENTER | DT_SINGLELINE, &rect, c.options),
                  S_OK);
        // The test counts exact colour matches and asks for just a few, so the result does not
        // hang on the shape of the letters.
        EXPECT_GT(dib.Count(c.ink), 5);
        // The background stays transparent, and the DC's own settings are back.
        EXPECT_TRUE(IsWhite(dib.At(2, 2)));
        EXPECT_EQ(GetTextColor(dib.Dc()), RGB(0, 0, 255));
        EXPECT_EQ(GetBkMode(dib.Dc()), OPAQUE);
    }
    // The call without options takes the state's colour too, here for a disabled check box and
    // with an explicit text length.
    CDibDc plain;
    RECT rect{0, 0, kWidth, kHeight};
    ASSERT_EQ(DrawThemeText(theme, plain.Dc(), BP_CHECKBOX, CBS_UNCHECKEDDISABLED, L"Off", 3, DT_SINGLELINE,
                            0, &rect),
              S_OK);
    EXPECT_GT(plain.Count([](COLORREF c) { return c == RGB(128, 128, 128); }), 5);
}

TEST_F(Theme, BadInput) {
    CDibDc dib;
    RECT rect{0, 0, 50, 20};
    HTHEME closed = OpenThemeData(nullptr, L"Button");
    CloseThemeData(closed);
    DTTOPTS wrongSize{};
    wrongSize.dwSize = 3;
    struct Case {
        const char* what;
        HRESULT result, expected;
    };
    // The calls run while this array is being built, and the loop below only compares their
    // results. The null theme case also passes a null size pointer and still expects E_HANDLE, so
    // the handle has to be checked before the output pointer.
    const Case cases[] = {
        {"closed theme", DrawThemeBackground(closed, dib.Dc(), 1, 1, &rect, nullptr), E_HANDLE},
        {"null theme", GetThemePartSize(nullptr, nullptr, 3, 1, &rect, TS_DRAW, nullptr), E_HANDLE},
        {"bad DC", DrawThemeBackground(theme, nullptr, 1, 1, &rect, nullptr), E_HANDLE},
        {"text on a bad DC", DrawThemeText(theme, nullptr, 1, 1, L"x", 1, 0, 0, &rect), E_HANDLE},
        {"null rect", DrawThemeBackground(theme, dib.Dc(), 1, 1, nullptr, nullptr), E_INVALIDARG},
        {"unknown part", DrawThemeBackground(theme, dib.Dc(), 9, 1, &rect, nullptr), E_INVALIDARG},
        {"state 0", DrawThemeBackground(theme, dib.Dc(), BP_CHECKBOX, 0, &rect, nullptr), E_INVALIDARG},
        {"push state 6", DrawThemeBackground(theme, dib.Dc(), BP_PUSHBUTTON, 6, &rect, nullptr),
         E_INVALIDARG},
        {"null text", DrawThemeText(theme, dib.Dc(), 1, 1, nullptr, 1, 0, 0, &rect), E_INVALIDARG},
        {"options of the wrong size", DrawThemeTextEx(theme, dib.Dc(), 1, 1, L"x", 1, 0, &rect, &wrongSize),
         E_INVALIDARG},
        {"null size out", GetThemePartSize(theme, nullptr, 3, 1, &rect, TS_DRAW, nullptr), E_INVALIDARG},
        {"null metric out", GetThemeMetric(theme, nullptr, 1, 1, TMT_BORDERSIZE, nullptr), E_INVALIDARG},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // A failed call must not have drawn anything: the bitmap all the cases shared is still white.
    EXPECT_EQ(dib.Count([](COLORREF c) { return !IsWhite(c); }), 0);
}

TEST(ThemeLibrary, EntriesAreFoundByName) {
    HMODULE uxTheme = LoadLibraryW(L"UXTHEME.DLL");
    HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
    ASSERT_NE(uxTheme, nullptr);
    ASSERT_NE(dwmapi, nullptr);
    // The functions have different signatures, so both sides are cast to one pointer type and just
    // the addresses are compared; nothing is called through them. A name that is not found gives
    // null and fails the comparison.
    auto same = [](FARPROC found, auto* function) {
        return reinterpret_cast<void (*)()>(found) == reinterpret_cast<void (*)()>(function);
    };
    EXPECT_TRUE(same(GetProcAddress(uxTheme, "OpenThemeData"), &OpenThemeData));
    EXPECT_TRUE(same(GetProcAddress(uxTheme, "DrawThemeBackground"), &DrawThemeBackground));
    EXPECT_TRUE(same(GetProcAddress(uxTheme, "DrawThemeText"), &DrawThemeText));
    EXPECT_TRUE(same(GetProcAddress(uxTheme, "DrawThemeTextEx"), &DrawThemeTextEx));
    EXPECT_TRUE(same(GetProcAddress(uxTheme, "GetThemeMetric"), &GetThemeMetric));
    EXPECT_TRUE(same(GetProcAddress(uxTheme, "GetThemePartSize"), &GetThemePartSize));
    EXPECT_TRUE(same(GetProcAddress(dwmapi, "DwmIsCompositionEnabled"), &DwmIsCompositionEnabled));
    EXPECT_TRUE(same(GetProcAddress(dwmapi, "DwmEnableComposition"), &DwmEnableComposition));
    EXPECT_TRUE(same(GetProcAddress(dwmapi, "DwmSetWindowAttribute"), &DwmSetWindowAttribute));
    EXPECT_TRUE(same(GetProcAddress(dwmapi, "DwmGetWindowAttribute"), &DwmGetWindowAttribute));
    EXPECT_TRUE(same(GetProcAddress(dwmapi, "DwmFlush"), &DwmFlush));
}

}  // namespace
}  // namespace Corv::Platform::Testing
