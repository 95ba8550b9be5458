// Text output of a window, checked by where the drawn pixels fall: writing at the cursor, markup in
// fonts and colours, placement of lines (measured by the markup parser through the window), GDI+
// text with its placement, opacity and rotation, clipping, labels beside controls, and bad input.
#include <atomic>
#include <climits>
#include <cmath>
#include <string>
#include <thread>

#include "../WindowTestSupport.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

// GetTextSize packs the width in the low half and the height in the high half; Width and Height
// name the two.
class Text : public WindowTest {
protected:
    static int Width(PackedPair size) { return PackedLow(size); }
    static int Height(PackedPair size) { return PackedHigh(size); }
    // Pixels in the area strongly of the colour (each channel within 60).
    static int CountNear(const Platform::CPixelImage& image, RECT area, COLORREF colour) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += Near(At(image, x, y), colour, 60) ? 1 : 0;
        return count;
    }
};

TEST_F(Text, WriteDrawsAtTheCursorAndAdvancesIt) {
    CWindow* w = Open();
    // The null font handle measures in the window's current font, the one Write draws with, so
    // this size predicts both cursor and ink.
    const PackedPair size = w->GetTextSize(static_cast<HFONT>(nullptr), "Hello");
    ASSERT_GT(Width(size), 0);
    w->SetWritePos(20, 30);
    EXPECT_TRUE(w->Write("Hello"));
    EXPECT_EQ(w->GetWritePos(), PackPair(20 + Width(size), 30));
    const RECT ink = InkBox(Shown(w), kWhite);
    ASSERT_FALSE(Empty(ink));
    EXPECT_GE(ink.left, 20);
    // The first letter may start a few pixels inside its cell, so the ink's left edge gets a small
    // range and not an exact value.
    EXPECT_LE(ink.left, 23);
    EXPECT_GE(ink.top, 30);
    EXPECT_LE(ink.right, 20 + Width(size));
    EXPECT_LT(ink.bottom, 30 + Height(size));

    // A newline goes back to the margin one line down.
    EXPECT_TRUE(w->Writeln("!"));
    // x goes to the margin at 0, not back to 20 where the first write began.
    EXPECT_EQ(PackedLow(w->GetWritePos()), 0);
    EXPECT_GT(PackedHigh(w->GetWritePos()), 30);
}

TEST_F(Text, MarkupAndKeywordsChangeColourAndFontForTheWriteOnly) {
    CWindow* w = Open(300, 200);
    const HFONT before = w->GetCurrentFont();
    // The writes keep to separate bands of rows (0 to 49, 50 to 99, 100 on), so each colour count
    // or ink box sees only its own text.
    w->WriteXY(10, 10, "{red}RED{}");
    w->WriteXY(10, 60, "GGG", kw::fgColor(RgbColor{0, 160, 0}));
    w->WriteXY(10, 110, "Big", kw::Font("Arial,40"));
    w->WriteXY(150, 110, "Big");
    const auto shown = Shown(w);
    EXPECT_GT(CountNear(shown, RECT{0, 0, 300, 50}, RGB(255, 0, 0)), 10);
    EXPECT_GT(CountNear(shown, RECT{0, 50, 300, 100}, RGB(0, 160, 0)), 10);
    const RECT big = InkBoxIn(shown, kWhite, RECT{0, 100, 150, 200});
    const RECT small = InkBoxIn(shown, kWhite, RECT{150, 100, 300, 200});
    // Both boxes hold the same word, so only the font can make the difference; the second "Big"
    // also shows that Arial,40 did not outlast its write.
    EXPECT_GT(big.bottom - big.top, 2 * (small.bottom - small.top));
    // Every write put font and colours back.
    EXPECT_EQ(w->GetCurrentFont(), before);
    EXPECT_EQ(w->GetFgColor(), (RgbColor{0, 0, 0}));
}

TEST_F(Text, CentredLinesAreMeasuredWithTheirMarkupFonts) {
    CWindow* w = Open(300, 200);
    const char* text = "Top line\n{Arial,30}Big{}";
    // Each line is measured in the font it is drawn in: the first in the window's own, the second
    // in the font its tag names.
    const int width1 = Width(w->GetTextSize(static_cast<HFONT>(nullptr), "Top line"));
    const PackedPair big = w->GetTextSize("Arial,30", "Big");
    EXPECT_TRUE(w->Write(text, kw::Center(true)));
    const auto shown = Shown(w);
    const RECT all = InkBox(shown, kWhite);
    ASSERT_FALSE(Empty(all));
    const int lineHeight = Height(w->GetTextSize(static_cast<HFONT>(nullptr), "Top line"));
    // The cut between the lines is one line height below the first ink row, with a small gap. With
    // ink from row 70 and a height of 16, the first area ends at 84 and the second starts at 87.
    const RECT first = InkBoxIn(shown, kWhite, RECT{0, 0, 300, all.top + lineHeight - 2});
    const RECT second = InkBoxIn(shown, kWhite, RECT{0, all.top + lineHeight + 1, 300, 200});
    EXPECT_NEAR(first.left, (300 - width1) / 2, 3);
    EXPECT_NEAR(second.left, (300 - Width(big)) / 2, 4);
    // The block (both lines' heights) sits in the middle.
    EXPECT_NEAR((all.top + all.bottom) / 2, 100, 8);
}

