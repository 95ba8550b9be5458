// The before/after view driven as a user would: both panes zoom and pan together from the wheel and
// drags in either pane and from the view's zoom box; the title; build errors; closing and the
// handle's reports.
#include "tools/imageview/BeforeAfter.h"

#include <gtest/gtest.h>

#include <atomic>

#include "ImageViewTestSupport.h"
#include "controls/kinds/Slider.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/PaneZoomer.h"
#include "tools/imageview/ZoomBox.h"
#include "window/Window.h"

using namespace Corv;
using namespace Corv::Testing;
using Corv::Platform::CTestDriver;

namespace {

// Opens a before/after view on the fixture's two bitmaps, sends it simulated mouse and window
// input, then reads back its state and its drawn pixels. Open fills the shared handle and returns
// the tool behind it, which tests check for null before use. Input is followed by WaitIdle so that
// the view has handled it before anything is read. ExpectInStep then compares the two panes, and
// TearDown closes whatever view the handle still holds.
class BeforeAfterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CTestDriver::SetScreenSize(1920, 1080);
        CCorvane::Create();
    }
    void SetUp() override {
        // Both bitmaps get the same pattern and size, so panes in step must show the same image
        // coordinates at the same window point.
        before = PatternBitmap(640, 480);
        after = PatternBitmap(640, 480);
    }
    void TearDown() override {
        // Comes first so that a button left down by a test that ended early does not carry over
        // into the next one.
        CTestDriver::MouseUp();
        // Runs whether or not the test opened a view or closed it itself, so the result is
        // ignored.
        ImgBeforeAfter::CloseWindow(handle);
        CTestDriver::WaitIdle();
    }
    CodeStarters::ImageZoomerBeforeAfter* Open(const ckw& options = kwNone) {
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failure the callers' null check ends the test.
        EXPECT_TRUE(ImgBeforeAfter::Create(handle, before, after, options));
        CTestDriver::WaitIdle();
        return ImgBeforeAfter::GetTool(handle);
    }
    // Both panes at the same zoom and pan, showing the same part of their bitmaps.
    static void ExpectInStep(CodeStarters::ImageZoomerBeforeAfter& tool) {
        const ZoomState &left = tool.BeforeZoomer()->Zoom(), &right = tool.AfterZoomer()->Zoom();
        EXPECT_DOUBLE_EQ(left.zoom, right.zoom);
        EXPECT_DOUBLE_EQ(left.Left(), right.Left());
        EXPECT_DOUBLE_EQ(left.Top(), right.Top());
        // Equal zoom numbers do not prove that both panes were redrawn, so the pixels on screen
        // are compared too, at points spread over the pane.
        for (POINT p : {POINT{10, 10}, POINT{300, 400}, POINT{700, 800}}) {
            const ImagePoint l = ShownAt(tool.BeforePane()->GetWindowHandle(), p.x, p.y);
            const ImagePoint r = ShownAt(tool.AfterPane()->GetWindowHandle(), p.x, p.y);
            EXPECT_EQ(l.x, r.x) << p.x << "," << p.y;
            EXPECT_EQ(l.y, r.y) << p.x << "," << p.y;
        }
    }

    CBitmap before, after;
    ImgBeforeAfterHandle handle;
};

}  // namespace

TEST_F(BeforeAfterTest, BadBitmapsMakeNoView) {
    // One row taller than the others, the smallest mismatch in height.
    CBitmap empty, taller = PatternBitmap(640, 481);
    struct Case {
        const CBitmap *a, *b;
        const char* error;
    } cases[] = {{&before, &taller, "Bitmaps must be the same size."},
                 {&empty, &after, "Either Before or After Image was not valid."},
                 {&before, &empty, "Either Before or After Image was not valid."}};
    for (const Case& c : cases) {
        ImgBeforeAfterHandle bad;
        // Counted before the call, so a window left behind by the failed Create would show as a
        // difference.
        const size_t windows = CTestDriver::ListWindows().size();
        EXPECT_FALSE(ImgBeforeAfter::Create(bad, *c.a, *c.b));
        EXPECT_STREQ(bad.errorText.GetText(), c.error);
        EXPECT_EQ(CTestDriver::ListWindows().size(), windows);
        // A handle whose Create failed counts as closed: the wait succeeds at once, while
        // CloseWindow returns false as there is nothing to close.
        EXPECT_TRUE(ImgBeforeAfter::WindowClosed(bad));
        EXPECT_TRUE(ImgBeforeAfter::WaitforClose(bad));
        EXPECT_FALSE(ImgBeforeAfter::CloseWindow(bad));
    }
}

