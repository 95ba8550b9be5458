// A window's menu bar from text: what the bar holds, look-ups, choices made through the test driver,
// enabling and checking, printing, system-menu items and hostile texts.
#include <string>
#include <vector>

#include "../WindowTestSupport.h"
#include "options/KeywordConstructors.h"
#include "window/WindowServices.h"

namespace CorvTest {
namespace {

using Corv::GetWindowServices;
using Corv::Platform::CMenuItemState;

// Records what reaches a window's handler from its menus.
struct MenuHandler : Corv::CWindowHandler {
    // Kept as two lists so that a test can tell through which callback an id came, and in what
    // order.
    std::vector<int> commands, systemCommands;
    int OnMenuItem(int id) override {
        commands.push_back(id);
        return 1;
    }
    int OnSysMenuItem(int id) override {
        systemCommands.push_back(id);
        return 1;
    }
};

// What the window writes to the console and the debug output while the fixture lives.
struct OutputCapture {
    // Static, because the hooks are lambdas without captures. Two captures alive at once would
    // therefore share the same text.
    static inline std::string console, debug;
    Corv::WindowServices saved = GetWindowServices();
    OutputCapture() {
        console.clear();
        debug.clear();
        GetWindowServices().consoleWrite = [](const char* text) { console += text; };
        GetWindowServices().processWindowWrite = [](const char* text) {
            debug += text;
            return true;
        };
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~OutputCapture() { GetWindowServices() = saved; }
};

// The helpers give a window with its bar in place and a fresh reading of that bar from the system.
// Reading the real menu each time makes the tests check what the user would see, not what CWindow
// has recorded.
class WindowMenus : public WindowTest {
protected:
    CWindow* OpenWithMenu(const char* text) {
        CWindow* window = Open();
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(window->CreateMenuString(text));
        return window;
    }
    static std::vector<CMenuItemState> Bar(CWindow* window) {
        return CTestDriver::ListMenu(GetMenu(window->GetWindowHandle()));
    }
};

TEST_F(WindowMenus, TheBarHoldsTheItemsAndIdsOfTheText) {
    CWindow* window = Open();
    const auto clientBefore = window->GetWindowSize();
    ASSERT_TRUE(window->CreateMenuString("File[Open,Save,Exit=99],Help"));
    EXPECT_EQ(window->GetWindowSize(), clientBefore);  // the window grew by the bar
    EXPECT_EQ(GetMenu(window->GetWindowHandle()), window->GetMenuHandle());

    const auto bar = Bar(window);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].text, L"File");
    EXPECT_TRUE(bar[0].popup);
    // A popup on the bar carries its number as menu data: File takes 5000, then Open 5001 and Save
    // 5002. Exit=99 sets the counter anew, so Help gets 100.
    EXPECT_EQ(bar[0].menuData, 5000u);
    ASSERT_EQ(bar[0].items.size(), 3u);
    EXPECT_EQ(bar[0].items[0].id, 5001u);
    EXPECT_EQ(bar[0].items[1].id, 5002u);
    EXPECT_EQ(bar[0].items[2].text, L"Exit");
    EXPECT_EQ(bar[0].items[2].id, 99u);
    EXPECT_EQ(bar[1].text, L"Help");
    EXPECT_EQ(bar[1].id, 100u);

