/*
 * Drives drop-down-list combo boxes with simulated mouse and keyboard input and with direct
 * messages, then compares selection, drop state and the notifications sent to the parent. Combo
 * makes a filled box with no selection and an empty log, ListOf finds the separate window of its
 * list, and Open drops that list by a click. Input is queued, so the tests call Settle between an
 * action and the checks that depend on it. Two selections are involved: the highlight inside the
 * open list and the choice of the combo box, which follows only when the user confirms.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class ComboBoxes : public ControlTest {
protected:
    // Makes a box with the items "Choice 0", "Choice 1" and so on. Nothing is selected, so
    // CB_GETCURSEL starts at -1, and the log is cleared so that tests see only their own
    // notifications.
    HWND Combo(int count, DWORD exStyle = 0) {
        HWND combo =
            Control(L"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 150, 200, 4, exStyle);
        for (int i = 0; i < count; ++i) {
            // The string lives for one pass of the loop only, so the box has to keep a copy of the
            // text.
            std::wstring text = L"Choice " + std::to_wstring(i);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        Settle();
        Log().Clear();
        return combo;
    }
    static HWND ListOf(HWND combo) {
        COMBOBOXINFO info{};
        // GetComboBoxInfo checks the size, so it has to be set before the call. If the call fails,
        // the zeroed structure makes the result null.
        info.cbSize = sizeof(info);
        EXPECT_TRUE(GetComboBoxInfo(combo, &info));
        return info.hwndList;
    }
    static bool Dropped(HWND combo) { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    static LRESULT Sel(HWND combo) { return SendMessageW(combo, CB_GETCURSEL, 0, 0); }
    // Asks the list for the item's rectangle, in the list's client coordinates, so the tests
    // depend neither on the font nor on the item height.
    static POINT ItemCentre(HWND list, int index) {
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Expects a closed list. The click lands in the field, and the drop state is checked after the
    // input has been handled.
    void Open(HWND combo) {
        CTestDriver::Click(combo, 30, 8);
        Settle();
        ASSERT_TRUE(Dropped(combo));
    }
};

TEST_F(ComboBoxes, AClickOpensTheListAndAClickOnAnItemChoosesIt) {
    HWND combo = Combo(5);
    HWND list = ListOf(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowVisible(list));
    Open(combo);
    EXPECT_TRUE(IsWindowVisible(list));
    // With the capture, the list also receives clicks made outside it, which is how such a click
    // can close it.
    EXPECT_EQ(GetCapture(), list);
    EXPECT_EQ(GetFocus(), combo) << "the focus stays in the combo box";
    RECT comboRect, listRect;
    GetWindowRect(combo, &comboRect);
    GetWindowRect(list, &listRect);
    // Both rectangles are in screen coordinates, so they compare directly although the list is not
    // positioned inside the combo box.
    EXPECT_EQ(listRect.top, comboRect.bottom) << "below the field";
    EXPECT_EQ(listRect.left, comboRect.left);
    EXPECT_EQ(listRect.right - listRect.left, comboRect.right - comboRect.left);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(CommandCodes(), std::vector<UINT>{CBN_DROPDOWN});

    POINT p = ItemCentre(list, 2);
    CTestDriver::Click(list, p.x, p.y);
    Settle();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Sel(combo), 2);
    // The list closes before the change is reported, so a parent handling CBN_SELCHANGE finds it
    // closed already.
    std::vector<Command> expected = {
        {4, CBN_DROPDOWN, combo}, {4, CBN_CLOSEUP, combo}, {4, CBN_SELCHANGE, combo}};
    EXPECT_EQ(Commands(), expected);

    Log().Clear();
    Open(combo);
    p = ItemCentre(list, 2);
    CTestDriver::Click(list, p.x, p.y);  // the same item again: no change
    Settle();
    // Item 2 was chosen before, so choosing it again opens and closes the list without
    // CBN_SELCHANGE.
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

// Three ways to dismiss the open list are tried in turn, and each has to leave item 1 selected as
// it was.
TEST_F(ComboBoxes, EscapeAClickOutsideOrLosingTheFocusCloseWithoutAChoice) {
    HWND combo = Combo(5);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    Open(combo);
    CTestDriver::PressKey(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Dropped(combo));
    Open(combo);
    Log().Clear();
    // The point is clear of both windows: the box spans x 20 to 170, and its given height of 200
    // ends at y 220.
    CTestDriver::Click(parent, 300, 250);
    Settle();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_TRUE(Log().Of(parent, WM_LBUTTONDOWN).empty()) << "the closing click goes nowhere else";
    Open(combo);
    SetFocus(parent);
    Settle();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Sel(combo), 1);
    auto codes = CommandCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(CBN_SELCHANGE)), 0);
}

TEST_F(ComboBoxes, ArrowsAndTheWheelChangeTheSelectionAtOnce) {
    HWND combo = Combo(4);
    SetFocus(combo);
    Settle();
    Log().Clear();
    // Each step starts from the result of the one before, and the first starts with no selection,
    // so Down goes from -1 to 0. Up at item 0 and Down at item 3 change nothing.
    struct Step {
        UINT key;
        LRESULT sel;
    } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 0}, {VK_END, 3}, {VK_DOWN, 3}, {VK_HOME, 0}};
    for (const Step& s : steps) {
        CTestDriver::PressKey(s.key);
        Settle();
        EXPECT_EQ(Sel(combo), s.sel) << "key " << s.key;
    }
    // Seven keys give five changes: to 0, 1, 0, 3 and 0. The two keys pressed at the ends send
    // nothing.
    EXPECT_EQ(CommandCodes(), std::vector<UINT>(5, CBN_SELCHANGE)) << "one per change";
    Log().Clear();
    CTestDriver::MoveMouseTo(combo, 30, 8);
    CTestDriver::Wheel(-120);  // toward the user: down the list
    // Two notches in one message move two items: the first wheel message goes from 0 to 1, this
    // one from 1 to 3.
    CTestDriver::Wheel(-240);
    Settle();
    EXPECT_EQ(Sel(combo), 3);
    // Nine notches up from item 3 would lead to -6, so the selection stops at 0.
    CTestDriver::Wheel(120 * 9);
    Settle();
    EXPECT_EQ(Sel(combo), 0) << "clamped at the first item";
    // One notification for each wheel message that changes the selection, not one for each notch;
    // the twelve notches came in three messages.
    EXPECT_EQ(CommandCodes(), std::vector<UINT>(3, CBN_SELCHANGE));
    EXPECT_TRUE(Log().Of(parent, WM_MOUSEWHEEL).empty());
}

TEST_F(ComboBoxes, TheOpenListFollowsThePointerAndEnterChooses) {
    HWND combo = Combo(6);
    SetFocus(combo);
    CTestDriver::PressKey(VK_F1 + 3);  // F4
    Settle();
    ASSERT_TRUE(Dropped(combo));
    HWND list = ListOf(combo);
    POINT p = ItemCentre(list, 4);
    CTestDriver::MoveMouseTo(list, p.x, p.y);
    Settle();
    // Moving the pointer sets the selection of the list window only. The combo box's own selection
    // stays at -1 until Enter confirms it.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(Sel(combo), -1) << "hovering chooses nothing yet";
    CTestDriver::PressKey(VK_RETURN);
    Settle();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Sel(combo), 4);
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
    // Alt has to be down while Down is pressed; without it, Down moves the selection instead of
    // opening the list.
    CTestDriver::KeyDown(VK_MENU);
    CTestDriver::PressKey(VK_DOWN);
    CTestDriver::KeyUp(VK_MENU);
    Settle();
    EXPECT_TRUE(Dropped(combo)) << "Alt+Down opens";
    CTestDriver::MoveMouseTo(list, 10, 10);
    CTestDriver::Wheel(-120);  // the wheel over the open list scrolls it
    Settle();
    EXPECT_TRUE(Dropped(combo));
    // Neither the pointer's move over the list nor the wheel has confirmed anything, so the
    // earlier choice of item 4 stands.
    EXPECT_EQ(Sel(combo), 4);
}

TEST_F(ComboBoxes, TheFieldIsAsHighAsItsFontWhateverHeightIsGiven) {
    HWND combo = Combo(2);
    RECT r;
    GetWindowRect(combo, &r);
    // The index -1 asks for the height of the selection field rather than that of a list item.
    LRESULT field = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(r.bottom - r.top, field) << "created with a height of 200";
    // SWP_NOMOVE makes the call ignore the position 0, 0. The new width of 180 is taken, while the
    // height of 300 does not change the field.
    SetWindowPos(combo, nullptr, 0, 0, 180, 300, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.right - r.left, 180);
    EXPECT_EQ(r.bottom - r.top, field);
    HFONT big = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    GetWindowRect(combo, &r);
    EXPECT_GT(r.bottom - r.top, field) << "a larger font, a higher field";
    EXPECT_EQ(SendMessageW(combo, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(ListOf(combo), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
    // The box and its list still use the font, so they go first and the font is deleted after
    // them.
    DestroyWindow(combo);
    DeleteObject(big);
}

TEST_F(ComboBoxes, ColoursForTheFieldAndTheList) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    // Collects who asked for which colour. The lParam of these messages is the window to be
    // coloured, which tells the field from the list.
    std::vector<std::pair<UINT, HWND>> asked;
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
            asked.emplace_back(message, reinterpret_cast<HWND>(lParam));
        if (message == WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(red);
        if (message == WM_CTLCOLORLISTBOX) return reinterpret_cast<LRESULT>(blue);
        return std::nullopt;
    };
    HWND combo = Combo(3);
    // The list is painted only while it is open, so without this it would ask for no colour.
    Open(combo);
    HWND list = ListOf(combo);
    // Nothing is selected, so no text covers the field here. The point in the list lies to the
    // right of the short item texts.
    EXPECT_EQ(Pixel(combo, 60, 4), kRed);
    EXPECT_EQ(Pixel(list, 100, 30), kBlue);
    bool field = false, listAsked = false;
    for (auto& [message, subject] : asked) {
        field |= message == WM_CTLCOLOREDIT && subject == combo;
        listAsked |= message == WM_CTLCOLORLISTBOX && subject == list;
    }
    EXPECT_TRUE(field);
    EXPECT_TRUE(listAsked) << "the list asks the combo box's parent, naming the list";
    // The lambda refers to the local brushes and the vector, so it is removed before they go.
    Answers() = nullptr;
    DeleteObject(red);
    DeleteObject(blue);
}

// The darkest pixel of the field's text area: the text's colour where it is drawn.
int DarkestIn(HWND combo) {
    Corv::Platform::CPixelImage image;
    CTestDriver::ReadWindow(combo, &image);
    // Starts at white and keeps the lowest brightness found, where a pixel's brightness is its
    // largest channel. A pixel 0x6D6D6D lowers it to 109, while a pure red one leaves it at 255.
    int darkest = 255;
    for (int y = 3; y < image.height - 3; ++y) {
        // The margins leave out the border and, with the 25 columns on the right, the drop-down
        // arrow, whose dark pixels would otherwise pass for text.
        for (int x = 4; x < image.width - 25; ++x) {
            uint32_t p = image.At(x, y);
            darkest = std::min<int>(darkest, std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
        }
    }
    return darkest;
}

TEST_F(ComboBoxes, TheCueBannerShowsInGreyWhileNothingIsSelected) {
    HWND combo = Combo(3);
    // Moves the focus away first, since a focused field may be drawn highlighted and that would
    // change the colours measured.
    SetFocus(parent);
    EXPECT_EQ(SendMessageW(combo, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(L"Pick one")), 1);
    Settle();
    int grey = GetRValue(GetSysColor(COLOR_GRAYTEXT));
    EXPECT_NEAR(DarkestIn(combo), grey, 25) << "the banner";
    wchar_t banner[16];
    // The buffer goes in wParam and its size in characters in lParam; 16 leaves room for the 8
    // characters of the banner and the final zero.
    EXPECT_EQ(SendMessageW(combo, CB_GETCUEBANNER, reinterpret_cast<WPARAM>(banner), 16), 1);
    EXPECT_STREQ(banner, L"Pick one");
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Settle();
    EXPECT_LT(DarkestIn(combo), grey - 40) << "an item in the text colour";
    // Emptying the box also removes the selection, and the banner, which was not reset, has to
    // show again.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    Settle();
    EXPECT_NEAR(DarkestIn(combo), grey, 25);
}

TEST_F(ComboBoxes, DestroyingTheComboBoxTakesItsListAlong) {
    HWND combo = Combo(3);
    Open(combo);
    // The list's handle has to be fetched while the combo box still exists; afterwards there is no
    // window left to ask.
    HWND list = ListOf(combo);
    DestroyWindow(combo);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxes, BadInputGivesCbErr) {
    HWND empty = Combo(0);
    HWND three = Combo(3);
    wchar_t buffer[32];
    // The rows run in order and build on each other. CB_SETCURSEL with 3, past the items 0 to 2,
    // clears the selection that the row before had set, and the next row reads that back.
    // CB_ADDSTRING returns 3 because the refused CB_INSERTSTRING added nothing.
    struct Case {
        HWND combo;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    } cases[] = {
        {empty, CB_GETCURSEL, 0, 0, CB_ERR},
        {empty, CB_GETCOUNT, 0, 0, 0},
        {empty, CB_SETCURSEL, 0, 0, CB_ERR},
        {empty, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer), CB_ERR},
        {empty, CB_GETLBTEXTLEN, 0, 0, CB_ERR},
        {empty, CB_DELETESTRING, 0, 0, CB_ERR},
        {empty, CB_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 32, 0},
        {three, CB_SETCURSEL, 1, 0, 1},
        {three, CB_SETCURSEL, 3, 0, CB_ERR},  // past the end: no selection
        {three, CB_GETCURSEL, 0, 0, CB_ERR},
        {three, CB_SETCURSEL, 2, 0, 2},
        {three, CB_SETCURSEL, static_cast<WPARAM>(-1), 0, CB_ERR},
        {three, CB_GETCURSEL, 0, 0, CB_ERR},
        {three, CB_SETCURSEL, static_cast<WPARAM>(-5), 0, CB_ERR},
        {three, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer), CB_ERR},
        {three, CB_GETLBTEXT, 0, 0, CB_ERR},
        {three, CB_GETLBTEXTLEN, 2, 0, 8},
        {three, CB_INSERTSTRING, 10, reinterpret_cast<LPARAM>(L"x"), CB_ERR},
        {three, CB_ADDSTRING, 0, 0, 3},  // a null text is an empty item
        {three, CB_SETCUEBANNER, 0, 0, 1},
        {three, CB_GETCUEBANNER, 0, 0, CB_ERR},
        {three, CB_RESETCONTENT, 0, 0, CB_OKAY},
        {three, CB_GETCOUNT, 0, 0, 0},
        {three, CB_SHOWDROPDOWN, FALSE, 0, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(c.combo, c.message, c.wParam, c.lParam), c.expected)
            << "message " << std::hex << c.message << " wParam " << std::dec
            << static_cast<long long>(c.wParam);
    }
    COMBOBOXINFO info{};
    info.cbSize = 12;
    EXPECT_FALSE(GetComboBoxInfo(three, &info)) << "a wrong size";
    // The right size is set before the remaining calls, so that these fail because of the window
    // or the pointer and not because of the size.
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetComboBoxInfo(parent, &info)) << "not a combo box";
    EXPECT_FALSE(GetComboBoxInfo(nullptr, &info));
    EXPECT_FALSE(GetComboBoxInfo(three, nullptr));
    // Without items, Down has nothing to select, F4 may open the list, and Enter has to close it
    // without making a choice.
    SetFocus(empty);
    CTestDriver::PressKey(VK_DOWN);
    CTestDriver::PressKey(VK_F1 + 3);
    Settle();
    EXPECT_EQ(Sel(empty), CB_ERR);
    CTestDriver::PressKey(VK_RETURN);
    Settle();
    EXPECT_FALSE(Dropped(empty));
    auto codes = CommandCodes();
    // The log has not been cleared since the boxes were made, so this also shows that the
    // CB_SETCURSEL messages in the table sent no CBN_SELCHANGE.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(CBN_SELCHANGE)), 0);
}

}  // namespace
