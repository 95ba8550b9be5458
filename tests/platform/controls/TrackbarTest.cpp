/*
 * Drives trackbar controls with mouse, wheel, keys and messages, and compares the position, the
 * geometry, the painted pixels and the scroll messages logged at the parent. Unlike the scroll
 * bar, a trackbar moves its own thumb and then reports. The fixture starts each control with a
 * cleared log. Points to click are derived from the channel and thumb rectangles the control
 * returns in most of the mouse tests, so they follow its layout. Handlers put in Answers() stand
 * for the parent's replies and refer to test locals, so they are taken out before those locals go.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class Trackbars : public ControlTest {
protected:
    // A new trackbar has the range 0..100, a line of 1 and a page of 20, and the tests below count
    // on these defaults. The control ID is 6.
    HWND Trackbar(DWORD style = 0, int w = 200, int h = 30) {
        HWND t = Control(TRACKBAR_CLASSW, nullptr, style, 20, 20, w, h, 6);
        Settle();
        Log().Clear();
        return t;
    }
    static LRESULT Pos(HWND t) { return SendMessageW(t, TBM_GETPOS, 0, 0); }
    static RECT Rect(HWND t, UINT message) {
        RECT r{};
        SendMessageW(t, message, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The client x of a position's thumb centre, from the channel.
    static int XOf(HWND t, int pos) {
        // This holds for a horizontal bar with the range 0..100. The channel's right edge is
        // exclusive, hence the - 1. With a channel from 10 to 190, position 50 is at 10 + 179 * 50
        // / 100 = 99. Multiplying before dividing keeps the fraction until the end.
        RECT c = Rect(t, TBM_GETCHANNELRECT);
        return c.left + (c.right - c.left - 1) * pos / 100;
    }
    // The high word carries the position for the thumb codes and 0 for TB_ENDTRACK.
    std::vector<int> HighWords(UINT message = WM_HSCROLL) {
        std::vector<int> out;
        for (auto& m : Log().Of(parent, message)) out.push_back(HIWORD(m.wParam));
        return out;
    }
    // Runs the message loop for a while (timers only fire while it runs).
    static void PumpFor(int milliseconds) {
        // Uses the steady clock, so a change of the system time cannot stretch or cut the wait.
        // The short sleep keeps the loop from taking a whole processor core.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(Trackbars, DraggingTheThumbTracksThenEndsTheTrack) {
    HWND t = Trackbar();
    RECT thumb = Rect(t, TBM_GETTHUMBRECT);
    int y = (thumb.top + thumb.bottom) / 2;
    CTestDriver::MoveMouseTo(t, (thumb.left + thumb.right) / 2, y);
    CTestDriver::MouseDown();
    Settle();
    // The capture is what keeps the moves coming once the pointer has left the control.
    EXPECT_EQ(GetCapture(), t);
    CTestDriver::MoveMouseTo(t, XOf(t, 25), y);
    Settle();
    CTestDriver::MoveMouseTo(t, XOf(t, 50), y + 40);  // off the control: the drag goes on
    Settle();
    CTestDriver::MouseUp();
    Settle();
    EXPECT_EQ(Pos(t), 50);
    // The press alone reports nothing. Each of the two moves gives one TB_THUMBTRACK, and the
    // release gives the final position and then the end of the track.
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
    EXPECT_EQ(HighWords(), (std::vector<int>{25, 50, 50, 0}));
    for (auto& m : Log().Of(parent, WM_HSCROLL)) EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), t);
    EXPECT_EQ(GetCapture(), nullptr);
    RECT moved = Rect(t, TBM_GETTHUMBRECT);
    EXPECT_EQ((moved.left + moved.right) / 2, XOf(t, 50));
}

TEST_F(Trackbars, PressingTheChannelPagesTowardThePointerWhileHeld) {
    HWND t = Trackbar();
    RECT thumb = Rect(t, TBM_GETTHUMBRECT);
    int y = (thumb.top + thumb.bottom) / 2;
    CTestDriver::MoveMouseTo(t, XOf(t, 50), y);
    CTestDriver::MouseDown();
    Settle();
    // The first page is taken on the press itself, before any timer has fired.
    EXPECT_EQ(Pos(t), 20);
    PumpFor(900);  // the repeat starts after 400 ms
    // The repeats go from 20 to 40 and then 60. At 60 the thumb is past the pointer at 50, so
    // paging stops though the button is still down. That makes three page codes in all.
    EXPECT_EQ(Pos(t), 60) << "pages until the thumb passes the pointer";
    CTestDriver::MouseUp();
    Settle();
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_ENDTRACK}));
    Log().Clear();
    // The pointer is now on the other side of the thumb, so one page leads back from 60 to 40.
    CTestDriver::Click(t, XOf(t, 0), y);
    Settle();
    EXPECT_EQ(Pos(t), 40);
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{TB_PAGEUP, TB_ENDTRACK}));
}

TEST_F(Trackbars, KeysStepAndEachKeyEndsItsTrack) {
    HWND t = Trackbar();
    SetFocus(t);
    // The steps build on each other: 0 + 1 = 1, then 1 + 20 = 21, then End goes to 100. A key that
    // cannot move the thumb further, such as Down at 100, still sends its code and TB_ENDTRACK.
    struct Step {
        UINT key;
        int code;
        LRESULT pos;
    } steps[] = {{VK_RIGHT, TB_LINEDOWN, 1},  {VK_NEXT, TB_PAGEDOWN, 21}, {VK_END, TB_BOTTOM, 100},
                 {VK_DOWN, TB_LINEDOWN, 100}, {VK_HOME, TB_TOP, 0},       {VK_LEFT, TB_LINEUP, 0},
                 {VK_PRIOR, TB_PAGEUP, 0}};
    std::vector<int> expected;
    for (const Step& s : steps) {
        CTestDriver::PressKey(s.key);
        Settle();
        EXPECT_EQ(Pos(t), s.pos) << "key " << s.key;
        expected.push_back(s.code);
        expected.push_back(TB_ENDTRACK);
    }
    EXPECT_EQ(ScrollCodes(), expected);
}

TEST_F(Trackbars, TheWheelStepsALinePerNotchAndClamps) {
    HWND t = Trackbar();
    SendMessageW(t, TBM_SETPOS, TRUE, 50);
    CTestDriver::MoveMouseTo(t, 100, 10);
    CTestDriver::Wheel(-120);  // toward the user: toward the maximum
    // Two notches in one message give two line steps but one TB_ENDTRACK. The position goes from
    // 50 to 51 and then back by two to 49.
    CTestDriver::Wheel(240);
    Settle();
    EXPECT_EQ(Pos(t), 49);
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{TB_LINEDOWN, TB_ENDTRACK, TB_LINEUP, TB_LINEUP, TB_ENDTRACK}));
    SendMessageW(t, TBM_SETPOS, TRUE, 100);
    // Three notches toward the maximum, with the position already there: it stays at 100.
    CTestDriver::Wheel(-360);
    CTestDriver::Wheel(60);  // half a notch does nothing yet
    Settle();
    EXPECT_EQ(Pos(t), 100);
    // The trackbar uses the wheel message itself and does not pass it on to its parent.
    EXPECT_TRUE(Log().Of(parent, WM_MOUSEWHEEL).empty());
}

TEST_F(Trackbars, VerticalTrackbarsReportWithWmVScroll) {
    HWND t = Trackbar(TBS_VERT | TBS_AUTOTICKS, 30, 200);
    SendMessageW(t, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    RECT channel = Rect(t, TBM_GETCHANNELRECT);
    EXPECT_GT(channel.bottom - channel.top, channel.right - channel.left) << "the channel runs downward";
    RECT thumb = Rect(t, TBM_GETTHUMBRECT);
    // 190 is near the bottom of a control 200 high, so it is below the thumb, which stands at
    // position 0.
    CTestDriver::Click(t, (thumb.left + thumb.right) / 2, 190);
    Settle();
    EXPECT_EQ(Pos(t), 10) << "a page of 20, clamped to the range";
    EXPECT_EQ(ScrollCodes(WM_VSCROLL), (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK}));
    EXPECT_TRUE(ScrollCodes(WM_HSCROLL).empty());
}

// An end margin keeps the channel, the thumb's travel and clicks out of the band at the far end.
TEST_F(Trackbars, AnEndMarginIsLeftToTheParent) {
    for (const DWORD style : {DWORD(TBS_VERT | TBS_AUTOTICKS), DWORD(0)}) {
        const bool vertical = style & TBS_VERT;
        HWND t = vertical ? Trackbar(style, 30, 200) : Trackbar(style, 200, 30);
        // Taken before the margin is set, as the measure for both checks of the channel below.
        const RECT whole = Rect(t, TBM_GETCHANNELRECT);
        EXPECT_EQ(SendMessageW(t, TBM_GETENDMARGIN, 0, 0), 0);
        SendMessageW(t, TBM_SETENDMARGIN, 40, 0);
        EXPECT_EQ(SendMessageW(t, TBM_GETENDMARGIN, 0, 0), 40);
        const RECT channel = Rect(t, TBM_GETCHANNELRECT);
        // Just the far end moves, by the 40 pixels of the margin. The near end stays where it was.
        EXPECT_EQ(vertical ? channel.bottom : channel.right, (vertical ? whole.bottom : whole.right) - 40);
        EXPECT_EQ(vertical ? channel.top : channel.left, vertical ? whole.top : whole.left);
        SendMessageW(t, TBM_SETPOS, TRUE, 100);
        const RECT thumb = Rect(t, TBM_GETTHUMBRECT);
        // The control is 200 long in both orientations, so even at the highest position the thumb
        // must end at or before 160.
        EXPECT_LE(vertical ? thumb.bottom : thumb.right, 200 - 40);
        // The next pass makes its trackbar at the same place with the same ID.
        DestroyWindow(t);
    }
}

TEST_F(Trackbars, MessagesClampAndSendNothing) {
    HWND t = Trackbar(TBS_FIXEDLENGTH);
    // The rows run in order on one control, and each starts from the state the row before left.
    // 1LL << 40 has 32 zero low bits, so cutting it to an int before the clamp would give 0 and
    // not 100. MAKELONG packs 16-bit words that are read as signed, so -5 survives. After the
    // range -10..-10, the range -5..5 lifts the position to -5.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT min, max, pos;
    } cases[] = {
        {TBM_SETPOS, TRUE, 150, 0, 100, 100},          {TBM_SETPOS, TRUE, -7, 0, 100, 0},
        {TBM_SETPOS, FALSE, 1LL << 40, 0, 100, 100},  // far beyond an int
        {TBM_SETRANGEMIN, TRUE, 20, 20, 100, 100},     {TBM_SETRANGEMAX, TRUE, 50, 20, 50, 50},
        {TBM_SETRANGEMIN, TRUE, 80, 80, 80, 80},  // past the maximum: the maximum follows
        {TBM_SETRANGEMAX, TRUE, -10, -10, -10, -10},   {TBM_SETRANGE, TRUE, MAKELONG(-5, 5), -5, 5, -5},
        {TBM_SETRANGE, TRUE, MAKELONG(9, 3), 9, 9, 9},  // reversed: an empty range
    };
    for (const Case& c : cases) {
        SendMessageW(t, c.message, c.wParam, c.lParam);
        EXPECT_EQ(SendMessageW(t, TBM_GETRANGEMIN, 0, 0), c.min) << std::hex << c.message;
        EXPECT_EQ(SendMessageW(t, TBM_GETRANGEMAX, 0, 0), c.max) << std::hex << c.message;
        EXPECT_EQ(Pos(t), c.pos) << std::hex << c.message;
    }
    Settle();
    RECT update;
    // Settle has painted what was pending, so the update region is empty here. wParam FALSE must
    // leave it empty.
    SendMessageW(t, TBM_SETPOS, FALSE, -8);
    EXPECT_FALSE(GetUpdateRect(t, &update, FALSE)) << "no redraw asked";
    // The range is 9..9, so the position does not change, yet TRUE still asks for a redraw.
    SendMessageW(t, TBM_SETPOS, TRUE, -6);
    EXPECT_TRUE(GetUpdateRect(t, &update, FALSE));
    // The size setters return the old value, here the defaults 20 and 1.
    EXPECT_EQ(SendMessageW(t, TBM_SETPAGESIZE, 0, 7), 20);
    EXPECT_EQ(SendMessageW(t, TBM_GETPAGESIZE, 0, 0), 7);
    EXPECT_EQ(SendMessageW(t, TBM_SETLINESIZE, 0, 3), 1);
    SendMessageW(t, TBM_SETTHUMBLENGTH, 12, 0);
    EXPECT_EQ(SendMessageW(t, TBM_GETTHUMBLENGTH, 0, 0), 12);
    RECT thumb = Rect(t, TBM_GETTHUMBRECT);
    // On a horizontal trackbar the thumb's length is its height.
    EXPECT_EQ(thumb.bottom - thumb.top, 12);
    // A length of 0 is raised to 1.
    SendMessageW(t, TBM_SETTHUMBLENGTH, 0, 0);
    EXPECT_EQ(SendMessageW(t, TBM_GETTHUMBLENGTH, 0, 0), 1);
    SendMessageW(t, TBM_GETTHUMBRECT, 0, 0);  // no rectangle to fill
    SendMessageW(t, TBM_CLEARSEL, TRUE, 0);

    HWND free = Trackbar(0, 200, 16);
    LRESULT length = SendMessageW(free, TBM_GETTHUMBLENGTH, 0, 0);
    SendMessageW(free, TBM_SETTHUMBLENGTH, 5, 0);
    EXPECT_EQ(SendMessageW(free, TBM_GETTHUMBLENGTH, 0, 0), length) << "only with TBS_FIXEDLENGTH";
    SetWindowPos(free, nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(SendMessageW(free, TBM_GETTHUMBLENGTH, 0, 0), length) << "follows the height";

    SendMessageW(t, TBM_SETRANGE, TRUE, MAKELONG(0, 0));
    // The press and its release are still reported, as one page code and an end, with the position
    // left at 0.
    CTestDriver::Click(t, 150, 10);  // an empty range: steps go nowhere
    Settle();
    EXPECT_EQ(Pos(t), 0);
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK}));
    Log().Clear();
    SendMessageW(t, TBM_SETPOS, TRUE, 0);
    EXPECT_TRUE(ScrollCodes().empty());
}

// A copy of what one custom draw notification held. The NMCUSTOMDRAW itself is valid only while
// the parent handles the message, so the device context is kept just as a yes or no.
struct DrawStep {
    DWORD stage;
    DWORD_PTR item;
    RECT rc;
    bool hasDc;
};

TEST_F(Trackbars, CustomDrawWalksItsStagesAndHonoursTheAnswers) {
    std::vector<DrawStep> steps;
    HWND from = nullptr;
    UINT_PTR fromId = 0;
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY) return std::nullopt;
        auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
        if (draw->hdr.code != NM_CUSTOMDRAW) return std::nullopt;
        from = draw->hdr.hwndFrom;
        fromId = draw->hdr.idFrom;
        steps.push_back(DrawStep{draw->dwDrawStage, draw->dwItemSpec, draw->rc, draw->hdc != nullptr});
        // The sum is 32 + 16: item stages are sent, and one more stage follows when the painting
        // is done.
        if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;  // 48
        if (draw->dwDrawStage == CDDS_ITEMPREPAINT && draw->dwItemSpec == TBCD_CHANNEL)
            return CDRF_NOTIFYPOSTPAINT;
        if (draw->dwDrawStage == CDDS_ITEMPREPAINT && draw->dwItemSpec == TBCD_THUMB) return CDRF_SKIPDEFAULT;
        return CDRF_DODEFAULT;
    };
    HWND t = Trackbar();
    SendMessageW(t, TBM_SETPOS, TRUE, 50);
    // Drops the stages from the control's first paint. The redraw asked for by TBM_SETPOS is still
    // pending and is the one recorded.
    steps.clear();
    Settle();
    EXPECT_EQ(from, t);
    EXPECT_EQ(fromId, 6u);
    std::vector<std::pair<DWORD, DWORD_PTR>> order;
    for (auto& s : steps) order.emplace_back(s.stage, s.item);
    std::vector<std::pair<DWORD, DWORD_PTR>> expected = {
        {CDDS_PREPAINT, 0},
        {CDDS_ITEMPREPAINT, TBCD_TICS},
        {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
        {CDDS_ITEMPOSTPAINT, TBCD_CHANNEL},
        {CDDS_ITEMPREPAINT, TBCD_THUMB},
        {CDDS_POSTPAINT, 0},
    };
    // Stops the test on a mismatch, because the checks below index into steps: 2 is the channel
    // before painting and 4 is the thumb. The thumb has no post-paint stage, since its drawing was
    // skipped.
    ASSERT_EQ(order, expected);
    RECT channel = Rect(t, TBM_GETCHANNELRECT), thumb = Rect(t, TBM_GETTHUMBRECT);
    EXPECT_EQ(steps[2].rc.left, channel.left);
    EXPECT_EQ(steps[2].rc.right, channel.right);
    EXPECT_EQ(steps[4].rc.left, thumb.left);
    EXPECT_EQ(steps[4].rc.bottom, thumb.bottom);
    for (auto& s : steps) EXPECT_TRUE(s.hasDc);
    int cx = (thumb.left + thumb.right) / 2;
    EXPECT_NE(Pixel(t, cx, thumb.top + 2), GetSysColor(COLOR_HIGHLIGHT)) << "the thumb was skipped";

    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
            // Only the number of stages matters in this round, so the item, rectangle and context
            // are filled in with fixed values.
            steps.push_back(DrawStep{reinterpret_cast<NMCUSTOMDRAW*>(lParam)->dwDrawStage, 0, {}, true});
            return CDRF_DODEFAULT;
        }
        return std::nullopt;
    };
    steps.clear();
    InvalidateRect(t, nullptr, TRUE);
    Settle();
    ASSERT_EQ(steps.size(), 1u) << "answer 0: no item stages, no post-paint";
    EXPECT_EQ(Pixel(t, cx, thumb.top + 2), GetSysColor(COLOR_HIGHLIGHT)) << "the thumb drawn by default";
    Answers() = nullptr;
}

TEST_F(Trackbars, TheBackgroundComesFromCtlColorStaticAndTheFocusRectCanHide) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    HBRUSH red = CreateSolidBrush(kRed);
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(red);
        return std::nullopt;
    };
    HWND t = Trackbar();
    // This point is near the lower left corner, clear of the channel and the thumb, so it shows
    // the background brush.
    EXPECT_EQ(Pixel(t, 2, 28), kRed);
    SetFocus(t);
    Settle();
    EXPECT_NE(Pixel(t, 0, 0), kRed) << "the focus rectangle";
    // The low word of wParam says whether to set or clear, the high word which state. Setting
    // UISF_HIDEFOCUS hides the rectangle although the control keeps the focus.
    SendMessageW(t, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    Settle();
    EXPECT_EQ(Pixel(t, 0, 0), kRed);
    SendMessageW(t, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    Settle();
    EXPECT_NE(Pixel(t, 0, 0), kRed);
    // Removed before the brush is deleted, so that no later paint is handed a dead brush.
    Answers() = nullptr;
    DeleteObject(red);
}

}  // namespace
