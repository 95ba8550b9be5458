/*
 * Drives list boxes with simulated mouse, wheel and keyboard input and with direct LB_ messages,
 * then checks the selection, the first visible item, drawn pixels and the notifications logged at
 * the parent. The fixture creates and fills a box and empties the log, so a test starts with only
 * its own effects to count. Simulated input needs a Settle before its outcome is read, while a
 * sent message has done its work when the call returns. Painting is the exception and needs a
 * Settle in both cases.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class ListBoxes : public ControlTest {
protected:
    // Each box gets control id 3 and the same place, so a test with two boxes tells them apart by
    // handle. The height includes the border.
    HWND List(DWORD style, int count, int height = 100) {
        HWND list = Control(L"ListBox", nullptr, style | WS_BORDER, 20, 20, 150, height, 3);
        for (int i = 0; i < count; ++i) Add(list, L"Item " + std::to_wstring(i));
        // Settling comes first so that messages still on their way from creation are logged and
        // then cleared. The other way round they could turn up in the test's own counts.
        Settle();
        Log().Clear();
        return list;
    }
    static LRESULT Add(HWND list, const std::wstring& text) {
        return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Gives a point in the list's client coordinates, ready for the mouse helpers. It doesn't
    // scroll, so the item must already be in view. A bad index is reported as a failure and yields
    // (0, 0).
    static POINT ItemCentre(HWND list, int index) {
        RECT r{};
        EXPECT_EQ(
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)),
            LB_OKAY);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static LRESULT Sel(HWND list) { return SendMessageW(list, LB_GETCURSEL, 0, 0); }
    static LRESULT Top(HWND list) { return SendMessageW(list, LB_GETTOPINDEX, 0, 0); }
    // LB_GETTEXT is not told the buffer's size, so this is only for texts of up to 63 characters.
    // If the index is bad the zeroed buffer gives an empty string.
    static std::wstring ItemText(HWND list, int index) {
        wchar_t buffer[64] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
};

TEST_F(ListBoxes, ClicksSelectAndNotifyDoubleClicksChoose) {
    HWND list = List(LBS_NOTIFY, 5);
    POINT p = ItemCentre(list, 2);
    CTestDriver::Click(list, p.x, p.y);
    Settle();
    EXPECT_EQ(Sel(list), 2);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(Commands(), (std::vector<Command>{{3, LBN_SELCHANGE, list}}));
    Log().Clear();
    p = ItemCentre(list, 4);
    // The first click moves the selection from 2 to 4 and sends LBN_SELCHANGE. The second finds it
    // there already and adds only LBN_DBLCLK.
    CTestDriver::DoubleClick(list, p.x, p.y);
    Settle();
    EXPECT_EQ(Sel(list), 4);
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}))
        << "one change, then the choice";
    Log().Clear();
    CTestDriver::Click(list, 5, 95);  // below the last item: nothing
    Settle();
    EXPECT_EQ(Sel(list), 4);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ListBoxes, DraggingMovesTheSelection) {
    HWND list = List(LBS_NOTIFY, 5);
    POINT a = ItemCentre(list, 0), b = ItemCentre(list, 3);
    CTestDriver::MoveMouseTo(list, a.x, a.y);
    CTestDriver::MouseDown();
    // The pointer jumps straight from item 0 to item 3, so there are two changes: one for the
    // press and one for the move.
    CTestDriver::MoveMouseTo(list, b.x, b.y);
    CTestDriver::MouseUp();
    Settle();
    EXPECT_EQ(Sel(list), 3);
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE}));
    // The list must give up the capture on release, or later mouse input would still go to it.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxes, KeysMoveTheSelectionAndScroll) {
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, 30);
    SetFocus(list);
    // The steps build on each other, starting with no selection, which is why the first Down gives
    // 0 and not 1. The second Up stays at 0. A page depends on the item height, so -1 marks Page
    // Down as not compared exactly.
    struct Step {
        UINT key;
        LRESULT sel;
    } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0},   {VK_UP, 0},
                 {VK_END, 29}, {VK_HOME, 0}, {VK_NEXT, -1}};
    int changes = 0;
    LRESULT previous = -1;
    for (const Step& step : steps) {
        CTestDriver::PressKey(step.key);
        Settle();
        if (step.sel >= 0) {
            EXPECT_EQ(Sel(list), step.sel) << "key " << step.key;
        }
        // Counts real moves only. The second Up changes nothing, so seven keys give six changes
        // when Page Down moves, and as many notifications are expected.
        if (Sel(list) != previous) ++changes;
        previous = Sel(list);
    }
    EXPECT_GT(Sel(list), 3) << "a page down";
    EXPECT_EQ(static_cast<int>(Commands().size()), changes) << "a notification per change, none without one";
    CTestDriver::PressKey(VK_END);
    Settle();
    EXPECT_GT(Top(list), 20) << "the last item scrolled into view";
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(Top(list), 0);
    Log().Clear();
    // The search starts after the current item. Every text begins with "I", so from item 0 it
    // lands on 1; a search that included the current item would stay at 0.
    CTestDriver::TypeText(L"I");  // the next item starting with that letter
    Settle();
    EXPECT_EQ(Sel(list), 1);
}

TEST_F(ListBoxes, NotificationsOnlyWithLbsNotifyAndOnlyForTheUser) {
    HWND quiet = List(0, 5);
    POINT p = ItemCentre(quiet, 1);
    CTestDriver::DoubleClick(quiet, p.x, p.y);
    Settle();
    EXPECT_EQ(Sel(quiet), 1);
    HWND noisy = List(LBS_NOTIFY, 5);
    // A selection set by message is the program's doing, not the user's, so even a list with
    // LBS_NOTIFY stays silent.
    SendMessageW(noisy, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(Sel(noisy), 3);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ListBoxes, TheWheelAndTheScrollBarScroll) {
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, 40, 100);
    // Whole items that fit: with items 16 high, 100 / 16 = 6, which makes 40 - 6 = 34 the last
    // possible top index.
    int visible = 100 / static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    POINT p = ItemCentre(list, 0);
    CTestDriver::MoveMouseTo(list, p.x, p.y);
    // One notch is 120 and scrolls three lines at the usual system setting, and a negative value
    // scrolls down.
    CTestDriver::Wheel(-120);
    Settle();
    EXPECT_EQ(Top(list), 3);
    CTestDriver::Wheel(240);
    Settle();
    EXPECT_EQ(Top(list), 0) << "clamped at the top";
    // Small wheel steps add up inside the list: -60 alone moves nothing, and the second -60
    // completes a notch and moves three items.
    CTestDriver::Wheel(-60);
    Settle();
    EXPECT_EQ(Top(list), 0) << "half a notch waits for the other half";
    CTestDriver::Wheel(-60);
    Settle();
    EXPECT_EQ(Top(list), 3);
    CTestDriver::Wheel(120);
    Settle();
    EXPECT_EQ(Top(list), 0);
    // A wheel message the list left to default handling would be passed on to the parent, so an
    // empty log shows the list consumed it.
    EXPECT_TRUE(Log().Of(parent, WM_MOUSEWHEEL).empty());

    RECT client;
    // The bar lies inside the client rectangle here, so positions on it are measured back from
    // client.right, and items have to end before it.
    GetClientRect(list, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    CTestDriver::Click(list, client.right - bar / 2, client.bottom - bar / 2);  // the down arrow
    Settle();
    EXPECT_EQ(Top(list), 1);
    RECT item;
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_LE(item.right, client.right - bar) << "the items leave room for the bar";
    // Drag the thumb to the bottom.
    int thumbY = bar + 3;
    // Three pixels below the up arrow is still on the thumb, because with item 1 at the top it has
    // barely left the start of its track.
    CTestDriver::MoveMouseTo(list, client.right - bar / 2, thumbY);
    CTestDriver::MouseDown();
    Settle();  // the list takes the capture, so the pointer may leave it
    // The pointer ends 50 pixels below the box, which also checks that the thumb stops at the end
    // of its track.
    CTestDriver::MoveMouseTo(list, client.right - bar / 2, client.bottom + 50);
    CTestDriver::MouseUp();
    Settle();
    EXPECT_EQ(Top(list), 40 - visible);
    EXPECT_TRUE(Commands().empty()) << "scrolling selects nothing";

    // WS_VSCROLL only permits a bar. Two items fit, so they take the full client width.
    HWND shortList = List(WS_VSCROLL, 2);
    RECT shortItem;
    SendMessageW(shortList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&shortItem));
    GetClientRect(shortList, &client);
    EXPECT_EQ(shortItem.right, client.right) << "no bar while everything fits";
}

TEST_F(ListBoxes, SortedListsAndItemEditing) {
    HWND list = List(LBS_SORT, 0);
    for (const wchar_t* s : {L"pear", L"Apple", L"fig", L"banana"}) Add(list, s);
    std::vector<std::wstring> items;
    for (int i = 0; i < 4; ++i) items.push_back(ItemText(list, i));
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Apple", L"banana", L"fig", L"pear"}));
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    // LB_INSERTSTRING ignores the sort order, so "zz" really goes to index 0 and pushes the
    // selected "fig" from 2 to 3.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"zz")), 0);
    EXPECT_EQ(Sel(list), 3) << "the selection follows its item";
    // Returns the number of items left. Deleting the selected item clears the selection and
    // doesn't pass it to a neighbour.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 3, 0), 4);
    EXPECT_EQ(Sel(list), LB_ERR);
    // Index -1 means append, and the result is the new item's index: four items are left, so it is
    // 4.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"end")),
              4);
    EXPECT_EQ(ItemText(list, 4), L"end");
}

TEST_F(ListBoxes, ColoursComeFromTheParentAndSelectionIsHighlighted) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    HBRUSH red = CreateSolidBrush(kRed);
    HWND target = nullptr;
    // Set before the list is created so that its first paint already gets the red brush. An empty
    // optional leaves a message to its normal handling.
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLORLISTBOX) return std::nullopt;
        target = reinterpret_cast<HWND>(lParam);
        return reinterpret_cast<LRESULT>(red);
    };
    HWND list = List(0, 3);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    Settle();
    EXPECT_EQ(target, list);
    POINT p0 = ItemCentre(list, 0), p1 = ItemCentre(list, 1);
    // x = 140 is near the right edge of the 150 wide box, clear of the short item texts, so the
    // pixel is background.
    EXPECT_EQ(Pixel(list, 140, p0.y), kRed);
    EXPECT_EQ(Pixel(list, 140, p1.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(list, 140, 90), kRed) << "below the items";
    // The handler goes before the brush, so no later paint can be given a deleted brush. It also
    // refers to this test's locals and mustn't outlive them.
    Answers() = nullptr;
    DeleteObject(red);
}

TEST_F(ListBoxes, NcPaintRepaintsTheWholeBox) {
    HWND list = List(WS_VSCROLL, 30);
    Settle();
    // Empties the update region, so whatever is found below was added by WM_NCPAINT. There is no
    // Settle in between, since painting would empty the region again.
    ValidateRect(list, nullptr);
    // A wParam of 1 stands for the whole window instead of a region handle.
    SendMessageW(list, WM_NCPAINT, 1, 0);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(list, &update, FALSE));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(update.right, client.right) << "the scroll bar too";
}

TEST_F(ListBoxes, BadInputGivesLbErr) {
    HWND empty = List(LBS_NOTIFY, 0);
    HWND three = List(LBS_NOTIFY, 3);
    SendMessageW(three, LB_SETCURSEL, 1, 0);
    wchar_t buffer[16];
    RECT rect;
    // The cases run in order and share the two lists, so moving one can change the results after
    // it. LB_ADDSTRING gives 3 because three items are there, and the last LB_GETCURSEL relies on
    // the -1 just before it.
    struct Case {
        HWND list;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    } cases[] = {
        {empty, LB_GETCURSEL, 0, 0, LB_ERR},
        {empty, LB_GETCOUNT, 0, 0, 0},
        {empty, LB_SETCURSEL, 0, 0, LB_ERR},
        {empty, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer), LB_ERR},
        {empty, LB_GETTEXTLEN, 0, 0, LB_ERR},
        {empty, LB_DELETESTRING, 0, 0, LB_ERR},
        {empty, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect), LB_ERR},
        {three, LB_SETCURSEL, 3, 0, LB_ERR},
        {three, LB_GETCURSEL, 0, 0, 1},  // an index out of range leaves the selection
        {three, LB_SETCURSEL, static_cast<WPARAM>(-5), 0, LB_ERR},
        {three, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buffer), LB_ERR},
        {three, LB_GETTEXT, 0, 0, LB_ERR},
        {three, LB_GETTEXTLEN, static_cast<WPARAM>(-1), 0, LB_ERR},
        {three, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(L"x"), LB_ERR},
        {three, LB_SETTOPINDEX, 99, 0, LB_ERR},
        {three, LB_ADDSTRING, 0, 0, 3},                             // a null text is an empty item
        {three, LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},  // removes the selection
        {three, LB_GETCURSEL, 0, 0, LB_ERR},
        {three, LB_RESETCONTENT, 0, 0, 0},
        {three, LB_GETCOUNT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(c.list, c.message, c.wParam, c.lParam), c.expected)
            << "message " << std::hex << c.message << " wParam " << std::dec
            << static_cast<long long>(c.wParam);
    }
    // Far longer than a 16-bit length could hold; the text must be kept whole and its full length
    // reported.
    std::wstring huge(500000, L'h');
    EXPECT_EQ(Add(empty, huge), 0);
    EXPECT_EQ(SendMessageW(empty, LB_GETTEXTLEN, 0, 0), 500000);
    SetFocus(empty);
    // With a single item, Down selects it and Page Down has nowhere to go, so at most one
    // notification may follow. The wheel and SB_BOTTOM then ask for scrolling that a one-item list
    // can't do, and must leave the selection at 0.
    CTestDriver::PressKey(VK_DOWN);
    CTestDriver::PressKey(VK_NEXT);
    CTestDriver::Wheel(-1200);
    SendMessageW(empty, WM_VSCROLL, SB_BOTTOM, 0);
    Settle();
    EXPECT_EQ(Sel(empty), 0);
    EXPECT_TRUE(Commands().size() <= 1u);
}

}  // namespace