    // Look-ups by path, without case, through submenus.
    const struct {
        const char* path;
        int32_t id;
    } paths[] = {{"file:open", 5001}, {" file:EXIT ", 99}, {"File :Exit", 0}, {"file", 5000}, {"Help", 100},
                 {"help:x", 0},       {"file:nothing", 0}, {"", 0},           {"Edit", 0}};
    // Zero means not found and cannot clash with an item, as the text may not assign it. Spaces
    // around the whole path are ignored but not one before the colon, so "File :Exit" finds
    // nothing. A popup can be looked up itself, and "help:x" fails because Help has no submenu.
    for (const auto& p : paths) EXPECT_EQ(window->GetMenuItemID(p.path), p.id) << p.path;
}

TEST_F(WindowMenus, AChoiceThroughTheDriverReachesTheWindow) {
    CWindow* window = OpenWithMenu("File[Open,Save],Help");
    MenuHandler handler;
    EXPECT_FALSE(window->MenuItemSelected().has_value());
    ASSERT_TRUE(CTestDriver::ChooseMenuPath(window->GetWindowHandle(), {L"File", L"Save"}));
    EXPECT_EQ(window->MenuItemSelected(true), 5002);  // peek keeps the flag
    // Asking by path leaves the flag alone, whether or not the path matches, which is why the
    // plain call two lines on can still fetch 5002. That call clears it, and the next one comes
    // back empty.
    EXPECT_TRUE(window->MenuItemSelected("FILE:save"));
    EXPECT_FALSE(window->MenuItemSelected("file:open"));
    EXPECT_EQ(window->MenuItemSelected(), 5002);
    EXPECT_FALSE(window->MenuItemSelected().has_value());
    EXPECT_EQ(window->GetSelectedMenuItem(), 5002);  // never cleared

    // The window's handler hears the command too.
    ASSERT_TRUE(window->SetWindowHandler2(&handler, window));
    // Help is the fourth item numbered, after File 5000, Open 5001 and Save 5002.
    ASSERT_TRUE(CTestDriver::ChooseMenuItem(window->GetWindowHandle(), 5003));
    EXPECT_EQ(handler.commands, std::vector<int>{5003});
    EXPECT_EQ(window->GetSelectedMenuItem(), 5003);
    window->SetWindowHandler2(nullptr, nullptr);
}

// The keyboard reaches the bar as a click does: F10 then Return chooses the first menu's first
// item, Alt+letter opens the menu of that mnemonic; Alt+F4 closes the window as its close box does.
TEST_F(WindowMenus, TheKeyboardChoosesFromTheBarAndAltF4Closes) {
    CWindow* window = OpenWithMenu("File[Open,Save],Help");
    // Simulated keys go to the foreground window, so this one has to be in front before the first
    // key is pressed.
    SetForegroundWindow(window->GetWindowHandle());
    CTestDriver::WaitIdle();
    CTestDriver::PressKey(VK_F10);
    CTestDriver::PressKey(VK_RETURN);
    CTestDriver::WaitIdle();
    EXPECT_EQ(window->MenuItemSelected(), 5001);
    CTestDriver::KeyDown(VK_MENU);
    CTestDriver::PressKey('F');
    CTestDriver::KeyUp(VK_MENU);
    // Alt+F opens the menu with its first item marked, so one Down moves from Open to Save. Alt is
    // let go before the arrow, so that Down and Return arrive as plain keys.
    CTestDriver::PressKey(VK_DOWN);
    CTestDriver::PressKey(VK_RETURN);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(window->MenuItemSelected("file:save"));
    CTestDriver::KeyDown(VK_MENU);
    CTestDriver::PressKey('H');
    CTestDriver::KeyUp(VK_MENU);
    CTestDriver::WaitIdle();
    EXPECT_EQ(window->MenuItemSelected(), 5003);  // "Help", a command on the bar

    // Checked beforehand, so that the true answer after Alt+F4 can be put down to that key press.
    EXPECT_FALSE(window->WindowClosing());
    CTestDriver::KeyDown(VK_MENU);
    CTestDriver::PressKey(VK_F1 + 3);  // F4
    CTestDriver::KeyUp(VK_MENU);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(window->WindowClosing());
    EXPECT_TRUE(window->CloseButtonPressed());
}

TEST_F(WindowMenus, ItemsAreEnabledAndCheckedAtAnyDepth) {
    // The ids run in reading order through all levels: File 5000, Open 5001, Recent 5002, One
    // 5003, Two 5004, Help 5005.
    CWindow* window = OpenWithMenu("File[Open,Recent[One,Two]],Help");
    HWND hwnd = window->GetWindowHandle();
    EXPECT_TRUE(window->EnableMenuItem(5001, false));
    EXPECT_FALSE(CTestDriver::ChooseMenuItem(hwnd, 5001));  // greyed: the driver cannot choose it
    EXPECT_TRUE(window->EnableMenuItem("file:open", true));
    EXPECT_TRUE(CTestDriver::ChooseMenuItem(hwnd, 5001));

    // A submenu's item one level down (its parent found with it), and the bar's own popup.
    EXPECT_TRUE(window->EnableMenuItem("File:Recent", false));
    EXPECT_FALSE(Bar(window)[0].items[1].enabled);
    // One was not greyed itself; it is out of reach because Recent, the popup it sits in, is.
    EXPECT_FALSE(CTestDriver::ChooseMenuItem(hwnd, 5003));
    EXPECT_TRUE(window->EnableMenuItem(5000, false));
    EXPECT_FALSE(Bar(window)[0].enabled);
    // Both popups on the way down, File and Recent, must be enabled again before Two (5004) can be
    // chosen.
    EXPECT_TRUE(window->EnableMenuItem(5000, true));
    EXPECT_TRUE(window->EnableMenuItem(5002, true));
    EXPECT_TRUE(CTestDriver::ChooseMenuItem(hwnd, 5004));

    // The last two lie on either side of the ids in use, 5000 to 5005. A missing id must be
    // reported as a failure and not quietly accepted.
    for (int32_t missing : {-1, 0, 4999, 6000})
        EXPECT_FALSE(window->EnableMenuItem(missing, false)) << missing;
    EXPECT_FALSE(window->EnableMenuItem("", false));
    EXPECT_FALSE(window->EnableMenuItem("file:none", false));

    EXPECT_TRUE(window->SetMenuItemCheck(5004, true));
    EXPECT_TRUE(window->SetMenuItemCheck("help", true));
    EXPECT_TRUE(Bar(window)[0].items[1].items[1].checked);
    EXPECT_TRUE(Bar(window)[1].checked);
    EXPECT_TRUE(window->SetMenuItemCheck("File:Recent:Two", false));
    EXPECT_FALSE(Bar(window)[0].items[1].items[1].checked);
    EXPECT_FALSE(window->SetMenuItemCheck(0, true));
    EXPECT_FALSE(window->SetMenuItemCheck("nothing", true));
}

TEST_F(WindowMenus, BadTextsAttachNoBarAndSayWhy) {
    // Set up before the window makes any menu, so that the comparisons below see the whole console
    // text.
    OutputCapture output;
    CWindow* window = Open();
    // The error ends the list at its first item, so B is not read either and no item is left to
    // make a bar from.
    EXPECT_FALSE(window->CreateMenuString("A=,B"));
    EXPECT_EQ(GetMenu(window->GetWindowHandle()), nullptr);
    EXPECT_EQ(output.console, "Menu Not processed: {y}Value was not found after '='{}\n");
    output.console.clear();
    EXPECT_FALSE(window->CreateMenuString("A=0"));
    EXPECT_EQ(output.console, "Menu Not processed: {y}Menu values must be non-zero{}\n");
    EXPECT_FALSE(window->CreateMenuString(""));
    EXPECT_FALSE(window->CreateMenuString(nullptr));
    // An empty item ends the list. Here it is the first one, so nothing remains, just as with the
    // empty text.
    EXPECT_FALSE(window->CreateMenuString(",A"));

    // A failed submenu leaves its item plain, and the bar is still made.
    ASSERT_TRUE(window->CreateMenuString("File[Open=0],Help"));
    const auto bar = Bar(window);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_FALSE(bar[0].popup);
    EXPECT_EQ(bar[0].id, 5000u);
    // Open=0 failed without using up a number, so Help follows File directly with 5001.
    EXPECT_EQ(bar[1].id, 5001u);
}

TEST_F(WindowMenus, ANewTextReplacesTheBarAndFreesTheOldMenus) {
    CWindow* window = OpenWithMenu("File[Open]");
    // The old handles are kept so that the system can be asked about them once the bar has been
    // replaced.
    HMENU old = window->GetMenuHandle();
    HMENU oldSubmenu = GetSubMenu(old, 0);
    ASSERT_TRUE(window->CreateMenuString("Edit,View"));
    // GetMenuItemCount answers -1 for a handle that is no longer a menu. The submenu is asked
    // separately, since it must go along with the bar that held it.
    EXPECT_EQ(GetMenuItemCount(old), -1);
    EXPECT_EQ(GetMenuItemCount(oldSubmenu), -1);
    EXPECT_EQ(Bar(window).size(), 2u);

    // Hiding takes the bar off the window but keeps the menu, so ShowMenu can attach the same
    // handle again.
    EXPECT_TRUE(window->HideMenu());
    EXPECT_EQ(GetMenu(window->GetWindowHandle()), nullptr);
    EXPECT_TRUE(window->ShowMenu());
    EXPECT_EQ(GetMenu(window->GetWindowHandle()), window->GetMenuHandle());
    // Numbering starts afresh with each text: Edit is 5000 and View 5001, although the replaced
    // bar had used both numbers.
    EXPECT_EQ(window->GetMenuItemID("view"), 5001);
}

TEST_F(WindowMenus, TenThousandItemsAreBuiltAndFound) {
    std::string text;
    // Item i gets the id 5000 + i, so the last, I9999, is 14999. The comma left at the end adds no
    // item.
    for (int i = 0; i < 10000; ++i) text += "I" + std::to_string(i) + ",";
    CWindow* window = OpenWithMenu(text.c_str());
    EXPECT_EQ(GetMenuItemCount(window->GetMenuHandle()), 10000);
    EXPECT_EQ(window->GetMenuItemID("i9999"), 14999);
    EXPECT_TRUE(window->EnableMenuItem(14999, false));
}

TEST_F(WindowMenus, PrintListsTheTreeWithPaths) {
    OutputCapture output;
    CWindow* window = Open();
    window->PrintMenuItems();
    EXPECT_EQ(output.console, "\n{y}Window Menu Items Found:\n\n\n{cyan}No Window Menu Items Found.\n");
    ASSERT_TRUE(window->CreateMenuString("File[Open],Help=7"));
    output.console.clear();
    output.debug.clear();
    window->PrintMenuItems();
    EXPECT_EQ(output.console,
              "\n{y}Window Menu Items Found:\n\n"
              "ID: {p}5000{}{x=10}-> \"{cyan}File{}\" {g}(submenu)\n"
              "ID: {p}5001{}{x=10}-> \"{cyan}File:Open{}\"\n"
              "ID: {p}7{}{x=10}-> \"{cyan}Help{}\"\n"
              "\n");
    // The debug copy pads the number with spaces, here 5001 and four of them, where the console
    // text uses {x=10}. One line stands for the rest, hence find and not a full comparison.
    EXPECT_NE(output.debug.find("ID: {p}5001    {}-> \"{cyan}File:Open{}\"\n"), std::string::npos);
}

TEST_F(WindowMenus, SystemMenuItemsReachTheHandler) {
    CWindow* window = Open();
    MenuHandler handler;
    ASSERT_TRUE(window->SetWindowHandler2(&handler, window));
    // Ids are handed out from 64 upwards, so 51 items end at 64 + 50 = 114. The first and the last
    // are then chosen, one by its text and one by its id.
    for (int i = 0; i < 51; ++i)
        EXPECT_EQ(window->AddSysMenuItem(("Item " + std::to_string(i)).c_str()), 64 + i);
    HWND hwnd = window->GetWindowHandle();
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuPath(hwnd, {L"Item 0"}));
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, 114));
    EXPECT_EQ(handler.systemCommands, (std::vector<int>{64, 114}));
    window->SetWindowHandler2(nullptr, nullptr);
}

