// CWindow::WriteSmoothXY: Write at a position with every piece drawn smoothed, checked by what the
// window shows: markup and keywords still reach the pieces, the cursor stays, and writes after it
// are plain again.
#include "../WindowTestSupport.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class TextSmooth : public WindowTest {
protected:
    // Open, with the window's first paint done before the test draws: it clears the back buffer.
    CWindow* OpenSettled(int width, int height) {
        CWindow* window = Open(width, height);
        CTestDriver::WaitIdle();
        window->Cls(RgbColor{255, 255, 255});
        return window;
    }
    static int CountNear(const Platform::CPixelImage& image, RECT area, COLORREF colour, int tolerance) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += Near(At(image, x, y), colour, tolerance) ? 1 : 0;
        return count;
    }
    // Whether two areas of the same size show the same pixels.
    static bool SameArea(const Platform::CPixelImage& image, RECT a, POINT b) {
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                if (image.At(x, y) != image.At(b.x + x - a.left, b.y + y - a.top)) return false;
        return true;
    }
};

TEST_F(TextSmooth, MarkupColoursAndLinesReachThePiecesAndTheCursorStays) {
    CWindow* w = OpenSettled(300, 160);
    w->SetFont("Arial,30");
    w->SetWritePos(5, 6);
    EXPECT_TRUE(w->WriteSmoothXY(20, 20, "{red}RED{}\n{blue}BLUE{}"));
    EXPECT_EQ(w->GetWritePos(), PackPair(5, 6));
    EXPECT_EQ(w->GetFgColor(), (RgbColor{0, 0, 0}));

    const auto shown = Shown(w);
    const RECT all = InkBox(shown, kWhite);
    ASSERT_FALSE(Empty(all));
    EXPECT_GE(all.top, 20);
    const int middle = (all.top + all.bottom) / 2;
    // The first line starts at the given x; the newline goes back to the margin.
    EXPECT_GE(InkBoxIn(shown, kWhite, RECT{0, 0, 300, middle}).left, 20);
    EXPECT_LT(InkBoxIn(shown, kWhite, RECT{0, middle, 300, 160}).left, 20);
    const RECT top{0, 0, 300, middle}, bottom{0, middle, 300, 160};
    // Fully covered pixels in each line's colour, none of the other line's.
    EXPECT_GT(CountNear(shown, top, RGB(255, 0, 0), 2), 20);
    EXPECT_EQ(CountNear(shown, top, RGB(0, 0, 255), 60), 0);
    EXPECT_GT(CountNear(shown, bottom, RGB(0, 0, 255), 2), 20);
    EXPECT_EQ(CountNear(shown, bottom, RGB(255, 0, 0), 60), 0);
}

TEST_F(TextSmooth, OnlyTheSmoothedWriteDrawsDifferently) {
    CWindow* w = OpenSettled(300, 160);
    w->SetFont("Arial,20");
    const char* text = "Smooth sailing";
    w->WriteXY(10, 10, text);
    w->WriteSmoothXY(10, 60, text);
    w->WriteXY(10, 110, text);
    const auto shown = Shown(w);
    const RECT plain = InkBoxIn(shown, kWhite, RECT{0, 0, 300, 50});
    const RECT smooth = InkBoxIn(shown, kWhite, RECT{0, 50, 300, 100});
    ASSERT_FALSE(Empty(plain));
    ASSERT_FALSE(Empty(smooth));
    // Where the text falls is the same, give or take the rounding of the double size...
    EXPECT_NEAR(smooth.left, plain.left, 2);
    EXPECT_NEAR(smooth.right, plain.right, 3);
    EXPECT_NEAR(smooth.top - 50, plain.top, 2);
    // ...but the pixels are not those of plain text, and the plain write after it is plain again.
    const RECT band{0, 0, 300, 50};
    EXPECT_FALSE(SameArea(shown, band, POINT{0, 50}));
    EXPECT_TRUE(SameArea(shown, band, POINT{0, 100}));
}

TEST_F(TextSmooth, ABackgroundKeywordFillsThePieceBoxes) {
    CWindow* w = OpenSettled(300, 120);
    const RgbColor green{0, 200, 0};
    EXPECT_TRUE(w->WriteSmoothXY(30, 40, "Filled", kw::bgColor(green)));
    const auto shown = Shown(w);
    const PackedPair size = w->GetTextSize(static_cast<HFONT>(nullptr), "Filled");
    const RECT box = InkBox(shown, kWhite);
    EXPECT_EQ(box.left, 30);
    EXPECT_EQ(box.top, 40);
    EXPECT_NEAR(box.right + 1 - box.left, PackedLow(size), 3);
    EXPECT_NEAR(box.bottom + 1 - box.top, PackedHigh(size), 3);
    EXPECT_TRUE(Near(At(shown, 31, 41), RGB(0, 200, 0), 2));
    // The background mode and colour are the window's own again afterwards.
    EXPECT_TRUE(w->WriteSmoothXY(30, 80, "Clear"));
    EXPECT_EQ(CountNear(Shown(w), RECT{0, 75, 300, 120}, RGB(0, 200, 0), 30), 0);
}

}  // namespace
}  // namespace CorvTest