// Each tag takes the room it is drawn with: colours none, closes and styles as the writer pairs
// them, a tag the writer does not read opens nothing, a value tag without "=" leaves the rest as text.
TEST_F(Text, PlacedTextIsCentredByTheWidthItIsDrawnWith) {
    for (const char* text :
         {"{128,0,0}Dark red words", "{bold}Bold words here", "{bold}{italic}Bold and italic words",
          "{40}Big{/}small", "{40}{nosuch}Big{/}small", "{fg red}rest of it"}) {
        SCOPED_TRACE(text);
        CWindow* w = Open(400, 120);
        w->SetFont("defaultfont");  // a font with bold and italic variants
        w->SetWritePos(0, 30);
        EXPECT_TRUE(w->Write(text, kw::CenterX(true)));
        const RECT ink = InkBox(Shown(w), kWhite);
        // A failure is recorded and the loop goes on, where ASSERT would end the test and leave
        // the remaining texts untried.
        if (Empty(ink)) {
            ADD_FAILURE() << "nothing drawn";
            continue;
        }
        // ink.right is the last inked column, so 1 is added: ink from 150 to 249 gives 400 / 2.0 =
        // 200. A wrongly measured width moves the centre by half the error, so 2.5 allows for
        // about 5 pixels.
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 200, 2.5);
    }
}

TEST_F(Text, PlacementPutsTheTextAtTheEdgesOfTheWindowOrRegion) {
    struct Case {
        const char* name;
        ckw options;
        bool right, bottom;
    };
    for (const Case& c : {Case{"top left", kw::JustTopLeft(true), false, false},
                          Case{"bottom right", kw::JustBottomRight(true), true, true},
                          Case{"bottom left", kw::JustBottomLeft(true), false, true}}) {
        SCOPED_TRACE(c.name);
        CWindow* w = Open(200, 120);
        // The cursor starts away from every edge, so a write that ignored the placement would fail
        // the checks below.
        w->SetWritePos(70, 50);
        w->Write("Edge", c.options);
        const RECT ink = InkBox(Shown(w), kWhite);
        ASSERT_FALSE(Empty(ink));
        if (c.right)
            EXPECT_GE(ink.right, 193);
        else
            EXPECT_LE(ink.left, 3);
        if (c.bottom)
            EXPECT_GE(ink.bottom, 110);
        else
            EXPECT_LE(ink.top, 6);
    }
    // Inside a region the placement is relative to it.
    CWindow* w = Open(200, 120);
    // The region spans x 100 to 180 and y 60 to 100, so its top left corner is where the letter
    // belongs.
    w->Write("R", kw::JustTopLeft(true) + kw::SetRegion(kwValue::Rect{100, 60, 80, 40}));
    const RECT ink = InkBox(Shown(w), kWhite);
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.left, 103);
    EXPECT_GE(ink.top, 60);
}

TEST_F(Text, WriteAAPlacesRotatesAndBlends) {
    CWindow* w = Open(240, 160);
    // Bottom right: the text box's corner at (W - 1, H - 1).
    EXPECT_TRUE(w->WriteAA(0, 0, L"Corner", kw::TextJust("bottomright")));
    RECT ink = InkBox(Shown(w), kWhite);
    ASSERT_FALSE(Empty(ink));
    // GDI+ pads text inside its box, so the ink may stop short of the last column, 239, but must
    // not be missing from the corner.
    EXPECT_LE(ink.right, 239);
    EXPECT_GE(ink.right, 225);
    EXPECT_LE(ink.bottom, 159);
    EXPECT_GE(ink.bottom, 145);

    // At a point: the box starts there.
    w->Cls(RgbColor{255, 255, 255});
    EXPECT_TRUE(w->WriteAA(50, 40, "X"));
    ink = InkBox(Shown(w), kWhite);
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.left, 58);
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.top, 48);

    // A quarter turn makes a wide word tall.
    w->Cls(RgbColor{255, 255, 255});
    EXPECT_TRUE(w->WriteAA(60, 40, L"WWWWWWWW", kw::AngleDeg(90)));
    ink = InkBox(Shown(w), kWhite);
    // Unrotated, the eight letters are far wider than tall, so this ratio holds only if the turn
    // was applied.
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));

    // Opacity sends Write the GDI+ way: the cursor stays, black at half opacity is grey.
    w->Cls(RgbColor{255, 255, 255});
    w->SetWritePos(30, 30);
    // The large font gives strokes thick enough to have fully covered pixels; at smoothed edges
    // alone the grey would be too light.
    EXPECT_TRUE(w->Write("IIII", kw::Opacity(128) + kw::Font("Arial,40")));
    EXPECT_EQ(w->GetWritePos(), PackPair(30, 30));
    const auto shown = Shown(w);
    int darkest = 255;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) darkest = std::min<int>(darkest, GetRValue(At(shown, x, y)));
    // Black at opacity 128 over white leaves 255 - 128 = 127; the red channel is enough to read a
    // grey.
    EXPECT_NEAR(darkest, 127, 8);
    EXPECT_FALSE(w->WriteAA(0, 0, L""));
}

