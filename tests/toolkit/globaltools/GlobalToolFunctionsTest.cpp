// The namespace-level image-view functions open their tools: a view of the bitmap, its reversed
// form upside down, the before/after view (both forms), the instructions window, and no
// tool for bitmaps the tools refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Bitmap.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "tests/tools/imageview/ImageViewTestSupport.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"
#include "tools/imageview/PaneZoomer.h"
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

// The reversed form shows both images upside down: where the plain form shows row y, it shows row
// 479 - y of the same column, in either pane; the caller's bitmaps stay as they were.
TEST_F(GlobalToolFunctionsTest, ImgBeforeAfterOpensTheViewInBothForms) {
    const CBitmap before = PatternBitmap(640, 480), after = PatternBitmap(640, 480);
    const double fractions[] = {0.1, 0.5, 0.9};  // across the shown image, corner to corner
    ImagePoint plainShown[2][3];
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
        CWindow* panes[] = {tool->BeforePane(), tool->AfterPane()};
        const ZoomState& zoom = tool->BeforeZoomer()->Zoom();  // both panes show the same part
        for (int pane = 0; pane < 2; ++pane)
            for (int i = 0; i < 3; ++i) {
                const int x = static_cast<int>(zoom.Left() + zoom.scaledWidth * fractions[i]);
                const int y = static_cast<int>(zoom.Top() + zoom.scaledHeight * fractions[i]);
                const ImagePoint shown = ShownAt(panes[pane]->GetWindowHandle(), x, y);
                ASSERT_GE(shown.y, 0);
                if (!reverse) {
                    plainShown[pane][i] = shown;
                    continue;
                }
                EXPECT_EQ(shown.x, plainShown[pane][i].x) << "pane " << pane << ", probe " << i;
                EXPECT_EQ(shown.y, 479 - plainShown[pane][i].y) << "pane " << pane << ", probe " << i;
            }
        EXPECT_TRUE(ImgBeforeAfter::CloseWindow(handle));
        CTestDriver::WaitIdle();
    }
    const CBitmap fresh = PatternBitmap(640, 480);
    const size_t bytes = static_cast<size_t>((640 * 3 + 3) & ~3) * 480;
    EXPECT_EQ(std::memcmp(before.pixels, fresh.pixels, bytes), 0);
    EXPECT_EQ(std::memcmp(after.pixels, fresh.pixels, bytes), 0);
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
