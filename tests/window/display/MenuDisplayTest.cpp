// A window's menu bar on a real X display (Xvfb started by this executable): a person's clicks on
// the bar and on an item, sent through the X server, reach the window's chosen-item state that the
// program polls.
#include <vector>

#include "../WindowTestSupport.h"
#include "platform/display/Desktop.h"
#include "platform/sdl/SdlTestSupport.h"

namespace {

using Corv::Platform::CTestDriver;
using CorvSdlTest::CXvfbEnvironment;
using CorvSdlTest::Server;

const auto* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment);

class MenuOnDisplay : public CorvTest::WindowTest {
protected:
    // A window with a File menu (Open, Save = 42) and a Help command on its bar, on the screen.
    void OpenWithMenu(Corv::CWindow** window) {
        ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
        *window = Open(300, 200);
        ASSERT_TRUE((*window)->CreateMenuString("File[Open,Save=42],Help"));
        (*window)->Update(0);
        ASSERT_TRUE(CTestDriver::WaitIdle());
        ASSERT_TRUE(CTestDriver::FlushDisplay((*window)->GetWindowHandle()));
    }
};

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
    Corv::CWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithMenu(&window));
    const HWND hwnd = window->GetWindowHandle();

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
    Corv::CWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithMenu(&window));
    const HWND hwnd = window->GetWindowHandle();

    // The first item of the open menu, just below the strip, in the light of the selection. The
    // pointer rests away from where the menu opens (an item under it would be lit instead).
    ASSERT_TRUE(Server().MovePointer(0, 0));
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

// Where the bar items lit in the light of a selection begin, along a row of the strip just below
// its top (above the items' text), once the screen shows what `wanted` accepts (or at the deadline).
template <class Wanted>
std::vector<int> AwaitLitBarItems(HWND hwnd, Wanted wanted) {
    constexpr uint32_t kLit = 0x99B4D1;
    std::vector<int> starts;
    for (int waited = 0; waited < 5000; waited += 5) {
        CTestDriver::FlushDisplay();
        starts.clear();
        const POINT row = CorvSdlTest::ClientOnScreen(hwnd, 0, -Corv::Platform::kMenuStripHeight + 2);
        bool inside = false;
        for (int x = 0; x < 200; ++x) {
            const bool lit = Server().ScreenPixel(row.x + x, row.y) == kLit;
            if (lit && !inside) starts.push_back(x);
            inside = lit;
        }
        if (wanted(starts)) break;
        Sleep(5);
    }
    return starts;
}

// The keys show where they are on the bar: the item whose menu F10 opened is lit, Right lights the
// next one (a command on the bar, which opens nothing below it), and Escape leaves none lit.
TEST_F(MenuOnDisplay, TheBarItemTheKeysReachedIsLit) {
    Corv::CWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithMenu(&window));
    const HWND hwnd = window->GetWindowHandle();
    ASSERT_TRUE(Server().MovePointer(0, 0));  // the pointer lights nothing: the keys alone move
    auto none = [](const std::vector<int>& lit) { return lit.empty(); };
    EXPECT_TRUE(AwaitLitBarItems(hwnd, none).empty());

    const int first = Corv::Platform::kMenuStripHeight;  // the first item follows the system-menu button
    ASSERT_TRUE(Server().PressKey("F10"));
    EXPECT_EQ(AwaitLitBarItems(hwnd, [&](const std::vector<int>& lit) { return lit == std::vector{first}; }),
              std::vector{first})
        << "F10 did not light the first bar item alone";

    ASSERT_TRUE(Server().PressKey("Right"));
    const std::vector<int> help = AwaitLitBarItems(
        hwnd, [&](const std::vector<int>& lit) { return lit.size() == 1 && lit[0] > first + 20; });
    ASSERT_EQ(help.size(), 1u) << "Right did not light one bar item";
    EXPECT_GT(help[0], first + 20) << "Right left the first item lit";

    ASSERT_TRUE(Server().PressKey("Escape"));
    EXPECT_TRUE(AwaitLitBarItems(hwnd, none).empty()) << "a bar item stayed lit after Escape";
    EXPECT_FALSE(window->MenuItemSelected(false).has_value()) << "moving over the bar chose an item";
}

