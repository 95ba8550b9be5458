// The namespace-level dev-control functions: each creator adds its control to the singleton's own
// panel (made on first use), the setters reach that panel, the close query makes nothing, and a
// toolkit that is not ready gives each function's empty result. The runs that need a fresh process
// (no panel yet, a toolkit that never started) are children of this executable.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "tests/platform/user/ChildProcess.h"
#include "toolkit/Corvane.h"
#include "tools/devpanel/DevControls.h"
#include "window/TextWidget.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CTestDriver;
using CorvTest::IsChildRole;
using CorvTest::RunChild;

namespace {

// Reads the singleton's pointer directly and so never makes the panel, unlike the creators under
// test. Null means either that there is no toolkit or that no panel has been made yet.
CDevControls* SingletonPanel() {
    CCorvane* corvane = CCorvane::Current();
    return corvane != nullptr ? corvane->devControls : nullptr;
}

// Searches the driver's window list by title, which checks for the panel's window independently of
// the singleton's pointer.
bool DevPanelWindowListed() {
    for (const auto& info : CTestDriver::ListWindows())
        if (info.title == L"Dev Controls Window") return true;
    return false;
}

// The window is updated and the queue drained before the pixel is read; otherwise the colour could
// be the one from before the last setter.
COLORREF Pixel(CWindow* window, int x, int y) {
    window->Update(0);
    CTestDriver::WaitIdle();
    return CTestDriver::WindowPixel(window->GetWindowHandle(), x, y);
}

// Runs one test of this executable in a fresh process and expects its checks to pass there.
void ExpectChildPasses(const char* test, const char* role) {
    // The exit code alone is not enough, because a test program can end with 0 when its filter
    // matches nothing. The output must also say that one test passed.
    const CorvTest::ChildResult child = RunChild(std::string("GlobalDevChild.") + test, role);
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
}

}  // namespace

TEST(GlobalDevChild, NotReadyGivesEachFunctionsEmptyResult) {
    // The same test body plays both parts. In the parent the role does not match, so it starts
    // this test again in a fresh process and returns; in the child the role matches and the checks
    // below run.
    if (!IsChildRole("not-ready"))
        return ExpectChildPasses("NotReadyGivesEachFunctionsEmptyResult", "not-ready");
    CTestDriver::FailThreadCreation(1);  // the GUI thread never starts
    CCorvane::Create();
    ASSERT_FALSE(CCorvane::IsReady());
    // A bitmap with a size is passed because an empty one is refused even by a running toolkit, so
    // it would not show that the missing toolkit is the reason.
    const CBitmap bitmap = CBitmap::Create(8, 8);
    // The creators that return pointers give the address of a shared empty object instead of null,
    // so callers can go on using the result and tell failure by comparing addresses. Checkboxes
    // share the empty button. The radio group is returned by value and has a null window.
    EXPECT_EQ(CCorvane::DevButton("b"), &EmptyButton());
    EXPECT_EQ(CCorvane::DevCheckbox("c"), &EmptyButton());
    EXPECT_EQ(CCorvane::DevComboBox("x\ny"), &EmptyComboBox());
    EXPECT_EQ(CCorvane::DevInputBox("i"), &EmptyEditBox());
    EXPECT_EQ(CCorvane::DevSlider("s"), &EmptySlider());
    EXPECT_EQ(CCorvane::DevText(0, "t"), &EmptyWindow());
    EXPECT_EQ(CCorvane::DevWindow("w", 3), &EmptyWindow());
    EXPECT_EQ(CCorvane::DevRadioButtons("a\nb").GetWindow(), nullptr);
    CTextWidget* widget = CCorvane::DevTextWidget("t");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget, CCorvane::DevTextWidget("u", 30));  // the one shared empty widget
    EXPECT_FALSE(widget->isValid());
    EXPECT_FALSE(CCorvane::DevBitmap(bitmap, "b"));
    EXPECT_FALSE(CCorvane::DevSetBgBitmap(bitmap, true));
    EXPECT_FALSE(CCorvane::DevSetBgColorText("Red", nullptr, true));
    EXPECT_FALSE(CCorvane::DevSetBgColor(RgbColor{1, 2, 3}, true));
    EXPECT_FALSE(CCorvane::DevSetBgGradient(RgbColor{1, 2, 3}, RgbColor{4, 5, 6}, true));
    EXPECT_FALSE(CCorvane::DevSetLocation(10, 10));
    EXPECT_FALSE(CCorvane::DevSetNextY(10));
    EXPECT_FALSE(CCorvane::DevShowWindow(true));
    EXPECT_FALSE(CCorvane::DevAllowAutoClose(true));
    EXPECT_FALSE(CCorvane::DevAutoClose(true));
    EXPECT_FALSE(CCorvane::DevShowCloseButton(true, true));
    EXPECT_FALSE(CCorvane::DevWindowClosed(true));
    EXPECT_EQ(CCorvane::YesNoCancelWindow("?"), 2);
    // None of the calls above may have made a panel on the way to its empty result.
    EXPECT_EQ(SingletonPanel(), nullptr);
}

