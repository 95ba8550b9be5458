// What the controls of a closed window keep: the pictures they paint from, made from the window's
// pixels (a slider's captured background, the state bitmaps of styled buttons and check boxes), go
// with those pixels, whether the window closed by its close button or by the program; nothing that
// would make them again makes them while the window is closed; shown again, the window's controls
// get them back from its new pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "../buttons/ControlFixture.h"
#include "controls/creation/ControlCreation.h"
#include "core/Bitmap.h"
#include "engine/controls/ControlRecordOps.h"
#include "engine/controls/EngineControls.h"

using namespace CorvTest;

namespace {

// A shown window of the program's (hidden by its close button) with a slider, a styled button and
// a styled check box.
struct Form : ParentWindow {
    int32_t slider = 0, button = 0, check = 0;

    Form() {
        window->CloseState().SetAutoHide(true);
        CEngineWindow::ShowWindowZ(window, true);
        CTestDriver::WaitIdle();
        slider = ControlCreation::CreateSlider(*window, 10, 100, 200, 30, L"level", "", nullptr);
        button =
            ControlCreation::CreateButton(*window, kCreatePushButton, 10, 10, 0, 0, L"Go", "Style=Medium");
        check =
            ControlCreation::CreateButton(*window, kCreateCheckBox, 10, 50, 0, 0, L"Check", "Style=Medium");
        CTestDriver::WaitIdle();
    }
    // Whether each control holds its pictures: the slider's background, the buttons' looks.
    std::vector<bool> Pictures() const {
        return {Record(slider)->ctl.background != nullptr, Record(button)->button->stateBitmaps != nullptr,
                Record(check)->button->stateBitmaps != nullptr};
    }
};

const std::vector<bool> kAll{true, true, true}, kNone{false, false, false};

struct Closing {
    const char* name;
    std::function<void(Form&)> close;
};

// The close button runs on the GUI thread; the program's close on its own (the test's) thread.
const Closing kClosings[] = {
    {"close button", [](Form& f) { SendMessageW(f.hwnd, WM_CLOSE, 0, 0); }},
    {"program",
     [](Form& f) {
         CRecordPin record = Engine()->FindControl(f.number - 1);
         ASSERT_TRUE(Engine()->Windows().DeleteControl(record.get()));
     }},
};

TEST(ClosedWindowPictures, ClosingTakesTheControlsPicturesAndNothingMakesThemAgainWhileClosed) {
    for (const Closing& closing : kClosings) {
        SCOPED_TRACE(closing.name);
        Form form;
        ASSERT_TRUE(form.slider != 0 && form.button != 0 && form.check != 0);
        ASSERT_EQ(form.Pictures(), kAll);
        closing.close(form);
        CTestDriver::WaitIdle();
        EXPECT_EQ(form.Pictures(), kNone);

        // A recapture, a re-render after a move and a new caption still answer as before.
        EXPECT_TRUE(RefreshSlider(*Record(form.slider), true));
        EXPECT_TRUE(RebuildButtonBitmaps(*Record(form.button)));
        EXPECT_TRUE(SetButtonCaption(*Record(form.check), "Other", nullptr));
        CTestDriver::WaitIdle();
        EXPECT_EQ(form.Pictures(), kNone);
        EXPECT_STREQ(Engine()->Controls().GetButtonText(form.check), "Other");
    }
}

TEST(ClosedWindowPictures, AClosedWindowShownAgainGivesItsControlsTheirPicturesAtTheirSize) {
    Form form;
    const int32_t width = Record(form.button)->width, height = Record(form.button)->height;
    SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(form.Pictures(), kNone);

    CEngineWindow::ShowWindowZ(form.window, true);
    CTestDriver::WaitIdle();
    EXPECT_EQ(form.Pictures(), kAll);
    const CBitmap& normal = Record(form.button)->button->stateBitmaps[0];
    EXPECT_EQ(normal.width, width);
    EXPECT_EQ(normal.height, height);
    EXPECT_EQ(Record(form.slider)->ctl.background->width, Record(form.slider)->width);

    // Closed and shown once more: the same again.
    SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(form.Pictures(), kNone);
    CEngineWindow::ShowWindowZ(form.window, true);
    CTestDriver::WaitIdle();
    EXPECT_EQ(form.Pictures(), kAll);
}

// The program re-renders and recaptures on its own thread while the window closes and shows again
// on the GUI thread: every picture changes hands on the control's thread, so none is used after it
// went, and the last close or show decides what the controls hold.
TEST(ClosedWindowPictures, ClosingAndShowingWhileTheProgramRendersAgainLeaveTheLastWordToTheWindow) {
    Form form;
    std::atomic<bool> stop{false};
    std::thread program([&] {
        for (int i = 0; !stop; ++i) {
            RefreshSlider(*Record(form.slider), true);
            RebuildButtonBitmaps(*Record(form.button));
            SetButtonCaption(*Record(form.check), i % 2 ? "One" : "Two", nullptr);
        }
    });
    for (int i = 0; i < 20; ++i) {
        SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
        CEngineWindow::ShowWindowZ(form.window, true);
    }
    stop = true;
    program.join();
    CTestDriver::WaitIdle();
    EXPECT_EQ(form.Pictures(), kAll);
    SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
    EXPECT_EQ(form.Pictures(), kNone);
}

}  // namespace
