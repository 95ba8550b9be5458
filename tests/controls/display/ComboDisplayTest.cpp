// A combo box on a real X display (Xvfb started by this executable): a person's clicks, sent
// through the X server, open its list every time, and each item picked there is the choice the
// program reads back.
#include <optional>
#include <string>

#include "controls/ControlsTestSupport.h"
#include "controls/kinds/ListBoxes.h"
#include "platform/sdl/SdlTestSupport.h"

namespace CorvTest {
namespace {

using CorvSdlTest::CXvfbEnvironment;
using CorvSdlTest::Server;

const auto* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment);

class ComboOnDisplay : public WindowTest {};

// Until the combo box's list is down (or up), as the person at the screen would wait for it.
bool AwaitDropped(HWND combo, bool dropped, int timeoutMs = 2000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if ((SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0) == dropped) return true;
        Sleep(5);
    }
    return false;
}

// Polls the combo box's choice, as a program does, until one is reported.
std::optional<int32_t> AwaitChoice(Corv::CComboBox* combo) {
    for (int waited = 0; waited < 3000; waited += 5) {
        if (std::optional<int32_t> chosen = combo->ItemSelected(false)) return chosen;
        Sleep(5);
    }
    return std::nullopt;
}

// Each click opens the list and stays open: the list's window must not take the keyboard from the
// main window, whose deactivation would close the list again (as its focus goes).
TEST_F(ComboOnDisplay, EveryClickOpensTheListAndEachPickIsReadBack) {
    ASSERT_EQ(CTestDriver::DisplayName(), "sdl");
    Corv::CWindow* window = Open(320, 260);
    Corv::CComboBox* combo =
        window->NewComboBox(20, 20, 150, "Apple\nPear\nPlum\nFig\nLime\nKiwi", Corv::kwNone);
    ASSERT_NE(combo, nullptr);
    const HWND hwnd = combo->GetWindowHandle();
    window->Update(0);
    ASSERT_TRUE(CTestDriver::WaitIdle());
    ASSERT_TRUE(CTestDriver::FlushDisplay(window->GetWindowHandle()));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SendMessageW(hwnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));

    const int picks[] = {3, 1, 5, 0, 4, 2};
    for (int pick : picks) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        const POINT field = CorvSdlTest::ClientOnScreen(hwnd, 40, 10);
        ASSERT_TRUE(Server().Click(field.x, field.y));
        ASSERT_TRUE(AwaitDropped(hwnd, true)) << "the click did not open the list";
        // The list stays down until the person picks from it: the display has shown it and
        // handled what showing it brought, and the program's threads have taken that.
        CTestDriver::FlushDisplay();
        CTestDriver::WaitIdle();
        ASSERT_TRUE(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) << "the list closed by itself";
        RECT item{};
        SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(pick),
                     reinterpret_cast<LPARAM>(&item));
        const POINT at = CorvSdlTest::ClientOnScreen(info.hwndList, (item.left + item.right) / 2,
                                                     (item.top + item.bottom) / 2);
        ASSERT_TRUE(Server().Click(at.x, at.y));
        EXPECT_EQ(AwaitChoice(combo), std::optional<int32_t>(pick));
        ASSERT_TRUE(AwaitDropped(hwnd, false)) << "the pick did not close the list";
        EXPECT_EQ(combo->GetSelection(), pick);
    }
}

}  // namespace
}  // namespace CorvTest
