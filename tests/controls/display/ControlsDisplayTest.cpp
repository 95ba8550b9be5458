// Controls on a real X display (Xvfb started by this executable): a person's clicks on an input
// box's arrows, sent through the X server, and what the screen shows of radio buttons and of a
// vertical slider with texts.
#include <cstdlib>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/LooksTestSupport.h"
#include "controls/arrowbox/ArrowBox.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/Slider.h"
#include "options/KeywordConstructors.h"
#include "platform/sdl/SdlTestSupport.h"

namespace {

using namespace Corv;
using Corv::Platform::CTestDriver;
using CorvSdlTest::ClientOnScreen;
using CorvSdlTest::CXvfbEnvironment;
using CorvSdlTest::Server;
using CorvTest::CPixelImage;

const auto* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment);

class ControlsOnDisplay : public CorvTest::WindowTest {
protected:
    // A window drawn and presented on the display.
    CWindow* OnScreen(int width, int height, const RgbColor& background) {
        EXPECT_EQ(CTestDriver::DisplayName(), "sdl");
        CWindow* window = Open(width, height);
        window->Cls(background);
        return window;
    }
    // What the screen shows of a control's client area.
    static CPixelImage Screen(CWindow* window, HWND control) {
        window->Update(0);
        EXPECT_TRUE(CTestDriver::WaitIdle());
        EXPECT_TRUE(CTestDriver::FlushDisplay(window->GetWindowHandle()));
        RECT client{};
        GetClientRect(control, &client);
        const POINT origin = ClientOnScreen(control);
        CPixelImage image;
        EXPECT_TRUE(Server().ReadScreen(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom},
                                        &image));
        return image;
    }
    static POINT ScreenCentre(HWND control) {
        const POINT c = CorvTest::CentreOf(control);
        return ClientOnScreen(control, c.x, c.y);
    }
    // Polls the box's number until it differs from `from` or the deadline passes.
    static int AwaitChange(CEditBox* box, int from, int timeoutMs = 3000) {
        for (int waited = 0; waited < timeoutMs; waited += 2) {
            const int now = std::atoi(box->GetText());
            if (now != from) return now;
            Sleep(2);
        }
        return from;
    }
};

TEST_F(ControlsOnDisplay, AClickOnAnArrowStepsOnceAndAHeldArrowRepeatsAfterTheHoverTime) {
    CWindow* window = OnScreen(300, 140, RgbColor{90, 90, 90});
    CEditBox* box = window->NewInputBox(40, 40, 80, 21, kw::ArrowBox(true));
    ASSERT_TRUE(box->SetMouseWheel(1, -1, -1000, 1000));
    box->SetText("500");
    CArrowBox* arrows = box->GetArrowBox();
    ASSERT_NE(arrows, nullptr);
    Screen(window, box->GetWindowHandle());

    // Clicks in a row, as a person clicks: each steps once.
    const POINT up = ScreenCentre(arrows->UpButton()->GetWindowHandle());
    for (int expected : {499, 498, 497}) {
        ASSERT_TRUE(Server().Click(up.x, up.y));
        EXPECT_EQ(AwaitChange(box, expected + 1), expected);
        Sleep(150);
    }
    Sleep(500);  // longer than the hover time: a repeat after the release would show now
    CTestDriver::WaitIdle();
    EXPECT_STREQ(box->GetText(), "497");

    // Held: the second step only once the pointer has rested for the hover time.
    const POINT down = ScreenCentre(arrows->DownButton()->GetWindowHandle());
    ASSERT_TRUE(Server().MovePointer(down.x, down.y));
    CTestDriver::WaitIdle();
    ASSERT_TRUE(Server().Button(1, true));
    const int32_t pressed = Platform::ClockMs();
    EXPECT_EQ(AwaitChange(box, 497), 498);
    EXPECT_EQ(AwaitChange(box, 498), 499);
    const int32_t repeated = Platform::ClockMs() - pressed;
    Sleep(200);
    ASSERT_TRUE(Server().Button(1, false));
    CTestDriver::WaitIdle();
    EXPECT_GE(repeated, 380) << "the second step came too soon";
    EXPECT_GT(std::atoi(box->GetText()), 501);  // then every 25 ms while held
}

// Radio buttons show their round mark on the screen, in the default look and in every style group,
// beside the group's check box.
TEST_F(ControlsOnDisplay, RadioButtonsAreRoundOnTheScreen) {
    CWindow* window = OnScreen(440, 120, RgbColor{255, 255, 255});
    int32_t y = 10;
    for (const char* group : {"Default", "Medium", "Windows"}) {
        ASSERT_NE(window->NewCheckbox(20, y, 0, "Check", kw::Style(group)), nullptr);
        CButton* radio = window->NewButton(nullptr, 2, 230, y, 0, 0, L"Radio", kw::Style(group));
        ASSERT_NE(radio, nullptr);
        const CPixelImage image = Screen(window, radio->GetWindowHandle());
        EXPECT_TRUE(CorvTest::RoundMark(image, RECT{0, 0, image.width, image.height}, 0xFFFFFF)) << group;
        y += 34;
    }
}

TEST_F(ControlsOnDisplay, AVerticalSlidersTextsSitBelowItsWholeChannelOnTheScreen) {
    CWindow* window = OnScreen(400, 260, RgbColor{30, 90, 200});
    CSlider* slider = window->NewSlider(300, 20, 150, "Vert", kw::Vert(true) + kw::Default(70));
    ASSERT_NE(slider, nullptr);
    const HWND hwnd = slider->GetWindowHandle();
    const CPixelImage image = Screen(window, hwnd);
    CorvTest::ExpectCleanVerticalSlider(image, POINT{0, 0}, hwnd, 0x1E5AC8);
    if (const char* dir = std::getenv("CORV_SNAPSHOT_DIR"))
        CTestDriver::SaveWindowPng(window->GetWindowHandle(), std::string(dir) + "/vertical-slider.png");
}

}  // namespace