// File's menu is open and the pointer goes to View: slid onto it with no button held (over Help,
// a command on the bar, which is only lit on the way), or pressed on where it rests, View's menu
// opens in File's place and a click on its first item is the window's choice. A press on the
// title that is open closes its menu.
TEST_F(MenuOnDisplay, ThePointerGoesAlongAnOpenMenuBar) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    Corv::CWindow* window = Open(300, 200);
    ASSERT_TRUE(window->CreateMenuString("File[Open,Save=42],View[Zoom=7,Grid=8],Help"));
    window->Update(0);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    ASSERT_TRUE(CTestDriver::FlushDisplay(window->GetWindowHandle()));
    const HWND hwnd = window->GetWindowHandle();

    // Where View and Help begin on the bar, as the keys light them.
    ASSERT_TRUE(Server().MovePointer(0, 0));
    const int file = Corv::Platform::kMenuStripHeight;
    ASSERT_TRUE(Server().PressKey("F10"));
    ASSERT_TRUE(Server().PressKey("Right"));
    const std::vector<int> view = AwaitLitBarItems(
        hwnd, [&](const std::vector<int>& lit) { return lit.size() == 1 && lit[0] > file + 10; });
    ASSERT_EQ(view.size(), 1u);
    ASSERT_TRUE(Server().PressKey("Right"));
    const std::vector<int> help = AwaitLitBarItems(
        hwnd, [&](const std::vector<int>& lit) { return lit.size() == 1 && lit[0] > view[0] + 10; });
    ASSERT_EQ(help.size(), 1u);
    ASSERT_TRUE(Server().PressKey("Escape"));
    ASSERT_TRUE(Server().PressKey("Escape"));
    ASSERT_TRUE(AwaitLitBarItems(hwnd, [](const std::vector<int>& lit) { return lit.empty(); }).empty());

    const int title = -Corv::Platform::kMenuStripHeight / 2;
    auto onBar = [&](int left) { return CorvSdlTest::ClientOnScreen(hwnd, left + 8, title); };
    const POINT below = CorvSdlTest::ClientOnScreen(hwnd, file + 40, 2 + 10);  // File's first item
    const uint32_t closed = Server().ScreenPixel(below.x, below.y);
    for (const bool slide : {true, false}) {
        SCOPED_TRACE(slide ? "slid onto View" : "pressed on View");
        if (slide) {
            const POINT fileTitle = onBar(file);
            ASSERT_TRUE(Server().Click(fileTitle.x, fileTitle.y));
            ASSERT_TRUE(AwaitPixel(below, closed, false)) << "File's menu did not open";
            for (const int left : {help[0], view[0]}) {
                const POINT at = onBar(left);
                ASSERT_TRUE(Server().MovePointer(at.x, at.y));
                CTestDriver::FlushDisplay();
            }
        } else {
            // Opened from the keyboard while the pointer rests on View: no move comes before the press.
            const POINT at = onBar(view[0]);
            ASSERT_TRUE(Server().MovePointer(at.x, at.y));
            CTestDriver::FlushDisplay();
            ASSERT_TRUE(Server().PressKey("F10"));
            ASSERT_TRUE(AwaitPixel(below, closed, false)) << "File's menu did not open";
            ASSERT_TRUE(Server().Click(at.x, at.y));
            CTestDriver::FlushDisplay();
        }
        const POINT zoom = CorvSdlTest::ClientOnScreen(hwnd, view[0] + 30, 2 + 10);
        ASSERT_TRUE(Server().Click(zoom.x, zoom.y));
        int32_t chosen = 0;
        ASSERT_TRUE(AwaitChoice(window, &chosen)) << "the click on View's first item chose nothing";
        EXPECT_EQ(chosen, 7);
        EXPECT_TRUE(AwaitPixel(below, closed, true)) << "a menu stayed on the screen";
    }

    const POINT fileTitle = onBar(file);
    ASSERT_TRUE(Server().Click(fileTitle.x, fileTitle.y));
    ASSERT_TRUE(AwaitPixel(below, closed, false)) << "File's menu did not open";
    ASSERT_TRUE(Server().Click(fileTitle.x, fileTitle.y));
    EXPECT_TRUE(AwaitPixel(below, closed, true)) << "a press on File's title left its menu open";
    EXPECT_FALSE(window->MenuItemSelected(false).has_value()) << "going along the bar chose an item";
}

}  // namespace