TEST_F(BeforeAfterTest, OpensWithThePartsGeometryAndTitle) {
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    // These sizes are 85% of the screen set in SetUpTestSuite: 1920 x 0.85 = 1632 and 1080 x 0.85
    // = 918.
    EXPECT_EQ(tool->Window()->GetWindowSize(), PackPair(1632, 918));
    EXPECT_EQ(tool->BeforePane()->GetWindowSize(), PackPair(756, 848));
    // Filling the pane would need 756 / 640, about 1.18, so exactly 1.0 shows that a small image
    // is not enlarged to fit.
    EXPECT_EQ(tool->AfterZoomer()->Zoom().zoom, 1.0) << "640 x 480 fits unenlarged";
    EXPECT_EQ(WindowTitle(tool->Window()->GetWindowHandle()), L"Corvane Before & After Image (100%)");
    ExpectInStep(*tool);
}

TEST_F(BeforeAfterTest, TheWheelInEitherPaneZoomsBoth) {
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    const HWND right = tool->AfterPane()->GetWindowHandle(), left = tool->BeforePane()->GetWindowHandle();
    CTestDriver::MoveMouseTo(right, 300, 400);
    // Ten notches toward the user at 0.1 each: 1.0 + 10 x 0.1 = 2.0. The check allows a tiny error
    // because 0.1 has no exact binary form.
    CTestDriver::Wheel(-120 * 10);
    CTestDriver::WaitIdle();
    EXPECT_NEAR(tool->AfterZoomer()->Zoom().zoom, 2.0, 1e-9);
    ExpectInStep(*tool);
    EXPECT_EQ(WindowTitle(tool->Window()->GetWindowHandle()), L"Corvane Before & After Image (200%)");
    EXPECT_EQ(tool->Box()->Slider()->GetPos(), 200) << "the zoom box's slider follows";
    EXPECT_EQ(WindowTitle(tool->Box()->Window()->GetWindowHandle()), L"Image Zoomer (200%)");

    CTestDriver::MoveMouseTo(left, 200, 200);
    // Five more notches, now in the other pane, must continue from the shared 2.0 and give 2.5. A
    // pane with a zoom of its own would end at 1.5.
    CTestDriver::Wheel(-120 * 5);
    CTestDriver::WaitIdle();
    EXPECT_NEAR(tool->BeforeZoomer()->Zoom().zoom, 2.5, 1e-9);
    ExpectInStep(*tool);
}

TEST_F(BeforeAfterTest, AWheelStepOffTheBitmapKeepsThePan) {
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    // A reference to the live state, so the checks below see the values after the wheel step.
    const ZoomState& z = tool->AfterZoomer()->Zoom();
    CTestDriver::MoveMouseTo(tool->AfterPane()->GetWindowHandle(), 5, 5);  // the grey border
    CTestDriver::Wheel(-120);
    CTestDriver::WaitIdle();
    EXPECT_NEAR(z.zoom, 1.1, 1e-9);
    EXPECT_EQ(z.panX, 0);
    EXPECT_EQ(z.panY, 0);
}

TEST_F(BeforeAfterTest, DraggingInAPaneOrTheZoomBoxPansBoth) {
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    const HWND left = tool->BeforePane()->GetWindowHandle();
    // The centre of the 756 x 848 pane.
    CTestDriver::MoveMouseTo(left, 378, 424);
    CTestDriver::Wheel(-120 * 20);  // 300%: larger than the pane both ways
    CTestDriver::WaitIdle();
    // Read before the button goes down, as the reference for where this image pixel ends up.
    const ImagePoint grabbed = ShownAt(left, 378, 424);
    CTestDriver::MouseDown();
    // Four steps of 25 and 20 pixels move the mouse by 100 and 80. At 300% the image is 1920 x
    // 1440, leaving about 582 and 296 pixels of pan each way from the centre, so no edge stops the
    // drag.
    for (int step = 1; step <= 4; ++step) {
        CTestDriver::MoveMouseTo(left, 378 - 25 * step, 424 - 20 * step);
        CTestDriver::WaitIdle();
    }
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    // The drag's end point: 378 - 100 = 278 and 424 - 80 = 344. The grabbed pixel must now be
    // here, give or take one for rounding.
    const ImagePoint moved = ShownAt(left, 278, 344);
    EXPECT_NEAR(moved.x, grabbed.x, 1);
    EXPECT_NEAR(moved.y, grabbed.y, 1);
    ExpectInStep(*tool);

    CPaneZoomBox* box = tool->Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Window()->isVisible()) << "a view's own box is shown";
    // A click near the thumbnail's corner asks for a centre so close to the image's edge that the
    // pan is held there, which puts pixel 0,0 in the pane's corner.
    CTestDriver::Click(box->Preview()->GetWindowHandle(), 2, 2);
    CTestDriver::WaitIdle();
    const ImagePoint corner = ShownAt(tool->AfterPane()->GetWindowHandle(), 0, 0);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    ExpectInStep(*tool);
}

