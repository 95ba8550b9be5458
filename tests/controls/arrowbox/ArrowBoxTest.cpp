// The arrow box beside an edit box: where it goes, what a press on each arrow does to the box, what
// it looks like, and arrow boxes that cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/arrowbox/ArrowBox.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class ArrowBoxes : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override {
        window = Open(420, 300);
        window->Cls(RgbColor{90, 90, 90});
    }
    CEditBox* BoxWithArrows(int32_t x, int32_t y, int32_t width, int32_t height) {
        CEditBox* box = window->NewInputBox(x, y, width, height);
        EXPECT_TRUE(box->IsAttached());
        EXPECT_TRUE(box->AddArrowBox());
        CTestDriver::WaitIdle();
        return box;
    }
    // Clicked as a user would, each arrow steps the box once: from 5, the up arrow takes the box's
    // number down one step and the down arrow back up.
    void ExpectClicksStepTheBox(CEditBox* box) {
        CArrowBox* arrows = box->GetArrowBox();
        box->SetText("5");
        ClickCentre(arrows->UpButton()->GetWindowHandle());
        EXPECT_STREQ(box->GetText(), "4");
        ClickCentre(arrows->DownButton()->GetWindowHandle());
        EXPECT_STREQ(box->GetText(), "5");
    }
};

TEST_F(ArrowBoxes, SitsAgainstTheBoxCentredOnItsMiddleLine) {
    const struct {
        int32_t height, y, childHeight, downY;
    } cases[] = {{21, 51, 19, 10}, {20, 51, 18, 9}};  // masks 12 x 9; an odd height leaves a gap
    for (const auto& c : cases) {
        CEditBox* box = BoxWithArrows(100, 50, 80, c.height);
        CArrowBox* arrows = box->GetArrowBox();
        ASSERT_NE(arrows, nullptr);
        ASSERT_FALSE(arrows->Failed());
        EXPECT_EQ(arrows->GetLocation(), PackPair(180, c.y)) << c.height;
        EXPECT_EQ(arrows->GetSize(), PackPair(12, c.childHeight)) << c.height;
        EXPECT_EQ(arrows->ChildWindow()->GetWindowPos(), PackPair(180, c.y)) << c.height;
        EXPECT_EQ(arrows->UpButton()->GetLocation(), PackPair(0, 0));
        EXPECT_EQ(arrows->DownButton()->GetLocation(), PackPair(0, c.downY)) << c.height;
        EXPECT_TRUE(arrows->ChildWindow()->isVisible());
        // The box's totals now take the arrows in; its own place is unchanged.
        EXPECT_EQ(box->GetTotalWidth(), PackedLow(box->GetSize()) + 12);
        EXPECT_EQ(box->GetLocation(true), PackPair(100, 50));
        // A second call only shows the arrow box it has.
        EXPECT_TRUE(box->AddArrowBox());
        EXPECT_EQ(box->GetArrowBox(), arrows);
    }
}

TEST_F(ArrowBoxes, EachPressStepsTheBoxOneNotch) {
    CEditBox* box = BoxWithArrows(100, 50, 80, 21);
    ASSERT_TRUE(box->SetMouseWheel(1, -1, 0, 10));
    HWND target = box->GetWindowHandle();
    CArrowBox::CArrowHandler up(0, target), down(1, target);
    const struct {
        CArrowBox::CArrowHandler* handler;
        const char* after;
    } presses[] = {{&up, "4"}, {&down, "6"}};  // each from 5: one notch away, one toward the user
    for (const auto& p : presses) {
        box->SetText("5");
        EXPECT_EQ(p.handler->OnPressed(), 1);
        EXPECT_STREQ(box->GetText(), p.after);
    }
    // A disabled box is not stepped, and the press still goes on.
    ASSERT_TRUE(box->Disable());
    EXPECT_EQ(up.OnPressed(), 1);
    EXPECT_STREQ(box->GetText(), "6");
    ASSERT_TRUE(box->Enable());

    ExpectClicksStepTheBox(box);

    // A second arrow box finds the styles registered and works on its own box.
    CEditBox* other = BoxWithArrows(100, 150, 60, 24);
    ASSERT_TRUE(other->SetMouseWheel(2, -2, 0, 10));
    other->SetText("3");
    const std::string first = box->GetText();
    ClickCentre(other->GetArrowBox()->DownButton()->GetWindowHandle());
    EXPECT_GT(std::atoi(other->GetText()), 3);
    EXPECT_EQ(box->GetText(), first);
}

