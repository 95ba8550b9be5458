/*
 * Builds menus with the Win32 calls and checks them by what can be read back: texts, ids, item
 * states, client sizes, pixels and logged messages. Describe turns a menu into one line of text,
 * so that order and ids are compared in a single step. Menus from NewMenu are destroyed by the
 * fixture at the end, while those made with CreateMenu are put into a bar, given to a window or
 * destroyed in the test. The later tests go through a window: its bar, its system menu, and
 * CTestDriver choosing items as a person would, with the result seen as WM_COMMAND or
 * WM_SYSCOMMAND.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/display/Compositor.h"
#include "platform/display/Desktop.h"
#include "platform/display/Snapshots.h"
#include "platform/user/Menus.h"
#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CFrameMetrics;
using Corv::Platform::CTestDriver;

namespace {

std::wstring TextAt(HMENU menu, int position) {
    // The 64 includes the terminator, so a text is cut after 63 characters.
    wchar_t buffer[64];
    GetMenuStringW(menu, static_cast<UINT>(position), buffer, 64, MF_BYPOSITION);
    return buffer;
}

// "text=id" per item ("-" for a separator, "text>" for a popup).
std::wstring Describe(HMENU menu) {
    std::wstring out;
    // A destroyed or null menu has a count of -1, so the loop does not run and the result is
    // empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (!out.empty()) out += L",";
        UINT id = GetMenuItemID(menu, i);
        // Popups are tested first because their id reads as -1 and would otherwise be printed as a
        // number. A separator needs both id 0 and no text; an item with id 0 and a text is listed
        // as "text=0".
        if (GetSubMenu(menu, i))
            out += TextAt(menu, i) + L">";
        else if (id == 0 && TextAt(menu, i).empty())
            out += L"-";
        else
            out += TextAt(menu, i) + L"=" + std::to_wstring(id);
    }
    return out;
}

class Menus : public WindowTest {
protected:
    void TearDown() override {
        // The result is ignored on purpose: a menu that already went with its parent or was
        // destroyed by the test is simply refused.
        for (HMENU m : m_menus) DestroyMenu(m);
        WindowTest::TearDown();
    }
    // For menus the test keeps itself. One that is handed over to a window or a bar is made with
    // CreateMenu, since its new owner destroys it.
    HMENU NewMenu() {
        HMENU m = CreateMenu();
        EXPECT_NE(m, nullptr);
        m_menus.push_back(m);
        return m;
    }
    std::vector<HMENU> m_menus;
};

TEST_F(Menus, ByCommandAppendsUnknownIdsAndInsertsBeforeAKnownOne) {
    HMENU m = NewMenu();
    // No item has the id 0, so every insert before 0 goes to the end and the items stand in call
    // order.
    ASSERT_TRUE(InsertMenuW(m, 0, MF_BYCOMMAND | MF_STRING, 5000, L"Open"));
    ASSERT_TRUE(InsertMenuW(m, 0, MF_BYCOMMAND | MF_STRING, 5001, L"Save"));
    ASSERT_TRUE(InsertMenuW(m, 0, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(InsertMenuW(m, 0, MF_BYCOMMAND | MF_STRING, 16, L"About"));
    EXPECT_EQ(Describe(m), L"Open=5000,Save=5001,-,About=16");
    // A separator before item 16; separators are never found by command (0 appends).
    ASSERT_TRUE(InsertMenuW(m, 16, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(InsertMenuW(m, 0, MF_BYCOMMAND | MF_STRING, 7, L"Last"));
    EXPECT_EQ(Describe(m), L"Open=5000,Save=5001,-,-,About=16,Last=7");
}

TEST_F(Menus, ByPositionInsertsThereOrAppendsPastTheEnd) {
    HMENU m = NewMenu();
    struct Step {
        UINT position;
        UINT id;
        const wchar_t* text;
    };
    const Step steps[] = {
        {0, 1, L"a"}, {0, 2, L"b"}, {1, 3, L"c"}, {99, 4, L"d"}, {static_cast<UINT>(-1), 5, L"e"}};
    // The list grows as a; b,a; b,c,a; then 99 and -1, both past the end as unsigned positions,
    // append d and e.
    for (const Step& s : steps) ASSERT_TRUE(InsertMenuW(m, s.position, MF_BYPOSITION, s.id, s.text));
    ASSERT_TRUE(AppendMenuW(m, MF_STRING, 6, L"f"));
    EXPECT_EQ(Describe(m), L"b=2,c=3,a=1,d=4,e=5,f=6");
}

TEST_F(Menus, PopupsCarryTheirMenuAndItsData) {
    HMENU bar = NewMenu();
    HMENU file = CreateMenu();
    ASSERT_TRUE(InsertMenuW(file, 0, MF_BYCOMMAND, 5001, L"Open"));
    // With MF_POPUP the id argument carries the submenu's handle instead of a command id.
    ASSERT_TRUE(InsertMenuW(bar, 0, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File"));
    // The mask selects the menu data alone, the last field, so the zeros before it change nothing
    // in the menu.
    MENUINFO info{sizeof(MENUINFO), MIM_MENUDATA, 0, 0, nullptr, 0, 5000};
    ASSERT_TRUE(SetMenuInfo(file, &info));
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // A popup has no command id of its own, and -1 says so.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
    MENUINFO read{sizeof(MENUINFO), MIM_MENUDATA, 0, 0, nullptr, 0, 0};
    ASSERT_TRUE(GetMenuInfo(GetSubMenu(bar, 0), &read));
    EXPECT_EQ(read.dwMenuData, 5000u);
    // A later item by command goes into the submenu that holds the id it is placed before.
    ASSERT_TRUE(InsertMenuW(bar, 5001, MF_BYCOMMAND, 5002, L"New"));
    EXPECT_EQ(Describe(file), L"New=5002,Open=5001");
    // Destroying the bar destroys its submenus.
    ASSERT_TRUE(DestroyMenu(bar));
    // The submenu's handle is dead too, which is why it was not made with NewMenu.
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(Menus, AMenuCannotBeInsideItself) {
    HMENU a = NewMenu(), b = NewMenu();
    ASSERT_TRUE(InsertMenuW(a, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(b), L"b"));
    EXPECT_FALSE(InsertMenuW(a, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(a), L"a"));
    // b already hangs below a, so putting a into b would close a ring through two menus; the call
    // before tries the ring of one.
    EXPECT_FALSE(InsertMenuW(b, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(a), L"a"));
    // The refused insert left nothing behind in b.
    EXPECT_EQ(GetMenuItemCount(b), 0);
}

// Ids with a low byte of 0 are never handle values, so no popup item can answer to them by command.
TEST_F(Menus, EnableAndCheckReturnThePreviousStateOrMinusOne) {
    HMENU bar = NewMenu(), file = CreateMenu();
    InsertMenuW(file, 0, MF_BYCOMMAND, 0x1300, L"Open");
    InsertMenuW(bar, 0, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
    InsertMenuW(bar, 0, MF_BYCOMMAND, 0x1400, L"Help");
    // A popup item answers by command to its menu's handle, cut to the 32 bits of an id.
    UINT fileId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(file));
    EXPECT_EQ(EnableMenuItem(bar, 0x1300, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);  // found in the submenu
    // Each call returns the state from before it, so this one reports the greying done by the line
    // above.
    EXPECT_EQ(EnableMenuItem(bar, 0x1300, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, fileId, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);  // the popup by its menu
    EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    const UINT missing = 0x4400;
    EXPECT_EQ(EnableMenuItem(bar, missing, MF_BYCOMMAND | MF_GRAYED), -1);
    // The bar has two items, at positions 0 and 1, so position 2 is just past the end.
    EXPECT_EQ(EnableMenuItem(bar, 2, MF_BYPOSITION | MF_GRAYED), -1);
    auto items = CTestDriver::ListMenu(bar);
    ASSERT_EQ(items.size(), 2u);
    // File was disabled through its handle and Help greyed by position. Open inside File was
    // enabled again, and its own state does not follow its parent's.
    EXPECT_FALSE(items[0].enabled);
    EXPECT_TRUE(items[0].popup);
    EXPECT_TRUE(items[0].items[0].enabled);
    EXPECT_FALSE(items[1].enabled);

    // CheckMenuItem follows the same pattern: it finds the item in the submenu, returns the
    // previous mark, and gives -1 for an unknown id.
    EXPECT_EQ(CheckMenuItem(bar, 0x1300, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 0x1300, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, missing, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
}

TEST_F(Menus, ItemTextsAreReadWideAndNarrowAndCut) {
    HMENU m = NewMenu();
    InsertMenuW(m, 0, MF_BYCOMMAND, 1, L"Caf\u00e9 menu");
    InsertMenuW(m, 0, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    char narrow[500];
    // The text has 9 characters, but the accented one takes two bytes in UTF-8, so the narrow
    // length is 10 without the terminator.
    EXPECT_EQ(GetMenuStringA(m, 0, narrow, 499, MF_BYPOSITION), 10);
    EXPECT_STREQ(narrow, "Caf\xc3\xa9 menu");
    // Size 5 leaves 4 bytes for text. The fourth would be the first half of the accented
    // character, so the cut falls back to 3.
    EXPECT_EQ(GetMenuStringA(m, 0, narrow, 5, MF_BYPOSITION), 3);  // never half a character
    EXPECT_STREQ(narrow, "Caf");
    // A null buffer of size 0 asks for the full length and writes nothing.
    EXPECT_EQ(GetMenuStringA(m, 0, nullptr, 0, MF_BYPOSITION), 10);
    wchar_t wide[8];
    // Seven characters and the terminator fill the 8 places, so the last two letters of the text
    // are lost.
    EXPECT_EQ(GetMenuStringW(m, 1, wide, 8, MF_BYCOMMAND), 7);
    EXPECT_EQ(std::wstring(wide), L"Caf\u00e9 me");
    EXPECT_EQ(GetMenuStringW(m, 1, wide, 8, MF_BYPOSITION), 0);  // the separator
    EXPECT_EQ(GetMenuStringW(m, 2, wide, 8, MF_BYPOSITION), 0);
    // A failed read still leaves an empty string in the buffer, not the text of the call before.
    EXPECT_EQ(wide[0], 0);
}

TEST_F(Menus, BadMenusAndItemsFailCleanly) {
    HMENU gone = CreateMenu();
    DestroyMenu(gone);
    HMENU m = NewMenu();
    // A live handle of the wrong kind: a window's handle must be refused just as a null or
    // destroyed menu is.
    HMENU notMenu = reinterpret_cast<HMENU>(Make(WS_POPUP, 0, 0, 10, 10));
    for (HMENU bad : {HMENU{}, gone, notMenu}) {
        SetLastError(0);
        EXPECT_EQ(GetMenuItemCount(bad), -1);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
        EXPECT_FALSE(InsertMenuW(bad, 0, MF_BYCOMMAND, 1, L"x"));
        EXPECT_FALSE(AppendMenuW(bad, MF_STRING, 1, L"x"));
        EXPECT_EQ(GetMenuItemID(bad, 0), static_cast<UINT>(-1));
        EXPECT_EQ(GetSubMenu(bad, 0), nullptr);
        EXPECT_EQ(GetMenuStringW(bad, 0, nullptr, 0, MF_BYPOSITION), 0);
        EXPECT_EQ(EnableMenuItem(bad, 1, MF_GRAYED), -1);
        EXPECT_EQ(CheckMenuItem(bad, 1, MF_CHECKED), static_cast<DWORD>(-1));
        EXPECT_FALSE(DestroyMenu(bad));
        MENUINFO info{sizeof(MENUINFO), MIM_MENUDATA, 0, 0, nullptr, 0, 0};
        EXPECT_FALSE(GetMenuInfo(bad, &info));
        EXPECT_FALSE(SetMenuInfo(bad, &info));
        // Here the outer menu is good and the submenu is the bad one, so the check on the inserted
        // handle is what refuses it.
        EXPECT_FALSE(InsertMenuW(m, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(bad), L"x"));  // no such submenu
    }
    EXPECT_EQ(GetMenuItemID(m, -1), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(m, 5), nullptr);
    // The size field must match the structure; one byte less is refused.
    MENUINFO wrongSize{sizeof(MENUINFO) - 1, MIM_MENUDATA, 0, 0, nullptr, 0, 0};
    EXPECT_FALSE(SetMenuInfo(m, &wrongSize));
    EXPECT_FALSE(GetMenuInfo(m, nullptr));
    EXPECT_FALSE(InsertMenuW(m, 0, MF_OWNERDRAW, 1, nullptr));
    EXPECT_FALSE(InsertMenuW(m, 0, MF_POPUP | MF_SEPARATOR, 1, nullptr));
    // None of the refused inserts, those in the loop included, added an item to m.
    EXPECT_EQ(GetMenuItemCount(m), 0);
}

TEST_F(Menus, AttachingABarShrinksTheClientAreaAndDetachingRestoresIt) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HMENU bar = CreateMenu();
    InsertMenuW(bar, 0, MF_BYCOMMAND, 1, L"File");
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // The client height without a bar, which the rest of the test measures against.
    LONG height = client.bottom;
    Log().Clear();
    ASSERT_TRUE(SetMenu(hwnd, bar));
    EXPECT_EQ(GetMenu(hwnd), bar);
    RECT after, afterClient;
    GetWindowRect(hwnd, &after);
    GetClientRect(hwnd, &afterClient);
    // The outer rectangle stays put, so the bar's kMenu rows come out of the client area.
    EXPECT_EQ(after.left, window.left);
    EXPECT_EQ(after.bottom, window.bottom);
    EXPECT_EQ(afterClient.bottom, height - CFrameMetrics::kMenu);
    auto sizes = Log().Of(hwnd, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    // The high word of WM_SIZE's lParam is the client height, so the window is told of the loss as
    // of a resize.
    EXPECT_EQ(HIWORD(sizes.back().lParam), height - CFrameMetrics::kMenu);
    // The frame AdjustWindowRectEx gives with the menu flag is exactly the frame it has.
    RECT adjusted = afterClient;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, GetWindowLongW(hwnd, GWL_EXSTYLE));
    EXPECT_EQ(adjusted.right - adjusted.left, after.right - after.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, after.bottom - after.top);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The client rectangle starts at 0, so adjusted.top is minus the height of everything above
    // the client area, the bar included.
    EXPECT_EQ(origin.y - after.top, -adjusted.top);

    ASSERT_TRUE(SetMenu(hwnd, nullptr));
    GetClientRect(hwnd, &afterClient);
    EXPECT_EQ(afterClient.bottom, height);
    EXPECT_EQ(GetMenuItemCount(bar), 1);  // taken off, not destroyed
    // The bar of a destroyed window goes with it.
    ASSERT_TRUE(SetMenu(hwnd, bar));
    // The bar is attached again for this: while it was off the window, the window's end would not
    // have destroyed it.
    DestroyWindow(hwnd);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(Menus, SetMenuRefusesChildrenAndMenusOfOtherWindows) {
    HWND a = Make(), b = Make();
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, a);
    HMENU bar = NewMenu();
    // Only top-level windows take a bar: a child, the desktop and a null handle are refused.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_FALSE(SetMenu(GetDesktopWindow(), bar));
    EXPECT_FALSE(SetMenu(nullptr, bar));
    ASSERT_TRUE(SetMenu(a, bar));
    // A menu serves one window at a time, and this one is on a; the system menu of a is refused to
    // b as well.
    EXPECT_FALSE(SetMenu(b, bar));
    EXPECT_FALSE(SetMenu(b, GetSystemMenu(a, FALSE)));
    HMENU gone = CreateMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(SetMenu(b, gone));
    EXPECT_EQ(GetMenu(b), nullptr);
    // A dead menu handle makes the whole creation fail; no window without a bar comes out instead.
    EXPECT_EQ(
        CreateWindowExW(0, RecorderClass(), L"x", WS_POPUP, 0, 0, 10, 10, nullptr, gone, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // Destroying an attached bar takes it off its window.
    RECT before;
    GetClientRect(a, &before);
    ASSERT_TRUE(DestroyMenu(bar));
    // The test destroyed the bar itself, so the fixture must not try its handle again in TearDown.
    m_menus.clear();
    EXPECT_EQ(GetMenu(a), nullptr);
    RECT after;
    GetClientRect(a, &after);
    // The first rectangle was taken with the bar on, so its removal gives kMenu rows back.
    EXPECT_EQ(after.bottom, before.bottom + CFrameMetrics::kMenu);
}

TEST_F(Menus, TheBarIsDrawnInTheFrameAndInSnapshots) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1300, 300, 300, 200);
    SetWindowTextW(hwnd, L"With a menu");
    HMENU bar = CreateMenu();
    InsertMenuW(bar, 0, MF_BYCOMMAND, 1, L"File");
    InsertMenuW(bar, 0, MF_BYCOMMAND | MF_GRAYED, 2, L"Help");
    ASSERT_TRUE(SetMenu(hwnd, bar));
    Fill(hwnd, RGB(0, 0, 255));
    // The client origin in screen coordinates marks the bar's lower edge; the strip read below is
    // the kMenu rows just above it.
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    // Dark text pixels in the left part of the bar, the bar colour elsewhere.
    Corv::Platform::CPixelImage strip;
    CTestDriver::ReadScreen(RECT{client.x, client.y - CFrameMetrics::kMenu, client.x + 280, client.y},
                            &strip);
    int dark = 0, darkFar = 0;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            // Looking at the low byte is enough: the bar is 0xF0 in all channels and the text is
            // darker.
            bool isDark = (strip.At(x, y) & 0xFF) < 0x80;
            dark += isDark && x < 40;
            // Both items end before column 120, so dark pixels from there on would be stray
            // drawing.
            darkFar += isDark && x >= 120;
        }
    }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(darkFar, 0);
    EXPECT_EQ(strip.At(250, 2), 0xF0F0F0u);
    // Five rows below the origin the client's blue begins, so the bar has not painted over it.
    EXPECT_EQ(ScreenPixel(client.x + 5, client.y + 5), Rgb(0, 0, 255));

    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corv-menu-snapshot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Only this test's window is visible now (the others are closed by their tests).
    ASSERT_GE(Corv::Platform::WriteSnapshots(dir.string()), 1);
    bool found = false;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        // The window's title is part of the file name, with its spaces turned into underscores.
        if (entry.path().filename().string().find("With_a_menu") == std::string::npos) continue;
        found = true;
        cairo_surface_t* png = cairo_image_surface_create_from_png(entry.path().c_str());
        // 200 - 39 = 161 rows: the picture begins at the top of the bar, so the client's row 5 is
        // found at kMenu + 5 below.
        EXPECT_EQ(cairo_image_surface_get_height(png), 200 - 8 - 8 - 23);  // menu bar and client
        EXPECT_EQ(cairo_image_surface_get_width(png), 300 - 16);
        auto pixel = [&](int x, int y) {
            // Rows are a stride apart in bytes, which may be more than four times the width. The
            // mask drops the top byte and leaves the colour.
            return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png) +
                                               y * cairo_image_surface_get_stride(png))[x] &
                   0xFFFFFF;
        };
        EXPECT_EQ(pixel(250, 2), 0xF0F0F0u);
        EXPECT_EQ(pixel(5, CFrameMetrics::kMenu + 5), 0x0000FFu);
        cairo_surface_destroy(png);
    }
    EXPECT_TRUE(found);
    std::filesystem::remove_all(dir);
}

TEST_F(Menus, TheSystemMenuHasTheDefaultItemsAndTakesTheProgramsOwn) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    ASSERT_NE(sys, nullptr);
    // Asking again returns the same copy, so changes a program makes to it last until it is
    // reverted.
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), sys);
    EXPECT_EQ(Describe(sys),
              L"&Restore=61728,&Move=61456,&Size=61440,Mi&nimize=61472,Ma&ximize=61488,-,"
              L"&Close\tAlt+F4=61536");
    // As the window class of the toolkit adds its items: appended by command, a separator before 16.
    InsertMenuW(sys, 0, MF_BYCOMMAND, 16, L"About Corvane Alpha Version (personal)");
    InsertMenuW(sys, 0, MF_BYCOMMAND, 48, L"Show Process Monitor/Debug Window");
    InsertMenuW(sys, 0, MF_BYCOMMAND, 32, L"Terminate Process (for non-responsive program)");
    InsertMenuW(sys, 16, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    // 7 default items, 3 added and 1 separator. The separator took position 7 and pushed About to
    // 8.
    EXPECT_EQ(GetMenuItemCount(sys), 11);
    EXPECT_EQ(GetMenuItemID(sys, 7), 0u);
    EXPECT_EQ(GetMenuItemID(sys, 8), 16u);
    // Restored and sizable: restore greyed, the rest enabled.
    auto items = CTestDriver::ListMenu(sys);
    // Item 0 is Restore and item 2 is Size.
    EXPECT_FALSE(items[0].enabled);
    EXPECT_TRUE(items[2].enabled);
    ShowWindow(hwnd, SW_MAXIMIZE);
    items = CTestDriver::ListMenu(sys);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_FALSE(items[1].enabled);  // a maximised window does not move
    // Item 4 is Maximize, which a maximised window cannot do again.
    EXPECT_FALSE(items[4].enabled);
    // Reverting throws the changed copy away.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(sys), -1);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, FALSE)), 7);
    // The child was made without a system menu, so there is none to return.
    EXPECT_EQ(GetSystemMenu(Make(WS_CHILD, 0, 0, 10, 10, hwnd), FALSE), nullptr);
    EXPECT_EQ(GetSystemMenu(nullptr, FALSE), nullptr);
}

// The layer's additions to a window's system menu: kept until the menu is made (the first
// GetSystemMenu, or the first after a revert), added at once to a menu made already, refused for a
// window that has no system menu.
TEST_F(Menus, SystemMenuAdditionsComeWithTheMenuWheneverItIsMade) {
    // Static storage lets the array outlive the call, as the additions may be needed long after
    // it, when the menu is made.
    static constexpr Corv::Platform::SystemMenuAddition kAdded[] = {
        {MF_SEPARATOR, 0, nullptr}, {MF_STRING, 16, L"About"}, {MF_STRING, 32, L"End"}};
    const std::wstring defaults =
        L"&Restore=61728,&Move=61456,&Size=61440,Mi&nimize=61472,Ma&ximize=61488,-,&Close\tAlt+F4=61536";
    HWND later = Make(WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(Corv::Platform::SetSystemMenuAdditions(later, kAdded, 3));
    // The additions were given before a menu existed, so this first call makes the menu with them
    // already at its end.
    EXPECT_EQ(Describe(GetSystemMenu(later, FALSE)), defaults + L",-,About=16,End=32");
    EXPECT_EQ(GetSystemMenu(later, TRUE), nullptr);
    // The revert dropped the menu but not the additions, so the new one has them too.
    EXPECT_EQ(Describe(GetSystemMenu(later, FALSE)), defaults + L",-,About=16,End=32");

    HWND made = Make(WS_OVERLAPPEDWINDOW);
    HMENU sys = GetSystemMenu(made, FALSE);
    // Starting at the second entry with a count of 1 adds About alone, and the handle taken
    // earlier shows it at once.
    EXPECT_TRUE(Corv::Platform::SetSystemMenuAdditions(made, kAdded + 1, 1));
    EXPECT_EQ(Describe(sys), defaults + L",About=16");

    EXPECT_FALSE(Corv::Platform::SetSystemMenuAdditions(Make(WS_CHILD, 0, 0, 10, 10, made), kAdded, 3));
    EXPECT_FALSE(Corv::Platform::SetSystemMenuAdditions(nullptr, kAdded, 3));
}

TEST_F(Menus, TheDriverChoosesEnabledItemsByIdOrPath) {
    HWND hwnd = Make();
    HMENU bar = CreateMenu(), file = CreateMenu();
    InsertMenuW(file, 0, MF_BYCOMMAND, 0x1300, L"&Open");
    InsertMenuW(file, 0, MF_BYCOMMAND | MF_GRAYED, 0x1400, L"Save");
    InsertMenuW(bar, 0, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
    InsertMenuW(bar, 0, MF_BYCOMMAND, 0x1500, L"Help");
    SetMenu(hwnd, bar);
    UINT fileId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(file));
    struct Case {
        std::vector<std::wstring> path;
        UINT id;  // 0: refused
    };
    // Paths are matched without regard to case or the ampersand, so OPEN finds &Open. A path must
    // end at a command: File alone is a popup, and Help has nothing below it.
    const Case cases[] = {
        {{L"file", L"OPEN"}, 0x1300},
        {{L"Help"}, 0x1500},
        {{L"File", L"Save"}, 0},  // greyed
        {{L"File"}, 0},
        {{L"File", L"Nope"}, 0},
        {{L"Help", L"Open"}, 0},
    };
    for (const Case& c : cases) {
        Log().Clear();
        EXPECT_EQ(CTestDriver::ChooseMenuPath(hwnd, c.path), c.id != 0) << c.path[0];
        auto commands = Log().Of(hwnd, WM_COMMAND);
        // A refused choice must also send nothing, not merely return false.
        ASSERT_EQ(commands.size(), c.id ? 1u : 0u) << c.path[0];
        if (c.id) {
            // The high word and lParam are both 0, which marks a command from a menu and not from
            // a control.
            EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.id, 0));
            EXPECT_EQ(commands[0].lParam, 0);
        }
    }
    EXPECT_TRUE(CTestDriver::ChooseMenuItem(hwnd, 0x1300));
    EXPECT_FALSE(CTestDriver::ChooseMenuItem(hwnd, 0x1400));
    // The popup is in the bar under this id, but it opens a menu and is no command to choose.
    EXPECT_FALSE(CTestDriver::ChooseMenuItem(hwnd, fileId));
    EnableMenuItem(bar, fileId, MF_BYCOMMAND | MF_DISABLED);  // the popup: nothing below it opens
    EXPECT_FALSE(CTestDriver::ChooseMenuItem(hwnd, 0x1300));
    // Enabled again so that the disabled window is the sole reason for the next refusal.
    EnableMenuItem(bar, fileId, MF_BYCOMMAND | MF_ENABLED);
    EnableWindow(hwnd, FALSE);
    EXPECT_FALSE(CTestDriver::ChooseMenuItem(hwnd, 0x1300));
}

TEST_F(Menus, SystemMenuChoicesArriveAsSystemCommands) {
    HWND hwnd = Make();
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    // Command 0 matches nothing, so both items go to the end of the system menu.
    InsertMenuW(sys, 0, MF_BYCOMMAND, 32, L"Terminate Process (for non-responsive program)");
    InsertMenuW(sys, 0, MF_BYCOMMAND | MF_GRAYED, 64, L"Mine");
    EXPECT_TRUE(CTestDriver::ChooseSystemMenuPath(hwnd, {L"terminate process (for non-responsive program)"}));
    EXPECT_FALSE(CTestDriver::ChooseSystemMenuItem(hwnd, 64));
    EXPECT_FALSE(CTestDriver::ChooseSystemMenuItem(hwnd, SC_RESTORE));  // greyed while restored
    // One message for three attempts: the refused ones send none, and the program's own id 32
    // arrives as it was given.
    auto commands = Log().Of(hwnd, WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 32u);
    EXPECT_EQ(commands[0].lParam, 0);
    // The default items act through the default window procedure.
    EXPECT_TRUE(CTestDriver::ChooseSystemMenuPath(hwnd, {L"Maximize"}));
    EXPECT_TRUE(IsZoomed(hwnd));
    // Restore is refused above but accepted here, because the window is now maximised and the item
    // follows its state.
    EXPECT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, SC_RESTORE));
    EXPECT_FALSE(IsZoomed(hwnd));
    // The item's text is "&Close" with a tab and its shortcut, so neither the ampersand nor the
    // part after the tab counts in the match.
    EXPECT_TRUE(CTestDriver::ChooseSystemMenuPath(hwnd, {L"Close"}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Log().Messages(nullptr, {WM_CLOSE}).size(), 1u);
}

}  // namespace
