/*
 * Drives a vertical scroll bar control with simulated mouse and keyboard input and checks what it
 * sends to its parent, what it stores and how it paints. The fixture makes a bar, sets its range,
 * page and position, then clears the message log, so the log a test reads starts after the set-up.
 * Input goes in through CTestDriver, Settle follows it, and the parent's WM_VSCROLL messages are
 * read back as pairs of code and position. The bar does not move its own thumb: the stored
 * position changes when a test calls SetScrollPos or SetScrollInfo, as a parent would.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class ScrollBars : public ControlTest {
protected:
    // The highest position is max - page + 1, so the default arguments allow 0 to 91, not 0 to
    // 100.
    HWND Bar(int min = 0, int max = 100, UINT page = 10, int pos = 0) {
        HWND bar = Control(L"ScrollBar", nullptr, SBS_VERT, 20, 20, 17, 200, 8);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        Settle();
        Log().Clear();
        return bar;
    }
    // Splits each logged message into the scroll code (low word of wParam) and the position (high
    // word). The thumb codes carry a position; the other codes in these tests carry 0.
    std::vector<std::pair<int, int>> Reports() {
        std::vector<std::pair<int, int>> out;
        for (auto& m : Log().Of(parent, WM_VSCROLL)) out.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
        return out;
    }
    static SCROLLINFO Info(HWND bar) {
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
        return si;
    }
};

TEST_F(ScrollBars, ArrowsAndPagesReportAndTheParentMovesTheThumb) {
    HWND bar = Bar(0, 100, 10, 50);
    CTestDriver::Click(bar, 8, 5);  // the up arrow
    Settle();
    CTestDriver::Click(bar, 8, 195);  // the down arrow
    Settle();
    // Nothing has acted on the two arrow reports, so the thumb still stands at 50 and this point
    // is in the track above it.
    CTestDriver::Click(bar, 8, 30);  // above the thumb
    Settle();
    std::vector<std::pair<int, int>> expected = {{SB_LINEUP, 0},    {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0},
                                                 {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0},    {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Reports(), expected);
    for (auto& m : Log().Of(parent, WM_VSCROLL)) EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), bar);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "the control only reports";
    // SetScrollPos returns the position it replaces, hence 50 here and 60 from the next read.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 60, TRUE), 50);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 60);
}

TEST_F(ScrollBars, DraggingTheThumbReportsTrackPositions) {
    HWND bar = Bar(0, 100, 10, 0);
    CTestDriver::MoveMouseTo(bar, 8, 20);  // the thumb at the top of the track
    CTestDriver::MouseDown();
    Settle();
    // This is 200 pixels below the end of the bar, so the drag must go on outside the control. The
    // track position stops at 100 - 10 + 1 = 91.
    CTestDriver::MoveMouseTo(bar, 8, 400);  // far below: the end of the range
    Settle();
    EXPECT_EQ(Info(bar).nTrackPos, 91);
    // During the drag the moving value is in nTrackPos, while nPos keeps what was last set.
    EXPECT_EQ(Info(bar).nPos, 0);
    CTestDriver::MouseUp();
    Settle();
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], std::make_pair(SB_THUMBTRACK, 91));
    EXPECT_EQ(reports[1], std::make_pair(SB_THUMBPOSITION, 91));
    EXPECT_EQ(reports[2], std::make_pair(SB_ENDSCROLL, 0));
}

TEST_F(ScrollBars, KeysReportWhenFocused) {
    HWND bar = Bar();
    SetFocus(bar);
    for (UINT key : {VK_DOWN, VK_NEXT, VK_HOME, VK_END}) CTestDriver::PressKey(key);
    Settle();
    std::vector<std::pair<int, int>> expected = {{SB_LINEDOWN, 0},  {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0},
                                                 {SB_ENDSCROLL, 0}, {SB_TOP, 0},       {SB_ENDSCROLL, 0},
                                                 {SB_BOTTOM, 0},    {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Reports(), expected);
}

TEST_F(ScrollBars, RangesPagesAndPositionsAreClamped) {
    HWND bar = Control(L"ScrollBar", nullptr, SBS_VERT, 20, 20, 17, 200, 8);
    SCROLLINFO fresh = Info(bar);
    EXPECT_EQ(fresh.nMin, 0);
    EXPECT_EQ(fresh.nMax, 0);
    EXPECT_EQ(fresh.nPos, 0);
    // The rows run in order on one bar, and a row changes just the fields its mask names. A page
    // of 20 on 0..100 pulls position 100 back to 100 - 20 + 1 = 81. A page of 500 is cut to the
    // 101 values in the range, which leaves 0 as the one position. The last row spans the whole
    // int range, where max - min + 1 no longer fits 32 bits.
    struct Case {
        UINT mask;
        int min, max;
        UINT page;
        int pos;
        int expectMin, expectMax;
        UINT expectPage;
        int expectPos;
    } cases[] = {
        {SIF_ALL, 0, 100, 0, 150, 0, 100, 0, 100},
        {SIF_PAGE, 0, 0, 20, 0, 0, 100, 20, 81},   // the position follows the page
        {SIF_PAGE, 0, 0, 500, 0, 0, 100, 101, 0},  // the page never exceeds the range
        {SIF_POS, 0, 0, 0, -5, 0, 100, 101, 0},
        {SIF_RANGE | SIF_PAGE, 10, 5, 0, 0, 10, 10, 0, 10},  // a maximum below the minimum
        {SIF_RANGE | SIF_POS, INT_MIN, INT_MAX, 0, 7, INT_MIN, INT_MAX, 0, 7},
    };
    for (const Case& c : cases) {
        SCROLLINFO si{sizeof(si), c.mask, c.min, c.max, c.page, c.pos, 0};
        int returned = SetScrollInfo(bar, SB_CTL, &si, TRUE);
        SCROLLINFO got = Info(bar);
        EXPECT_EQ(got.nMin, c.expectMin);
        EXPECT_EQ(got.nMax, c.expectMax);
        EXPECT_EQ(got.nPage, c.expectPage);
        EXPECT_EQ(got.nPos, c.expectPos);
        EXPECT_EQ(returned, c.expectPos);
    }
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, -20, 20, TRUE));
    int low = 1, high = 1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &low, &high));
    EXPECT_EQ(low, -20);
    EXPECT_EQ(high, 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 7);
    // SetScrollInfo took this same range above, but SetScrollRange refuses it and leaves -20..20
    // in force, as the clamp of 1000 to 20 below shows.
    EXPECT_FALSE(SetScrollRange(bar, SB_CTL, INT_MIN, INT_MAX, TRUE)) << "wider than a LONG";
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 1000, TRUE), 7);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
}

TEST_F(ScrollBars, BadInputFails) {
    HWND bar = Bar();
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 10, 0, 0, 0};
    SCROLLINFO wrongSize = si;
    wrongSize.cbSize = 3;
    SCROLLINFO noMask = si;
    noMask.fMask = 0;
    EXPECT_EQ(SetScrollInfo(bar, SB_VERT, &si, TRUE), 0) << "only SB_CTL";
    EXPECT_FALSE(GetScrollInfo(bar, SB_HORZ, &si));
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, nullptr, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &wrongSize, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &wrongSize));
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &noMask));
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, nullptr));
    EXPECT_FALSE(GetScrollRange(bar, SB_CTL, nullptr, nullptr));
    EXPECT_EQ(GetScrollPos(nullptr, SB_CTL), 0);
    EXPECT_FALSE(SetScrollRange(reinterpret_cast<HWND>(0x7777), SB_CTL, 0, 1, TRUE));
    EXPECT_FALSE(GetScrollInfo(parent, SB_CTL, &si)) << "not a scroll bar";
    // The refused SetScrollInfo calls that had a structure carried a maximum of 10, so 100 shows
    // that none of them took effect.
    EXPECT_EQ(Info(bar).nMax, 100) << "unchanged";
    HWND still = Control(L"ScrollBar", nullptr, SBS_VERT, 60, 20, 17, 200, 9);  // the range 0..0
    CTestDriver::Click(still, 8, 5);
    CTestDriver::Click(still, 8, 100);
    Settle();
    EXPECT_TRUE(Log().Of(parent, WM_VSCROLL).empty()) << "a bar with nowhere to go reports nothing";
}

TEST_F(ScrollBars, TheTrackColourComesFromTheParent) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    HBRUSH red = CreateSolidBrush(kRed);
    // Set before the bar exists, so that its first paint already asks for this brush.
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORSCROLLBAR) return reinterpret_cast<LRESULT>(red);
        return std::nullopt;
    };
    HWND bar = Bar(0, 100, 10, 0);
    EXPECT_EQ(Pixel(bar, 8, 150), kRed);
    EXPECT_NE(Pixel(bar, 8, 20), kRed) << "the thumb";
    // The handler refers to the local brush, so it is removed before the brush is deleted and the
    // test returns.
    Answers() = nullptr;
    DeleteObject(red);
}

}  // namespace