// Empty texts add nothing; the 52nd item still gets its id (115) and shows in the menu, but the
// engine hands only ids 64 to 114 to the handler.
TEST_F(WindowMenus, SystemMenuItemsRefuseEmptyTextsAndGoPastTheHandlersRange) {
    CWindow* window = Open();
    MenuHandler handler;
    ASSERT_TRUE(window->SetWindowHandler2(&handler, window));
    EXPECT_EQ(window->AddSysMenuItem(""), 0);
    EXPECT_EQ(window->AddSysMenuItem(nullptr), 0);
    for (int i = 0; i < 52; ++i)
        ASSERT_EQ(window->AddSysMenuItem(("Item " + std::to_string(i)).c_str()), 64 + i);
    HWND hwnd = window->GetWindowHandle();
    const std::vector<CMenuItemState> items = CTestDriver::ListMenu(GetSystemMenu(hwnd, FALSE));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().id, 115u);
    EXPECT_EQ(items.back().text, L"Item 51");
    // The choice itself succeeds, because the item is in the menu and enabled; the id just doesn't
    // reach the handler.
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, 115));
    // Chosen after 115 to show that the handler is still listening. Without it, an empty list
    // could also mean that nothing was being delivered.
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, 114));
    EXPECT_EQ(handler.systemCommands, (std::vector<int>{114}));
    window->SetWindowHandler2(nullptr, nullptr);
}

