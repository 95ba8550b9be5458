// The namespace-level image-view functions open their tools: a view of the bitmap, its reversed
// form upside down, the before/after view (both forms), the instructions window, and no
// tool for bitmaps the tools refuse.
#include <gtest/gtest.h>

#include "core/Bitmap.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "tests/tools/imageview/ImageViewTestSupport.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"
#include "window/Window.h"

using namespace Corv;
using namespace Corv::Testing;
using Corv::Platform::CTestDriver;

namespace {

class GlobalToolFunctionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CTestDriver::SetScreenSize(1920, 1080);
        CCorvane::Create();
    }
    void TearDown() override {
        ImgView::CloseAll();
        ImgBeforeAfter::CloseWindow(pair);
        CTestDriver::WaitIdle();
    }

    // The image row shown at the top left of the window.
    static int TopRowShown(HWND hwnd) {
        CTestDriver::WaitIdle();
        return ShownAt(hwnd, 0, 0).y;
    }

    ImgBeforeAfterHandle pair;
};

}  // namespace

TEST_F(GlobalToolFunctionsTest, ImgViewOpensAViewAndTheReversedFormTurnsItOver) {
    const CBitmap bitmap = PatternBitmap(300, 200);
    const int32_t open = ImgView::WindowCount();
    CImageWin plain, reversed;
    ASSERT_TRUE(CCorvane::ImgView(plain, bitmap));
    ASSERT_TRUE(CCorvane::ImgViewR(reversed, bitmap));
    CTestDriver::WaitIdle();
    EXPECT_EQ(ImgView::WindowCount(), open + 2);
    ASSERT_NE(ImgView::GetZoomer(plain), nullptr);
    ASSERT_NE(ImgView::GetZoomer(reversed), nullptr);
    EXPECT_EQ(TopRowShown(ImgView::GetZoomer(plain)->GetWindowHandle()), 0);
    EXPECT_EQ(TopRowShown(ImgView::GetZoomer(reversed)->GetWindowHandle()), 199);

    CImageWin refused;
    EXPECT_FALSE(CCorvane::ImgView(refused, CBitmap()));
    EXPECT_FALSE(CCorvane::ImgViewR(refused, CBitmap()));
    EXPECT_TRUE(ImgView::WindowClosed(refused));
}

TEST_F(GlobalToolFunctionsTest, ImgBeforeAfterOpensTheViewInBothForms) {
    const CBitmap before = PatternBitmap(640, 480), after = PatternBitmap(640, 480);
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reversed" : "plain");
        ImgBeforeAfterHandle handle;
        ASSERT_TRUE(reverse ? CCorvane::ImgBeforeAfterR(handle, before, after)
                            : CCorvane::ImgBeforeAfter(handle, before, after));
        CTestDriver::WaitIdle();
        CodeStarters::ImageZoomerBeforeAfter* tool = ImgBeforeAfter::GetTool(handle);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(IsWindowVisible(tool->Window()->GetWindowHandle()));
        EXPECT_TRUE(tool->BeforePane()->isValid());
        EXPECT_TRUE(tool->AfterPane()->isValid());
        EXPECT_TRUE(ImgBeforeAfter::CloseWindow(handle));
        CTestDriver::WaitIdle();
    }
    const CBitmap taller = PatternBitmap(640, 481);
    EXPECT_FALSE(CCorvane::ImgBeforeAfter(pair, before, taller));
    EXPECT_EQ(ImgBeforeAfter::GetTool(pair), nullptr);
    EXPECT_STREQ(pair.errorText.GetText(), "Bitmaps must be the same size.");
}

TEST_F(GlobalToolFunctionsTest, ShowImgViewInstructionsShowsTheInstructionsWindow) {
    EXPECT_TRUE(CCorvane::ShowImgViewInstructions());
    CTestDriver::WaitIdle();
    CWindow* instructions = ImgView::InstructionsWindow();
    ASSERT_NE(instructions, nullptr);
    EXPECT_TRUE(IsWindowVisible(instructions->GetWindowHandle()));
    instructions->Hide(true);
}
