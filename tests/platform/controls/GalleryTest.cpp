// Windows with every control, saved as PNG snapshots next to the test binary (controls-*.png) to be
// looked at, and checked for what a person would see in them.
#include <gtest/gtest.h>

#include <set>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CPixelImage;
using Corv::Platform::CTestDriver;

namespace {

// Fixture for tests that fill one parent with many controls and then judge the drawn result by its
// pixels. The saved pictures are for the eye, while the assertions catch a control that stays
// blank or shows a state wrongly.
class Gallery : public ControlTest {
protected:
    // The distinct colours inside a child's rectangle of the parent's composed image.
    size_t ColoursIn(const CPixelImage& image, HWND child) {
        // GetWindowRect answers in screen coordinates, but the image starts at the parent's client
        // origin, so that origin is subtracted. With the origin at (108, 131), a child whose left
        // edge is at 118 on the screen is read from x = 10.
        RECT r;
        GetWindowRect(child, &r);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        std::set<uint32_t> colours;
        for (int y = r.top - origin.y; y < r.bottom - origin.y; ++y) {
            for (int x = r.left - origin.x; x < r.right - origin.x; ++x) {
                // Pixels outside the image are skipped, so a child that is partly cut off counts
                // only its visible part and one wholly outside gives 0.
                if (x >= 0 && y >= 0 && x < image.width && y < image.height) colours.insert(image.At(x, y));
            }
        }
        return colours.size();
    }
    std::string Path(const char* name) { return std::string(CORV_TEST_BINARY_DIR) + "/" + name; }
};

TEST_F(Gallery, EveryControlDrawsItself) {
    MoveWindow(parent, 100, 100, 520, 360, TRUE);
    std::vector<HWND> all;
    // Records the control for the colour check at the end and hands the handle back, so that
    // creation and later set-up fit in one expression.
    auto add = [&](HWND h) {
        all.push_back(h);
        return h;
    };
    add(Control(L"Button", L"Push", BS_PUSHBUTTON, 10, 10, 90, 26, 1));
    add(Control(L"Button", L"Default", BS_DEFPUSHBUTTON, 110, 10, 90, 26, 2));
    HWND check = add(Control(L"Button", L"Check box", BS_AUTOCHECKBOX, 10, 45, 120, 20, 3));
    HWND radio = add(Control(L"Button", L"Radio", BS_AUTORADIOBUTTON, 140, 45, 100, 20, 4));
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    HWND edit = add(Control(L"Edit", L"Some text", ES_AUTOHSCROLL, 10, 75, 200, 22, 5, WS_EX_CLIENTEDGE));
    add(Control(L"Edit", L"Line one\r\nLine two is longer and wraps around the box\r\nThree",
                ES_MULTILINE | WS_VSCROLL | WS_BORDER, 10, 105, 200, 80, 6));
    HWND list = add(Control(L"ListBox", nullptr, LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 230, 75, 120, 90, 7));
    for (int i = 0; i < 12; ++i) {
        std::wstring item = L"Item " + std::to_wstring(i);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    HWND combo = add(Control(L"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL, 230, 10, 140, 200, 8));
    for (const wchar_t* fruit : {L"Apple", L"Banana", L"Cherry", L"Damson"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    HWND track = add(Control(TRACKBAR_CLASSW, nullptr, TBS_AUTOTICKS, 10, 195, 200, 30, 9));
    // The low word is the minimum and the high word the maximum, so the slider runs from 0 to 10
    // and position 3 lies left of the middle.
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendMessageW(track, TBM_SETPOS, TRUE, 3);
    add(Control(L"Static", L"A label that wraps over two lines of text", SS_LEFT, 230, 175, 120, 40, 10));
    HWND bar = add(Control(L"ScrollBar", nullptr, SBS_VERT, 380, 10, 17, 200, 11));
    // In field order: range 0 to 100, page 20, position 30. A page of 20 makes 81 the highest
    // position the bar can reach (100 - 20 + 1).
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    HWND disabled = add(Control(L"Button", L"Disabled", BS_PUSHBUTTON, 110, 230, 90, 26, 12));
    EnableWindow(disabled, FALSE);
    add(Control(TRACKBAR_CLASSW, nullptr, TBS_VERT | TBS_AUTOTICKS | TBS_BOTH, 410, 10, 40, 200, 13));
    // A slider as an engine fits it: created 25 high, then cut to 8 pixels above its thumb's bottom.
    HWND fitted = add(Control(TRACKBAR_CLASSW, L"hello there", TBS_FIXEDLENGTH, 230, 230, 160, 25, 14));
    // The thumb has to be measured before the resize, because the new height is derived from it: a
    // thumb ending at 22 gives a control 14 high.
    RECT thumb;
    SendMessageW(fitted, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SetWindowPos(fitted, nullptr, 0, 0, 160, thumb.bottom - 8, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(fitted, TBM_SETPOS, TRUE, 70);
    SetFocus(edit);
    Settle();
    // The picture is saved before the colour checks, so a failing control can still be looked at.
    // ASSERT ends the test here if it can't be written.
    ASSERT_TRUE(CTestDriver::SaveWindowPng(parent, Path("controls-gallery.png")));
    CPixelImage image;
    CTestDriver::ReadWindow(parent, &image);
    // A plain background gives one colour and a bare frame around it two, so three is the least
    // that shows content. EXPECT lets the loop go on and name each failing control by its id.
    for (HWND h : all)
        EXPECT_GE(ColoursIn(image, h), 3u) << "something drawn in control " << GetWindowLongW(h, GWL_ID);
}

TEST_F(Gallery, StatesShowPressedFocusedSelectedAndOpen) {
    MoveWindow(parent, 100, 100, 420, 300, TRUE);
    HWND pressed = Control(L"Button", L"Pressed", BS_PUSHBUTTON, 10, 10, 90, 26, 1);
    Control(L"Button", L"Default", BS_DEFPUSHBUTTON, 110, 10, 90, 26, 2);
    HWND box = Control(L"Button", L"Pushed box", BS_CHECKBOX, 10, 45, 110, 20, 3);
    HWND tri = Control(L"Button", L"Mixed", BS_3STATE, 130, 45, 90, 20, 4);
    HWND off = Control(L"Button", L"Off", BS_CHECKBOX | WS_DISABLED, 230, 45, 60, 20, 5);
    HWND edit = Control(L"Edit", L"Selected text", ES_AUTOHSCROLL | WS_BORDER, 10, 75, 180, 22, 6);
    Control(L"Edit", L"Disabled", ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, 200, 75, 120, 22, 7);
    HWND combo = Control(L"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL, 10, 110, 160, 200, 8);
    // Forty options are more than the thirty rows the open list may show, so the height limit
    // checked below really applies.
    for (int i = 0; i < 40; ++i) {
        std::wstring item = L"Option " + std::to_wstring(i);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // This combo gets no items and no selection, which leaves its field free to show the cue text.
    HWND cue = Control(L"ComboBox", nullptr, CBS_DROPDOWNLIST, 200, 110, 150, 200, 9);
    SendMessageW(cue, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(L"Choose..."));
    // BM_SETSTATE gives the pressed look without a mouse press, so the state holds still while the
    // picture is taken.
    SendMessageW(pressed, BM_SETSTATE, TRUE, 0);
    SendMessageW(box, BM_SETSTATE, TRUE, 0);
    SendMessageW(tri, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(off, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(edit);
    // The end is exclusive: 0 to 8 selects the eight letters of "Selected" and leaves " text"
    // plain, so both looks are in the picture.
    SendMessageW(edit, EM_SETSEL, 0, 8);
    Settle();
    ASSERT_TRUE(CTestDriver::SaveWindowPng(parent, Path("controls-states.png")));
    // EM_POSFROMCHAR packs x and y into one result. Character 1 is the small "e" inside the
    // selection, and the top of its cell is above the letter's ink, so the pixel there is pure
    // selection background.
    POINT cell{GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 1, 0)),
               GET_Y_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 1, 0))};
    EXPECT_EQ(Pixel(edit, cell.x, cell.y), GetSysColor(COLOR_HIGHLIGHT)) << "the selection, above the glyphs";
    SetFocus(combo);
    SendMessageW(combo, CB_SETCURSEL, 5, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    RECT screen;
    GetWindowRect(parent, &screen);
    // The open list is a window of its own that reaches below the parent, so the area is extended
    // by 400 pixels and read from the screen instead of from the parent.
    screen.bottom += 400;
    CPixelImage image;
    CTestDriver::ReadScreen(screen, &image);
    ASSERT_TRUE(Corv::Platform::SavePng(image, Path("controls-combo-open.png")));
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof(info);
    GetComboBoxInfo(combo, &info);
    RECT listRect, item;
    GetWindowRect(info.hwndList, &listRect);
    SendMessageW(info.hwndList, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item));
    LRESULT itemHeight = SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0);
    // With items 16 high this is 30 * 16 + 2 = 482, the 2 being the top and bottom frame lines.
    EXPECT_EQ(listRect.bottom - listRect.top, 30 * itemHeight + 2)
        << "thirty items at most, in a one-pixel frame";
    // Item 5 is among the first thirty, so no scrolling is needed and its top is five item heights
    // down, 80 when items are 16 high.
    EXPECT_EQ(item.top, 5 * itemHeight) << "the list opens at its first item when the choice is in view";
    EXPECT_EQ(Pixel(info.hwndList, 100, (item.top + item.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT))
        << "the chosen item highlighted in the open list";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