// The separator before the engine's own items comes once per window: at binding, or from the
// first AddSysMenuSeparator of a window made without one.
TEST_F(WindowMenus, TheSystemMenuSeparatorComesOncePerWindow) {
    struct Menu {
        int separators = 0;
        bool separatorBefore16 = false, separatorBefore48 = false;
    };
    // Reads the system menu anew on each call, so every check below sees the effect of the call
    // just made.
    auto read = [](CWindow* window) {
        const std::vector<CMenuItemState> items =
            CTestDriver::ListMenu(GetSystemMenu(window->GetWindowHandle(), FALSE));
        Menu menu;
        for (size_t i = 0; i < items.size(); ++i) {
            menu.separators += items[i].separator ? 1 : 0;
            // The first item has nothing before it, so i > 0 keeps the look back inside the list.
            const bool afterSeparator = i > 0 && items[i - 1].separator;
            if (items[i].id == 16) menu.separatorBefore16 = afterSeparator;
            if (items[i].id == 48) menu.separatorBefore48 = afterSeparator;
        }
        return menu;
    };
    for (bool withSysMenu : {true, false}) {
        SCOPED_TRACE(withSysMenu ? "plain window" : "window made without a system menu");
        CWindow* window = withSysMenu ? Open() : Open(240, 160, Corv::kw::Opts("nosysmenu"));
        const Menu atStart = read(window);
        // A window made with "nosysmenu" starts without the separator, which is what leaves
        // something for the first call below to add.
        EXPECT_EQ(atStart.separatorBefore16, withSysMenu);
        EXPECT_TRUE(window->AddSysMenuSeparator(0));
        EXPECT_TRUE(read(window).separatorBefore16);
        // With id 0 the call succeeds either way but adds a separator just where there was none: 0
        // more for the plain window, 1 more for the other. The repeated call then changes nothing.
        EXPECT_EQ(read(window).separators, atStart.separators + (withSysMenu ? 0 : 1));
        EXPECT_TRUE(window->AddSysMenuSeparator(0));
        EXPECT_EQ(read(window).separators, atStart.separators + (withSysMenu ? 0 : 1));
        // With an id: a separator before that item.
        EXPECT_TRUE(window->AddSysMenuSeparator(48));
        EXPECT_TRUE(read(window).separatorBefore48);
        // The separator before 48 comes on top, so the totals over the start are 1 for the plain
        // window and 0 + 1 + 1 = 2 for the other.
        EXPECT_EQ(read(window).separators, atStart.separators + (withSysMenu ? 1 : 2));
    }
}

TEST_F(WindowMenus, AnUnusableWindowRefusesEverything) {
    CWindow& empty = Corv::EmptyWindow();
    EXPECT_FALSE(empty.CreateMenuString("File"));
    EXPECT_EQ(empty.GetMenuItemID("File"), 0);
    EXPECT_FALSE(empty.EnableMenuItem(5000));
    EXPECT_FALSE(empty.MenuItemSelected().has_value());
    // There is no result to compare; the call just has to return on a window without a menu.
    empty.PrintMenuItems();
}

}  // namespace
}  // namespace CorvTest