// Held down, an arrow steps once at the press and again only once the pointer has rested for the
// platform's hover time; then it repeats quickly until released.
TEST_F(ArrowBoxes, AHeldArrowRepeatsOnlyAfterTheHoverTime) {
    CEditBox* box = BoxWithArrows(100, 50, 80, 21);
    ASSERT_TRUE(box->SetMouseWheel(1, -1, -1000, 1000));
    box->SetText("500");
    const HWND down = box->GetArrowBox()->DownButton()->GetWindowHandle();
    const POINT c = CentreOf(down);
    CTestDriver::MoveMouseTo(down, c.x, c.y);
    CTestDriver::WaitIdle();
    const int32_t pressed = Platform::ClockMs();
    CTestDriver::MouseDown();
    CTestDriver::WaitIdle();
    EXPECT_STREQ(box->GetText(), "501");
    int32_t repeatedAfter = -1;
    while (Platform::ClockMs() - pressed < 3000 && repeatedAfter < 0) {
        if (std::atoi(box->GetText()) > 501) repeatedAfter = Platform::ClockMs() - pressed;
        Sleep(2);
    }
    Sleep(200);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    EXPECT_GE(repeatedAfter, 380) << "the second step came too soon";
    EXPECT_GT(std::atoi(box->GetText()), 503);  // then every 25 ms while held
    const std::string released = box->GetText();
    Sleep(100);
    CTestDriver::WaitIdle();
    EXPECT_EQ(box->GetText(), released);  // nothing after the release
}

TEST_F(ArrowBoxes, ShowsWhiteArrowsOverTheWindowBehind) {
    CEditBox* box = BoxWithArrows(100, 50, 80, 21);
    CArrowBox* arrows = box->GetArrowBox();
    const auto image = Shown(window);
    int white = 0, behind = 0;
    for (int y = 51; y < 51 + 19; ++y)
        for (int x = 180; x < 192; ++x) {
            const COLORREF c = At(image, x, y);
            white += Near(c, RGB(255, 255, 255), 20);
            behind += Near(c, RGB(90, 90, 90), 20);
        }
    EXPECT_GT(white, 12);   // an arrow shape in each button
    EXPECT_GT(behind, 40);  // the window shows around it
    EXPECT_TRUE(arrows->Redraw());
}

TEST_F(ArrowBoxes, TheWindowsInputBoxFlagAddsTheArrowsAtCreation) {
    CEditBox* box = window->NewInputBox(100, 50, 80, 21, kw::ArrowBox(true));
    CTestDriver::WaitIdle();
    CArrowBox* arrows = box->GetArrowBox();
    ASSERT_NE(arrows, nullptr);
    ASSERT_FALSE(arrows->Failed());
    EXPECT_EQ(arrows->GetLocation(), PackPair(180, 51));
    EXPECT_TRUE(arrows->ChildWindow()->isVisible());
    ASSERT_TRUE(box->SetMouseWheel(1, -1, 0, 10));
    ExpectClicksStepTheBox(box);

    // Hidden, the box keeps its arrows out of sight until it is shown.
    CEditBox* hidden = window->NewInputBox(100, 150, 80, 21, kw::ArrowBox(true) + kw::Hidden(true));
    ASSERT_NE(hidden->GetArrowBox(), nullptr);
    EXPECT_FALSE(hidden->GetArrowBox()->ChildWindow()->isVisible());
    ASSERT_TRUE(hidden->Show());
    EXPECT_TRUE(hidden->GetArrowBox()->ChildWindow()->isVisible());

    // A label at the right starts after the arrows, not under them.
    CEditBox* labelled = window->NewInputBox(100, 200, 80, 21, kw::ArrowBox(true) + kw::Label("Red"));
    ASSERT_NE(labelled->GetArrowBox(), nullptr);
    CEditBox* plain = window->NewInputBox(100, 250, 80, 21, kw::Label("Red"));
    EXPECT_EQ(labelled->GetLabelRect().x - plain->GetLabelRect().x, 12);  // the arrows' width

    // Without the flag, or with it false, none.
    EXPECT_EQ(window->NewInputBox(300, 200, 80, 21)->GetArrowBox(), nullptr);
    EXPECT_EQ(window->NewInputBox(300, 250, 80, 21, kw::ArrowBox(false))->GetArrowBox(), nullptr);
}

TEST_F(ArrowBoxes, WithoutWindowOrBoxNothingIsMade) {
    CArrowBox noWindow(nullptr, nullptr);
    EXPECT_TRUE(noWindow.Failed());
    EXPECT_FALSE(noWindow.Show());
    EXPECT_EQ(noWindow.GetLocation(), PackPair(0, 0));
    EXPECT_EQ(noWindow.GetSize(), PackPair(0, 0));
    EXPECT_FALSE(noWindow.Redraw());
    EXPECT_FALSE(EmptyEditBox().AddArrowBox());
}

}  // namespace
}  // namespace CorvTest
