// A window's menu bar on a real X display (Xvfb started by this executable): a person's clicks on
// the bar and on an item, sent through the X server, reach the window's chosen-item state that the
// program polls.
#include "../WindowTestSupport.h"
#include "platform/display/Desktop.h"
#include "platform/sdl/SdlTestSupport.h"

namespace {

using Corv::Platform::CTestDriver;
using CorvSdlTest::CXvfbEnvironment;
using CorvSdlTest::Server;

const auto* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment);

class MenuOnDisplay : public CorvTest::WindowTest {};

// Polls the chosen-item flag, as a program does, until it is set or the deadline passes.
bool AwaitChoice(Corv::CWindow* window, int32_t* id) {
    for (int waited = 0; waited < 5000; waited += 5) {
        if (const std::optional<int32_t> chosen = window->MenuItemSelected(false)) {
            *id = *chosen;
            return true;
        }
        Sleep(5);
    }
    return false;
}

TEST_F(MenuOnDisplay, AnItemClickedOnTheScreenIsTheWindowsChoice) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    Corv::CWindow* window = Open(300, 200);
    ASSERT_TRUE(window->CreateMenuString("File[Open,Save=42],Help"));
    const HWND hwnd = window->GetWindowHandle();
    window->Update(0);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    ASSERT_TRUE(CTestDriver::FlushDisplay(hwnd));

    // The bar is a strip over the client area: the system-menu button (20 wide), then "File". The
    // opened menu's items are 20 high from 2 below its top, which is the client area's top.
    const POINT strip = CorvSdlTest::ClientOnScreen(hwnd, 30, -Corv::Platform::kMenuStripHeight / 2);
    const POINT save = CorvSdlTest::ClientOnScreen(hwnd, 60, 22 + 10);
    ASSERT_TRUE(Server().Click(strip.x, strip.y));
    ASSERT_TRUE(CTestDriver::WaitIdle());
    CTestDriver::FlushDisplay();
    ASSERT_TRUE(Server().Click(save.x, save.y));

    int32_t chosen = 0;
    ASSERT_TRUE(AwaitChoice(window, &chosen)) << "the click never became the window's choice";
    EXPECT_EQ(chosen, 42);
    EXPECT_EQ(window->GetSelectedMenuItem(), 42);
    EXPECT_TRUE(window->MenuItemSelected("File:Save"));
    EXPECT_FALSE(window->MenuItemSelected(false).has_value()) << "a choice is reported once";
}

// Until the screen pixel is (or is no longer) `colour`, as the person watching it would wait.
bool AwaitPixel(POINT at, uint32_t colour, bool same) {
    for (int waited = 0; waited < 5000; waited += 5) {
        CTestDriver::FlushDisplay();
        if ((Server().ScreenPixel(at.x, at.y) == colour) == same) return true;
        Sleep(5);
    }
    return false;
}

bool AwaitClosing(Corv::CWindow* window) {
    for (int waited = 0; waited < 5000; waited += 5) {
        if (window->WindowClosing()) return true;
        Sleep(5);
    }
    return false;
}

// Keys typed at the X server: F10 opens the first menu on the screen with its first item lit and
// Return chooses it, Alt+letter opens a menu by its mnemonic, and Alt+F4 closes the window.
TEST_F(MenuOnDisplay, TheKeyboardChoosesFromTheBarAndAltF4Closes) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    Corv::CWindow* window = Open(300, 200);
    ASSERT_TRUE(window->CreateMenuString("File[Open,Save=42],Help"));
    const HWND hwnd = window->GetWindowHandle();
    window->Update(0);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    ASSERT_TRUE(CTestDriver::FlushDisplay(hwnd));

    // The first item of the open menu, just below the strip, in the light of the selection.
    const POINT open = CorvSdlTest::ClientOnScreen(hwnd, 60, 2 + 10);
    const uint32_t white = Server().ScreenPixel(open.x, open.y);
    ASSERT_TRUE(Server().PressKey("F10"));
    EXPECT_TRUE(AwaitPixel(open, white, false)) << "no menu opened where it should";
    ASSERT_TRUE(Server().PressKey("Return"));
    int32_t chosen = 0;
    ASSERT_TRUE(AwaitChoice(window, &chosen)) << "F10 then Return chose nothing";
    EXPECT_EQ(chosen, 5001);
    EXPECT_TRUE(AwaitPixel(open, white, true)) << "the menu stayed on the screen";

    ASSERT_TRUE(Server().PressKey("Alt_L+f"));
    ASSERT_TRUE(Server().PressKey("Down"));
    ASSERT_TRUE(Server().PressKey("Return"));
    ASSERT_TRUE(AwaitChoice(window, &chosen)) << "Alt+F, Down, Return chose nothing";
    EXPECT_EQ(chosen, 42);

    EXPECT_FALSE(window->WindowClosing());
    ASSERT_TRUE(Server().PressKey("Alt_L+F4"));
    EXPECT_TRUE(AwaitClosing(window)) << "Alt+F4 left the window open";
}

}  // namespace
