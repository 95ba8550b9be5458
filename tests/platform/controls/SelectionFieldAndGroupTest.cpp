// Multi-selection list boxes, editable combo boxes and group boxes, used through the driver.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// The helpers shared by the tests below: a filled list box, a click on an item by index, and the
// selected indices as a vector.
class MoreControls : public ControlTest {
protected:
    // The caller's style decides the selection mode. LBS_NOTIFY is added because without it a list
    // box sends its parent no LBN_SELCHANGE. The log is cleared last, so filling the list leaves
    // no trace in it.
    HWND List(DWORD style) {
        HWND list = Control(L"ListBox", nullptr, style | LBS_NOTIFY | WS_BORDER, 20, 20, 150, 120, 3);
        for (int i = 0; i < 6; ++i) {
            const std::wstring text = L"Item " + std::to_wstring(i);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        Settle();
        Log().Clear();
        return list;
    }
    // Asks the list for the item's rectangle and clicks its centre, so the tests don't depend on
    // the item height. Keys held down by the caller apply to the click.
    static void ClickItem(HWND list, int index) {
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        CTestDriver::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Settle();
    }
    // The buffer of 16 is larger than the six items of List, so no selection is cut short. LB_ERR
    // is negative and gives an empty vector, which makes an error look the same as no selection.
    static std::vector<int> Selected(HWND list) {
        std::vector<int> items(16, -1);
        const LRESULT n =
            SendMessageW(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
        items.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return items;
    }
};

TEST_F(MoreControls, AMultipleSelectionListTogglesEachClickedItem) {
    HWND list = List(LBS_MULTIPLESEL);
    ClickItem(list, 1);
    ClickItem(list, 3);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
    ClickItem(list, 1);
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
    // Item 1 was just switched off, yet it is returned: with multiple selection LB_GETCURSEL gives
    // the caret's item, selected or not.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);  // the caret
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), LB_ERR);
    // Space toggles the caret's item; the arrows only move the caret.
    CTestDriver::PressKey(VK_DOWN);
    // The caret went from 1 to 2 with the arrow, so Space adds item 2 to the selected 3.
    CTestDriver::PressKey(VK_SPACE);
    Settle();
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 3}));
    // An index of -1 applies the change to all six items.
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, -1), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, FALSE, 99), LB_ERR);
    // Deleting a selected item takes it out of the count, from 6 to 5.
    SendMessageW(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 5);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(MoreControls, AnExtendedSelectionListTakesRunsAndCtrlToggles) {
    HWND list = List(LBS_EXTENDEDSEL);
    ClickItem(list, 1);
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    CTestDriver::KeyDown(VK_SHIFT);
    // The plain click on 1 set the anchor, so Shift selects the run from 1 to 4. The key is
    // released afterwards, or the later clicks would extend the run too.
    ClickItem(list, 4);
    CTestDriver::KeyUp(VK_SHIFT);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
    CTestDriver::KeyDown(VK_CONTROL);
    ClickItem(list, 2);
    CTestDriver::KeyUp(VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 4}));
    ClickItem(list, 5);  // a plain click: that item alone
    EXPECT_EQ(Selected(list), (std::vector<int>{5}));
    CTestDriver::KeyDown(VK_SHIFT);
    // The click on 5 moved the anchor there. Shift with the up arrow moves the caret to 4, and the
    // run between the two is 4 and 5.
    CTestDriver::PressKey(VK_UP);
    CTestDriver::KeyUp(VK_SHIFT);
    Settle();
    EXPECT_EQ(Selected(list), (std::vector<int>{4, 5}));
    // The first item is in wParam and the last in lParam. The run 0..2 is added, and the items 4
    // and 5 stay selected.
    EXPECT_EQ(SendMessageW(list, LB_SELITEMRANGEEX, 0, 2), LB_OKAY);
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2, 4, 5}));
    // Here wParam says whether to select, and lParam packs the first and last item.
    EXPECT_EQ(SendMessageW(list, LB_SELITEMRANGE, FALSE, MAKELPARAM(4, 5)), LB_OKAY);
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
    // A single-selection box refuses the multi-selection messages.
    HWND single = Control(L"ListBox", nullptr, WS_BORDER, 200, 20, 100, 80, 4);
    // With an item present index 0 is valid, so the errors below come from the selection mode.
    SendMessageW(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
    EXPECT_EQ(SendMessageW(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(single, LB_SETSEL, TRUE, 0), LB_ERR);
}

TEST_F(MoreControls, AnEditableComboTakesTypedTextAndShowsChoicesInItsField) {
    HWND combo = Control(L"ComboBox", nullptr, CBS_DROPDOWN | WS_VSCROLL, 20, 20, 160, 200, 5);
    for (const wchar_t* item : {L"Apple", L"Pear", L"Plum"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    COMBOBOXINFO info{};
    // GetComboBoxInfo requires the structure's size to be set before the call.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    ASSERT_NE(info.hwndItem, combo);  // the edit field
    Settle();
    Log().Clear();
    CTestDriver::Click(combo, 20, 8);  // on the field: the caret goes there, no list
    Settle();
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    CTestDriver::TypeText(L"Kiwi");
    Settle();
    EXPECT_EQ(Text(combo), L"Kiwi");
    const std::vector<UINT> typed = CommandCodes();
    // One CBN_EDITCHANGE for each of the four letters of Kiwi.
    ASSERT_EQ(typed.size(), 4u);
    for (UINT code : typed) EXPECT_EQ(code, static_cast<UINT>(CBN_EDITCHANGE));
    Log().Clear();
    // The items keep the order they were added in, so index 1 is Pear. The message returns the
    // index it selected.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Text(combo), L"Pear");
    EXPECT_TRUE(CommandCodes().empty());  // a choice written by the combo box is no typing
    SetWindowTextW(combo, L"Set");
    EXPECT_EQ(Text(combo), L"Set");
    // The text set on the combo box has to reach the edit field as well, since that is the window
    // the user types in.
    EXPECT_EQ(Text(info.hwndItem), L"Set");
    RECT client{};
    GetClientRect(combo, &client);
    CTestDriver::Click(combo, client.right - 5, client.bottom / 2);  // the drop button opens the list
    Settle();
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(MoreControls, AGroupBoxFramesAndTakesNoPresses) {
    HWND group = Control(L"Button", L"Group", BS_GROUPBOX, 20, 20, 200, 120, 6);
    InvalidateRect(parent, nullptr, TRUE);
    Settle();
    Log().Clear();
    // Frame pixels differ from the inside; the inside shows the parent.
    EXPECT_NE(Pixel(group, 0, 60), Pixel(group, 100, 60));
    EXPECT_NE(Pixel(group, 199, 60), Pixel(group, 100, 60));
    EXPECT_NE(Pixel(group, 100, 119), Pixel(group, 100, 60));
    CTestDriver::Click(group, 100, 60);
    Settle();
    EXPECT_TRUE(CommandCodes().empty());  // no BN_CLICKED, no capture: it does not take presses
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageW(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // A group box has no check state: the message is ignored and the state reads back as
    // unchecked.
    SendMessageW(group, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(group, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
