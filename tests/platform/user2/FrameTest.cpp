/*
 * Checks how a window frame reacts to the mouse and to system commands: hit testing, moving,
 * sizing, caption buttons and double clicks. The driver plays the mouse, the window runs its
 * default handling, and the tests compare the final rectangle, the show state and the logged
 * messages. Several tests put a callback in Answers() to change that handling midway. Many start
 * from a window of 300 x 200 at (100, 100), whose edges at 400 and 300 are the base of the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include "platform/display/Desktop.h"
#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CFrameMetrics;
using Corv::Platform::CTestDriver;

namespace {

// Values that WM_SIZING carries in wParam to name the dragged edge or corner.
constexpr UINT kWMSZ_LEFT = 1, kWMSZ_RIGHT = 2, kWMSZ_BOTTOMRIGHT = 8;

// Gives screen coordinates. Right and bottom lie just outside the window, so a width of 300 from
// 100 ends at 400.
RECT WindowRectOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// Asks the window procedure directly with screen coordinates. The mouse doesn't move, so a window
// lying on top makes no difference.
LRESULT HitAt(HWND hwnd, int x, int y) {
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
}

class Frame : public WindowTest {};

TEST_F(Frame, HitTestingFindsEveryPartOfTheFrame) {
    // 300 x 200 at (100, 100): sizing border 8, caption 108..131, menu bar 131..151, buttons 28 wide.
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HMENU bar = CreateMenu();
    InsertMenuW(bar, 0, MF_BYCOMMAND, 1, L"File");
    SetMenu(hwnd, bar);
    struct Case {
        int x, y;
        LRESULT hit;
    };
    // The buttons end at the right border, 400 - 8 = 392: close covers 364 to 391, maximise 336 to
    // 363 and minimise 308 to 335. The points at 99 and 400 are the first ones outside on either
    // side.
    const Case cases[] = {
        {250, 200, HTCLIENT},    {200, 120, HTCAPTION},    {380, 120, HTCLOSE},       {350, 120, HTMAXBUTTON},
        {320, 120, HTMINBUTTON}, {115, 120, HTSYSMENU},    {200, 140, HTMENU},        {103, 200, HTLEFT},
        {396, 200, HTRIGHT},     {250, 103, HTTOP},        {250, 296, HTBOTTOM},      {101, 101, HTTOPLEFT},
        {398, 101, HTTOPRIGHT},  {101, 298, HTBOTTOMLEFT}, {398, 298, HTBOTTOMRIGHT}, {99, 200, HTNOWHERE},
        {400, 200, HTNOWHERE},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(hwnd, c.x, c.y), c.hit) << c.x << "," << c.y;
    // Without a sizing border the frame is just border; maximised windows have no sizing edges.
    HWND fixed = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 100, 200, 100);
    EXPECT_EQ(HitAt(fixed, 501, 150), HTBORDER);
    EXPECT_EQ(HitAt(fixed, 600, 110), HTCAPTION);  // no system menu: no buttons
    ShowWindow(hwnd, SW_MAXIMIZE);
    RECT r = WindowRectOf(hwnd);
    // Two pixels inside the left edge, at half height; on the restored window such a point gives
    // HTLEFT.
    EXPECT_EQ(HitAt(hwnd, r.left + 2, (r.top + r.bottom) / 2), HTBORDER);
}

TEST_F(Frame, ACaptionDragMovesTheWindowStepByStep) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Log().Clear();
    // Three steps for 30 by 21 pixels move the window 10 by 7 at a time, up to (130, 121).
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTCAPTION, 30, 21, 3));
    RECT r = WindowRectOf(hwnd);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 121);
    EXPECT_EQ(r.right - r.left, 300);
    // WM_SIZING and WM_SIZE are in the filter although neither is expected, so a plain move that
    // sent one of them would fail.
    auto order = Log().Messages(
        hwnd, {WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_MOVE, WM_SIZE, WM_EXITSIZEMOVE});
    std::vector<UINT> expected{WM_SYSCOMMAND, WM_ENTERSIZEMOVE};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {WM_MOVING, WM_MOVE});
    expected.push_back(WM_EXITSIZEMOVE);
    EXPECT_EQ(order, expected);
    // The low bits of the command carry the hit code that started the move, so a handler has to
    // mask them off before comparing with SC_MOVE.
    EXPECT_EQ(Log().Of(hwnd, WM_SYSCOMMAND)[0].wParam, static_cast<WPARAM>(SC_MOVE | HTCAPTION));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Frame, TheRectangleLeftByMovingAndSizingHandlersIsApplied) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // Moves snap to multiples of 50; sizes are fixed at 300 x 200, kept at the left and top edge.
    Answers() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // Only the two branches below may use this pointer; for other messages lParam need not
        // point to a rectangle.
        auto r = reinterpret_cast<RECT*>(lParam);
        if (message == WM_MOVING) {
            // Measured before left and top change, so that the snapped rectangle keeps its size.
            LONG width = r->right - r->left, height = r->bottom - r->top;
            r->left = r->left / 50 * 50;
            r->top = r->top / 50 * 50;
            r->right = r->left + width;
            r->bottom = r->top + height;
            return TRUE;
        }
        if (message == WM_SIZING) {
            r->right = r->left + 300;
            r->bottom = r->top + 200;
            return TRUE;
        }
        return std::nullopt;
    };
    // The mouse asks for (177, 158), and the whole-number division brings that down to (150, 150).
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTCAPTION, 77, 58));
    RECT r = WindowRectOf(hwnd);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 150);
    // Without the handler this drag would end at 340 x 240.
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTBOTTOMRIGHT, 40, 40));
    r = WindowRectOf(hwnd);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_EQ(Log().Of(hwnd, WM_SIZING).back().wParam, kWMSZ_BOTTOMRIGHT);
}

TEST_F(Frame, EdgeDragsMoveTheEdgesTheyHold) {
    struct Case {
        int hit;
        int dx, dy;
        RECT expected;
        UINT edge;
    };
    // An edge follows only the movement across it: HTRIGHT takes dx 40 to reach 440 and ignores dy
    // 9, while a corner uses both, as HTBOTTOMLEFT shows with left 110 and bottom 325. The last
    // case asks for left 1100 and is held at 384, 16 pixels short of the right edge.
    const Case cases[] = {
        {HTRIGHT, 40, 9, {100, 100, 440, 300}, kWMSZ_RIGHT},
        {HTLEFT, -30, 9, {70, 100, 400, 300}, kWMSZ_LEFT},
        {HTTOP, 5, -20, {100, 80, 400, 300}, 3},
        {HTBOTTOMLEFT, 10, 25, {110, 100, 400, 325}, 7},
        {HTTOPRIGHT, -50, 10, {100, 110, 350, 300}, 5},
        {HTLEFT, 1000, 0, {400 - 16, 100, 400, 300}, kWMSZ_LEFT},  // never past the other edge
    };
    for (const Case& c : cases) {
        HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        Log().Clear();
        ASSERT_TRUE(CTestDriver::DragFrame(hwnd, c.hit, c.dx, c.dy)) << c.hit;
        RECT r = WindowRectOf(hwnd);
        EXPECT_EQ(r.left, c.expected.left) << c.hit;
        EXPECT_EQ(r.top, c.expected.top) << c.hit;
        EXPECT_EQ(r.right, c.expected.right) << c.hit;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.hit;
        auto sizing = Log().Of(hwnd, WM_SIZING);
        ASSERT_FALSE(sizing.empty()) << c.hit;
        EXPECT_EQ(sizing[0].wParam, c.edge);
        auto sizes = Log().Of(hwnd, WM_SIZE);
        ASSERT_FALSE(sizes.empty());
        RECT client;
        GetClientRect(hwnd, &client);
        // The low word of lParam in WM_SIZE is the client width, so the last message must agree
        // with the final state.
        EXPECT_EQ(LOWORD(sizes.back().lParam), client.right);
        EXPECT_EQ(Log().Messages(hwnd, {WM_EXITSIZEMOVE}).size(), 1u);
        // The next case puts its window in the same place, so this one must not stay there.
        DestroyWindow(hwnd);
    }
    HWND fixed = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 200);
    EXPECT_FALSE(CTestDriver::DragFrame(fixed, HTRIGHT, 10, 0));  // no sizing border
}

TEST_F(Frame, AClientPressMovesTheWindowWhenItsProcedureAnswersCaption) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 200, 200, 100, 100);
    // The drag itself succeeds even though nothing moves, so the position is what has to be
    // checked.
    ASSERT_TRUE(CTestDriver::DragClient(hwnd, 50, 50, 25, 15));
    EXPECT_EQ(WindowRectOf(hwnd).left, 200);  // an ordinary client press does not move it
    // Asks DefWindowProcW first and changes only HTCLIENT, so other hit codes keep their meaning.
    // The press then counts as one on the caption and starts a move.
    Answers() = [](HWND h, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (message != WM_NCHITTEST) return std::nullopt;
        LRESULT hit = DefWindowProcW(h, message, w, l);
        return hit == HTCLIENT ? HTCAPTION : hit;
    };
    ASSERT_TRUE(CTestDriver::DragClient(hwnd, 50, 50, 25, 15));
    RECT r = WindowRectOf(hwnd);
    EXPECT_EQ(r.left, 225);
    EXPECT_EQ(r.top, 215);
    // The log wasn't cleared between the two drags, so a count of one also shows that the first
    // never entered the move loop.
    EXPECT_EQ(Log().Messages(hwnd, {WM_ENTERSIZEMOVE}).size(), 1u);
}

TEST_F(Frame, LosingTheCaptureEndsTheLoop) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Answers() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Gives the capture up during the first of four steps of 10 pixels. That step is still
        // applied, which leaves the window at 110.
        if (message == WM_MOVING) ReleaseCapture();
        return std::nullopt;
    };
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTCAPTION, 40, 0, 4));
    EXPECT_EQ(WindowRectOf(hwnd).left, 110);  // the first step only
    EXPECT_EQ(Log().Messages(hwnd, {WM_MOVING}).size(), 1u);
    EXPECT_EQ(Log().Messages(hwnd, {WM_EXITSIZEMOVE}).size(), 1u);
}

TEST_F(Frame, ACaptionDoubleClickTogglesMaximiseUnlessSwallowed) {
    // Double clicks on the frame are reported whatever the class style; CS_DBLCLKS matters only
    // for the client area.
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);  // no CS_DBLCLKS
    ASSERT_TRUE(CTestDriver::DoubleClickCaption(hwnd));
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(Log().Of(hwnd, WM_NCLBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(Log().Of(hwnd, WM_SYSCOMMAND).back().wParam, static_cast<WPARAM>(SC_MAXIMIZE));
    ASSERT_TRUE(CTestDriver::DoubleClickCaption(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(WindowRectOf(hwnd).left, 100);

    Answers() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering here keeps the message from DefWindowProcW, which would otherwise turn it into
        // a maximise command.
        if (message == WM_NCLBUTTONDBLCLK) return 0;
        return std::nullopt;
    };
    ASSERT_TRUE(CTestDriver::DoubleClickCaption(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
}

TEST_F(Frame, CaptionButtonsActWhenReleasedOverThem) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    ASSERT_TRUE(CTestDriver::ClickFrameButton(hwnd, HTMAXBUTTON));
    EXPECT_TRUE(IsZoomed(hwnd));
    ASSERT_TRUE(CTestDriver::ClickFrameButton(hwnd, HTMAXBUTTON));  // restores
    EXPECT_FALSE(IsZoomed(hwnd));
    // Pressed on the close box but released elsewhere: nothing.
    POINT close;
    ASSERT_TRUE(CTestDriver::FramePoint(hwnd, HTCLOSE, &close));
    CTestDriver::MoveMouse(close.x, close.y);
    CTestDriver::MouseDown();
    // Ends in the client area with the button still down, so the release doesn't count for the
    // close box.
    CTestDriver::MoveMouse(close.x - 100, close.y + 50);
    CTestDriver::MouseUp();
    CTestDriver::WaitIdle();
    EXPECT_TRUE(IsWindow(hwnd));
    // The press on the button takes the capture, which must be given back even when the click
    // comes to nothing.
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_TRUE(CTestDriver::ClickFrameButton(hwnd, HTMINBUTTON));
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_FALSE(CTestDriver::ClickFrameButton(hwnd, HTCLOSE));  // minimised: not on the screen
    // The window has to be back on the screen before its close box can be clicked.
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(hwnd, SC_RESTORE));
    // Removes the system commands of the earlier clicks, so that only the closing sequence is
    // compared.
    Log().Clear();
    ASSERT_TRUE(CTestDriver::ClickFrameButton(hwnd, HTCLOSE));
    EXPECT_EQ(Log().Messages(hwnd, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Frame, GreyedOrMissingBoxesDoNothing) {
    // The minimise box remains, so the maximise box keeps its place and can be clicked, but
    // without effect.
    HWND noMax = Make((WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_VISIBLE, 100, 100, 300, 200);
    ASSERT_TRUE(CTestDriver::ClickFrameButton(noMax, HTMAXBUTTON));  // drawn greyed
    EXPECT_FALSE(IsZoomed(noMax));
    // The small caption of a tool window offers a close box only, in spite of WS_SYSMENU.
    HWND tool =
        Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 100, 200, 100, nullptr, WS_EX_TOOLWINDOW);
    POINT pt;
    EXPECT_FALSE(CTestDriver::FramePoint(tool, HTMINBUTTON, &pt));
    EXPECT_FALSE(CTestDriver::FramePoint(tool, HTSYSMENU, &pt));
    EXPECT_TRUE(CTestDriver::FramePoint(tool, HTCLOSE, &pt));
    // Covered windows are not reached.
    HWND cover = Make(WS_POPUP | WS_VISIBLE, 90, 90, 400, 300);
    EXPECT_FALSE(CTestDriver::DragFrame(noMax, HTCAPTION, 10, 10));
    DestroyWindow(cover);
}

TEST_F(Frame, DefaultSystemCommandsChangeTheShowState) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    struct Step {
        WPARAM command;
        bool iconic, zoomed;
    };
    // The order matters, since each command starts from the state the previous one left.
    // SC_RESTORE is tried after both maximising and minimising.
    const Step steps[] = {{SC_MAXIMIZE, false, true}, {SC_RESTORE, false, false}, {SC_MINIMIZE, true, false},
                          {SC_RESTORE, false, false}, {SC_MOVE, false, false},    {SC_SIZE, false, false}};
    for (const Step& s : steps) {
        SendMessageW(hwnd, WM_SYSCOMMAND, s.command, 0);
        // IsIconic returns a BOOL, in which any nonzero value means true, so it is reduced to a
        // bool before comparing.
        EXPECT_EQ(IsIconic(hwnd) != 0, s.iconic) << s.command;
        EXPECT_EQ(IsZoomed(hwnd) != 0, s.zoomed) << s.command;
    }
    RECT r = WindowRectOf(hwnd);
    EXPECT_EQ(r.left, 100);  // a move or size from the menu without a held button does nothing
    EXPECT_EQ(r.right, 400);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Frame, WindowsOfAnotherThreadAreDraggedOnTheirThread) {
    // Runs its own message loop, so it can handle the drag while the test's thread waits for the
    // driver.
    CGuiThread gui;
    // A window belongs to the thread that creates it, hence the call through gui. It stays out of
    // m_windows because TearDown runs on another thread and could not destroy it.
    HWND hwnd =
        gui.Call<HWND>([] { return MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200); });
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTCAPTION, -20, 30));
    ASSERT_TRUE(CTestDriver::DragFrame(hwnd, HTRIGHT, 15, 0));
    RECT r = WindowRectOf(hwnd);
    // The caption drag gives left 80, top 130 and right 380; the edge drag then adds 15 to the
    // right side alone, making 395.
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right, 395);
    EXPECT_EQ(Log().Messages(hwnd, {WM_EXITSIZEMOVE}).size(), 2u);
    // Destroyed on its own thread, as only that thread may do it; Run returns after the function
    // has finished.
    gui.Run([hwnd] { DestroyWindow(hwnd); });
}

}  // namespace