TEST_F(Text, ClipRegionCutsTheWriteAndLeavesTheOldClip) {
    CWindow* w = Open(240, 160);
    ASSERT_TRUE(w->ClipWindow(0, 0, 120, 160));
    EXPECT_FALSE(w->ClipWindow(0, 0, 10, 10));  // one clip at a time
    // The row of letters is wider than both clips, so the narrower one, 50, decides where the ink
    // ends.
    w->Write("MMMMMMMMMMMMMMMMMMMM", kw::At(0, 20) + kw::ClipRegion(kwValue::Rect{0, 0, 50, 160}));
    const TextState& state = w->GetWindowData()->Text().State();
    EXPECT_TRUE(state.clipOn);
    // 120 is the right edge of the clip set before the write, so the write's own 50 has been taken
    // back.
    EXPECT_EQ(state.clipRect.right, 120);
    EXPECT_TRUE(w->ResetClip());
    const RECT ink = InkBox(Shown(w), kWhite);
    ASSERT_FALSE(Empty(ink));
    EXPECT_LT(ink.right, 50);
}

TEST_F(Text, CursorCallsFontCallsAndLabels) {
    CWindow* w = Open(300, 200);
    // A negative indent is accepted but stored as 0, for the margin and the cursor alike.
    EXPECT_TRUE(w->SetWriteIndent(-5));
    EXPECT_EQ(PackedLow(w->GetWritePos()), 0);
    EXPECT_EQ(w->GetWindowData()->Text().State().leftMargin, 0);
    // An unset coordinate keeps the cursor's current value, here x at 0, while y moves to 44.
    EXPECT_TRUE(w->SetWritePos(kUnsetCoordinate, 44));
    EXPECT_EQ(w->GetWritePos(), PackPair(0, 44));
    EXPECT_EQ(w->SetFontSize(0), nullptr);
    EXPECT_NE(w->SetFontSize(12), nullptr);
    EXPECT_GT(w->GetFontHeight(), 0);
    EXPECT_STRNE(w->GetFontName(w->GetCurrentFont()), "");
    w->SetFont("Arial,16");

    const kwValue::Rect control{100, 50, 60, 20};
    const PackedPair size = w->GetTextSize(static_cast<HFONT>(nullptr), "Label");
    const int tw = Width(size), th = Height(size);
    struct Case {
        int mode;
        ckw options;
        int x, y;
    };
    const int middle = 50 + (20 - th) / 2;
    // The control covers x 100 to 160 and y 50 to 70. Mode 1 sits above it and mode 2 below, each
    // 2 pixels off (70 + 2 = 72). Mode 3 starts at 160 + 2 + 5 = 167, and mode 4 ends 16 before
    // the control. Modes 12 and 6 count from the window's left edge, giving 7 and 0.
    for (const Case& c :
         {Case{1, kwNone, 100, 50 - th - 2}, Case{2, kwNone, 100, 72}, Case{3, kw::Keyword84(5), 167, middle},
          Case{4, kw::Keyword84(-10), 100 - tw - 16, middle}, Case{12, kw::Keyword84(7), 7, middle},
          Case{6, kwNone, 0, middle}}) {
        SCOPED_TRACE(c.mode);
        const ControlLabel label = w->PlaceControlLabel(control, "Label", c.mode, false, c.options);
        EXPECT_EQ(label.x, c.x);
        EXPECT_EQ(label.y, c.y);
        // The distance runs between the two left edges without a sign: 67 for mode 3, 93 for mode
        // 12, 0 above or below.
        EXPECT_EQ(label.distance, std::abs(c.x - 100));
        EXPECT_EQ(label.height, th);
    }
    EXPECT_EQ(w->PlaceControlLabel(kwValue::Rect{5, 5, 0, 0}, "Label", 3, false).height, 0);

    // Written labels leave cursor and colour as they were.
    w->SetWritePos(3, 4);
    w->WriteControlLabel(control, "Label", 4, false, kw::fgColor(RgbColor{0, 0, 200}));
    EXPECT_EQ(w->GetWritePos(), PackPair(3, 4));
    EXPECT_EQ(w->GetFgColor(), (RgbColor{0, 0, 0}));
    const RECT ink = InkBox(Shown(w), kWhite);
    EXPECT_LT(ink.right, 100);
}

