// Bitmap windows opened from a window: the cascade, what they show and where, their title, close and
// refusals; and the dialogs a window runs with nobody there: the continue dialog and the progress bar.
#include <cstdlib>
#include <string>

#include "../WindowTestSupport.h"
#include "options/KeywordConstructors.h"
#include "options/Placement.h"
#include "toolkit/DialogHelper.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/DialogResponder.h"

namespace CorvTest {
namespace {

using namespace Corv;

// kRed and kBlue are the colours TwoBands fills with; kGreen is the background that BitmapBox
// measures against, so it has to stay well apart from both.
constexpr COLORREF kRed = RGB(220, 30, 30), kBlue = RGB(30, 30, 220), kGreen = RGB(30, 200, 30);

// 40 x 30: the top half red, the bottom half blue (rows stored bottom-up).
CBitmap TwoBands() {
    CBitmap bitmap = CBitmap::Create(40, 30);
    // FillRect takes red in the low byte and blue in the third, so this number is RGB(30, 30,
    // 220), although a pixel in memory starts with its blue byte.
    bitmap.FillRect(30 | 30 << 8 | 220 << 16, 0, 0, 40, 15);   // memory rows 0..14: the bottom
    bitmap.FillRect(220 | 30 << 8 | 30 << 16, 0, 15, 40, 15);  // memory rows 15..29: the top
    return bitmap;
}

class BitmapWindows : public WindowTest {
protected:
    // Returns the window it tracks, so a test can wrap the opening call and go on using the result
    // in the same expression.
    CWindow* Opened(CWindow* window) {
        Track(window);
        return window;
    }
    // The box of non-background pixels of a bitmap window (its bitmap).
    RECT BitmapBox(CWindow* window) { return InkBox(Shown(window), kGreen, 40); }
};

TEST_F(BitmapWindows, WindowsWithoutPositionCascadeAndStartANewColumn) {
    CWindow* owner = Open();
    const CBitmap bitmap = TwoBands();
    // Each window opens 100 further right and down than the one before. After the fifth, at (450,
    // 450), the next goes back to the top, 100 to the right of where the first column began: (150,
    // 50).
    const PackedPair expected[] = {PackPair(50, 50),   PackPair(150, 150), PackPair(250, 250),
                                   PackPair(350, 350), PackPair(450, 450), PackPair(150, 50)};
    for (PackedPair at : expected) {
        CWindow* shown = Opened(owner->BitmapWindow(bitmap));
        ASSERT_TRUE(shown->isValid());
        EXPECT_EQ(shown->GetWindowPos(), at);
    }
    // A given position is used as it is and still moves the cascade on.
    EXPECT_EQ(Opened(owner->BitmapWindow(7, 9, bitmap))->GetWindowPos(), PackPair(7, 9));
    // The second column runs (150, 50), (250, 150), (350, 250). The window placed at (7, 9) used
    // up the middle step, so this one gets the third.
    EXPECT_EQ(Opened(owner->BitmapWindow(bitmap))->GetWindowPos(), PackPair(350, 250));
}

TEST_F(BitmapWindows, TheBitmapSitsAtItsPlacementInsideThePadding) {
    CWindow* owner = Open();
    const CBitmap bitmap = TwoBands();
    struct Case {
        ckw placement;
        LONG left, top;
    };
    // The padding is the total for both sides: the window is 40 + 20 by 30 + 10, leaving 20 x 10
    // free. Centred means half of that, (10, 5); the left and top edges give 0, the right edge 20
    // and the bottom edge 10. Without a placement the bitmap is centred.
    Case cases[] = {
        {kwNone, 10, 5},
        {kw::CenterXY(true), 10, 5},
        {kw::Just(Placement::LeftCenter), 0, 5},
        {kw::Just("rightcenter"), 20, 5},
        {kw::JustTopCenter(true), 10, 0},
        {kw::JustBottomCenter(true), 10, 10},
    };
    for (Case& c : cases) {
        CWindow* shown = Opened(owner->BitmapWindow(
            0, 0, bitmap, kw::PadX(20) + kw::PadY(10) + kw::bgColor(RgbColor{30, 200, 30}) + c.placement));
        ASSERT_TRUE(shown->isValid());
        EXPECT_EQ(shown->GetWindowSize(), PackPair(60, 40));
        const RECT box = BitmapBox(shown);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        // The right and bottom of the box are the last pixels inside it, so a width of 40 shows as
        // a difference of 39.
        EXPECT_EQ(box.right - box.left, 39);
        EXPECT_EQ(box.bottom - box.top, 29);
        const auto image = Shown(shown);
        // Rows 2 and 27 of the bitmap lie well inside the upper and the lower band, which meet at
        // row 15.
        EXPECT_TRUE(Near(At(image, c.left + 5, c.top + 2), kRed)) << c.left << "," << c.top;
        EXPECT_TRUE(Near(At(image, c.left + 5, c.top + 27), kBlue));
    }

    // Reversed rows: the blue band on top.
    CWindow* reversed =
        Opened(owner->BitmapWindowR(bitmap, kw::PadX(20) + kw::PadY(10) + kw::bgColor("green")));
    ASSERT_TRUE(reversed->isValid());
    const auto image = Shown(reversed);
    // Centred at (10, 5), so these are the same bitmap rows 2 and 27 as above, with the colours
    // exchanged.
    EXPECT_TRUE(Near(At(image, 15, 7), kBlue));
    EXPECT_TRUE(Near(At(image, 15, 32), kRed));
}

TEST_F(BitmapWindows, TitleCloseAndHidden) {
    CWindow* owner = Open();
    const CBitmap bitmap = TwoBands();
    CWindow* plain = Opened(owner->BitmapWindow(bitmap));
    wchar_t title[64] = {};
    GetWindowTextW(plain->GetWindowHandle(), title, 64);
    // Finding the text at position 0 tests only how the title begins; whatever follows these words
    // is left open.
    EXPECT_EQ(std::wstring(title).rfind(L"Bitmap Window", 0), 0u);
    CWindow* named = Opened(owner->BitmapWindow(bitmap, kw::Title("Picture")));
    // The buffer still holds the longer title, but the new text is written with its terminating
    // null, so the comparison sees only "Picture".
    GetWindowTextW(named->GetWindowHandle(), title, 64);
    EXPECT_STREQ(title, L"Picture");

    // Closing hides the window; it stays for the program.
    ASSERT_TRUE(named->isVisible());
    ASSERT_TRUE(CTestDriver::ClickFrameButton(named->GetWindowHandle(), HTCLOSE));
    EXPECT_FALSE(named->isVisible());
    EXPECT_TRUE(named->isValid());

    EXPECT_FALSE(Opened(owner->BitmapWindow(bitmap, kw::Hidden(true)))->isVisible());
}

TEST_F(BitmapWindows, EmptyBitmapsAndUnusableOwnersGiveTheEmptyWindow) {
    CWindow* owner = Open();
    const CBitmap empty;
    // Addresses are compared: a refusal returns the one shared empty window, not null, so a caller
    // can ask the result isValid() without a null check.
    EXPECT_EQ(owner->BitmapWindow(empty), &EmptyWindow());
    EXPECT_EQ(owner->BitmapWindowR(empty), &EmptyWindow());
    EXPECT_EQ(EmptyWindow().BitmapWindow(TwoBands()), &EmptyWindow());
    // A refused bitmap does not move the cascade.
    EXPECT_EQ(Opened(owner->BitmapWindow(TwoBands()))->GetWindowPos(), PackPair(50, 50));
}

// ---- Dialogs with nobody there ---------------------------------------------------------------------

class WindowDialogs : public WindowTest {
protected:
    // The responder's functions are static, so its scripts and records outlast a test; resetting
    // before and after keeps one test's answers out of the next.
    void SetUp() override {
        CDialogResponder::SetHold(false);
        CDialogResponder::Reset();
    }
    void TearDown() override {
        CDialogResponder::Reset();
        WindowTest::TearDown();
    }
    static CDialogRecord Last() {
        const auto records = CDialogResponder::Records();
        // With no dialog recorded this gives a blank record, so the caller's checks fail plainly
        // where back() on an empty vector would be undefined.
        return records.empty() ? CDialogRecord{} : records.back();
    }
    static bool HasText(const CDialogRecord& record, const std::string& text) {
        // Whole texts are compared, so the spaces around a label count too.
        for (const std::string& shown : record.texts)
            if (shown == text) return true;
        return false;
    }
};

TEST_F(WindowDialogs, ContinueDialogShowsItsTextAndTitleAndTakesTheAnswer) {
    CWindow* window = Open();
    // The answer is queued first because ContinueDialog returns only once the dialog has ended, as
    // the closed record below shows. A null text brings up the standard one.
    CDialogResponder::Script({CDialogAnswer::Button(kDialogOk)});
    window->ContinueDialog(nullptr, "All done");
    CDialogRecord record = Last();
    EXPECT_EQ(record.caption, "All done");
    EXPECT_TRUE(HasText(record, "  Press to Continue  "));
    EXPECT_TRUE(record.scripted);
    EXPECT_FALSE(record.open);

    // Without a script the headless default answer ends it.
    window->ContinueDialog("Saved.", "Files");
    record = Last();
    EXPECT_EQ(record.caption, "Files");
    EXPECT_TRUE(HasText(record, "Saved."));
    EXPECT_TRUE(record.defaulted);
    EXPECT_EQ(record.result, kDialogOk);
}

TEST_F(WindowDialogs, ProgressBarIsHeldBetweenNoneAndAll) {
    CDialogHelper& dialogs = CCorvane::Current()->dialogs;
    // The bar's window is there to ask for only after PleaseWait has been called with the progress
    // option.
    dialogs.PleaseWait("Copying", kw::ProgressBar(true));
    CWindow* bar = dialogs.ProgressBarWindow();
    ASSERT_NE(bar, nullptr);
    const int32_t width = PackedLow(bar->GetWindowSize());
    constexpr COLORREF kFill = RGB(70, 140, 250);
    // Sets the progress, waits for the repaint, then returns the colour near the top left corner
    // and the width of the percentage text.
    const auto textWidth = [&](int32_t percent) {
        EXPECT_TRUE(dialogs.SetProgress(percent));
        CTestDriver::WaitIdle();
        const auto image = Shown(bar);
        // The text is looked for against whatever colour lies behind it, the empty bar at 0 or the
        // fill at 100, so the corner pixel serves as the background for both.
        const COLORREF corner = At(image, 1, 1);
        const RECT text = InkBoxIn(image, corner, RECT{0, 0, width, 15}, 100);
        return std::make_pair(corner, text.right - text.left);
    };
    // Below the range: -20 is accepted but shown as 0. Drawn as it stands, "-20%" would be about
    // as wide as "100%" and fail the width comparison at the end.
    const auto [emptyCorner, zeroWidth] = textWidth(-20);  // nothing filled, "0%"
    EXPECT_FALSE(Near(emptyCorner, kFill));
    const auto [fullCorner, hundredWidth] = textWidth(150);  // all filled, "100%"
    EXPECT_TRUE(Near(fullCorner, kFill));
    // The left corner would be filled at a small percentage as well; a pixel next to the right
    // edge shows that the fill spans the whole bar.
    EXPECT_TRUE(Near(At(Shown(bar), width - 2, 13), kFill));
    EXPECT_GT(zeroWidth, 5);
    EXPECT_GT(hundredWidth, zeroWidth + 8);  // two more digits
    dialogs.ClosePleaseWait();
}

}  // namespace
}  // namespace CorvTest