TEST(GlobalDevChild, CloseQueryMakesNothingAndThenReportsTheCloseButton) {
    // A fresh process is needed because any creator called earlier in this one would already have
    // made the panel, and the first half of the test depends on there being none.
    if (!IsChildRole("fresh"))
        return ExpectChildPasses("CloseQueryMakesNothingAndThenReportsTheCloseButton", "fresh");
    CCorvane::Create();
    ASSERT_TRUE(CCorvane::IsReady());
    EXPECT_FALSE(CCorvane::DevWindowClosed(true));
    EXPECT_FALSE(CCorvane::DevWindowClosed(false));
    // Draining the queue first means that a panel window made late would still be caught by the
    // two checks below.
    CTestDriver::WaitIdle();
    EXPECT_EQ(SingletonPanel(), nullptr);
    EXPECT_FALSE(DevPanelWindowListed());

    // The first creator call makes the panel along with its control, so from here on the close
    // query has something to act on.
    ASSERT_NE(CCorvane::DevButton("Work"), &EmptyButton());
    CDevControls* panel = SingletonPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(DevPanelWindowListed());
    // Without the flag the mark is shown, but no button made.
    EXPECT_FALSE(CCorvane::DevWindowClosed(false));
    // The mark is up although nothing but the query asked for it: on an existing panel the query
    // itself shows the mark.
    EXPECT_TRUE(panel->CloseShown());
    EXPECT_EQ(panel->GetCloseButton(), nullptr);
    // With it the button is made once; its press is what the query reports from then on.
    EXPECT_FALSE(CCorvane::DevWindowClosed(true));
    CButton* close = panel->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(CCorvane::DevWindowClosed(true));
    // The same pointer after a second query shows that the button was reused and not made again.
    EXPECT_EQ(panel->GetCloseButton(), close);
    CTestDriver::WaitIdle();
    // The click is only delivered once the queue has been worked through, so the query must follow
    // the wait below.
    CTestDriver::Click(close->GetWindowHandle(), 5, 5);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(CCorvane::DevWindowClosed(false));
    EXPECT_TRUE(CCorvane::DevWindowClosed(false));  // the press is not cleared
}

// The tests of this fixture can share one process, and with it one panel. Each therefore makes
// sure of the panel by adding a control and does not assume an empty one.
class GlobalDevFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCorvane::Create();
        ASSERT_TRUE(CCorvane::IsReady());
    }
};

TEST_F(GlobalDevFunctionsTest, EachCreatorAddsItsControlToTheOnePanel) {
    const CBitmap bitmap = CBitmap::Create(24, 16);
    struct Case {
        const char* name;
        DevControlKind kind;
        // The callables are stored and run later in the loop. The bitmap one holds a reference, so
        // the bitmap is declared before the table and outlives it.
        std::function<bool()> add;  // true when the result is not the empty one
    } cases[] = {
        {"button", DevControlKind::Button, [] { return CCorvane::DevButton("Go") != &EmptyButton(); }},
        {"checkbox", DevControlKind::Checkbox,
         [] { return CCorvane::DevCheckbox("Check") != &EmptyButton(); }},
        {"combo box", DevControlKind::ComboBox,
         [] { return CCorvane::DevComboBox("one\ntwo") != &EmptyComboBox(); }},
        {"input box", DevControlKind::InputBox,
         [] { return CCorvane::DevInputBox("Name") != &EmptyEditBox(); }},
        {"slider", DevControlKind::Slider, [] { return CCorvane::DevSlider("Level") != &EmptySlider(); }},
        {"radio buttons", DevControlKind::RadioGroup,
         [] { return CCorvane::DevRadioButtons("red\ngreen").GetButton(0) != &EmptyButton(); }},
        {"text row", DevControlKind::Window,
         [] { return CCorvane::DevText(0, "Some text") != &EmptyWindow(); }},
        {"text widget", DevControlKind::TextWidget,
         [] { return CCorvane::DevTextWidget("widget")->isValid(); }},
        {"text widget with a height", DevControlKind::TextWidget,
         [] { return CCorvane::DevTextWidget("tall", 40)->isValid(); }},
        {"child window", DevControlKind::Window,
         [] { return CCorvane::DevWindow("Section", 3) != &EmptyWindow(); }},
        {"bitmap", DevControlKind::Bitmap, [&bitmap] { return CCorvane::DevBitmap(bitmap, "Picture"); }},
    };
    CDevControls* panel = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case and taken as 0 while no panel exists, so the check holds
        // whether or not an earlier test has filled the panel.
        const size_t before = SingletonPanel() != nullptr ? SingletonPanel()->Records().size() : 0;
        EXPECT_TRUE(c.add());
        // The first case may be the one that makes the panel, so its address is picked up after
        // the call; the later cases must all find the same one.
        if (panel == nullptr) panel = SingletonPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(SingletonPanel(), panel) << "one panel for every call";
        // Stops the test before back() could be called on an empty list. Only growth is required,
        // and the newest record must then have the kind of the control just added.
        ASSERT_GT(panel->Records().size(), before);
        EXPECT_EQ(panel->Records().back().kind, c.kind);
    }
    EXPECT_EQ(panel->GetWindow()->GetParentWindow(), CCorvane::GetMainWindow());
}