TEST_F(Text, BadInputGivesTheDocumentedResultsWithoutCrashing) {
    CWindow* w = Open(200, 120);
    EXPECT_FALSE(w->Write(nullptr));
    EXPECT_FALSE(w->Write(""));
    // 0xff and 0xfe never occur in UTF-8, and the last two bytes begin a three-byte character that
    // is cut off.
    EXPECT_TRUE(w->Write("\xff\xfe\xc3 broken \xe2\x82"));
    // The literal is split because A is a hex digit: joined, the escape \x08 would swallow the
    // letters after it.
    EXPECT_TRUE(
        w->Write("\x01\x08"
                 "AAAAAAAA escape bytes \x01\x01\x01"));
    EXPECT_TRUE(w->WriteAA(10, 10, "\xff\xfe\xc3\x01\x08"));
    const std::string huge(1 << 20, 'x');
    EXPECT_TRUE(w->Write(huge.c_str()));
    EXPECT_TRUE(w->Write(huge.c_str(), kw::Center(true)));
    EXPECT_GE(PackedLow(w->GetTextSize(static_cast<HFONT>(nullptr), huge.c_str())), 0);

    // Init builds keyword nodes by id, so Write gets options it does not use and must still draw
    // and return true.
    ckw unknown;
    ckw::Init(unknown, 199, [](ckw& node) { node.Store(int32_t{12345}); });
    ckw outOfRange;
    ckw::Init(outOfRange, 9999, [](ckw& node) { node.Store(int32_t{1}); });
    EXPECT_TRUE(w->Write("unknown", unknown + outOfRange));
    EXPECT_TRUE(w->Write("negative", kw::ClipRegion(kwValue::Rect{-5, -5, -100, -100}) + kw::Center(true)));
    EXPECT_TRUE(w->Write("far", kw::At(INT_MIN + 1, INT_MAX)));
    EXPECT_TRUE(
        w->WriteAA(INT_MAX, INT_MIN, L"far", kw::Pos(kwValue::IntPair{INT_MAX, INT_MIN}) + kw::AngleDeg(45)));
    EXPECT_TRUE(w->WriteAA(10, 10, L"nan", kw::AngleRad(std::nan(""))));
    EXPECT_TRUE(w->SetWritePos(INT_MAX, INT_MAX));
    EXPECT_TRUE(w->Write("off the window"));
    // The control's right edge lies beyond the int range, so only the height, which does not
    // depend on the position, is compared.
    EXPECT_EQ(w->PlaceControlLabel(kwValue::Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, "x", 3, true).height,
              Height(w->GetTextSize(static_cast<HFONT>(nullptr), "x")));
    EXPECT_EQ(w->GetTextSizeGdiPlus(""), PackPair(0, 0));
    EXPECT_TRUE(w->WriteFormatXY(5, 5, "%s and %d", "text", 42));
}

TEST_F(Text, AWindowClosedFromAnotherThreadWhileWrittenTo) {
    CWindow* w = Open(200, 120);
    std::atomic<bool> started{false};
    std::atomic<int> writes{0};
    std::thread writer([&] {
        started = true;
        // The loop ends only when Write returns false, which closing the window brings about;
        // otherwise join would never return. Odd and even counts alternate centred and plain
        // writes, so the close can meet either path.
        while (
            w->Write("{blue}busy {Arial,20}writer{} text\n", writes.load() % 2 ? kw::Center(true) : kwNone))
            writes.fetch_add(1);
    });
    while (!started.load()) Sleep(1);
    // Gives the writer time to finish some writes, so that the close falls among them.
    Sleep(30);
    EXPECT_TRUE(w->CloseWindow());
    // The lambda uses the test's locals by reference, so the thread must end before they go; after
    // the join the count is final too.
    writer.join();
    EXPECT_GT(writes.load(), 0);
    // The pointer still takes calls after the close, and Write reports the closed window by
    // returning false.
    EXPECT_FALSE(w->Write("after"));
}

}  // namespace
}  // namespace CorvTest