TEST_F(BeforeAfterTest, ClosingHidesUntilReleasedAndIsReportedOnce) {
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(ImgBeforeAfter::WindowClosed(handle));
    ASSERT_TRUE(CTestDriver::ClickFrameButton(tool->Window()->GetWindowHandle(), HTCLOSE));
    CTestDriver::WaitIdle();
    EXPECT_FALSE(tool->Window()->isVisible()) << "hidden";
    EXPECT_NE(ImgBeforeAfter::GetTool(handle), nullptr) << "kept until closed or released";
    // Reading the close event uses it up, so the second call returns false, while WindowClosed
    // goes on returning true.
    EXPECT_TRUE(ImgBeforeAfter::WindowCloseEvent(handle));
    EXPECT_FALSE(ImgBeforeAfter::WindowCloseEvent(handle));
    EXPECT_TRUE(ImgBeforeAfter::WindowClosed(handle));
    // Still succeeds after the user's close, because the hidden view exists until now. The tool
    // pointer must not be used after this.
    EXPECT_TRUE(ImgBeforeAfter::CloseWindow(handle));
    EXPECT_EQ(ImgBeforeAfter::GetTool(handle), nullptr);
}

TEST_F(BeforeAfterTest, ClosingGivesBackEveryWindowOfTheView) {
    // The view's windows are its own: once it closes, none of them stays, hidden, with its pixels.
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->Box(), nullptr);
    // The window handles are collected while the view is alive, since the tool cannot be asked for
    // them once it is closed.
    const HWND windows[] = {tool->Window()->GetWindowHandle(), tool->BeforePane()->GetWindowHandle(),
                            tool->AfterPane()->GetWindowHandle(), tool->Box()->Window()->GetWindowHandle(),
                            tool->Box()->Preview()->GetWindowHandle()};
    for (HWND hwnd : windows) ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(ImgBeforeAfter::CloseWindow(handle));
    CTestDriver::WaitIdle();
    for (HWND hwnd : windows) EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(ImgBeforeAfter::WindowClosed(handle));
}

// The user resizes the view: its handler lays the panes out again, which raises their events and so
// runs an event callback that closes the view, in the middle of the handler's work. The view goes
// once the handler is done with it.
TEST_F(BeforeAfterTest, AnEventCallbackThatClosesTheViewDuringItsHandlerFreesItAfter) {
    CodeStarters::ImageZoomerBeforeAfter* tool = Open();
    ASSERT_NE(tool, nullptr);
    // Static because the callback captures nothing and can reach the handle and the counter no
    // other way.
    static ImgBeforeAfterHandle* closing;
    static std::atomic<int> calls;
    // Both are set before the callback is registered, as an event may arrive right after that.
    closing = &handle;
    calls = 0;
    CCorvane::SetEventCallback([](void*) {
        ++calls;
        ImgBeforeAfter::CloseWindow(*closing);
    });
    // The flags keep position and stacking order, so only the size changes.
    SetWindowPos(tool->Window()->GetWindowHandle(), nullptr, 0, 0, 1200, 800, SWP_NOMOVE | SWP_NOZORDER);
    CTestDriver::WaitIdle();
    // Removed before the test ends, because the callback uses a pointer to this fixture's handle,
    // which dies with the fixture.
    CCorvane::RemoveEventCallback();
    // Shows that the callback really ran, so the closed state below came from it.
    EXPECT_GT(calls.load(), 0);
    EXPECT_TRUE(ImgBeforeAfter::WindowClosed(handle));
    EXPECT_EQ(ImgBeforeAfter::GetTool(handle), nullptr);
}

TEST_F(BeforeAfterTest, NoCloseKeepsTheWindowVisible) {
    // With an empty title the caption falls back to the zoom text alone, as checked below.
    CodeStarters::ImageZoomerBeforeAfter* tool = Open(kw::NoClose(true) + kw::Title(""));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(WindowTitle(tool->Window()->GetWindowHandle()), L"Zoom 100%");
    ASSERT_TRUE(CTestDriver::ClickFrameButton(tool->Window()->GetWindowHandle(), HTCLOSE));
    CTestDriver::WaitIdle();
    // With NoClose the close button is still reported as a close, but the window stays on screen
    // and the tool stays usable until TearDown closes it.
    EXPECT_TRUE(ImgBeforeAfter::WindowClosed(handle));
    EXPECT_TRUE(tool->Window()->isVisible());
}
