// The toolkit's QuickForm function: the options, size and keywords reach the form, and a user
// closing the form's main window is seen through its drawing window too.
#include "QuickFormFixture.h"
#include "options/KeywordConstructors.h"

using namespace Corv;
using namespace Corv::QuickFormTesting;
using Platform::CTestDriver;

TEST_F(QuickFormTest, TheToolkitFunctionPassesItsSizeAndKeywordsToTheForm) {
    const QuickFormWindows sized = CCorvane::QuickForm("Plain, Hidden", 320, 240);
    Keep(sized.main);
    ASSERT_NE(sized.engine, nullptr);
    EXPECT_FALSE(IsWindowVisible(sized.main->GetWindowHandle()));
    EXPECT_EQ(ClientSize(sized.child).cx, 320);
    EXPECT_EQ(ClientSize(sized.child).cy, 240);
    EXPECT_EQ(sized.dev, maker.EmptyPanel());  // Plain: no panel

    const QuickFormWindows keyed = CCorvane::QuickForm("", kw::Size(300, 250) + kw::Hidden(true));
    Keep(keyed.main);
    ASSERT_NE(keyed.engine, nullptr);
    EXPECT_FALSE(IsWindowVisible(keyed.main->GetWindowHandle()));
    EXPECT_EQ(ClientSize(keyed.child).cx, 300);
    EXPECT_EQ(ClientSize(keyed.child).cy, 250);
    EXPECT_EQ(CFakePanelMaker::Fake(keyed.dev)->shows, 1);
}

TEST_F(QuickFormTest, ClosingTheFormIsSeenThroughItsDrawingWindow) {
    const QuickFormWindows form = CCorvane::QuickForm("Plain", 300, 200);
    Keep(form.main);
    ASSERT_NE(form.engine, nullptr);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(form.child->CloseButtonPressed(true));
    ASSERT_TRUE(CTestDriver::ClickFrameButton(form.main->GetWindowHandle(), HTCLOSE));
    CTestDriver::WaitIdle();
    EXPECT_TRUE(form.main->CloseButtonPressed(true));
    EXPECT_TRUE(form.child->CloseButtonPressed(true));
}
