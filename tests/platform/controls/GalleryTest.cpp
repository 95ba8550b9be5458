#include <gtest/gtest.h>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class Gallery : public ControlTest {};

TEST_F(Gallery, EveryControlDrawsItself) {
    MoveWindow(parent, 100, 100, 520, 360, TRUE);
    HWND push = Control(L"Button", L"Push", BS_PUSHBUTTON, 10, 10, 90, 26, 1);
    HWND def = Control(L"Button", L"Default", BS_DEFPUSHBUTTON, 110, 10, 90, 26, 2);
    HWND check = Control(L"Button", L"Check box", BS_AUTOCHECKBOX, 10, 45, 120, 20, 3);
    HWND radio = Control(L"Button", L"Radio", BS_AUTORADIOBUTTON, 140, 45, 100, 20, 4);
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    HWND edit = Control(L"Edit", L"Some text", ES_AUTOHSCROLL, 10, 75, 200, 22, 5, WS_EX_CLIENTEDGE);
    HWND multi = Control(L"Edit", L"Line one\r\nLine two is longer and wraps around the box\r\nThree",
                         ES_MULTILINE | WS_VSCROLL, 10, 105, 200, 80, 6, 0);
    SetWindowLongW(multi, GWL_STYLE, GetWindowLongW(multi, GWL_STYLE) | WS_BORDER);
    HWND list = Control(L"ListBox", nullptr, LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 230, 75, 120, 90, 7);
    for (int i = 0; i < 12; ++i)
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((L"Item " + std::to_wstring(i)).c_str()));
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    HWND combo = Control(L"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL, 230, 10, 140, 200, 8);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Apple"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Banana"));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    HWND track = Control(TRACKBAR_CLASSW, nullptr, TBS_AUTOTICKS, 10, 195, 200, 30, 9);
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendMessageW(track, TBM_SETPOS, TRUE, 3);
    HWND label =
        Control(L"Static", L"A label that wraps over two lines of text", SS_LEFT, 230, 175, 120, 40, 10);
    HWND bar = Control(L"ScrollBar", nullptr, SBS_VERT, 380, 10, 17, 200, 11);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    HWND disabled = Control(L"Button", L"Disabled", BS_PUSHBUTTON, 110, 230, 90, 26, 12);
    EnableWindow(disabled, FALSE);
    SetFocus(edit);
    Settle();
    CTestDriver::SaveWindowPng(parent, std::string(CORV_TEST_BINARY_DIR) + "/controls-gallery.png");
    (void)push;
    (void)def;
    (void)label;
}

}  // namespace