TEST_F(GlobalDevFunctionsTest, SettersReachThePanel) {
    ASSERT_NE(CCorvane::DevButton("Setters"), &EmptyButton());
    CDevControls* panel = SingletonPanel();
    ASSERT_NE(panel, nullptr);
    const HWND hwnd = panel->GetWindow()->GetWindowHandle();

    EXPECT_TRUE(CCorvane::DevSetLocation(321, 123));
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 321);
    EXPECT_EQ(r.top, 123);

    EXPECT_TRUE(CCorvane::DevShowWindow(true));
    // Showing the panel through this function also puts it above ordinary windows, which is
    // visible in the extended style.
    EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // The last argument says whether the title bar is shown. It is false wherever a pixel is read
    // afterwards, because the point 3,2 lies near the top edge, where a bar would cover the
    // background.
    EXPECT_TRUE(CCorvane::DevSetBgColorText("Red", nullptr, false));
    EXPECT_FALSE(panel->TitleBarShown());
    EXPECT_EQ(Pixel(panel->GetWindow(), 3, 2), RGB(255, 0, 0));
    // A channel above 255 is refused with false; the blue set on the next line is accepted.
    EXPECT_FALSE(CCorvane::DevSetBgColor(RgbColor{300, 0, 0}, false));
    EXPECT_TRUE(CCorvane::DevSetBgColor(RgbColor{0, 0, 200}, true));
    EXPECT_TRUE(panel->TitleBarShown());
    EXPECT_TRUE(CCorvane::DevSetBgGradient(RgbColor{0, 120, 0}, RgbColor{0, 0, 0}, false));
    const COLORREF top = Pixel(panel->GetWindow(), 3, 2);  // the gradient's top
    // The point is two rows below the top, where the gradient may already have darkened slightly
    // from 120, hence the tolerance of 4. Red and blue are 0 at both ends and so must be exactly 0
    // here.
    EXPECT_NEAR(GetGValue(top), 120, 4);
    EXPECT_EQ(GetRValue(top) + GetBValue(top), 0);

    const CBitmap tile = [] {
        CBitmap b = CBitmap::Create(16, 16);
        b.Fill(RgbColor{10, 200, 90});
        return b;
    }();
    // An empty bitmap is refused, while the tile is accepted and takes the place of the gradient.
    EXPECT_FALSE(CCorvane::DevSetBgBitmap(CBitmap(), false));
    EXPECT_TRUE(CCorvane::DevSetBgBitmap(tile, false));
    EXPECT_EQ(Pixel(panel->GetWindow(), 3, 2), RGB(10, 200, 90));

    // Relies on the bitmap call above having left the title bar hidden: the position is then
    // stored as the 60 that was asked for.
    EXPECT_TRUE(CCorvane::DevSetNextY(60));
    EXPECT_EQ(panel->Layout().nextY, 60);  // no bar: no icon height
}

TEST_F(GlobalDevFunctionsTest, CloseMarkAndAutoCloseSwitchesReachThePanel) {
    ASSERT_NE(CCorvane::DevButton("Closing"), &EmptyButton());
    CDevControls* panel = SingletonPanel();
    ASSERT_NE(panel, nullptr);
    // This switch shows and hides the close mark in step with its argument.
    EXPECT_TRUE(CCorvane::DevAutoClose(true));
    EXPECT_TRUE(panel->CloseShown());
    EXPECT_TRUE(CCorvane::DevAutoClose(false));
    EXPECT_FALSE(panel->CloseShown());

    EXPECT_TRUE(CCorvane::DevShowCloseButton(true, true));
    EXPECT_TRUE(panel->CloseShown());
    // The second argument asks for the button as well as the mark. The assertion guards the use of
    // the pointer further down.
    ASSERT_NE(panel->GetCloseButton(), nullptr);
    EXPECT_TRUE(CCorvane::DevAllowAutoClose(false));  // hides the mark and the button
    EXPECT_FALSE(panel->CloseShown());
    // The button is hidden and not destroyed, so its pointer and window handle can still be used
    // after the switch.
    EXPECT_FALSE(IsWindowVisible(panel->GetCloseButton()->GetWindowHandle()));
    // Permission is given back before the mark is hidden by its own function, so the shared panel
    // is not left with auto-close forbidden.
    EXPECT_TRUE(CCorvane::DevAllowAutoClose(true));
    EXPECT_TRUE(CCorvane::DevShowCloseButton(false, false));
    EXPECT_FALSE(panel->CloseShown());
}
